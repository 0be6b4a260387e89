#include "country_data/prefix_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "country_data/text_file.h"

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
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >>
                                  (64 - bits));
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

// Puts a key in the index unless it is there already, so the earlier entry
// keeps it.
void index_prefix(std::vector<PrefixSlot>* slots, std::uint64_t key,
                  std::uint32_t entry_plus_one) {
  PrefixSlot& slot = (*slots)[slot_for_key(*slots, key)];
  if (slot.entry_plus_one == 0) {
    slot.key = key;
    slot.entry_plus_one = entry_plus_one;
  }
}

// Enough slots for the entries with a quarter of them still free, so every
// search ends at a free slot soon, yet a large table stays small enough to
// keep in the cache.
std::size_t slots_for(std::size_t entries) {
  std::size_t slots = 1024;
  while (slots * 3 < entries * 4) slots *= 2;
  return slots;
}

// Indexes every entry, in file order, into an index of the given size.
void rebuild_index(PrefixTable* table, std::size_t slot_count) {
  table->slots.assign(slot_count, PrefixSlot());
  for (std::size_t entry = 0; entry < entry_count(*table); ++entry) {
    index_prefix(&table->slots,
                 prefix_key_at(entry_text(*table, entry), kEntryPrefixOffset),
                 static_cast<std::uint32_t>(entry + 1));
  }
}

void append_entry(PrefixTable* table, std::string_view line) {
  table->texts += line;
  table->entry_ends.push_back(table->texts.size());
}

std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace

PrefixField prefix_field_at(std::string_view text, std::size_t offset) {
  PrefixField field;
  if (offset + kPrefixFieldWidth <= text.size()) {
    std::memcpy(field.data(), text.data() + offset, kPrefixFieldWidth);
    return field;
  }
  field.fill(' ');
  if (offset < text.size()) {
    std::copy_n(text.data() + offset, text.size() - offset, field.begin());
  }
  return field;
}

void add_prefix_entry(PrefixTable* table, std::string_view line) {
  append_entry(table, line);
  std::size_t slot_count = slots_for(entry_count(*table));
  if (table->slots.size() < slot_count) {
    rebuild_index(table, slot_count);
    return;
  }
  index_prefix(&table->slots, prefix_key_at(line, kEntryPrefixOffset),
               static_cast<std::uint32_t>(entry_count(*table)));
}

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
  table->texts.reserve(table->texts.size() + file_size);
  table->entry_ends.reserve(table->entry_ends.size() +
                            file_size / kShortestUsualEntry);
  constexpr std::size_t kSmallestBlock = 4096;
  reader.block.resize(
      std::clamp(file_size + 1, kSmallestBlock, kLocationBlockSize));
  std::span<char> line;
  while (read_line(&reader, &line)) {
    if (line[0] == '!') continue;
    append_entry(table, without_line_end({line.data(), line.size()}));
  }
  close_file(&reader.file);
  rebuild_index(table, slots_for(entry_count(*table)));
  return reader.failed ? LoadResult::kReadFailed : LoadResult::kLoaded;
}

namespace {

// The index of the slot that holds the prefix field at offset in a text, or
// the number of slots when no entry carries it.
std::size_t found_slot(const PrefixTable& table, std::string_view text,
                       std::size_t offset) {
  if (table.slots.empty()) return 0;
  std::size_t slot = slot_for_key(table.slots, prefix_key_at(text, offset));
  return table.slots[slot].entry_plus_one == 0 ? table.slots.size() : slot;
}

}  // namespace

long find_prefix(const PrefixTable& table, std::string_view prefix_field) {
  std::size_t slot = found_slot(table, prefix_field, 0);
  if (slot == table.slots.size()) return -1;
  return static_cast<long>(table.slots[slot].entry_plus_one) - 1;
}

PrefixSlot* find_prefix_slot(PrefixTable* table, std::string_view text,
                             std::size_t offset) {
  std::size_t slot = found_slot(*table, text, offset);
  return slot == table->slots.size() ? nullptr : &table->slots[slot];
}

void forget_headings(PrefixTable* table, std::uint64_t station) {
  // Before the first station no heading has been worked out.
  if (table->headings_station != PrefixTable::kNoStation) {
    for (PrefixSlot& slot : table->slots) {
      slot.heading_state = HeadingState::kUnknown;
    }
  }
  table->headings_station = station;
}
