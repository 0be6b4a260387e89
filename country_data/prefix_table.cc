#include "country_data/prefix_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "country_data/text_file.h"

namespace {

// Packs a prefix field into an integer; the same packing on both sides of
// the index is all that matters.
std::uint64_t prefix_key(std::string_view prefix_field) {
  unsigned char bytes[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
  if (prefix_field.size() >= kPrefixFieldWidth) {
    std::memcpy(bytes, prefix_field.data(), kPrefixFieldWidth);
  } else {
    std::memcpy(bytes, prefix_field.data(), prefix_field.size());
  }
  std::uint64_t key;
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

// Puts a key in the index unless it is there already, so the earlier entry
// keeps it.
void index_prefix(std::vector<PrefixSlot>* slots, std::uint64_t key,
                  std::uint32_t entry_plus_one) {
  std::size_t mask = slots->size() - 1;
  for (std::size_t i = first_slot(key, slots->size());; i = (i + 1) & mask) {
    PrefixSlot& slot = (*slots)[i];
    if (slot.entry_plus_one == 0) {
      slot = {key, entry_plus_one};
      return;
    }
    if (slot.key == key) return;
  }
}

void grow_index(PrefixTable* table) {
  std::vector<PrefixSlot> old = std::move(table->slots);
  table->slots.assign(old.empty() ? 1024 : old.size() * 2, PrefixSlot());
  for (const PrefixSlot& slot : old) {
    if (slot.entry_plus_one != 0) {
      index_prefix(&table->slots, slot.key, slot.entry_plus_one);
    }
  }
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
  // Never more than half full, so every search ends at a free slot soon.
  if ((table->entry_ends.size() + 1) * 2 > table->slots.size()) {
    grow_index(table);
  }
  table->texts += line;
  table->entry_ends.push_back(table->texts.size());
  PrefixField field = prefix_field_at(line, kEntryPrefixOffset);
  index_prefix(&table->slots,
               prefix_key(std::string_view(field.data(), field.size())),
               static_cast<std::uint32_t>(table->entry_ends.size()));
}

LoadResult load_prefix_table(const std::string& file_name,
                             PrefixTable* table) {
  TextReader reader;
  if (!open_for_reading(file_name, &reader.file)) return LoadResult::kNotFound;
  std::string_view line;
  while (read_line(&reader, &line)) {
    if (line[0] == '!') continue;
    add_prefix_entry(table, without_line_end(line));
  }
  close_file(&reader.file);
  return reader.failed ? LoadResult::kReadFailed : LoadResult::kLoaded;
}

long find_prefix(const PrefixTable& table, std::string_view prefix_field) {
  if (table.slots.empty()) return -1;
  std::uint64_t key = prefix_key(prefix_field);
  std::size_t mask = table.slots.size() - 1;
  for (std::size_t i = first_slot(key, table.slots.size());;
       i = (i + 1) & mask) {
    const PrefixSlot& slot = table.slots[i];
    if (slot.entry_plus_one == 0) return -1;
    if (slot.key == key) return static_cast<long>(slot.entry_plus_one) - 1;
  }
}
