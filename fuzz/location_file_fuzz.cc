// Loads arbitrary bytes as a location file and looks every line's own
// prefix field up again: the first entry carrying a prefix must be found.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "country_data/prefix_table.h"

// Writes each fuzz input to a per-process scratch file under /tmp, loads it as a prefix table, and
// aborts unless loading reports kLoaded, so any bytes must load. For every entry it checks that
// the stored text has no trailing LF. It then looks up the entry's own prefix field, read at
// kEntryPrefixOffset, and checks that the index found is no later than the entry itself and that
// the entry there has an equal prefix field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const std::string name =
      "/tmp/roriro_fuzz_" + std::to_string(getpid()) + ".pre";
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  roriro::PrefixTable table;
  roriro::FileError error;
  if (load_prefix_table(name, &table, &error) != roriro::LoadResult::kLoaded) {
    std::abort();
  }
  for (std::size_t i = 0; i < entry_count(table); ++i) {
    std::string_view text = entry_text(table, i);
    if (!text.empty() && text.back() == '\n') std::abort();
    roriro::PrefixField field =
        roriro::prefix_field_at(text, roriro::kEntryPrefixOffset);
    long found =
        find_prefix(table, std::string_view(field.data(), field.size()));
    if (found < 0 || static_cast<std::size_t>(found) > i) std::abort();
    if (roriro::prefix_field_at(
            entry_text(table, static_cast<std::size_t>(found)),
            roriro::kEntryPrefixOffset) !=
        roriro::prefix_field_at(text, roriro::kEntryPrefixOffset)) {
      std::abort();
    }
  }
  return 0;
}
