#include "platform/fault_injection.h"

bool injected_fault(std::string_view) { return false; }
