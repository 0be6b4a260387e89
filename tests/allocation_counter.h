#ifndef RORIRO_TESTS_ALLOCATION_COUNTER_H_
#define RORIRO_TESTS_ALLOCATION_COUNTER_H_

#include <cstddef>

namespace roriro {

// Counts the calls to operator new made while an AllocationCount is alive
// in this thread.
struct AllocationCount {
  AllocationCount();
  ~AllocationCount();
  std::size_t allocations() const;
};

}  // namespace roriro

#endif  // RORIRO_TESTS_ALLOCATION_COUNTER_H_
