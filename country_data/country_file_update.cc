#include "country_data/country_file_update.h"

#include <new>

#include "country_data/text_copy.h"

namespace roriro {

namespace {

constexpr std::size_t kSizeWorthSettingRoomAside = 1024 * 1024;

// The temporary files of runs of this program that were killed while
// making a new country file.
std::vector<std::string> leftover_temporary_files(
    const std::string& country_file) {
  std::vector<std::string> leftovers;
  for (const std::string& name : names_beginning_with(country_file)) {
    if (is_temporary_name_for(name, country_file) && is_regular_file(name)) {
      leftovers.push_back(name);
    }
  }
  return leftovers;
}

// What the operator finds instead of a missing country file.
std::vector<std::string> found_instead(const CountryFileNames& names) {
  std::vector<std::string> found;
  if (name_exists(names.backup)) found.push_back(names.backup);
  for (const std::string& name : leftover_temporary_files(names.country_file)) {
    found.push_back(name);
  }
  return found;
}

// Notes how the update ended, for a step that returns at once.
bool failed(UpdateOutcome* outcome, UpdateResult result, const FileError& error,
            const std::string& file) {
  outcome->result = result;
  outcome->error = error;
  outcome->file = file;
  return false;
}

// Copies every line of the original through the line rewrite. Returns
// kUpdated, kReadFailed, kWriteFailed or kInterrupted.
UpdateResult copy_lines(TextCopy* copy, const RewriteSettings& settings,
                        const LineNoteFunction& on_note) {
  std::vector<EntryHeading> headings(entry_count(*settings.table));
  std::span<char> text;
  std::string prefix_field;
  while (next_line(copy, &text)) {
    if (interruption_requested()) return UpdateResult::kInterrupted;
    LineNote note =
        rewrite_country_line(text, settings, &headings, &prefix_field);
    if (note != LineNote::kNone) on_note(note, prefix_field);
  }
  if (copy->writer.error.problem != FileProblem::kNone) {
    return UpdateResult::kWriteFailed;
  }
  if (copy->reader.error.problem != FileProblem::kNone) {
    return UpdateResult::kReadFailed;
  }
  return UpdateResult::kUpdated;
}

// Writes out the rest and gives the file the original's access; the sync
// and close follow, and a write has succeeded only once they have.
bool finish_copy_with_access(TextCopy* copy, PlatformFile original,
                             bool room_set_aside) {
  bool written = finish_copy(copy);
  if (room_set_aside) {
    give_back_unused_space(copy->writer.file, copy->writer.written);
  }
  copy_owner_and_permissions(original, copy->writer.file);
  return written;
}

}  // namespace

bool start_update(const CountryFileNames& names, bool locked,
                  CountryFileUpdate* update, UpdateOutcome* outcome) {
  update->names = names;
  update->locked = locked;
  FileError error = open_for_update(names.country_file, &update->original);
  switch (error.problem) {
    case FileProblem::kNone:
      break;
    case FileProblem::kMissing:
      // Whatever lies beside it, the operator decides what becomes of it.
      outcome->found = found_instead(names);
      return failed(outcome, UpdateResult::kCountryFileMissing, error,
                    names.country_file);
    case FileProblem::kNotRegular:
      return failed(outcome, UpdateResult::kNotRegular, error,
                    names.country_file);
    case FileProblem::kExists:
    case FileProblem::kAccessDenied:
    case FileProblem::kInUse:
    case FileProblem::kNoHardLinks:
    case FileProblem::kOther:
      return failed(outcome, UpdateResult::kNotOpenable, error,
                    names.country_file);
  }
  if (!locked) return true;
  // The lock is ours, so these are the files of runs that no longer run.
  // A run makes its temporary file before it links the backup: a backup
  // that is a second name of the country file is a killed run's only with
  // one beside it, and then it is just the backup this run would make.
  std::vector<std::string> leftovers =
      leftover_temporary_files(names.country_file);
  if (leftovers.empty()) return true;
  for (const std::string& name : leftovers) remove_file(name);
  if (same_file(names.backup, names.country_file)) {
    update->backed_up = true;
    update->backup_is_second_name = true;
  }
  update->cleared_interrupted_run = true;
  return true;
}

bool back_up_country_file(CountryFileUpdate* update, UpdateOutcome* outcome) {
  const CountryFileNames& names = update->names;
  // The temporary file comes first, so that a run killed after making the
  // backup always leaves the trace by which the next run knows it.
  FileError error = create_new_file_for(names.country_file, &update->new_file);
  switch (error.problem) {
    case FileProblem::kNone:
      break;
    case FileProblem::kAccessDenied:
      // A folder that takes no new name takes no backup either.
      return failed(outcome, UpdateResult::kNotBackedUp, error,
                    names.country_file);
    case FileProblem::kMissing:
    case FileProblem::kExists:
    case FileProblem::kInUse:
    case FileProblem::kNotRegular:
    case FileProblem::kNoHardLinks:
    case FileProblem::kOther:
      return failed(outcome, UpdateResult::kNewFileNotCreatable, error,
                    update->new_file.temporary);
  }
  if (update->backed_up) return true;
  error = link_without_replace(names.country_file, names.backup);
  switch (error.problem) {
    case FileProblem::kNone:
      update->backed_up = true;
      update->backup_is_second_name = true;
      sync_folder();
      return true;
    case FileProblem::kNoHardLinks:
      if (!name_exists(names.backup)) {
        update->backup_after_writing = true;
        return true;
      }
      discard_new_file(&update->new_file);
      return failed(outcome, UpdateResult::kBackupExists, error, names.backup);
    case FileProblem::kExists:
      discard_new_file(&update->new_file);
      return failed(outcome, UpdateResult::kBackupExists, error, names.backup);
    case FileProblem::kMissing:
    case FileProblem::kAccessDenied:
    case FileProblem::kInUse:
    case FileProblem::kNotRegular:
    case FileProblem::kOther:
      break;
  }
  discard_new_file(&update->new_file);
  return failed(outcome, UpdateResult::kNotBackedUp, error, names.country_file);
}

bool write_new_country_file(CountryFileUpdate* update,
                            const RewriteSettings& settings,
                            const LineNoteFunction& on_note,
                            UpdateOutcome* outcome) {
  TextCopy copy;
  copy.reader.file = update->original;
  copy.writer.file = update->new_file.file;
  // The new file comes out about as large as the original. Setting its
  // room aside pays only for a large file.
  std::size_t original_size = size_hint(update->original);
  bool room_set_aside = original_size >= kSizeWorthSettingRoomAside;
  if (room_set_aside) reserve_disk_space(copy.writer.file, original_size);
  UpdateResult result;
  try {
    result = copy_lines(&copy, settings, on_note);
  } catch (const std::bad_alloc&) {
    // A line too long for the memory there is: the update is abandoned like
    // any other once the blocks have been given back.
    result = UpdateResult::kOutOfMemory;
  }
  if (result == UpdateResult::kUpdated &&
      !finish_copy_with_access(&copy, update->original, room_set_aside)) {
    result = UpdateResult::kWriteFailed;
  }
  FileError error = copy.writer.error;
  if (result == UpdateResult::kUpdated) {
    error = finish_new_file(&update->new_file);
    if (error.problem == FileProblem::kNone) return true;
    result = UpdateResult::kWriteFailed;
  }
  if (result == UpdateResult::kReadFailed) {
    return failed(outcome, result, copy.reader.error,
                  update->names.country_file);
  }
  return failed(outcome, result, error, update->new_file.temporary);
}

bool put_new_file_in_place(CountryFileUpdate* update, UpdateOutcome* outcome) {
  const CountryFileNames& names = update->names;
  // Windows replaces no file that is open; the lock is on another file.
  close_file(&update->original);
  Placing placing = Placing::kReplacing;
  if (update->backup_after_writing) {
    FileError error = rename_without_replace(names.country_file, names.backup);
    switch (error.problem) {
      case FileProblem::kNone:
        break;
      case FileProblem::kExists:
        return failed(outcome, UpdateResult::kBackupExists, error,
                      names.backup);
      case FileProblem::kMissing:
      case FileProblem::kAccessDenied:
      case FileProblem::kInUse:
      case FileProblem::kNotRegular:
      case FileProblem::kNoHardLinks:
      case FileProblem::kOther:
        return failed(outcome, UpdateResult::kNotBackedUp, error,
                      names.country_file);
    }
    update->backed_up = true;
    placing = Placing::kNeverReplacing;
  }
  FileError error = place_new_file(&update->new_file, placing);
  if (error.problem == FileProblem::kNone) return true;
  return failed(outcome, UpdateResult::kNotReplaced, error, names.country_file);
}

void abandon_update(CountryFileUpdate* update, UpdateOutcome* outcome) {
  const CountryFileNames& names = update->names;
  outcome->folder = FolderLeft::kAsBefore;
  if (update->backed_up && update->backup_is_second_name) {
    // Only the second name of the very file the country file still is.
    if (!same_file(names.backup, names.country_file) ||
        remove_file(names.backup).problem != FileProblem::kNone) {
      outcome->folder = FolderLeft::kBackupLeft;
    }
  } else if (update->backed_up &&
             rename_without_replace(names.backup, names.country_file)
                     .problem != FileProblem::kNone) {
    outcome->folder = FolderLeft::kOnlyInBackup;
  }
  update->backed_up = false;
  discard_new_file(&update->new_file);
  close_file(&update->original);
}

}  // namespace roriro
