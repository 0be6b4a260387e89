#include "country_data/location_file_maker.h"

#include "country_data/location_layout.h"

namespace {

constexpr int kTemporaryNameTries = 100;

// RORIRO.PRE gives RORIRO.T00, RORIRO.T01, ...: a name a killed run can
// leave without blocking the next one.
std::string temporary_name(const std::string& table, int attempt) {
  std::string name = table.substr(0, table.rfind('.'));
  name += ".T";
  name += static_cast<char>('0' + attempt / 10);
  name += static_cast<char>('0' + attempt % 10);
  return name;
}

MakeResult open_source(const std::string& source, PlatformFile* file,
                       FileError* error) {
  *error = open_for_reading(source, file);
  switch (error->problem) {
    case FileProblem::kNone:
      return MakeResult::kWritten;
    case FileProblem::kMissing:
      return MakeResult::kSourceMissing;
    case FileProblem::kNotRegular:
      return MakeResult::kSourceNotRegular;
    case FileProblem::kExists:
    case FileProblem::kAccessDenied:
    case FileProblem::kInUse:
    case FileProblem::kNoHardLinks:
    case FileProblem::kOther:
      return MakeResult::kSourceNotOpenable;
  }
  return MakeResult::kSourceNotOpenable;
}

bool read_whole_file(PlatformFile file, std::string* bytes) {
  bytes->reserve(size_hint(file));
  char block[64 * 1024];
  for (;;) {
    long long got = read_some(file, block, sizeof block);
    if (got < 0) return false;
    if (got == 0) return true;
    bytes->append(block, static_cast<std::size_t>(got));
  }
}

// Writes, syncs and closes the new file; it is removed on any failure.
MakeResult write_temporary(const std::string& text, const std::string& table,
                           std::string* temporary,
                           FileError* error) {
  PlatformFile file;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    *temporary = temporary_name(table, attempt);
    *error = create_new_file(*temporary, &file);
    if (error->problem != FileProblem::kExists) break;
  }
  if (error->problem != FileProblem::kNone) return MakeResult::kNotCreatable;
  // The table is a new file of the runner's, not a copy of the list: a list
  // on a FAT mount shows as 0777, and one of another user's would hand the
  // table to that user.
  give_usual_permissions(file);
  bool written =
      write_all(file, text.data(), text.size()) && sync_to_disk(file);
  if (!close_file(&file)) written = false;
  if (!written) {
    remove_file(*temporary);
    return MakeResult::kWriteFailed;
  }
  return MakeResult::kWritten;
}

// Gives the finished file its name, never over an existing table.
MakeResult name_table(const std::string& temporary, const std::string& table,
                      FileError* error) {
  if (interruption_requested()) {
    remove_file(temporary);
    return MakeResult::kInterrupted;
  }
  *error = rename_without_replace(temporary, table);
  if (error->problem != FileProblem::kNone) {
    remove_file(temporary);
    return error->problem == FileProblem::kExists ? MakeResult::kTableExists
                                                  : MakeResult::kNotNamed;
  }
  sync_folder();
  return MakeResult::kWritten;
}

MakeResult make_from_open_source(PlatformFile source,
                                 const std::string& source_name,
                                 const std::string& table, MadeTable* made) {
  std::string bytes;
  if (!read_whole_file(source, &bytes)) return MakeResult::kSourceReadFailed;
  CtyData data;
  made->problem = read_cty_dat(bytes, &data, &made->line);
  if (made->problem != CtyProblem::kNone) return MakeResult::kNotCtyDat;
  made->entries = location_entry_count(data);
  made->countries = data.countries.size();
  made->version = data.version;
  std::string text = location_file_text(data, name_without_folder(source_name));
  std::string temporary;
  MakeResult result =
      write_temporary(text, table, &temporary, &made->error);
  if (result != MakeResult::kWritten) return result;
  return name_table(temporary, table, &made->error);
}

}  // namespace

std::string name_without_folder(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

MakeResult make_location_file(const std::string& source,
                              const std::string& table, MadeTable* made) {
  // Checked first so the operator hears of it before a long read; the
  // final rename refuses an existing table all the same.
  if (name_exists(table)) return MakeResult::kTableExists;
  PlatformFile file;
  MakeResult result = open_source(source, &file, &made->error);
  if (result != MakeResult::kWritten) return result;
  result = make_from_open_source(file, source, table, made);
  close_file(&file);
  return result;
}
