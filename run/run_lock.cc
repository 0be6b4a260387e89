#include "run/run_lock.h"

#include "country_data/prefix_table.h"

bool take_run_lock(PlatformFile* lock, bool* locked) {
  *locked = false;
  switch (lock_for_run(kLocationFileName, lock)) {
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
