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
  if (cache->slots.size() != entry_count(*settings.table)) {
    cache->slots.assign(entry_count(*settings.table), HeadingCache::Slot());
  }
  HeadingCache::Slot& slot = cache->slots[entry];
  if (slot.state == HeadingCache::kUnknown) {
    std::string_view text = entry_text(*settings.table, entry);
    bool known = write_beam_heading(
        settings.home_latitude, settings.home_longitude,
        text_from(text, kEntryLatitudeOffset),
        text_from(text, kEntryLongitudeOffset), slot.text.data());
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
  std::size_t name_width = std::min(line.size(), kNameFieldWidth);
  name_field->resize(name_width);
  std::copy_n(line.data(), name_width, name_field->data());

  if (!text.empty() && text[0] == '&') return LineNote::kNone;
  // Past the line's end a column counts as blank, so a short line is never
  // looked up.
  std::string_view column =
      text_from(text, settings.prefix_offset).substr(0, 3);
  if (std::all_of(column.begin(), column.end(),
                  [](char c) { return c == ' '; })) {
    return LineNote::kNone;
  }
  if (settings.old_program && reset_old_program_name(name_field)) {
    return LineNote::kNone;
  }

  PrefixField field = prefix_field_at(text, settings.prefix_offset);
  long entry = find_prefix(*settings.table,
                           std::string_view(field.data(), field.size()));
  if (entry < 0) {
    prefix_field->assign(field.data(), field.size());
    return LineNote::kMissingPrefix;
  }

  std::size_t index = static_cast<std::size_t>(entry);
  long position =
      edit_name_field(name_field, entry_text(*settings.table, index));
  if (position < 0) {
    prefix_field->assign(field.data(), field.size());
    return LineNote::kNoPlaceholder;
  }
  const HeadingCache::Slot& heading = heading_for_entry(settings, cache, index);
  if (heading.state != HeadingCache::kKnown) {
    name_field->assign(line.substr(0, kNameFieldWidth));
    prefix_field->assign(field.data(), field.size());
    return LineNote::kNoHeading;
  }
  std::copy(heading.text.begin(), heading.text.end(),
            name_field->begin() + position);
  return LineNote::kNone;
}
