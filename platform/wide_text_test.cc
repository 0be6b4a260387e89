/*
 * Checks the two conversions of wide_text.h against fixed rows: names that must survive a round
 * trip through both directions, and byte strings that are not well-formed UTF-8 and must map byte
 * for byte to code units of the same value.
 */
#include "platform/wide_text.h"

#include <gtest/gtest.h>

namespace roriro {

namespace {

// Each row is checked in both directions; a lone surrogate goes to three bytes of its own, e.g.
// 0xD83D to ED A0 BD, and comes back unchanged.
TEST(WideText, NamesGoBothWaysUnchanged) {
  const struct {
    const char* why;
    std::u16string utf16;
    std::string utf8;
  } rows[] = {
      {"ASCII", u"CQWW.CTY", "CQWW.CTY"},
      {"Cyrillic folder",
       u"\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438\\cty.dat",
       "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8\\cty."
       "dat"},
      {"en dash", u"cty\u20132024.dat",
       "cty\xE2\x80\x93"
       "2024.dat"},
      {"Latin-1", u"J\u00fcrgen", "J\xC3\xBCrgen"},
      {"surrogate pair", u"\U0001F4E1.dat", "\xF0\x9F\x93\xA1.dat"},
      {"lone high surrogate", std::u16string(u"a") + char16_t(0xD83D) + u"b",
       "a\xED\xA0\xBD"
       "b"},
      {"lone low surrogate at the end", std::u16string(u"a") + char16_t(0xDCA1),
       "a\xED\xB2\xA1"},
      {"highest code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(utf8_from_utf16(row.utf16), row.utf8) << row.why;
    EXPECT_EQ(utf16_from_utf8(row.utf8), row.utf16) << row.why;
  }
}

// Only one direction is checked, because the results encode back to the well-formed form:
// "J\xFCrgen" returns as "J\xC3\xBCrgen".
TEST(WideText, BytesThatAreNotUtf8StandForThemselves) {
  const struct {
    const char* why;
    std::string utf8;
    std::u16string utf16;
  } rows[] = {
      {"Latin-1 byte", "J\xFCrgen", u"J\u00fcrgen"},
      {"cut-off sequence at the end", "a\xD0", u"a\u00d0"},
      {"continuation byte alone", "\x80x", u"\u0080x"},
      {"overlong slash", "\xC0\xAF", u"\u00c0\u00af"},
      {"past the last code point", "\xF4\x90\x80\x80",
       u"\u00f4\u0090\u0080\u0080"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(utf16_from_utf8(row.utf8), row.utf16) << row.why;
  }
}

}  // namespace

}  // namespace roriro
