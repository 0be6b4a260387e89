#include "run/run.h"

#include <string_view>

#include "country_data/country_file_update.h"
#include "country_data/prefix_table.h"
#include "run/command_line.h"
#include "run/messages.h"
#include "run/prompts.h"

namespace {

constexpr int kStatusStopped = 1;
constexpr int kStatusFailed = 255;

void write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

struct CoordinateQuestion {
  const char* prompt;
  const char* range_message;
  const char* no_answer_message;
  float limit;
};

// Asks until the answer is a number in range, or a grid locator where one
// is welcome (then *locator_given). False when the input ends first.
bool ask_coordinate(const CoordinateQuestion& question, AnswerInput* input,
                    std::FILE* out, std::FILE* err, float* value,
                    LocatorAnswer* locator = nullptr,
                    bool* locator_given = nullptr) {
  for (;;) {
    write(out, question.prompt);
    std::fflush(out);
    switch (read_coordinate_answer(input, question.limit, value, locator)) {
      case AnswerResult::kNumber:
        return true;
      case AnswerResult::kLocator:
        *locator_given = true;
        return true;
      case AnswerResult::kEnded:
        write(err, question.no_answer_message);
        return false;
      case AnswerResult::kRejected:
        write(err, question.range_message);
        break;
    }
  }
}

// Reads the station's position: a latitude and a longitude, or a grid
// locator at the latitude prompt, which gives both.
bool ask_station(AnswerInput* input, std::FILE* out, std::FILE* err,
                 float* latitude, float* longitude) {
  LocatorAnswer locator;
  bool locator_given = false;
  if (!ask_coordinate({kLatitudePrompt, kLatitudeRange, kNoLatitude, 90},
                      input, out, err, latitude, &locator, &locator_given)) {
    return false;
  }
  if (locator_given) {
    *latitude = locator.latitude;
    *longitude = locator.longitude;
    return true;
  }
  return ask_coordinate({kLongitudePrompt, kLongitudeRange, kNoLongitude, 180},
                        input, out, err, longitude);
}

// Written in pieces rather than formatted, so that a file with many unknown
// prefixes costs no memory per line.
void write_line_note(std::FILE* out, LineNote note,
                     std::string_view prefix_field) {
  switch (note) {
    case LineNote::kMissingPrefix:
      write(out, "RORIRO.PRE does not contain prefix ");
      write(out, prefix_field);
      write(out, " Original entry left unchanged.\n");
      break;
    case LineNote::kNoPlaceholder:
      write(out, "RORIRO.PRE entry for prefix ");
      write(out, prefix_field);
      write(out, " has no (xxx) placeholder. Original entry left unchanged.\n");
      break;
    case LineNote::kNoHeading:
      write(out, "No beam heading for prefix ");
      write(out, prefix_field);
      write(out, " from this location. Original entry left unchanged.\n");
      break;
    case LineNote::kNone:
      break;
  }
}

std::string rewrite_failure_text(RewriteResult result,
                                 const CommandLine& command) {
  const Selection& selection = command.selection;
  switch (result) {
    case RewriteResult::kBackupNotOpenable:
      return format_message("\nError: Input file '%s' not found.\n",
                            {selection.backup});
    case RewriteResult::kNewFileNotCreatable:
      return format_message("\nError opening file '%s' for writing.\n",
                            {selection.country_file});
    case RewriteResult::kReadFailed:
      return format_message("\nError reading file %s.\n", {selection.backup});
    case RewriteResult::kWriteFailed:
      return format_message("\nError writing to file %s.\n",
                            {command.selection_word});
    case RewriteResult::kDone:
      break;
  }
  return std::string();
}

// Backs up and rewrites the country file. After a failure the backup goes
// back to the country file's name, so the folder is as it was.
int update_country_file(const CommandLine& command, PrefixTable* table,
                        float latitude, float longitude, std::FILE* out,
                        std::FILE* err) {
  const Selection& selection = command.selection;
  CountryFileNames names{selection.country_file, selection.backup};
  bool backed_up = false;
  switch (back_up_country_file(names)) {
    case RenameResult::kRenamed:
      write(out, format_message("\nFile %s now backed up into file %s\n",
                                {names.country_file, names.backup}));
      backed_up = true;
      break;
    case RenameResult::kSourceMissing:
      write(out, format_message("\nFile %s not found. Program aborted.\n",
                                {names.country_file}));
      return kStatusFailed;
    case RenameResult::kTargetExists:
      write(out, format_message(
                     "\nFile %s found. Delete or rename this file before "
                     "continuing.\nThis ensures that old versions of %s are "
                     "not lost.\n",
                     {names.backup, names.country_file}));
      return kStatusStopped;
    case RenameResult::kFailed:
      break;
  }

  RewriteSettings settings{table, selection.prefix_offset,
                           command.old_program, latitude, longitude};
  RewriteResult result = rewrite_country_file(
      names, settings, [out](LineNote note, std::string_view prefix_field) {
        write_line_note(out, note, prefix_field);
      });
  if (result == RewriteResult::kDone) return 0;

  write(err, rewrite_failure_text(result, command));
  if (backed_up) {
    const char* restore_message =
        restore_country_file(names)
            ? "File %s restored from %s.\n"
            : "File %s could not be restored; your data is in %s.\n";
    write(err, format_message(restore_message,
                              {names.country_file, names.backup}));
  }
  return kStatusFailed;
}

}  // namespace

int run_roriro(const std::vector<std::string>& arguments, std::FILE* in,
               std::FILE* out, std::FILE* err) {
  CommandLine command = parse_command_line(arguments);
  if (command.kind == CommandKind::kHelp) {
    write(out, kUsageScreen);
    return 0;
  }
  if (command.kind == CommandKind::kVersion) {
    write(out, "roriro " RORIRO_VERSION "\n");
    return 0;
  }
  if (command.kind == CommandKind::kUsage) {
    write(err, kUsageScreen);
    return kStatusStopped;
  }
  if (command.kind == CommandKind::kInputError) {
    write(err, kInputErrorText);
    return kStatusStopped;
  }

  PrefixTable table;
  switch (load_prefix_table("RORIRO.PRE", &table)) {
    case LoadResult::kLoaded:
      break;
    case LoadResult::kNotFound:
      write(err, kLocationFileMissing);
      return kStatusFailed;
    case LoadResult::kReadFailed:
      write(err, kLocationFileUnreadable);
      return kStatusFailed;
  }

  AnswerInput input;
  input.file = in;
  float latitude = 0;
  float longitude = 0;
  if (!ask_station(&input, out, err, &latitude, &longitude)) {
    return kStatusStopped;
  }
  write(out, kWorking);

  int status =
      update_country_file(command, &table, latitude, longitude, out, err);
  if (status != 0) return status;
  write(out, format_message("\nFile %s has been updated with beam headings "
                            "and is ready for use with ",
                            {command.selection.country_file}));
  write(out, command.selection.closing_program);
  return 0;
}
