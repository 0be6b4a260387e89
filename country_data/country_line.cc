#include "country_data/country_line.h"

#include <algorithm>

#include "country_data/name_field_edit.h"
#include "heading/beam_heading.h"

namespace {

std::string_view text_from(std::string_view text, std::size_t offset) {
  return offset < text.size() ? text.substr(offset) : std::string_view();
}

const HeadingCache::Slot& heading_for_entry(const RewriteSettings& settings,
                                            HeadingCache* cache,
                                            std::size_t entry) {
  if (cache->slots.size() != settings.table->entries.size()) {
    cache->slots.assign(settings.table->entries.size(), HeadingCache::Slot());
  }
  HeadingCache::Slot& slot = cache->slots[entry];
  if (slot.state == HeadingCache::kUnknown) {
    std::string_view entry_text = settings.table->entries[entry].text;
    bool known = write_beam_heading(
        settings.home_latitude, settings.home_longitude,
        text_from(entry_text, kEntryLatitudeOffset),
        text_from(entry_text, kEntryLongitudeOffset), slot.text.data());
    slot.state = known ? HeadingCache::kKnown : HeadingCache::kNone;
  }
  return slot;
}

}  // namespace

LineNote rewrite_country_line(std::string_view line,
                              const RewriteSettings& settings,
                              HeadingCache* cache, std::string* name_field,
                              std::string* prefix_field) {
  std::string_view text = line;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  name_field->assign(line.substr(0, std::min(line.size(), kNameFieldWidth)));

  if (!text.empty() && text[0] == '&') return LineNote::kNone;
  // Past the line's end a column counts as blank, so a short line is never
  // looked up.
  std::string_view column =
      text_from(text, settings.prefix_offset).substr(0, 3);
  if (column.find_first_not_of(' ') == std::string_view::npos) {
    return LineNote::kNone;
  }
  if (settings.old_program && reset_old_program_name(name_field)) {
    return LineNote::kNone;
  }

  *prefix_field = prefix_field_at(text, settings.prefix_offset);
  long entry = find_prefix(*settings.table, *prefix_field);
  if (entry < 0) return LineNote::kMissingPrefix;

  std::size_t index = static_cast<std::size_t>(entry);
  long position =
      edit_name_field(name_field, settings.table->entries[index].text);
  if (position < 0) return LineNote::kNoPlaceholder;
  const HeadingCache::Slot& heading = heading_for_entry(settings, cache, index);
  if (heading.state != HeadingCache::kKnown) {
    name_field->assign(line.substr(0, kNameFieldWidth));
    return LineNote::kNoHeading;
  }
  name_field->replace(static_cast<std::size_t>(position), 3,
                      heading.text.data(), 3);
  return LineNote::kNone;
}
