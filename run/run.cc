#include "run/run.h"

#include <new>
#include <string>

#include "country_data/prefix_table.h"
#include "platform/platform.h"
#include "run/chart_run.h"
#include "run/command_line.h"
#include "run/console.h"
#include "run/lookup_run.h"
#include "run/make_pre.h"
#include "run/messages.h"
#include "run/prompts.h"
#include "run/station_dialogue.h"
#include "run/station_position.h"
#include "run/update_run.h"

namespace roriro {

namespace {

// Loads RORIRO.PRE from the current folder, or else the one installed with
// the program, and then says which. Returns 0, or the run's status.
int load_location_file(PrefixTable* table, const Console& console) {
  std::string name = kLocationFileName;
  FileError error;
  LoadResult result = load_prefix_table(name, table, &error);
  bool installed = false;
  if (result == LoadResult::kNotFound) {
    name = installed_file(kLocationFileName);
    installed = !name.empty();
    if (installed) result = load_prefix_table(name, table, &error);
  }
  std::string shown = name_for_console(name);
  switch (result) {
    case LoadResult::kLoaded:
      if (installed) {
        write(console.out, format_message(kInstalledLocationFile, {shown}));
      }
      return 0;
    case LoadResult::kNotFound:
      write_error(console, kLocationFileMissing);
      write_error(console, kHowToGetLocationFile);
      return kStatusFailed;
    case LoadResult::kNotRegular:
      write_error(console, format_message(kNotRegularFile, {shown}));
      return kStatusFailed;
    case LoadResult::kNotOpenable:
      write_error(console, format_message(kNotOpenable, {shown, error.reason}));
      return kStatusFailed;
    case LoadResult::kReadFailed:
      write_error(console, format_message(kReadFailed, {shown}) +
                               format_message(kFileReason, {shown, error.reason}));
      return kStatusFailed;
  }
  return kStatusFailed;
}

int run_steps(const std::vector<std::string>& arguments, std::FILE* in,
              Console* console) {
  CommandLine command = parse_command_line(arguments);
  switch (command.kind) {
    case CommandKind::kHelp:
      write(console->out, kUsageScreen);
      return 0;
    case CommandKind::kVersion:
      write(console->out, kVersionLine);
      return 0;
    case CommandKind::kUsage:
      write_error(*console, kUsageScreen);
      return kStatusStopped;
    case CommandKind::kInputError:
      write_error(*console, kInputErrorText);
      return kStatusStopped;
    case CommandKind::kMakeLocationFile:
      return run_make_pre(command.cty_dat, *console);
    case CommandKind::kChartDateError:
      write_error(*console,
                  format_message(kChartDateRefused, {command.chart_date_text}));
      return kStatusStopped;
    case CommandKind::kRun:
    case CommandKind::kChart:
    case CommandKind::kLookup:
      break;
  }

  PrefixTable table;
  if (int status = load_location_file(&table, *console)) return status;

  AnswerInput input;
  input.file = in;
  Position station;
  if (!ask_station(&input, *console, &station)) {
    return kStatusStopped;
  }
  // A slip of sign turns every heading wrong; the operator sees at once
  // which position was taken.
  write(console->out, station_position_line(station));
  if (command.kind == CommandKind::kChart) {
    return write_chart(
        table, station,
        command.chart_date_given ? command.chart_date : today_in_utc(),
        *console);
  }
  if (command.kind == CommandKind::kLookup) {
    return run_lookup(table, station, &input,
                      command.turn_rotator ? &command.rotator : nullptr,
                      *console);
  }
  return run_update(command, table, station, console);
}

}  // namespace

int run_roriro(const std::vector<std::string>& arguments, std::FILE* in,
               std::FILE* out, std::FILE* err) {
  Console console{out, err, false, std::string()};
  int status;
  try {
    status = run_steps(arguments, in, &console);
  } catch (const std::bad_alloc&) {
    // Before the update (a location file too large for the memory there
    // is); the update handles its own.
    write_error(console, kOutOfMemory);
    status = kStatusFailed;
  }
  // A lost write is an error like any other, even once all else is done.
  // An interruption cuts a write short too; the run has said so already.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    if (!console.output_loss_reported && !interruption_requested()) {
      write(err, console.updated_file.empty()
                     ? std::string(kStandardOutputLost)
                     : format_message(kUpdatedButOutputLost,
                                      {console.updated_file}));
    }
    if (status == 0) status = kStatusFailed;
  }
  if (std::ferror(err) && status == 0) status = kStatusFailed;
  return status;
}

}  // namespace roriro
