#include "platform/fault_injection.h"

#include <cstdlib>
#include <map>
#include <string>

// RORIRO_FAULT is a comma-separated list of operations such as "sync" or
// "rename#2" (the second rename); those calls fail.
bool injected_fault(std::string_view operation) {
  static std::map<std::string, int> calls;
  int call = ++calls[std::string(operation)];
  const char* faults = std::getenv("RORIRO_FAULT");
  if (faults == nullptr) return false;
  std::string_view rest(faults);
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view token = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view()
                                           : rest.substr(comma + 1);
    std::size_t hash = token.find('#');
    if (token.substr(0, hash) != operation) continue;
    if (hash == std::string_view::npos) return true;
    if (std::atoi(std::string(token.substr(hash + 1)).c_str()) == call) {
      return true;
    }
  }
  return false;
}
