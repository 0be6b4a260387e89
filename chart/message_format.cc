/*
 * Builds the message in one pass over the pattern, copying each character and putting the next
 * value wherever %s stands while values remain.
 */
#include "chart/message_format.h"

namespace roriro {

std::string format_message(std::string_view pattern,
                           std::initializer_list<std::string_view> values) {
  std::string message;
  const std::string_view* value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%s") == 0 && value != values.end()) {
      message += *value++;
      // Skips the 's' so the placeholder is not also copied.
      ++i;
    } else {
      message += pattern[i];
    }
  }
  return message;
}

}  // namespace roriro
