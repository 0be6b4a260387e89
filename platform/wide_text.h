#ifndef RORIRO_PLATFORM_WIDE_TEXT_H_
#define RORIRO_PLATFORM_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace roriro {

// Windows names files in UTF-16; the program keeps names in UTF-8. Both
// directions are lossless, so that any name Windows accepts reaches it
// unchanged: a lone surrogate, which Windows allows in a name, is kept as
// its own three bytes (as WTF-8 does).
std::string utf8_from_utf16(std::u16string_view text);

// The reverse. A byte that does not start a well-formed sequence becomes
// the code unit of the same value, as in Latin-1.
std::u16string utf16_from_utf8(std::string_view text);

}  // namespace roriro

#endif  // RORIRO_PLATFORM_WIDE_TEXT_H_
