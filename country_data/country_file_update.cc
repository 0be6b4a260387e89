#include "country_data/country_file_update.h"

#include <span>

#include "country_data/text_copy.h"

namespace {

constexpr int kTemporaryNameTries = 100;
constexpr std::size_t kSizeWorthSettingRoomAside = 1024 * 1024;

// CQWW.CTY gives CQWW.T00, CQWW.T01, ...: still a DOS name, and plainly
// belonging to the country file if a crash ever leaves one behind.
std::string temporary_name(const std::string& country_file, int attempt) {
  std::string name = country_file.substr(0, country_file.rfind('.'));
  name += ".T";
  name += static_cast<char>('0' + attempt / 10);
  name += static_cast<char>('0' + attempt % 10);
  return name;
}

bool create_temporary_file(const std::string& country_file, PlatformFile* file,
                           std::string* name) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    *name = temporary_name(country_file, attempt);
    if (create_new_file(*name, file)) return true;
  }
  return false;
}

// Copies every line of the backup through the line rewrite. Returns kDone,
// kReadFailed or kWriteFailed.
RewriteResult copy_lines(TextCopy* copy, const RewriteSettings& settings,
                         const LineNoteFunction& on_note) {
  std::span<char> text;
  std::string prefix_field;
  while (next_line(copy, &text)) {
    LineNote note = rewrite_country_line(text, settings, &prefix_field);
    if (note != LineNote::kNone) on_note(note, prefix_field);
  }
  if (copy->writer.failed) return RewriteResult::kWriteFailed;
  if (copy->reader.failed) return RewriteResult::kReadFailed;
  return RewriteResult::kDone;
}

// A write has succeeded only when the data is on the disk and the file has
// closed cleanly.
bool finish_new_file(TextCopy* copy, bool room_set_aside) {
  bool written = finish_copy(copy);
  if (room_set_aside) {
    give_back_unused_space(copy->writer.file, copy->writer.written);
  }
  bool synced = written && sync_to_disk(copy->writer.file);
  bool closed = close_file(&copy->writer.file);
  return written && synced && closed;
}

}  // namespace

RenameResult back_up_country_file(const CountryFileNames& names) {
  return rename_without_replace(names.country_file, names.backup);
}

RewriteResult rewrite_country_file(const CountryFileNames& names,
                                   const RewriteSettings& settings,
                                   const LineNoteFunction& on_note) {
  TextCopy copy;
  if (!open_for_reading(names.backup, &copy.reader.file)) {
    return RewriteResult::kBackupNotOpenable;
  }
  std::string temporary;
  if (!create_temporary_file(names.country_file, &copy.writer.file,
                             &temporary)) {
    close_file(&copy.reader.file);
    return RewriteResult::kNewFileNotCreatable;
  }

  // The new file comes out about as large as the backup. Setting its room
  // aside pays only for a large file.
  std::size_t backup_size = size_hint(copy.reader.file);
  bool room_set_aside = backup_size >= kSizeWorthSettingRoomAside;
  if (room_set_aside) reserve_disk_space(copy.writer.file, backup_size);
  RewriteResult result = copy_lines(&copy, settings, on_note);
  close_file(&copy.reader.file);
  if (result == RewriteResult::kDone && !finish_new_file(&copy, room_set_aside)) {
    result = RewriteResult::kWriteFailed;
  }
  if (result == RewriteResult::kDone &&
      rename_without_replace(temporary, names.country_file) !=
          RenameResult::kRenamed) {
    result = RewriteResult::kWriteFailed;
  }
  if (result != RewriteResult::kDone) {
    close_file(&copy.writer.file);
    remove_file(temporary);
  }
  return result;
}

bool restore_country_file(const CountryFileNames& names) {
  return rename_without_replace(names.backup, names.country_file) ==
         RenameResult::kRenamed;
}
