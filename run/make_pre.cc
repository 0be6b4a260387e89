#include "run/make_pre.h"

#include <string_view>

#include "country_data/location_file_maker.h"
#include "country_data/prefix_table.h"
#include "platform/platform.h"
#include "run/console.h"
#include "run/messages.h"

namespace {

// cty_dat: the list's name as the console shows it.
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
      return format_message(kReadFailed, {cty_dat}) +
             format_message(kFileReason, {cty_dat, made.error.reason});
    case MakeResult::kNotCtyDat:
      return format_message(kNotCountryList,
                            {cty_dat, std::to_string(made.line),
                             country_list_problem_text(made.problem)});
    case MakeResult::kNotCreatable:
      return format_message(kNotCreated,
                            {kLocationFileName, made.error.reason}) +
             format_message(kFileReason, {made.file, made.error.reason});
    case MakeResult::kNotNamed:
      return format_message(kNotCreated,
                            {kLocationFileName, made.error.reason});
    case MakeResult::kWriteFailed:
      return format_message(kWriteFailed, {kLocationFileName}) +
             format_message(kFileReason, {made.file, made.error.reason});
    case MakeResult::kInterrupted:
      return kInterrupted;
    case MakeResult::kWritten:
    case MakeResult::kTableExists:
      break;
  }
  return std::string();
}

}  // namespace

int run_make_pre(const std::string& cty_dat, const Console& console) {
  // An interruption removes the unfinished table before the run ends.
  catch_interruptions();
  MadeTable made;
  MakeResult result = make_location_file(cty_dat, kLocationFileName, &made);
  switch (result) {
    case MakeResult::kWritten: {
      std::string version =
          made.version.empty() ? std::string()
                               : format_message(kSourceVersion, {made.version});
      write(console.out,
            format_message(
                kLocationFileWritten,
                {std::to_string(made.entries), std::to_string(made.countries),
                 name_for_console(name_without_folder(cty_dat)), version}));
      return 0;
    }
    case MakeResult::kTableExists:
      write(console.out, format_message(kBackupExists, {kLocationFileName,
                                                        kLocationFileName}));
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
  write_error(console, failure_text(result, name_for_console(cty_dat), made));
  return kStatusFailed;
}
