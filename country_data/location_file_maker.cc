#include "country_data/location_file_maker.h"

#include "country_data/location_format.h"
#include "platform/new_file.h"

namespace roriro {

namespace {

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

FileError read_whole_file(PlatformFile file, std::string* bytes) {
  bytes->reserve(size_hint(file));
  char block[64 * 1024];
  for (;;) {
    std::size_t got = 0;
    FileError error = read_some(file, block, sizeof block, &got);
    if (got == 0) return error;
    bytes->append(block, got);
  }
}

// Writes the table whole under its temporary name and then gives it its
// name, never over an existing table; nothing is left after a failure. The
// table is a new file of the runner's, not a copy of the list: a list on a
// FAT mount shows as 0777, and one of another user's would hand the table
// to that user.
MakeResult write_table(const std::string& text, const std::string& table,
                       MakeOutcome* made) {
  NewFile file;
  made->error = write_whole_new_file(table, text, &file);
  made->file = file.temporary;
  if (made->error.problem != FileProblem::kNone) {
    return file.created ? MakeResult::kWriteFailed : MakeResult::kNotCreatable;
  }
  if (interruption_requested()) {
    discard_new_file(&file);
    return MakeResult::kInterrupted;
  }
  made->error = place_new_file(&file, Placing::kNeverReplacing);
  if (made->error.problem != FileProblem::kNone) {
    discard_new_file(&file);
    return made->error.problem == FileProblem::kExists
               ? MakeResult::kTableExists
               : MakeResult::kNotNamed;
  }
  return MakeResult::kWritten;
}

MakeResult make_from_open_source(PlatformFile source,
                                 const std::string& source_name,
                                 const std::string& table, MakeOutcome* made) {
  std::string bytes;
  made->error = read_whole_file(source, &bytes);
  if (made->error.problem != FileProblem::kNone) {
    made->file = source_name;
    return MakeResult::kSourceReadFailed;
  }
  CtyData data;
  made->problem = read_cty_dat(bytes, &data, &made->line);
  if (made->problem != CtyProblem::kNone) return MakeResult::kNotCtyDat;
  made->entries = location_entry_count(data);
  made->countries = data.countries.size();
  made->version = data.version;
  std::string text = location_file_text(data, name_without_folder(source_name));
  return write_table(text, table, made);
}

}  // namespace

std::string name_without_folder(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

MakeOutcome make_location_file(const std::string& source,
                               const std::string& table) {
  MakeOutcome made;
  // Checked first so the operator hears of it before a long read; the
  // final rename refuses an existing table all the same.
  if (name_exists(table)) {
    made.result = MakeResult::kTableExists;
    return made;
  }
  PlatformFile file;
  made.result = open_source(source, &file, &made.error);
  if (made.result != MakeResult::kWritten) return made;
  made.result = make_from_open_source(file, source, table, &made);
  close_file(&file);
  return made;
}

}  // namespace roriro
