/*
 * Runs the update of the chosen country file and reports how it ended. run_update prints a working
 * note, update_country_file does the work, and report_update turns the resulting UpdateOutcome
 * into operator messages and a status. update_country_file first checks that earlier output
 * arrived, then arms interruption handling, takes the run lock and starts the update.
 * back_up_and_rewrite then backs up the file, rewrites it with a note for each line sent to
 * standard output, flushes that output and puts the new file in place. Any result other than
 * kUpdated, an out-of-memory throw included, is passed to abandon_update before the lock is
 * closed.
 */
#include "run/update_run.h"

#include <new>
#include <string>
#include <string_view>

#include "country_data/country_file_update.h"
#include "platform/platform.h"
#include "run/messages.h"
#include "run/run_lock.h"

namespace roriro {

namespace {

// Prints the note for one rewritten line as the note's before text, then the line's prefix field,
// then its after text. kNone prints nothing, so a line without a note stays silent.
void write_line_note(std::FILE* out, LineNote note,
                     std::string_view prefix_field) {
  const NoteText* text = nullptr;
  switch (note) {
    case LineNote::kMissingPrefix:
      text = &kMissingPrefixNote;
      break;
    case LineNote::kNoPlaceholder:
      text = &kNoPlaceholderNote;
      break;
    case LineNote::kNoPosition:
      text = &kNoPositionNote;
      break;
    case LineNote::kNoHeading:
      text = &kNoHeadingNote;
      break;
    case LineNote::kNone:
      return;
  }
  write(out, text->before);
  write(out, prefix_field);
  write(out, text->after);
}

// The files that lie where the country file is missing, in one line.
std::string found_instead_text(const UpdateOutcome& outcome,
                               const Selection& selection) {
  // Joins the names in outcome.found with commas, so {A, B} gives "A, B", and notes whether any of
  // them is the backup's name.
  std::string names;
  bool backup_found = false;
  for (const std::string& name : outcome.found) {
    if (!names.empty()) names += ", ";
    names += name;
    backup_found = backup_found || name == selection.backup;
  }
  // When nothing was found the result is empty, and the missing-file message stands alone.
  if (names.empty()) return names;
  if (!backup_found) return format_message(kFoundInstead, {names});
  // When the backup is among the files found, the message also names the backup and the country
  // file, so the operator can tell them apart.
  return format_message(kFoundBackupInstead,
                        {names, selection.backup, selection.country_file});
}

// Says how a failed update left the folder. kUntouched adds nothing, and every other state names
// both the country file and its backup.
std::string folder_text(FolderLeft folder, const Selection& selection) {
  const std::string& country_file = selection.country_file;
  switch (folder) {
    case FolderLeft::kUntouched:
      break;
    case FolderLeft::kAsBefore:
      return format_message(kRestored, {country_file, selection.backup});
    case FolderLeft::kBackupLeft:
      return format_message(kBackupLeft, {country_file, selection.backup});
    case FolderLeft::kOnlyInBackup:
      return format_message(kOnlyInBackup, {country_file, selection.backup});
  }
  return std::string();
}

// Tells the operator how the update ended. Returns the run's status.
int report_update(const UpdateOutcome& outcome, const CommandLine& command,
                  Console* console) {
  const Selection& selection = command.selection;
  const std::string& country_file = selection.country_file;
  const std::string& reason = outcome.error.reason;
  std::string failure;
  // The cases up to kNewFileNotCreatable report and return at once. The later ones only build
  // failure text and fall through to the shared report below, which also says how the folder was
  // left.
  switch (outcome.result) {
    case UpdateResult::kUpdated:
      // Records the updated file's name on the console before the success message is printed.
      console->updated_file = country_file;
      write(console->out, format_message(kUpdated, {country_file}));
      write(console->out, selection.closing_program);
      return 0;
    case UpdateResult::kBusy:
      write_error(*console, format_message(kBusy, {country_file}));
      return kStatusStopped;
    case UpdateResult::kCountryFileMissing:
      // A missing country file is told on standard output, not as an error, followed by any files
      // that lie in its place.
      write(console->out, format_message(kCountryFileMissing, {country_file}) +
                              found_instead_text(outcome, selection));
      return kStatusFailed;
    case UpdateResult::kNotRegular:
      write_error(*console, format_message(kNotRegularFile, {country_file}));
      return kStatusFailed;
    case UpdateResult::kNotOpenable:
      write_error(*console,
                  format_message(kNotOpenable, {country_file, reason}));
      return kStatusFailed;
    case UpdateResult::kBackupExists:
      // An existing backup stops the run with a message on standard output and the stopped status.
      write(console->out,
            format_message(kBackupExists, {selection.backup, country_file}));
      return kStatusStopped;
    case UpdateResult::kNotBackedUp:
      write_error(*console,
                  format_message(kNotBackedUp,
                                 {country_file, selection.backup, reason}));
      // Access denied while backing up counts as a stop, and any other problem counts as a
      // failure.
      return outcome.error.problem == FileProblem::kAccessDenied
                 ? kStatusStopped
                 : kStatusFailed;
    case UpdateResult::kNewFileNotCreatable:
      write_error(*console,
                  format_message(kNewFileNotCreatable, {country_file}) +
                      format_message(kFileReason, {outcome.file, reason}));
      return kStatusFailed;
    case UpdateResult::kReadFailed:
      failure = format_message(kReadFailed, {selection.backup}) +
                format_message(kFileReason, {outcome.file, reason});
      break;
    case UpdateResult::kWriteFailed:
      failure = format_message(kWriteFailed, {command.selection_word}) +
                format_message(kFileReason, {outcome.file, reason});
      break;
    case UpdateResult::kInterrupted:
      failure = kInterrupted;
      break;
    case UpdateResult::kOutOfMemory:
      failure = kOutOfMemory;
      break;
    case UpdateResult::kOutputLost:
      // Marks on the console that the loss of standard output has been reported here.
      console->output_loss_reported = true;
      failure = kStandardOutputLost;
      break;
    case UpdateResult::kNotReplaced:
      failure = format_message(kNotReplaced, {country_file, reason});
      break;
  }
  // The failure text and the folder's state go to the error stream together, and every case that
  // reaches this line returns kStatusFailed.
  write_error(*console, failure + folder_text(outcome.folder, selection));
  return kStatusFailed;
}

// Backs up and rewrites the country file once the update has started,
// saying so as each step is done.
void back_up_and_rewrite(const CommandLine& command, const PrefixTable& table,
                         const Position& station, CountryFileUpdate* update,
                         Console* console, UpdateOutcome* outcome) {
  const CountryFileNames& names = update->names;
  // The message is built before any step runs, so the same text serves whether the backup is made
  // now or only when the new file is put in place.
  std::string backed_up =
      format_message(kBackedUp, {names.country_file, names.backup});
  // Each step fills outcome and returns false when it fails. The caller then sees a result other
  // than kUpdated and abandons the update.
  if (!back_up_country_file(update, outcome)) return;
  // The backup is announced now only if this step made it. Otherwise it is announced once the new
  // file is in place.
  if (update->backed_up) write(console->out, backed_up);
  // The rewrite gets the prefix table, the selection's prefix offset, command.old_program and the
  // station.
  RewriteSettings settings{&table, command.selection.prefix_offset,
                           command.old_program, station};
  std::FILE* out = console->out;
  if (!write_new_country_file(
          update, settings,
          [out](LineNote note, std::string_view prefix_field) {
            write_line_note(out, note, prefix_field);
          },
          outcome)) {
    return;
  }
  // Every note must have reached the operator before the new file counts.
  if (interruption_requested() || std::fflush(out) != 0 || std::ferror(out)) {
    // interruption_requested is asked again, so an interruption wins over lost output when both
    // hold.
    outcome->result = interruption_requested() ? UpdateResult::kInterrupted
                                               : UpdateResult::kOutputLost;
    return;
  }
  // The new file takes the country file's place only after all the notes have been flushed.
  if (!put_new_file_in_place(update, outcome)) return;
  // This covers the case where the backup came into being when the new file was put in place, so
  // it could not be announced earlier.
  if (update->backup_after_writing) write(console->out, backed_up);
}

// Does the update and returns its outcome without printing the final report. The run lock is held
// from before start_update until after any abandon_update.
UpdateOutcome update_country_file(const CommandLine& command,
                                  const PrefixTable& table,
                                  const Position& station, Console* console) {
  const Selection& selection = command.selection;
  UpdateOutcome outcome;
  // Answers that never reached the operator: stop before anything moves.
  if (std::fflush(console->out) != 0 || std::ferror(console->out)) {
    outcome.result = UpdateResult::kOutputLost;
    return outcome;
  }
  // From here on an interruption puts the folder back first.
  catch_interruptions();
  PlatformFile lock;
  bool locked = false;
  // A false return ends the run as kBusy before start_update is called, so the folder is not
  // touched.
  if (!take_run_lock(table.file_name, &lock, &locked)) {
    outcome.result = UpdateResult::kBusy;
    return outcome;
  }
  CountryFileUpdate update;
  // start_update gets the country file and backup names. When it returns false it has already
  // filled the outcome, and there is nothing to abandon here.
  if (start_update({selection.country_file, selection.backup}, locked, &update,
                   &outcome)) {
    // start_update cleared what an interrupted earlier run left behind, and the operator is told
    // so before the backup is made.
    if (update.cleared_interrupted_run) {
      write(console->out,
            format_message(kClearedInterruptedRun, {selection.country_file}));
    }
    try {
      back_up_and_rewrite(command, table, station, &update, console, &outcome);
    } catch (const std::bad_alloc&) {
      // The memory that ran short has been given back by now, so the
      // folder can still be put back and the operator told.
      outcome.result = UpdateResult::kOutOfMemory;
    }
    // Every result but kUpdated, an out-of-memory catch included, goes to abandon_update with the
    // outcome, which is then reported.
    if (outcome.result != UpdateResult::kUpdated) {
      abandon_update(&update, &outcome);
    }
  }
  // The lock goes last, once the folder is as this run leaves it.
  close_file(&lock);
  return outcome;
}

}  // namespace

// Prints the working note first, then passes the outcome to report_update, whose return value is
// the run's status.
int run_update(const CommandLine& command, const PrefixTable& table,
               const Position& station, Console* console) {
  write(console->out, kWorking);
  return report_update(update_country_file(command, table, station, console),
                       command, console);
}

}  // namespace roriro
