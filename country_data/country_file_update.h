#ifndef RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_
#define RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_

#include <functional>
#include <string>
#include <string_view>

#include "country_data/country_line.h"
#include "country_data/platform.h"

struct CountryFileNames {
  std::string country_file;  // e.g. CQWW.CTY
  std::string backup;        // e.g. CQWW.OLD
};

// Moves the country file to its backup name, never over an existing file.
RenameResult back_up_country_file(const CountryFileNames& names);

enum class RewriteResult {
  kDone,
  kBackupNotOpenable,
  kNewFileNotCreatable,
  kReadFailed,
  kWriteFailed,
};

// Called for each line written unchanged for a reason the operator is told.
using LineNoteFunction =
    std::function<void(LineNote note, std::string_view prefix_field)>;

// Writes the new country file from the backup. The new file is built under a
// temporary name, synced to disk and only then moved to the country file's
// name, so that name never holds a partial file. On failure the temporary
// file is gone and the country file's name is still free.
RewriteResult rewrite_country_file(const CountryFileNames& names,
                                   const RewriteSettings& settings,
                                   const LineNoteFunction& on_note);

// Moves the backup back to the country file's name after a failed rewrite.
bool restore_country_file(const CountryFileNames& names);

#endif  // RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_
