#include "country_data/prefix_table.h"

#include "country_data/text_file.h"

namespace {

std::uint64_t prefix_key(std::string_view prefix_field) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < kPrefixFieldWidth; ++i) {
    unsigned char c = i < prefix_field.size()
                          ? static_cast<unsigned char>(prefix_field[i])
                          : ' ';
    key = key << 8 | c;
  }
  return key;
}

std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string prefix_field_at(std::string_view text, std::size_t offset) {
  std::string field(kPrefixFieldWidth, ' ');
  for (std::size_t i = 0; i < kPrefixFieldWidth && offset + i < text.size();
       ++i) {
    field[i] = text[offset + i];
  }
  return field;
}

void add_prefix_entry(PrefixTable* table, std::string_view line) {
  std::size_t index = table->entries.size();
  table->entries.push_back(PrefixEntry{std::string(line)});
  // emplace keeps an existing key, so the earlier line wins.
  table->first_entry_for_prefix.emplace(
      prefix_key(prefix_field_at(line, kEntryPrefixOffset)), index);
}

LoadResult load_prefix_table(const std::string& file_name,
                             PrefixTable* table) {
  TextReader reader;
  if (!open_for_reading(file_name, &reader.file)) return LoadResult::kNotFound;
  std::string line;
  while (read_line(&reader, &line)) {
    if (line[0] == '!') continue;
    add_prefix_entry(table, without_line_end(line));
  }
  close_file(&reader.file);
  return reader.failed ? LoadResult::kReadFailed : LoadResult::kLoaded;
}

long find_prefix(const PrefixTable& table, std::string_view prefix_field) {
  auto found = table.first_entry_for_prefix.find(prefix_key(prefix_field));
  if (found == table.first_entry_for_prefix.end()) return -1;
  return static_cast<long>(found->second);
}
