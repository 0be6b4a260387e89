/*
 * Builds the location file from a cty.dat through make_location_file and turns the outcome into
 * one console message and an exit status. Success and an existing table write to standard output
 * and return 0 or kStatusStopped. Every other result composes its failure text and falls through
 * to the single write_error at the end, returning kStatusFailed.
 */
#include "run/make_pre.h"

#include <string_view>

#include "country_data/location_file_maker.h"
#include "country_data/prefix_table.h"
#include "platform/platform.h"
#include "run/console.h"
#include "run/messages.h"

namespace roriro {

int run_make_pre(const std::string& cty_dat, const Console& console) {
  // An interruption removes the unfinished table before the run ends.
  catch_interruptions();
  MakeOutcome made = make_location_file(cty_dat, kLocationFileName);
  // The list's name as the console shows it.
  std::string shown = name_for_console(cty_dat);
  std::string failure;
  switch (made.result) {
    case MakeResult::kWritten: {
      // kSourceVersion starts with a space, so with no version the sentence ends right after the
      // file name.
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
      // The pattern names its file twice, once as the one found and once as the one whose old
      // versions are kept, so the same name fills both slots.
      write(console.out, format_message(kBackupExists, {kLocationFileName,
                                                        kLocationFileName}));
      return kStatusStopped;
    case MakeResult::kSourceMissing:
      failure = format_message(kCountryFileMissing, {shown});
      break;
    case MakeResult::kSourceNotRegular:
      failure = format_message(kNotRegularFile, {shown});
      break;
    case MakeResult::kSourceNotOpenable:
      failure = format_message(kNotOpenable, {shown, made.error.reason});
      break;
    case MakeResult::kSourceReadFailed:
      failure = format_message(kReadFailed, {shown}) +
                format_message(kFileReason, {shown, made.error.reason});
      break;
    case MakeResult::kNotCtyDat:
      failure = format_message(kNotCountryList,
                               {shown, std::to_string(made.line),
                                country_list_problem_text(made.problem)});
      break;
    case MakeResult::kNotCreatable:
      // The first line names the table being made; the kFileReason line names made.file, the file
      // actually involved, with the system's reason.
      failure =
          format_message(kNotCreated, {kLocationFileName, made.error.reason}) +
          format_message(kFileReason, {made.file, made.error.reason});
      break;
    case MakeResult::kNotNamed:
      failure =
          format_message(kNotCreated, {kLocationFileName, made.error.reason});
      break;
    case MakeResult::kWriteFailed:
      failure = format_message(kWriteFailed, {kLocationFileName}) +
                format_message(kFileReason, {made.file, made.error.reason});
      break;
    case MakeResult::kInterrupted:
      failure = kInterrupted;
      break;
  }
  write_error(console, failure);
  return kStatusFailed;
}

}  // namespace roriro
