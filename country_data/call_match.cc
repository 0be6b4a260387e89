#include "country_data/call_match.h"

#include <algorithm>
#include <vector>

namespace roriro {

namespace {

std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Portable, mobile, maritime or aeronautical mobile, low power, the
// operator's own station elsewhere, or a call area: none names a country.
bool is_usual_suffix(std::string_view part) {
  for (std::string_view suffix : {"P", "M", "MM", "AM", "QRP", "A"}) {
    if (part == suffix) return true;
  }
  return part.size() == 1 && part[0] >= '0' && part[0] <= '9';
}

// The parts between the slashes that can name a country: the first, and
// every later one that is not a usual suffix. Empty parts are dropped.
std::vector<std::string_view> country_parts(std::string_view call) {
  std::vector<std::string_view> parts;
  while (!call.empty()) {
    std::size_t slash = call.find('/');
    std::string_view part = call.substr(0, slash);
    if (!part.empty() && (parts.empty() || !is_usual_suffix(part))) {
      parts.push_back(part);
    }
    if (slash == std::string_view::npos) break;
    call.remove_prefix(slash + 1);
  }
  return parts;
}

bool is_listed_prefix(const PrefixTable& table, std::string_view part) {
  return part.size() <= kPrefixFieldWidth && find_prefix(table, part) >= 0;
}

// The entry of the longest prefix that the text begins with, or -1.
long longest_prefix_entry(const PrefixTable& table, std::string_view text) {
  for (std::size_t length = std::min(text.size(), kPrefixFieldWidth);
       length > 0; --length) {
    long entry = find_prefix(table, text.substr(0, length));
    if (entry >= 0) return entry;
  }
  return -1;
}

std::string prefix_of_entry(const PrefixTable& table, long entry) {
  PrefixField field = prefix_field_at(
      entry_text(table, static_cast<std::size_t>(entry)), kEntryPrefixOffset);
  std::string prefix(field.data(), field.size());
  prefix.erase(prefix.find_last_not_of(' ') + 1);
  return prefix;
}

}  // namespace

CallMatch match_call(const PrefixTable& table, std::string_view typed) {
  std::string call = upper_case(typed);
  std::vector<std::string_view> parts = country_parts(call);
  CallMatch match;
  if (parts.empty()) return match;
  std::string_view part = parts[0];
  if (parts.size() > 1 && !is_listed_prefix(table, parts[0]) &&
      is_listed_prefix(table, parts[1])) {
    part = parts[1];
  }
  match.entry = longest_prefix_entry(table, part);
  if (match.entry >= 0) match.prefix = prefix_of_entry(table, match.entry);
  return match;
}

}  // namespace roriro
