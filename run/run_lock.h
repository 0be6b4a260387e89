#ifndef RORIRO_RUN_RUN_LOCK_H_
#define RORIRO_RUN_RUN_LOCK_H_

#include <string>

#include "platform/platform.h"

namespace roriro {

// Takes the lock by which runs in one folder, of either build, see each
// other: on the location file the run reads (the folder's, or the one
// installed with the program, which runs in other folders then share), as
// every run reads one and none replaces it. Returns false when another run
// holds it. *locked says whether this run holds it now; where the file
// system has no locks it does not, and the run goes on without. The lock
// is let go by closing *lock.
bool take_run_lock(const std::string& location_file, PlatformFile* lock,
                   bool* locked);

}  // namespace roriro

#endif  // RORIRO_RUN_RUN_LOCK_H_
