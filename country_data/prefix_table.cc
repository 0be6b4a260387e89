#include "country_data/prefix_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "country_data/text_file.h"

namespace roriro {

namespace {

// Packs the prefix field at offset in a text into an integer, characters
// past the text's end counting as blanks. The usual case is one load: the
// eighth byte read is masked off.
std::uint64_t prefix_key_at(std::string_view text, std::size_t offset) {
  constexpr std::uint64_t kFirstSevenBytes =
      std::endian::native == std::endian::little ? 0x00FFFFFFFFFFFFFFull
                                                 : 0xFFFFFFFFFFFFFF00ull;
  std::uint64_t key;
  if (offset + sizeof key <= text.size()) {
    std::memcpy(&key, text.data() + offset, sizeof key);
    return key & kFirstSevenBytes;
  }
  PrefixField field = prefix_field_at(text, offset);
  unsigned char bytes[sizeof key] = {};
  std::memcpy(bytes, field.data(), field.size());
  std::memcpy(&key, bytes, sizeof key);
  return key;
}

std::size_t first_slot(std::uint64_t key, std::size_t slot_count) {
  // Fibonacci hashing: the top bits of the product depend on every byte of
  // the prefix, so prefixes that differ in one digit land far apart.
  int bits = std::countr_zero(slot_count);
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// The slot holding the key, or the free slot where its search ended.
std::size_t slot_for_key(const std::vector<PrefixSlot>& slots,
                         std::uint64_t key) {
  std::size_t mask = slots.size() - 1;
  std::size_t i = first_slot(key, slots.size());
  while (slots[i].entry_plus_one != 0 && slots[i].key != key) {
    i = (i + 1) & mask;
  }
  return i;
}

// Enough slots for the entries with a quarter of them still free, so every
// search ends at a free slot soon, yet a large table stays small enough to
// keep in the cache.
std::size_t slots_for(std::size_t entries) {
  std::size_t slots = 1024;
  while (slots * 3 < entries * 4) slots *= 2;
  return slots;
}

// Indexes every entry, in file order.
void build_index(PrefixTable* table) {
  table->slots.assign(slots_for(entry_count(*table)), PrefixSlot());
  for (std::size_t entry = 0; entry < entry_count(*table); ++entry) {
    std::uint64_t key =
        prefix_key_at(entry_text(*table, entry), kEntryPrefixOffset);
    PrefixSlot& slot = table->slots[slot_for_key(table->slots, key)];
    // A prefix already there stays with the earlier entry.
    if (slot.entry_plus_one == 0) {
      slot = {key, static_cast<std::uint32_t>(entry + 1)};
    }
  }
}

std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

void note_made_from(std::string_view comment, PrefixTable* table) {
  std::string_view start = kMadeFromComment;
  if (!table->made_from.empty() || !comment.starts_with(start)) return;
  comment.remove_prefix(start.size());
  table->made_from = comment.substr(0, kLongestMadeFrom);
}

}  // namespace

LoadResult load_prefix_table(const std::string& file_name, PrefixTable* table,
                             FileError* error) {
  TextReader reader;
  *error = open_for_reading(file_name, &reader.file);
  switch (error->problem) {
    case FileProblem::kNone:
      break;
    case FileProblem::kMissing:
      return LoadResult::kNotFound;
    case FileProblem::kNotRegular:
      return LoadResult::kNotRegular;
    case FileProblem::kExists:
    case FileProblem::kAccessDenied:
    case FileProblem::kInUse:
    case FileProblem::kNoHardLinks:
    case FileProblem::kOther:
      return LoadResult::kNotOpenable;
  }
  // The entries take about as much room as the file, and the index is built
  // once at its final size: a large file is loaded without copying what
  // was loaded so far. Every block of memory first touched costs a page
  // fault, which in a short run is worth saving: the reading block is kept
  // small, since these lines are copied out anyway.
  constexpr std::size_t kMostSetAside = 64 * 1024 * 1024;
  constexpr std::size_t kShortestUsualEntry = 40;
  constexpr std::size_t kLocationBlockSize = 64 * 1024;
  std::size_t file_size = std::min(size_hint(reader.file), kMostSetAside);
  table->texts.reserve(file_size);
  table->entry_ends.reserve(file_size / kShortestUsualEntry);
  constexpr std::size_t kSmallestBlock = 4096;
  reader.block.resize(
      std::clamp(file_size + 1, kSmallestBlock, kLocationBlockSize));
  std::span<char> line;
  while (read_line(&reader, &line)) {
    if (line[0] == '!') {
      note_made_from(without_line_end({line.data(), line.size()}), table);
      continue;
    }
    table->texts += without_line_end({line.data(), line.size()});
    table->entry_ends.push_back(table->texts.size());
  }
  close_file(&reader.file);
  build_index(table);
  table->file_name = file_name;
  *error = reader.error;
  return error->problem == FileProblem::kNone ? LoadResult::kLoaded
                                              : LoadResult::kReadFailed;
}

long find_prefix(const PrefixTable& table, std::string_view text) {
  if (table.slots.empty()) return -1;
  const PrefixSlot& slot =
      table.slots[slot_for_key(table.slots, prefix_key_at(text, 0))];
  return static_cast<long>(slot.entry_plus_one) - 1;
}

}  // namespace roriro
