#ifndef RORIRO_PLATFORM_NEW_FILE_H_
#define RORIRO_PLATFORM_NEW_FILE_H_

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace roriro {

// Every file the program makes goes through here. It is written under a
// temporary name of its run's own, made of its name, ".roriro-", sixteen
// hex digits no other run can foresee and ".tmp" (CQWW.CTY gives
// CQWW.CTY.roriro-3f09a1c4d2e7b650.tmp), created only where no file has
// that name; it is synced and closed, and only then moved to its name.
// Before the move, and before it is removed after a failure, the temporary
// name is checked to give still the very file this run made, so that a run
// never publishes or removes another's.
struct NewFile {
  std::string name;       // the name it takes in the end
  std::string temporary;  // its name until then; empty once gone or placed
  PlatformFile file;      // open from its creation until it is finished
  FileId id;
  bool created = false;
};

// Whether `candidate` is a temporary name that a run making `name` gives
// its file, and so a name no one else would choose.
bool is_temporary_name_for(std::string_view candidate, const std::string& name);

// Creates the new file, readable by its owner only until its permissions
// are set. On failure file->temporary still names the file tried.
FileError create_new_file_for(const std::string& name, NewFile* file);

// Syncs the data to the disk and closes the file. Closing counts as part
// of writing: some network file systems report a failed write only then.
FileError finish_new_file(NewFile* file);

enum class Placing { kReplacing, kNeverReplacing };

// Moves the finished file to its name in one step, replacing what is there
// or never doing so; the folder is synced after it.
FileError place_new_file(NewFile* file, Placing placing);

// Closes and removes the new file after a failure, if it is still there
// under its temporary name.
void discard_new_file(NewFile* file);

// Creates, writes and finishes a file of the given bytes with the
// permission bits any new file of the user gets; removed again after a
// failure.
FileError write_whole_new_file(const std::string& name, std::string_view bytes,
                               NewFile* file);

}  // namespace roriro

#endif  // RORIRO_PLATFORM_NEW_FILE_H_
