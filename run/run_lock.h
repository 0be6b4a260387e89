#ifndef RORIRO_RUN_RUN_LOCK_H_
#define RORIRO_RUN_RUN_LOCK_H_

#include "platform/platform.h"

// Takes the lock by which runs in one folder, of either build, see each
// other: on the location file, which every run reads and none replaces.
// Returns false when another run holds it. *locked says whether this run
// holds it now; where the file system has no locks it does not, and the
// run goes on without. The lock is let go by closing *lock.
bool take_run_lock(PlatformFile* lock, bool* locked);

#endif  // RORIRO_RUN_RUN_LOCK_H_
