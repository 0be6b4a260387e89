/*
 * No fault is ever injected in the shipped build, and no handle's file name is kept.
 */
#include "platform/fault_injection.h"

namespace roriro {

bool injected_fault(std::string_view, std::string_view) { return false; }

bool injected_fault(std::string_view, std::intptr_t) { return false; }

void remember_file_name(std::intptr_t, const std::string&) {}

}  // namespace roriro
