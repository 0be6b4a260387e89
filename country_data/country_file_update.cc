#include "country_data/country_file_update.h"

#include <new>

#include "country_data/text_copy.h"

namespace {

constexpr int kTemporaryNameTries = 100;
constexpr std::size_t kSizeWorthSettingRoomAside = 1024 * 1024;
// Another run can put its new file in place between our open and our lock
// only once before it is done; a third change means something else is
// busy with the file.
constexpr int kOpenTries = 3;

// CQWW.CTY gives CQWW.T00, CQWW.T01, ...: still a DOS name, and plainly
// belonging to the country file if a crash ever leaves one behind.
std::string temporary_name(const std::string& country_file, int attempt) {
  std::string name = country_file.substr(0, country_file.rfind('.'));
  name += ".T";
  name += static_cast<char>('0' + attempt / 10);
  name += static_cast<char>('0' + attempt % 10);
  return name;
}

bool any_temporary_file(const std::string& country_file) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    if (is_regular_file(temporary_name(country_file, attempt))) return true;
  }
  return false;
}

// A run that is putting its new file in place holds it open; on Windows it
// no longer holds the lock on the country file by then.
bool temporary_file_in_use(const std::string& country_file) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    if (open_in_another_process(temporary_name(country_file, attempt))) {
      return true;
    }
  }
  return false;
}

// Called only once the folder shows a killed run's traces and no run is at
// work, so these files are that run's unfinished new files.
void remove_temporary_files(const std::string& country_file) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string name = temporary_name(country_file, attempt);
    if (is_regular_file(name)) remove_file(name);
  }
}

FileError create_temporary_file(CountryFileUpdate* update) {
  FileError error;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    update->temporary = temporary_name(update->names.country_file, attempt);
    error = create_new_file(update->temporary, &update->new_file);
    if (error.problem == FileProblem::kNone) return error;
    if (error.problem != FileProblem::kExists) break;
  }
  update->temporary.clear();
  return error;
}

// A run killed after moving the country file to the backup name (where the
// file system has no hard links) leaves no country file, the backup and its
// temporary files. Anything else without a country file is not ours to
// touch.
StartResult clear_moved_file(CountryFileUpdate* update, FileError* error) {
  const CountryFileNames& names = update->names;
  if (!name_exists(names.backup) || !any_temporary_file(names.country_file)) {
    return StartResult::kMissing;
  }
  if (open_for_update(names.backup, &update->original).problem !=
      FileProblem::kNone) {
    return StartResult::kMissing;
  }
  switch (lock_for_update(update->original)) {
    case LockResult::kLocked:
      break;
    case LockResult::kBusy:
      close_file(&update->original);
      return StartResult::kBusy;
    case LockResult::kUnavailable:
      close_file(&update->original);
      return StartResult::kMissing;
  }
  update->locked = true;
  if (temporary_file_in_use(names.country_file)) {
    close_file(&update->original);
    return StartResult::kBusy;
  }
  *error = rename_without_replace(names.backup, names.country_file);
  if (error->problem != FileProblem::kNone) {
    close_file(&update->original);
    return StartResult::kNotOpenable;
  }
  remove_temporary_files(names.country_file);
  return StartResult::kClearedInterruptedRun;
}

// Copies every line of the original through the line rewrite. Returns
// kDone, kReadFailed, kWriteFailed or kInterrupted.
RewriteResult copy_lines(TextCopy* copy, const RewriteSettings& settings,
                         const LineNoteFunction& on_note) {
  std::vector<EntryHeading> headings(entry_count(*settings.table));
  std::span<char> text;
  std::string prefix_field;
  while (next_line(copy, &text)) {
    if (interruption_requested()) return RewriteResult::kInterrupted;
    LineNote note =
        rewrite_country_line(text, settings, &headings, &prefix_field);
    if (note != LineNote::kNone) on_note(note, prefix_field);
  }
  if (copy->writer.failed) return RewriteResult::kWriteFailed;
  if (copy->reader.failed) return RewriteResult::kReadFailed;
  return RewriteResult::kDone;
}

// A write has succeeded only when the data is on the disk; the file is
// closed as it takes its name.
bool finish_new_file(TextCopy* copy, PlatformFile original,
                     bool room_set_aside) {
  bool written = finish_copy(copy);
  if (room_set_aside) {
    give_back_unused_space(copy->writer.file, copy->writer.written);
  }
  copy_owner_and_permissions(original, copy->writer.file);
  return written && sync_to_disk(copy->writer.file);
}

}  // namespace

