#ifndef RORIRO_COUNTRY_DATA_LOCATION_FILE_MAKER_H_
#define RORIRO_COUNTRY_DATA_LOCATION_FILE_MAKER_H_

#include <cstddef>
#include <string>

#include "country_data/cty_dat.h"
#include "platform/platform.h"

namespace roriro {

enum class MakeResult {
  kWritten,
  kTableExists,  // never replaced: the operator moves it first
  kSourceMissing,
  kSourceNotRegular,
  kSourceNotOpenable,  // error says why
  kSourceReadFailed,
  kNotCtyDat,     // problem and line say why
  kNotCreatable,  // error says why
  kWriteFailed,
  kNotNamed,  // the finished file could not take its name
  kInterrupted,
};

// What the run tells the operator about a table made or refused.
struct MakeOutcome {
  MakeResult result = MakeResult::kWritten;
  std::size_t entries = 0;
  std::size_t countries = 0;
  std::string version;
  CtyProblem problem = CtyProblem::kNone;
  std::size_t line = 0;
  FileError error;
  std::string file;  // the file a failed write or creation was of
};

// Makes the location file `table` in the current folder from the cty.dat
// `source`. The whole file is written under a temporary name, synced, and
// then given its name without replacing anything, so the name holds either
// nothing or the complete file; after a failure nothing is left behind.
MakeOutcome make_location_file(const std::string& source,
                               const std::string& table);

// The file name at the end of a path, which the table's header and the
// summary name: the folder the list lay in says nothing where the table is
// used, and the same list gives the same bytes wherever it lies.
std::string name_without_folder(const std::string& path);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_LOCATION_FILE_MAKER_H_
