/*
 * Tests read_cty_dat on small cty.dat texts: the Fiji country line with alias lines after it,
 * whole texts for line ends, the version entry, "*" prefixes, a byte order mark and tabs, one very
 * long alias line, and a table of texts that must be refused, each with its problem and the line
 * it is reported at. prefixes_of reads a text that must hold exactly one country and flattens its
 * prefixes into one string, so whole lists compare at once.
 */
#include "country_data/cty_dat.h"

#include <gtest/gtest.h>

#include <string>

namespace roriro {

namespace {

const char kFiji[] =
    "Fiji:                     32:  56:  OC:  -17.78:  -177.92:   -12.0:  "
    "3D2:\n";

// The prefixes of the only country in the text, each as
// "prefix zone latitude longitude", and its name.
std::string prefixes_of(const std::string& text, std::string* name = nullptr,
                        std::string* version = nullptr) {
  CtyData data;
  std::size_t line = 0;
  EXPECT_EQ(read_cty_dat(text, &data, &line), CtyProblem::kNone) << text;
  EXPECT_EQ(data.countries.size(), 1u) << text;
  // Returning early keeps a failed read from indexing an empty list.
  if (data.countries.empty()) return "";
  if (name != nullptr) *name = data.countries[0].name;
  if (version != nullptr) *version = data.version;
  std::string listed;
  // One line per prefix, the primary first, so a whole list compares as one string.
  for (const CtyPrefix& prefix : data.countries[0].prefixes) {
    listed += prefix.prefix + " " + prefix.cq_zone + " " + prefix.latitude +
              " " + prefix.longitude + "\n";
  }
  return listed;
}

// Overrides may come in any order: (31) sets the CQ zone and <lat/lon> the position, while [60],
// {AS} and ~-11.5~ are only checked. Numbers keep their text, so "+1" stays "+1". An alias over
// seven characters is skipped with no problem, and a repeated prefix, the primary 3D2 included,
// keeps its first entry.
TEST(ReadCtyDat, TakesEachAliasWithItsOwnOverrides) {
  const char kPrimary[] = "3D2 32 -17.78 -177.92\n";
  const struct {
    const char* aliases;
    std::string expected;
  } rows[] = {
      {"    3D2;\n", kPrimary},
      {"    3D5(31);\n", std::string(kPrimary) + "3D5 31 -17.78 -177.92\n"},
      {"    3D5<-1.5/170.25>(31)[60]{AS}~-11.5~;\n",
       std::string(kPrimary) + "3D5 31 -1.5 170.25\n"},
      {"    3D5~-11.5~{AS}[60](31)<-1.5/170.25>;\n",
       std::string(kPrimary) + "3D5 31 -1.5 170.25\n"},
      {"    3D5[60]<+1/-2>;\n", std::string(kPrimary) + "3D5 32 +1 -2\n"},
      // Exact calls are never prefixes, whatever they look like.
      {"    =3D5X,=3D6(31),3D7;\n",
       std::string(kPrimary) + "3D7 32 -17.78 -177.92\n"},
      // Seven characters fill the prefix field; eight do not fit.
      {"    3D2ABCD,3D2ABCDE;\n",
       std::string(kPrimary) + "3D2ABCD 32 -17.78 -177.92\n"},
      // One entry per prefix: the first one given counts.
      {"    3D5(31),3D5(30),3D2(30);\n",
       std::string(kPrimary) + "3D5 31 -17.78 -177.92\n"},
      // Commas, blanks and line breaks anywhere between aliases.
      {"  3D5 ,\n\n 3D6\n,3D7 , ;\n",
       std::string(kPrimary) + "3D5 32 -17.78 -177.92\n" +
           "3D6 32 -17.78 -177.92\n3D7 32 -17.78 -177.92\n"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(prefixes_of(std::string(kFiji) + row.aliases), row.expected)
        << row.aliases;
  }
}

// "=VERSION" has no digits after VER, so no version is taken. The Ctrl-Z ends the data before the
// control byte after it, which would otherwise be kNotText. Blank lines before and after a country
// are skipped.
TEST(ReadCtyDat, ReadsEveryLineEndAndTheVersionEntry) {
  const struct {
    const char* text;
    const char* name;
    const char* prefixes;
    const char* version;
  } rows[] = {
      {"Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\n  3D2;\n", "Fiji",
       "3D2 32 -17.78 -177.92\n", ""},
      {"Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\r\n  3D2,\r\n"
       "  =VER20230502;\r\n",
       "Fiji", "3D2 32 -17.78 -177.92\n", "20230502"},
      // No line end at all after the ';', and a Ctrl-Z after it.
      {"Fiji:32:56:OC:-17.78:-177.92:-12:3D2:\n=VERSION;\x1A"
       "garbage\x01",
       "Fiji", "3D2 32 -17.78 -177.92\n", ""},
      // "*": a country on one award list only; the prefix is without it.
      {"\n\nEuropean Turkey: 20: 39: EU: 41.02: -28.97: -2.0: *TA1:\n"
       "  =TA1AL/1;\n\n",
       "European Turkey", "TA1 20 41.02 -28.97\n", ""},
      // A UTF-8 byte order mark before the first country is no part of
      // its name.
      {"\xEF\xBB\xBF"
       "Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\r\n  3D2;\r\n",
       "Fiji", "3D2 32 -17.78 -177.92\n", ""},
      // Tabs count as blanks; aliases may start on the country line.
      {"Fiji:\t32:\t56:\tOC:\t-17.78:\t-177.92:\t-12.0:\t3D2:  3D5,\n3D6;\n",
       "Fiji",
       "3D2 32 -17.78 -177.92\n3D5 32 -17.78 -177.92\n"
       "3D6 32 -17.78 -177.92\n",
       ""},
  };
  for (const auto& row : rows) {
    std::string name;
    std::string version;
    EXPECT_EQ(prefixes_of(row.text, &name, &version), row.prefixes) << row.text;
    EXPECT_EQ(name, row.name) << row.text;
    EXPECT_EQ(version, row.version) << row.text;
  }
}

// On one line of over 100,000 bytes, 20,000 exact calls are read and dropped; only 3D5 joins the
// primary.
TEST(ReadCtyDat, ReadsAVeryLongAliasLine) {
  std::string text = kFiji;
  std::string expected = "3D2 32 -17.78 -177.92\n";
  text += "    ";
  for (int i = 0; i < 20000; ++i) {
    std::string call = "=3D2X" + std::to_string(i);
    text += call + ",";
  }
  text += "3D5;\n";
  expected += "3D5 32 -17.78 -177.92\n";
  ASSERT_GT(text.size(), 100000u);
  EXPECT_EQ(prefixes_of(text), expected);
}

TEST(ReadCtyDat, RefusesWhatIsNotACountryListAtItsLine) {
  const std::string fiji = kFiji;
  const struct {
    std::string text;
    CtyProblem problem;
    std::size_t line;
  } rows[] = {
      {"", CtyProblem::kNoCountries, 1},
      {"\r\n  \n", CtyProblem::kNoCountries, 3},
      {fiji + "3D2;\n" +
           std::string("\x7F"
                       "ELF\x02\x01",
                       6),
       CtyProblem::kNotText, 3},
      {fiji + std::string("3D2;\nab\0cd\n", 11), CtyProblem::kNotText, 3},
      {fiji + "3D2\r;\n", CtyProblem::kNotText, 2},
      {fiji + "  3D2,\n  3D5,", CtyProblem::kAliasListOpen, 3},
      {fiji + "  3D2,\n" + fiji + "3D2;\n", CtyProblem::kAliasListOpen, 3},
      {fiji, CtyProblem::kAliasListOpen, 1},
      {"Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2\n3D2;\n",
       CtyProblem::kHeaderFields, 1},
      {fiji + "3D2;\nFiji: 32: 56: OC:\n", CtyProblem::kHeaderFields, 3},
      {"Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2: 3D5: 1:\n3D2;\n",
       CtyProblem::kHeaderFields, 1},
      {": 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\n;\n", CtyProblem::kNoName,
       1},
      {"Fiji: 41: 56: OC: -17.78: -177.92: -12.0: 3D2:\n;\n",
       CtyProblem::kBadZone, 1},
      {"Fiji: 32: x6: OC: -17.78: -177.92: -12.0: 3D2:\n;\n",
       CtyProblem::kBadZone, 1},
      {"Fiji: 32: 56: O: -17.78: -177.92: -12.0: 3D2:\n;\n",
       CtyProblem::kBadContinent, 1},
      {"Fiji: 32: 56: OC: -17,78: -177.92: -12.0: 3D2:\n;\n",
       CtyProblem::kBadLatitude, 1},
      {"Fiji: 32: 56: OC: 90.5: -177.92: -12.0: 3D2:\n;\n",
       CtyProblem::kBadLatitude, 1},
      {"Fiji: 32: 56: OC: -17.78000: -177.92: -12.0: 3D2:\n;\n",
       CtyProblem::kBadLatitude, 1},
      {"Fiji: 32: 56: OC: 1e1: -177.92: -12.0: 3D2:\n;\n",
       CtyProblem::kBadLatitude, 1},
      {"Fiji: 32: 56: OC: -17.78: nan: -12.0: 3D2:\n;\n",
       CtyProblem::kBadLongitude, 1},
      {"Fiji: 32: 56: OC: -17.78: -177.92: : 3D2:\n;\n",
       CtyProblem::kBadUtcOffset, 1},
      {"Fiji: 32: 56: OC: -17.78: -177.92: -12.0: :\n;\n",
       CtyProblem::kNoPrefix, 1},
      {"Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2ABCDE:\n;\n",
       CtyProblem::kNoPrefix, 1},
      {fiji + "3D2,\n3D5(31;\n", CtyProblem::kBadAlias, 3},
      {fiji + "3D5(x);\n", CtyProblem::kBadAlias, 2},
      {fiji + "3D5<1.0>;\n", CtyProblem::kBadAlias, 2},
      {fiji + "3D5<91/0>;\n", CtyProblem::kBadAlias, 2},
      {fiji + "3D5 3D6;\n", CtyProblem::kBadAlias, 2},
      {fiji + "(31);\n", CtyProblem::kBadAlias, 2},
      {fiji + "3D5; 3D6\n", CtyProblem::kBadAlias, 2},
  };
  for (const auto& row : rows) {
    CtyData data;
    std::size_t line = 0;
    EXPECT_EQ(read_cty_dat(row.text, &data, &line), row.problem) << row.text;
    EXPECT_EQ(line, row.line) << row.text;
  }
}

}  // namespace

}  // namespace roriro
