#include "country_data/country_file_update.h"


#include "country_data/text_file.h"

namespace {

constexpr int kTemporaryNameTries = 100;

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
RewriteResult copy_lines(TextReader* reader, TextWriter* writer,
                         const RewriteSettings& settings,
                         const LineNoteFunction& on_note) {
  std::span<char> line;
  std::string prefix_field;
  while (read_line(reader, &line)) {
    LineNote note = rewrite_country_line(line, settings, &prefix_field);
    if (note != LineNote::kNone) on_note(note, prefix_field);
    if (!write_line(writer, {line.data(), line.size()})) {
      return RewriteResult::kWriteFailed;
    }
  }
  if (reader->failed) return RewriteResult::kReadFailed;
  return RewriteResult::kDone;
}

// A write has succeeded only when the data is on the disk and the file has
// closed cleanly.
bool finish_new_file(TextWriter* writer) {
  bool flushed = flush_text(writer);
  bool synced = flushed && sync_to_disk(writer->file);
  bool closed = close_file(&writer->file);
  return flushed && synced && closed;
}

}  // namespace

RenameResult back_up_country_file(const CountryFileNames& names) {
  return rename_without_replace(names.country_file, names.backup);
}

RewriteResult rewrite_country_file(const CountryFileNames& names,
                                   const RewriteSettings& settings,
                                   const LineNoteFunction& on_note) {
  TextReader reader;
  if (!open_for_reading(names.backup, &reader.file)) {
    return RewriteResult::kBackupNotOpenable;
  }
  TextWriter writer;
  std::string temporary;
  if (!create_temporary_file(names.country_file, &writer.file, &temporary)) {
    close_file(&reader.file);
    return RewriteResult::kNewFileNotCreatable;
  }

  RewriteResult result = copy_lines(&reader, &writer, settings, on_note);
  close_file(&reader.file);
  if (result == RewriteResult::kDone && !finish_new_file(&writer)) {
    result = RewriteResult::kWriteFailed;
  }
  if (result == RewriteResult::kDone &&
      rename_without_replace(temporary, names.country_file) !=
          RenameResult::kRenamed) {
    result = RewriteResult::kWriteFailed;
  }
  if (result != RewriteResult::kDone) {
    close_file(&writer.file);
    remove_file(temporary);
  }
  return result;
}

bool restore_country_file(const CountryFileNames& names) {
  return rename_without_replace(names.backup, names.country_file) ==
         RenameResult::kRenamed;
}
