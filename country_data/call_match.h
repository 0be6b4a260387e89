#ifndef RORIRO_COUNTRY_DATA_CALL_MATCH_H_
#define RORIRO_COUNTRY_DATA_CALL_MATCH_H_

#include <string>
#include <string_view>

#include "country_data/prefix_table.h"

namespace roriro {

// The location entry a heard call belongs to.
struct CallMatch {
  long entry = -1;     // -1: no prefix of the table matches
  std::string prefix;  // the entry's prefix field without its blanks
};

// The call in either case. The entry is the one with the longest prefix the
// call begins with. A call with a "/" is taken from the part before it when
// that part is itself a prefix of the table ("KH6/W1ABC"), else from the
// part after it when that one is ("W1ABC/KH6"), else from the part before
// it; the usual suffixes (/P, /M, /MM, /AM, /QRP, /A and a lone digit)
// count for nothing.
CallMatch match_call(const PrefixTable& table, std::string_view call);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_CALL_MATCH_H_
