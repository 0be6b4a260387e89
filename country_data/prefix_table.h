#ifndef RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_
#define RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

constexpr std::size_t kNameFieldWidth = 26;
constexpr std::size_t kPrefixFieldWidth = 7;
constexpr std::size_t kEntryPrefixOffset = 31;
constexpr std::size_t kEntryLatitudeOffset = 38;
constexpr std::size_t kEntryLongitudeOffset = 46;

// Whether a slot's heading text has been worked out yet, and whether its
// entry gives a heading at all from the station.
enum class HeadingState : char { kUnknown, kKnown, kNone };

// One slot of the prefix index: a prefix field packed into an integer, the
// entry that first carried it (plus one; 0 marks a free slot), and that
// entry's heading text once a country line has needed it. The heading lives
// here, not beside the entries, so that a country line of a large file costs
// one visit to memory that is not in the cache, not three.
struct PrefixSlot {
  std::uint64_t key = 0;
  std::uint32_t entry_plus_one = 0;
  HeadingState heading_state = HeadingState::kUnknown;
  std::array<char, 3> heading{};
};
static_assert(sizeof(PrefixSlot) == 16, "four slots to a cache line");

// The location file's entries (whole lines, line ends removed) in file
// order, kept end to end in one string, and an open-addressing index from
// each prefix field to the first entry that carries it.
struct PrefixTable {
  std::string texts;
  std::vector<std::size_t> entry_ends;  // entry i ends at entry_ends[i]
  std::vector<PrefixSlot> slots;  // a power of two, at most 3/4 full
  // The station the headings in the slots were worked out for, as the bits
  // of its two coordinates; no station has all bits set (a NaN pair).
  static constexpr std::uint64_t kNoStation = ~std::uint64_t{0};
  std::uint64_t headings_station = kNoStation;
};

enum class LoadResult {
  kLoaded,
  kNotFound,
  kNotRegular,
  kNotOpenable,  // *error says why
  kReadFailed,
};

// Reads the location file: every line not starting with '!' is an entry,
// blank lines included. Throws std::bad_alloc when memory runs out.
LoadResult load_prefix_table(const std::string& file_name, PrefixTable* table,
                             FileError* error);

// Adds one line (without its line end) as the next entry.
void add_prefix_entry(PrefixTable* table, std::string_view line);

inline std::size_t entry_count(const PrefixTable& table) {
  return table.entry_ends.size();
}

inline std::string_view entry_text(const PrefixTable& table,
                                   std::size_t entry) {
  std::size_t start = entry == 0 ? 0 : table.entry_ends[entry - 1];
  return std::string_view(table.texts)
      .substr(start, table.entry_ends[entry] - start);
}

using PrefixField = std::array<char, kPrefixFieldWidth>;

// The 7 prefix characters at offset in a line's text; characters past its
// end count as blanks.
PrefixField prefix_field_at(std::string_view text, std::size_t offset);

// Returns the index of the first entry whose prefix field equals the given
// 7 characters, or -1.
long find_prefix(const PrefixTable& table, std::string_view prefix_field);

// The same search for the prefix field at offset in a line's text, giving
// the index slot (for its heading), or nullptr.
PrefixSlot* find_prefix_slot(PrefixTable* table, std::string_view text,
                             std::size_t offset);

// Forgets every heading in the slots; they are to belong to the station.
void forget_headings(PrefixTable* table, std::uint64_t station);

// Makes the headings in the slots belong to the given station: forgets them
// when they were worked out for another one. Cheap enough for every line.
inline void use_headings_from(PrefixTable* table, float latitude,
                              float longitude) {
  std::uint64_t station =
      std::uint64_t{std::bit_cast<std::uint32_t>(latitude)} << 32 |
      std::bit_cast<std::uint32_t>(longitude);
  if (station != table->headings_station) forget_headings(table, station);
}

#endif  // RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_
