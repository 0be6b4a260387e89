#ifndef RORIRO_PLATFORM_FAULT_INJECTION_H_
#define RORIRO_PLATFORM_FAULT_INJECTION_H_

#include <string_view>

// Whether this call of an operation ("read", "sync", "rename", ...) is to
// fail. The shipped program links no_fault_injection.cc, which never says
// yes; the test-only roriro_faults links fault_injection.cc, which follows
// RORIRO_FAULT, for the failures no operating system makes on request.
bool injected_fault(std::string_view operation);

#endif  // RORIRO_PLATFORM_FAULT_INJECTION_H_
