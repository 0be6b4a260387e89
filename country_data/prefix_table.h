#ifndef RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_
#define RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr std::size_t kNameFieldWidth = 26;
constexpr std::size_t kPrefixFieldWidth = 7;
constexpr std::size_t kEntryPrefixOffset = 31;
constexpr std::size_t kEntryLatitudeOffset = 38;
constexpr std::size_t kEntryLongitudeOffset = 46;

// One location entry: a whole line of the location file, its line end
// removed.
struct PrefixEntry {
  std::string text;
};

// The location file's entries in file order, with an index from each
// 7-character prefix field to the first entry that carries it.
struct PrefixTable {
  std::vector<PrefixEntry> entries;
  std::unordered_map<std::uint64_t, std::size_t> first_entry_for_prefix;
};

enum class LoadResult { kLoaded, kNotFound, kReadFailed };

// Reads the location file: every line not starting with '!' is an entry,
// blank lines included.
LoadResult load_prefix_table(const std::string& file_name, PrefixTable* table);

// Adds one line (without its line end) as the next entry.
void add_prefix_entry(PrefixTable* table, std::string_view line);

// The 7 prefix characters at offset in a line's text; characters past its
// end count as blanks.
std::string prefix_field_at(std::string_view text, std::size_t offset);

// Returns the index of the first entry whose prefix field equals the given
// 7 characters, or -1.
long find_prefix(const PrefixTable& table, std::string_view prefix_field);

#endif  // RORIRO_COUNTRY_DATA_PREFIX_TABLE_H_
