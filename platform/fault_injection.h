#ifndef RORIRO_PLATFORM_FAULT_INJECTION_H_
#define RORIRO_PLATFORM_FAULT_INJECTION_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace roriro {

// Whether this call of an operation ("read", "sync", "rename", ...) on this
// file is to fail. The shipped program links no_fault_injection.cc, which
// never says yes and remembers nothing; the test-only roriro_faults links
// fault_injection.cc, which follows RORIRO_FAULT, for the failures no
// operating system makes on request. A move or a link is named by the file
// that moves, the name it has before the call.
bool injected_fault(std::string_view operation, std::string_view file);

// The same for a call on an open handle, named by the file it was opened
// as. A "close" forgets that name, since the system may give the handle's
// number to the next file opened.
bool injected_fault(std::string_view operation, std::intptr_t handle);

// Notes which file a handle just opened or created is.
void remember_file_name(std::intptr_t handle, const std::string& file);

}  // namespace roriro

#endif  // RORIRO_PLATFORM_FAULT_INJECTION_H_
