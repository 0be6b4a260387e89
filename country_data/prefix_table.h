#ifndef RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_
#define RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "country_data/location_format.h"
#include "platform/platform.h"

namespace roriro {

// The location file a run reads, and --make-pre writes, in the current
// folder.
constexpr char kLocationFileName[] = "RORIRO.PRE";
// One slot of the prefix index: a prefix field packed into an integer and
// the entry that first carried it, plus one; 0 marks a free slot.
struct PrefixSlot {
  std::uint64_t key = 0;
  std::uint32_t entry_plus_one = 0;
};

// The location file's entries (whole lines, line ends removed) in file
// order, kept end to end in one string, and an open-addressing index from
// each prefix field to the first entry that carries it. The index is built
// in one block: with a std::unordered_map, which allocates per entry, a run
// on the real CQWW.CTY with the full 7,800-entry table took about an eighth
// longer (3.2 against 2.8 ms).
struct PrefixTable {
  std::string texts;
  std::vector<std::size_t> entry_ends;  // entry i ends at entry_ends[i]
  std::vector<PrefixSlot> slots;        // a power of two, at most 3/4 full
  // What the first kMadeFromComment line names, e.g. "cty.dat version
  // 20230502", cut to kLongestMadeFrom characters; empty without one.
  std::string made_from;
  // The file the table was loaded from: the folder's RORIRO.PRE or the one
  // installed with the program.
  std::string file_name;
};

constexpr std::size_t kLongestMadeFrom = 60;

enum class LoadResult {
  kLoaded,
  kNotFound,
  kNotRegular,
  kNotOpenable,  // *error says why
  kReadFailed,   // *error says why
};

// Reads the location file into an empty table: every line not starting
// with '!' is an entry, blank lines included. Throws std::bad_alloc when
// memory runs out.
LoadResult load_prefix_table(const std::string& file_name, PrefixTable* table,
                             FileError* error);

inline std::size_t entry_count(const PrefixTable& table) {
  return table.entry_ends.size();
}

inline std::string_view entry_text(const PrefixTable& table,
                                   std::size_t entry) {
  std::size_t start = entry == 0 ? 0 : table.entry_ends[entry - 1];
  return std::string_view(table.texts)
      .substr(start, table.entry_ends[entry] - start);
}

// Returns the index of the first entry whose prefix field equals the first
// 7 characters of the text (characters past its end count as blanks), or -1.
long find_prefix(const PrefixTable& table, std::string_view text);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_