StartResult start_update(const CountryFileNames& names,
                         CountryFileUpdate* update, FileError* error) {
  update->names = names;
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    *error = open_for_update(names.country_file, &update->original);
    switch (error->problem) {
      case FileProblem::kNone:
        break;
      case FileProblem::kMissing:
        return clear_moved_file(update, error);
      case FileProblem::kNotRegular:
        return StartResult::kNotRegular;
      case FileProblem::kExists:
      case FileProblem::kAccessDenied:
      case FileProblem::kInUse:
      case FileProblem::kNoHardLinks:
      case FileProblem::kOther:
        return StartResult::kNotOpenable;
    }
    switch (lock_for_update(update->original)) {
      case LockResult::kLocked:
        update->locked = true;
        break;
      case LockResult::kBusy:
        close_file(&update->original);
        return StartResult::kBusy;
      case LockResult::kUnavailable:
        update->locked = false;
        break;
    }
    if (is_file_named(update->original, names.country_file)) break;
    close_file(&update->original);
  }
  if (update->original.handle == -1) return StartResult::kBusy;
  // The lock is ours, so a backup that is a second name of the country file
  // was made by a run that no longer runs. It is just the backup this run
  // would make, and this run takes it over: removing the name and linking
  // it again would not do under Wine, which removes a name only once every
  // handle on its file has closed.
  if (update->locked && same_file(names.backup, names.country_file)) {
    // On Windows a run lets go of its lock just before its new file takes
    // the name; its open new file, or a country file that has moved on,
    // shows it is still at work.
    if (temporary_file_in_use(names.country_file) ||
        !is_file_named(update->original, names.country_file)) {
      close_file(&update->original);
      return StartResult::kBusy;
    }
    remove_temporary_files(names.country_file);
    update->backed_up = true;
    update->backup_is_second_name = true;
    return StartResult::kClearedInterruptedRun;
  }
  return StartResult::kStarted;
}

BackupResult back_up_country_file(CountryFileUpdate* update,
                                  FileError* error) {
  const CountryFileNames& names = update->names;
  if (update->backed_up) return BackupResult::kBackedUp;
  *error = link_without_replace(names.country_file, names.backup);
  switch (error->problem) {
    case FileProblem::kNone:
      update->backed_up = true;
      update->backup_is_second_name = true;
      sync_folder();
      return BackupResult::kBackedUp;
    case FileProblem::kExists:
      return BackupResult::kBackupExists;
    case FileProblem::kNoHardLinks:
      break;
    case FileProblem::kMissing:
    case FileProblem::kAccessDenied:
    case FileProblem::kInUse:
    case FileProblem::kNotRegular:
    case FileProblem::kOther:
      return BackupResult::kFailed;
  }
  // The original is about to leave its name: the temporary file comes
  // first, so that a run killed in between leaves the traces by which the
  // next run puts the folder back.
  *error = create_temporary_file(update);
  if (error->problem != FileProblem::kNone) return BackupResult::kFailed;
  *error = rename_without_replace(names.country_file, names.backup);
  if (error->problem == FileProblem::kNone) {
    update->backed_up = true;
    sync_folder();
    return BackupResult::kBackedUp;
  }
  close_file(&update->new_file);
  remove_file(update->temporary);
  update->temporary.clear();
  return error->problem == FileProblem::kExists ? BackupResult::kBackupExists
                                                : BackupResult::kFailed;
}

RewriteResult write_new_country_file(CountryFileUpdate* update,
                                     const RewriteSettings& settings,
                                     const LineNoteFunction& on_note) {
  if (update->temporary.empty() &&
      create_temporary_file(update).problem != FileProblem::kNone) {
    return RewriteResult::kNewFileNotCreatable;
  }
  TextCopy copy;
  copy.reader.file = update->original;
  copy.writer.file = update->new_file;
  // The new file comes out about as large as the original. Setting its
  // room aside pays only for a large file.
  std::size_t original_size = size_hint(update->original);
  bool room_set_aside = original_size >= kSizeWorthSettingRoomAside;
  if (room_set_aside) reserve_disk_space(copy.writer.file, original_size);
  RewriteResult result;
  try {
    result = copy_lines(&copy, settings, on_note);
  } catch (const std::bad_alloc&) {
    // A line too long for the memory there is: the update is abandoned like
    // any other once the blocks have been given back.
    result = RewriteResult::kOutOfMemory;
  }
  if (result == RewriteResult::kDone &&
      !finish_new_file(&copy, update->original, room_set_aside)) {
    result = RewriteResult::kWriteFailed;
  }
  update->new_file = copy.writer.file;
  return result;
}

FileError put_new_file_in_place(CountryFileUpdate* update) {
  FileError error =
      replace_file(update->temporary, &update->new_file,
                   update->names.country_file, &update->original);
  if (error.problem == FileProblem::kNone) update->temporary.clear();
  return error;
}

AbandonResult abandon_update(CountryFileUpdate* update) {
  const CountryFileNames& names = update->names;
  AbandonResult result = AbandonResult::kFolderAsBefore;
  if (update->backed_up && update->backup_is_second_name) {
    // Without the lock (Windows gives it up to move the new file into
    // place) another run may already have taken this backup over, as it
    // takes over a killed run's; then it is not this run's to remove.
    if (update->original.handle == -1 ||
        !same_file(names.backup, names.country_file) ||
        !remove_file(names.backup)) {
      result = AbandonResult::kBackupLeft;
    }
  } else if (update->backed_up &&
             rename_without_replace(names.backup, names.country_file)
                     .problem != FileProblem::kNone) {
    result = AbandonResult::kOnlyInBackup;
  }
  update->backed_up = false;
  // The open new file tells other runs that this one is still at work, so
  // it goes after the backup is dealt with, and the lock goes last.
  if (!update->temporary.empty()) remove_file(update->temporary);
  update->temporary.clear();
  close_file(&update->new_file);
  close_file(&update->original);
  return result;
}
