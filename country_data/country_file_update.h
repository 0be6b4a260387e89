#ifndef RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_
#define RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_

#include <functional>
#include <string>
#include <string_view>

#include "country_data/country_line.h"
#include "platform/platform.h"

// The update keeps one promise: at every moment the country file's name
// holds either the original bytes or the complete new file. The backup is a
// second name of the original (a hard link), the new file is written under
// a temporary name and moved over the country file in one step. Where the
// file system has no hard links the original is moved to the backup name
// instead, and an interruption moves it back.
//
// The steps, in order: start_update, back_up_country_file,
// write_new_country_file, put_new_file_in_place; abandon_update after any
// failure once the update has started.

struct CountryFileNames {
  std::string country_file;  // e.g. CQWW.CTY
  std::string backup;        // e.g. CQWW.OLD
};

struct CountryFileUpdate {
  CountryFileNames names;
  // The original, read through this handle and locked against other runs
  // until the new file has its name.
  PlatformFile original;
  PlatformFile new_file;
  std::string temporary;  // the new file's name until it is in place
  // Where the file system has no locks, nothing tells a killed run's traces
  // from a live run's, so none is taken over or removed.
  bool locked = false;
  bool backed_up = false;
  bool backup_is_second_name = false;  // a hard link, not a moved file
};

enum class StartResult {
  kStarted,
  kClearedInterruptedRun,  // what a killed run left was put back first
  kMissing,
  kNotRegular,
  kNotOpenable,
  kBusy,  // another run holds the country file
};

// Opens and locks the country file. A folder left by a run that was killed
// is recognised by its traces: the backup as a second name of the country
// file (its temporary files are removed and this run goes on from that
// backup), or the country file moved to the backup name beside temporary
// files (it is moved back and they are removed).
StartResult start_update(const CountryFileNames& names,
                         CountryFileUpdate* update, FileError* error);

enum class BackupResult { kBackedUp, kBackupExists, kFailed };

// Gives the original its backup name, never replacing an existing file;
// nothing to do when start_update took over a killed run's backup.
BackupResult back_up_country_file(CountryFileUpdate* update,
                                  FileError* error);

enum class RewriteResult {
  kDone,
  kNewFileNotCreatable,
  kReadFailed,
  kWriteFailed,
  kInterrupted,
  kOutOfMemory,
};

// Called for each line written unchanged for a reason the operator is told.
using LineNoteFunction =
    std::function<void(LineNote note, std::string_view prefix_field)>;

// Writes the new country file from the original under a temporary name,
// with the original's owner and permissions, and syncs it to disk; it stays
// open until it takes its name. The country file's name is not touched.
RewriteResult write_new_country_file(CountryFileUpdate* update,
                                     const RewriteSettings& settings,
                                     const LineNoteFunction& on_note);

// Closes the finished new file and moves it over the country file, which
// ends the update.
FileError put_new_file_in_place(CountryFileUpdate* update);

enum class AbandonResult {
  kFolderAsBefore,
  kBackupLeft,      // the country file is as before; the backup name stays
  kOnlyInBackup,    // the original could not go back to its name
};

// Removes the new file and undoes the backup.
AbandonResult abandon_update(CountryFileUpdate* update);

#endif  // RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_
