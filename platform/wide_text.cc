#include "platform/wide_text.h"

namespace roriro {

namespace {

bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

void append_utf8(char32_t code, std::string* text) {
  auto byte = [text](char32_t value) {
    text->push_back(static_cast<char>(value));
  };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

// The length of the sequence a lead byte starts, 0 for a byte that starts
// none.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Decodes the well-formed sequence at the start of text into *code and
// returns its length, or returns 0.
std::size_t decode_one(std::string_view text, char32_t* code) {
  auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = sequence_length(lead);
  if (length == 0 || length > text.size()) return 0;
  constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // Only the shortest form of each code point counts, so that no two byte
  // sequences name the same file.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t value = lead & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < kLeast[length] || value > 0x10FFFF) return 0;
  *code = value;
  return length;
}

}  // namespace

std::string utf8_from_utf16(std::u16string_view text) {
  std::string utf8;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (is_high_surrogate(code) && i + 1 < text.size() &&
        is_low_surrogate(text[i + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    append_utf8(code, &utf8);
  }
  return utf8;
}

std::u16string utf16_from_utf8(std::string_view text) {
  std::u16string utf16;
  while (!text.empty()) {
    char32_t code = 0;
    std::size_t length = decode_one(text, &code);
    if (length == 0) {
      code = static_cast<unsigned char>(text[0]);
      length = 1;
    }
    if (code >= 0x10000) {
      utf16.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      utf16.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      utf16.push_back(static_cast<char16_t>(code));
    }
    text.remove_prefix(length);
  }
  return utf16;
}

}  // namespace roriro
