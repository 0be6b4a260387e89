#include "platform/fault_injection.h"

#include <cstdlib>
#include <map>
#include <string>

namespace roriro {

namespace {

// Which file each open handle is.
std::map<std::intptr_t, std::string>& open_files() {
  static std::map<std::intptr_t, std::string> files;
  return files;
}

// Whether the name fits the pattern, where each `*` stands for any run of
// characters (the sixteen digits of a run's temporary name).
bool fits(std::string_view pattern, std::string_view name) {
  std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  if (name.substr(0, star) != pattern.substr(0, star)) return false;
  std::string_view rest = pattern.substr(star + 1);
  for (std::size_t from = star; from <= name.size(); ++from) {
    if (fits(rest, name.substr(from))) return true;
  }
  return false;
}

}  // namespace

// RORIRO_FAULT is a comma-separated list of faults, each an operation and
// the file it is to fail on, such as "sync:CQWW.CTY.roriro-*.tmp" or
// "rename:CQWW.OLD"; an operation alone ("link") fails on every file.
bool injected_fault(std::string_view operation, std::string_view file) {
  const char* faults = std::getenv("RORIRO_FAULT");
  if (faults == nullptr) return false;
  std::string_view rest(faults);
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view fault = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view()
                                           : rest.substr(comma + 1);
    std::size_t colon = fault.find(':');
    if (fault.substr(0, colon) != operation) continue;
    if (colon == std::string_view::npos) return true;
    if (fits(fault.substr(colon + 1), file)) return true;
  }
  return false;
}

bool injected_fault(std::string_view operation, std::intptr_t handle) {
  auto found = open_files().find(handle);
  std::string file = found == open_files().end() ? "" : found->second;
  if (operation == "close" && found != open_files().end()) {
    open_files().erase(found);
  }
  return injected_fault(operation, file);
}

void remember_file_name(std::intptr_t handle, const std::string& file) {
  open_files()[handle] = file;
}

}  // namespace roriro
