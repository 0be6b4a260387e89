/*
 * Turns the platform's three lock outcomes into go or stop: only a busy lock stops the run, and
 * only a taken lock sets *locked.
 */
#include "run/run_lock.h"

namespace roriro {

bool take_run_lock(const std::string& location_file, PlatformFile* lock,
                   bool* locked) {
  *locked = false;
  switch (lock_for_run(location_file, lock)) {
    case LockResult::kLocked:
      *locked = true;
      return true;
    case LockResult::kBusy:
      return false;
    case LockResult::kUnavailable:
      return true;
  }
  return true;
}

}  // namespace roriro
