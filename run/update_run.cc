#include "run/update_run.h"

#include <new>
#include <string>
#include <string_view>

#include "country_data/country_file_update.h"
#include "platform/platform.h"
#include "run/messages.h"
#include "run/run_lock.h"

namespace {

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

std::string rewrite_failure_text(RewriteResult result,
                                 const CommandLine& command,
                                 const CountryFileUpdate& update) {
  const Selection& selection = command.selection;
  switch (result) {
    case RewriteResult::kReadFailed:
      return format_message(kReadFailed, {selection.backup}) +
             format_message(kFileReason,
                            {selection.country_file, update.error.reason});
    case RewriteResult::kWriteFailed:
      return format_message(kWriteFailed, {command.selection_word}) +
             format_message(kFileReason,
                            {update.new_file.temporary, update.error.reason});
    case RewriteResult::kInterrupted:
      return kInterrupted;
    case RewriteResult::kOutOfMemory:
      return kOutOfMemory;
    case RewriteResult::kDone:
      break;
  }
  return std::string();
}

// The files that lie where the country file is missing, in one line.
std::string found_instead_text(const CountryFileUpdate& update) {
  std::string names;
  bool backup_found = false;
  for (const std::string& name : update.found) {
    if (!names.empty()) names += ", ";
    names += name;
    backup_found = backup_found || name == update.names.backup;
  }
  if (names.empty()) return names;
  if (!backup_found) return format_message(kFoundInstead, {names});
  return format_message(kFoundBackupInstead, {names, update.names.backup,
                                              update.names.country_file});
}

std::string abandon_text(AbandonResult result, const CountryFileNames& names) {
  switch (result) {
    case AbandonResult::kFolderAsBefore:
      return format_message(kRestored, {names.country_file, names.backup});
    case AbandonResult::kBackupLeft:
      return format_message(kBackupLeft, {names.country_file, names.backup});
    case AbandonResult::kOnlyInBackup:
      return format_message(kOnlyInBackup, {names.country_file, names.backup});
  }
  return std::string();
}

// Opens the country file for the update, clearing first what an
// interrupted run left. Returns 0 to go on, or the run's status.
int start_country_file_update(const CountryFileNames& names, bool locked,
                              CountryFileUpdate* update, Console* console) {
  FileError error;
  switch (start_update(names, locked, update, &error)) {
    case StartResult::kStarted:
      return 0;
    case StartResult::kClearedInterruptedRun:
      write(console->out,
            format_message(kClearedInterruptedRun, {names.country_file}));
      return 0;
    case StartResult::kMissing:
      write(console->out,
            format_message(kCountryFileMissing, {names.country_file}) +
                found_instead_text(*update));
      return kStatusFailed;
    case StartResult::kNotRegular:
      write_error(*console,
                  format_message(kNotRegularFile, {names.country_file}));
      return kStatusFailed;
    case StartResult::kNotOpenable:
      write_error(*console, format_message(kNotOpenable,
                                           {names.country_file, error.reason}));
      return kStatusFailed;
  }
  return kStatusFailed;
}

// The run's status after the backup was refused.
int backup_refused(const FileError& error, CountryFileUpdate* update,
                   Console* console) {
  const CountryFileNames& names = update->names;
  abandon_update(update);
  if (error.problem == FileProblem::kExists) {
    write(console->out,
          format_message(kBackupExists, {names.backup, names.country_file}));
    return kStatusStopped;
  }
  write_error(*console,
              format_message(kNotBackedUp,
                             {names.country_file, names.backup, error.reason}));
  return error.problem == FileProblem::kAccessDenied ? kStatusStopped
                                                     : kStatusFailed;
}

// Backs up and rewrites the country file once the update has started.
// After a failure the folder is put back as it was.
int back_up_and_rewrite(const CommandLine& command, const PrefixTable& table,
                        const Position& station, CountryFileUpdate* update_in,
                        Console* console) {
  CountryFileUpdate& update = *update_in;
  const Selection& selection = command.selection;
  const CountryFileNames& names = update.names;
  FileError error;
  switch (back_up_country_file(&update, &error)) {
    case BackupResult::kBackedUp:
      write(console->out,
            format_message(kBackedUp, {names.country_file, names.backup}));
      break;
    case BackupResult::kAfterWriting:
      break;
    case BackupResult::kBackupExists:
      error.problem = FileProblem::kExists;
      return backup_refused(error, &update, console);
    case BackupResult::kFailed:
      return backup_refused(error, &update, console);
    case BackupResult::kNewFileNotCreatable: {
      std::string tried = update.new_file.temporary;
      abandon_update(&update);
      write_error(*console,
                  format_message(kNewFileNotCreatable, {names.country_file}) +
                      format_message(kFileReason, {tried, error.reason}));
      return kStatusFailed;
    }
  }

  RewriteSettings settings{&table, selection.prefix_offset, command.old_program,
                           station};
  std::FILE* out = console->out;
  RewriteResult result = write_new_country_file(
      &update, settings, [out](LineNote note, std::string_view prefix_field) {
        write_line_note(out, note, prefix_field);
      });
  std::string failure = rewrite_failure_text(result, command, update);
  if (failure.empty() && interruption_requested()) failure = kInterrupted;
  // Every note must have reached the operator before the new file counts.
  if (failure.empty() && (std::fflush(out) != 0 || std::ferror(out))) {
    failure = interruption_requested() ? kInterrupted : kStandardOutputLost;
    console->output_loss_reported = true;
  }
  if (failure.empty()) {
    switch (put_new_file_in_place(&update, &error)) {
      case PlaceResult::kPlaced:
        if (update.backup_after_writing) {
          write(console->out,
                format_message(kBackedUp, {names.country_file, names.backup}));
        }
        console->updated_file = names.country_file;
        return 0;
      case PlaceResult::kBackupExists:
        error.problem = FileProblem::kExists;
        return backup_refused(error, &update, console);
      case PlaceResult::kNotBackedUp:
        return backup_refused(error, &update, console);
      case PlaceResult::kNotPlaced:
        break;
    }
    failure = format_message(kNotReplaced, {names.country_file, error.reason});
  }
  AbandonResult abandoned = abandon_update(&update);
  write_error(*console, failure);
  write_error(*console, abandon_text(abandoned, names));
  return kStatusFailed;
}

int update_country_file(const CommandLine& command, const PrefixTable& table,
                        const Position& station, Console* console) {
  const Selection& selection = command.selection;
  // Answers that never reached the operator: stop before anything moves.
  if (std::fflush(console->out) != 0 || std::ferror(console->out)) {
    write_error(*console, kStandardOutputLost);
    console->output_loss_reported = true;
    return kStatusFailed;
  }
  // From here on an interruption puts the folder back first.
  catch_interruptions();
  PlatformFile lock;
  bool locked = false;
  if (!take_run_lock(table.file_name, &lock, &locked)) {
    write_error(*console, format_message(kBusy, {selection.country_file}));
    return kStatusStopped;
  }
  CountryFileUpdate update;
  int status = start_country_file_update(
      {selection.country_file, selection.backup}, locked, &update, console);
  if (status == 0) {
    try {
      status = back_up_and_rewrite(command, table, station, &update, console);
    } catch (const std::bad_alloc&) {
      // The memory that ran short has been given back by now, so the
      // folder can still be put back and the operator told.
      AbandonResult abandoned = abandon_update(&update);
      write_error(*console, kOutOfMemory);
      write_error(*console, abandon_text(abandoned, update.names));
      status = kStatusFailed;
    }
  }
  // The lock goes last, once the folder is as this run leaves it.
  close_file(&lock);
  return status;
}

}  // namespace

int run_update(const CommandLine& command, const PrefixTable& table,
               const Position& station, Console* console) {
  write(console->out, kWorking);
  int status =
      update_country_file(command, table, station, console);
  if (status != 0) return status;
  write(console->out,
        format_message(kUpdated, {command.selection.country_file}));
  write(console->out, command.selection.closing_program);
  return 0;
}
