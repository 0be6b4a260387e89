#include "run/make_pre.h"

#include <string_view>

#include "country_data/location_file_maker.h"
#include "platform/platform.h"
#include "run/messages.h"

namespace {

constexpr int kStatusStopped = 1;
constexpr int kStatusFailed = 255;
constexpr char kTable[] = "RORIRO.PRE";

void write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

std::string failure_text(MakeResult result, const std::string& cty_dat,
                         const MadeTable& made) {
  switch (result) {
    case MakeResult::kSourceMissing:
      return format_message(kCountryFileMissing, {cty_dat});
    case MakeResult::kSourceNotRegular:
      return format_message(kNotRegularFile, {cty_dat});
    case MakeResult::kSourceNotOpenable:
      return format_message(kNotOpenable, {cty_dat, made.error.reason});
    case MakeResult::kSourceReadFailed:
      return format_message(kReadFailed, {cty_dat});
    case MakeResult::kNotCtyDat:
      return format_message(kNotCountryList,
                            {cty_dat, std::to_string(made.line),
                             country_list_problem_text(made.problem)});
    case MakeResult::kNotCreatable:
    case MakeResult::kNotNamed:
      return format_message(kNotCreated, {kTable, made.error.reason});
    case MakeResult::kWriteFailed:
      return format_message(kWriteFailed, {kTable});
    case MakeResult::kInterrupted:
      return kInterrupted;
    case MakeResult::kWritten:
    case MakeResult::kTableExists:
      break;
  }
  return std::string();
}

}  // namespace

int run_make_pre(const std::string& cty_dat, std::FILE* out, std::FILE* err) {
  // An interruption removes the unfinished table before the run ends.
  catch_interruptions();
  MadeTable made;
  MakeResult result = make_location_file(cty_dat, kTable, &made);
  switch (result) {
    case MakeResult::kWritten: {
      std::string version =
          made.version.empty() ? std::string()
                               : format_message(kSourceVersion, {made.version});
      write(out, format_message(kLocationFileWritten,
                                {std::to_string(made.entries),
                                 std::to_string(made.countries),
                                 name_without_folder(cty_dat), version}));
      return 0;
    }
    case MakeResult::kTableExists:
      write(out, format_message(kBackupExists, {kTable, kTable}));
      return kStatusStopped;
    case MakeResult::kSourceMissing:
    case MakeResult::kSourceNotRegular:
    case MakeResult::kSourceNotOpenable:
    case MakeResult::kSourceReadFailed:
    case MakeResult::kNotCtyDat:
    case MakeResult::kNotCreatable:
    case MakeResult::kWriteFailed:
    case MakeResult::kNotNamed:
    case MakeResult::kInterrupted:
      break;
  }
  // Standard output goes first, so one log of both streams keeps the order.
  std::fflush(out);
  write(err, failure_text(result, cty_dat, made));
  return kStatusFailed;
}
