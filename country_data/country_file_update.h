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

namespace roriro {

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
  bool cleared_interrupted_run = false;  // a killed run's traces went first
  bool backed_up = false;
  bool backup_is_second_name = false;  // a hard link, not a moved file
  // Hard links refused: the original moves to the backup name once the
  // new file is complete.
  bool backup_after_writing = false;
};

// How an update ended. kBusy and kOutputLost are the caller's to find.
enum class UpdateResult {
  kUpdated,
  kBusy,                // another run holds the lock
  kOutputLost,          // what the run wrote did not reach the operator
  kCountryFileMissing,  // found says what lies there instead
  kNotRegular,
  kNotOpenable,
  kBackupExists,
  kNotBackedUp,
  kNewFileNotCreatable,  // file names the temporary file tried
  kReadFailed,
  kWriteFailed,  // file names the new file under its temporary name
  kInterrupted,
  kOutOfMemory,
  kNotReplaced,
};

// How an update that did not end in kUpdated left the folder.
enum class FolderLeft {
  kUntouched,     // the update had not started
  kAsBefore,      // put back as it was
  kBackupLeft,    // the country file is as before; the backup name stays
  kOnlyInBackup,  // the original could not go back to its name
};

// Filled by the step that fails, and by abandon_update after it.
struct UpdateOutcome {
  UpdateResult result = UpdateResult::kUpdated;
  FileError error;   // why a file operation failed
  std::string file;  // the file it failed on
  FolderLeft folder = FolderLeft::kUntouched;
  // kCountryFileMissing: the backup and temporary files there are, which
  // the operator is told of and which are left as they are.
  std::vector<std::string> found;
};

// Each step returns true to go on, or false with *outcome filled.

// Opens the country file. A run that holds the lock clears what a killed
// run left: its temporary files, which only this program makes, are
// removed, and a backup that is a second name of the country file beside
// them is taken over as this run's own. Nothing else is touched, and
// nothing at all when the country file is missing.
bool start_update(const CountryFileNames& names, bool locked,
                  CountryFileUpdate* update, UpdateOutcome* outcome);

// Creates the new file and then gives the original its backup name as a
// hard link, never replacing an existing file; the backup of a killed run
// that start_update took over serves as it is. Without hard links
// update->backup_after_writing is set and the backup waits for the move.
bool back_up_country_file(CountryFileUpdate* update, UpdateOutcome* outcome);

// Called for each line written unchanged for a reason the operator is told.
using LineNoteFunction =
    std::function<void(LineNote note, std::string_view prefix_field)>;

// Writes the new country file from the original under its temporary name,
// with the original's owner, permissions and access list, and syncs and
// closes it. The country file's name is not touched.
bool write_new_country_file(CountryFileUpdate* update,
                            const RewriteSettings& settings,
                            const LineNoteFunction& on_note,
                            UpdateOutcome* outcome);

// Moves the finished new file over the country file (where hard links are
// refused: the original to the backup name, then the new file to the
// country file's), which ends the update.
bool put_new_file_in_place(CountryFileUpdate* update, UpdateOutcome* outcome);

// Removes the new file and undoes the backup; outcome->folder says how the
// folder was left.
void abandon_update(CountryFileUpdate* update, UpdateOutcome* outcome);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_COUNTRY_FILE_UPDATE_H_
