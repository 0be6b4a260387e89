#ifndef RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_
#define RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "country_data/country_line.h"
#include "platform/new_file.h"
#include "platform/platform.h"

// The update keeps one promise: at every moment the country file's name
// holds either the original bytes or the complete new file. The new file is
// written under a temporary name of this run's own (platform/new_file) and
// moved over the country file in one step; the backup is a second name of
// the original (a hard link). Where the file system refuses hard links the
// new file is written and synced whole first, and only then is the
// original moved to the backup name and the new file to the country file's,
// so the name is missing only between those two moves.
//
// The run holds the lock of lock_for_run (on the location file, which every
// run in the folder reads) from before start_update to the end. The steps,
// in order: start_update, back_up_country_file, write_new_country_file,
// put_new_file_in_place; abandon_update after any failure once the update
// has started.

struct CountryFileNames {
  std::string country_file;  // e.g. CQWW.CTY
  std::string backup;        // e.g. CQWW.OLD
};

struct CountryFileUpdate {
  CountryFileNames names;
  PlatformFile original;  // read through this handle
  NewFile new_file;
  // Only a run that holds the lock may take a killed run's traces for what
  // they are; where the file system has no locks, none is touched.
  bool locked = false;
  bool backed_up = false;
  bool backup_is_second_name = false;  // a hard link, not a moved file
  // Hard links refused: the original moves to the backup name once the
  // new file is complete.
  bool backup_after_writing = false;
  // With the country file missing: the backup and temporary files there
  // are, which the operator is told of and which are left as they are.
  std::vector<std::string> found;
  // Why a read or write failed.
  FileError error;
};

enum class StartResult {
  kStarted,
  kClearedInterruptedRun,  // a killed run's traces were cleared first
  kMissing,
  kNotRegular,
  kNotOpenable,
};

// Opens the country file. A run that holds the lock clears what a killed
// run left: its temporary files, which only this program makes, are
// removed, and a backup that is a second name of the country file beside
// them is taken over as this run's own. Nothing else is touched, and
// nothing at all when the country file is missing.
StartResult start_update(const CountryFileNames& names, bool locked,
                         CountryFileUpdate* update, FileError* error);

enum class BackupResult {
  kBackedUp,
  kAfterWriting,  // no hard links: the backup is made once the file is done
  kBackupExists,
  kFailed,
  kNewFileNotCreatable,
};

// Creates the new file and then gives the original its backup name as a
// hard link, never replacing an existing file; the backup of a killed run
// that start_update took over serves as it is. On kNewFileNotCreatable
// update->new_file.temporary names the file tried.
BackupResult back_up_country_file(CountryFileUpdate* update,
                                  FileError* error);

enum class RewriteResult {
  kDone,
  kReadFailed,
  kWriteFailed,
  kInterrupted,
  kOutOfMemory,
};

// Called for each line written unchanged for a reason the operator is told.
using LineNoteFunction =
    std::function<void(LineNote note, std::string_view prefix_field)>;

// Writes the new country file from the original under its temporary name,
// with the original's owner, permissions and access list, and syncs and
// closes it; update->error says why a read or write failed. The country
// file's name is not touched.
RewriteResult write_new_country_file(CountryFileUpdate* update,
                                     const RewriteSettings& settings,
                                     const LineNoteFunction& on_note);

enum class PlaceResult {
  kPlaced,
  kBackupExists,  // without hard links: the backup name was taken meanwhile
  kNotBackedUp,   // without hard links: the original could not be moved
  kNotPlaced,
};

// Moves the finished new file over the country file (where hard links are
// refused: the original to the backup name, then the new file to the
// country file's), which ends the update.
PlaceResult put_new_file_in_place(CountryFileUpdate* update, FileError* error);

enum class AbandonResult {
  kFolderAsBefore,
  kBackupLeft,      // the country file is as before; the backup name stays
  kOnlyInBackup,    // the original could not go back to its name
};

// Removes the new file and undoes the backup.
AbandonResult abandon_update(CountryFileUpdate* update);

#endif  // RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_
