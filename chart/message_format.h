#ifndef RORIRO_CHART_MESSAGE_FORMAT_H_
#define RORIRO_CHART_MESSAGE_FORMAT_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace roriro {

// The pattern with each %s replaced by the next value in turn; a %s past the
// last value stays as it is, and values past the last %s are left out.
std::string format_message(std::string_view pattern,
                           std::initializer_list<std::string_view> values);

}  // namespace roriro

#endif  // RORIRO_CHART_MESSAGE_FORMAT_H_
