/*
 * Checks read_coordinate_answer as an operator would meet it: each case writes typed text to a
 * temporary file and compares what a run of reads from it gives. The answer helper turns each
 * result into a string, with numbers printed to nine significant digits so that float rounding
 * shows. A whole row's outcome can then be compared as one vector. Rows cover numbers and
 * exponents, hemisphere letters joined or spaced, what may follow on a line, rejections that drop
 * the rest of their line, grid locators and a leading byte order mark. Once the input has ended,
 * later reads keep giving ended, so rows may ask for more answers than they type.
 */
#include "run/prompts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace roriro {

namespace {

enum class Prompt { kLatitude, kLongitude };

// Answers a sequence of questions of one prompt (latitude: limit 90, N or S,
// the longitude may follow on its line; longitude: limit 180, W or E) from
// the given typed text and tells what each read gave.
std::vector<std::string> answer(const std::string& typed, int questions,
                                Prompt prompt = Prompt::kLatitude) {
  bool latitude = prompt == Prompt::kLatitude;
  // The text goes through a real FILE because the reader takes its characters with getc; rewinding
  // puts the first read at the very start, the only place a byte order mark is skipped.
  std::FILE* file = std::tmpfile();
  std::fwrite(typed.data(), 1, typed.size(), file);
  std::rewind(file);
  AnswerInput input;
  input.file = file;
  std::vector<std::string> results;
  for (int i = 0; i < questions; ++i) {
    double value = -1234;
    // No locator is passed, so an answer starting with a letter goes down the number path here and
    // is rejected.
    switch (read_coordinate_answer(
        &input, latitude ? kLatitudeRules : kLongitudeRules, &value)) {
      case AnswerResult::kNumber: {
        char text[32];
        // Nine significant digits tell any two floats apart, so a typed 0.1 shows as 0.100000001,
        // the float nearest to it, not as the decimal typed.
        std::snprintf(text, sizeof text, "%.9g", value);
        results.push_back(text);
        break;
      }
      case AnswerResult::kRejected:
        results.push_back("rejected");
        break;
      case AnswerResult::kLocator:
        results.push_back("locator");
        break;
      case AnswerResult::kEnded:
        results.push_back("ended");
        break;
    }
  }
  std::fclose(file);
  return results;
}

using Results = std::vector<std::string>;

// In "49 12\n" the first read finds no letter after 49 but a number next on the line. It leaves
// the 12 unread, the second read takes it, and the third meets the end.
TEST(ReadCoordinateAnswer, ReadsNumbersAsTyped) {
  const struct {
    const char* why;
    std::string typed;
    Results results;
  } rows[] = {
      {"two lines", "49\n-12.5\n", {"49", "-12.5", "ended"}},
      {"one line", "49 12\n", {"49", "12", "ended"}},
      {"CR LF line ends", "49\r\n-12.5\r\n", {"49", "-12.5", "ended"}},
      {"blank lines first", "\n\n  \t49\n", {"49", "ended", "ended"}},
      {"no line end at all", "49", {"49", "ended", "ended"}},
      {"plus sign, fraction only", "+.5 5.", {"0.5", "5", "ended"}},
      {"exponents", "4.9e1 -9E+1", {"49", "-90", "ended"}},
      {"limits included", "90 -90", {"90", "-90", "ended"}},
      {"single precision, rounded", "0.1", {"0.100000001", "ended", "ended"}},
      {"Ctrl-Z ends the input", "49\x1a 12", {"49", "ended", "ended"}},
      {"Ctrl-Z right after a letter", "49n\x1a", {"49", "ended", "ended"}},
      {"north and south, either case", "35.7N 33.9s\n12n\n",
       {"35.7000008", "-33.9000015", "12"}},
      {"a letter with CR LF line ends", "12S\r\n5\r\n", {"-12", "5", "ended"}},
      {"a letter after an exponent", "1e1S", {"-10", "ended", "ended"}},
      {"the limit applies to the value", "90S 90.0n", {"-90", "90", "ended"}},
      {"underflow is zero", "1e-999", {"0", "ended", "ended"}},
      {"10,000 digits", "0." + std::string(10000, '1') + " 1" +
                            std::string(10000, '0') + "e-10000",
       {"0.111111112", "1", "ended"}},
  };
  // In the last row, a 1 followed by 10,000 zeros, times 1e-10000, is exactly 1, so a long run of
  // digits is read as a whole and not cut short.
  for (const auto& row : rows) {
    EXPECT_EQ(answer(row.typed, 3), row.results) << row.why;
  }
}

// A rejected answer drops the rest of its line. In "91 45\n-90.5\n12\n" the 45 is never read: the
// second read rejects -90.5 and the third gives 12.
TEST(ReadCoordinateAnswer, RejectsTheRestOfABadLine) {
  const struct {
    const char* why;
    std::string typed;
    Results results;
  } rows[] = {
      {"words", "north 45\n12\n", {"rejected", "12", "ended"}},
      {"beyond the limit", "91 45\n-90.5\n12\n", {"rejected", "rejected", "12"}},
      {"overflow", "1e39 1\n2\n", {"rejected", "2", "ended"}},
      {"huge digits", std::string(10000, '9') + "\n3\n",
       {"rejected", "3", "ended"}},
      {"inf and nan", "inf\nnan\n-infinity\n", {"rejected", "rejected", "rejected"}},
      {"hexadecimal", "0x10\n5\n", {"rejected", "5", "ended"}},
      {"a sign alone", "-\n+ 5\n7\n", {"rejected", "rejected", "7"}},
      {"a point alone", ".\n", {"rejected", "ended", "ended"}},
      {"comma as decimal point", "49,5\n12\n", {"rejected", "12", "ended"}},
      {"both numbers joined by a comma", "49.0,123.0\n1\n",
       {"rejected", "1", "ended"}},
      {"letter O for a zero", "4O 5\n6\n", {"rejected", "6", "ended"}},
      {"a second point", "49.5.25\n1\n", {"rejected", "1", "ended"}},
      {"a trailing letter", "139.7x 5\n6\n", {"rejected", "6", "ended"}},
      {"an 'e' without digits", "12e\n12e+x\n3", {"rejected", "rejected", "3"}},
      {"a longitude letter", "139.7E\n74W\n3\n", {"rejected", "rejected", "3"}},
      {"a sign and a letter", "-33.9S\n+5N\n3\n",
       {"rejected", "rejected", "3"}},
      {"two letters", "35NN\n35N-\n3\n", {"rejected", "rejected", "3"}},
      {"a letter beyond the limit", "91N\n3\n", {"rejected", "3", "ended"}},
      {"a letter alone", "N\n3\n", {"rejected", "3", "ended"}},
      {"a bad line at the very end", "abc", {"rejected", "ended", "ended"}},
  };
  // 1e39 is beyond the largest float (about 3.4e38); it is rejected together with its line, so the
  // 1 after it is never read and the next answer is 2.
  for (const auto& row : rows) {
    EXPECT_EQ(answer(row.typed, 3), row.results) << row.why;
  }
}

// Longitude rules turn the sign for E and keep it for W, so east comes out negative, and 0E gives
// -0, which %.9g prints with its sign. An e after digits is read as the letter only when no
// exponent digits follow it: 12e is -12, 12e1 is 120, 12e1E is -120.
TEST(ReadCoordinateAnswer, LongitudesTakeWestAndEast) {
  const struct {
    const char* why;
    std::string typed;
    Results results;
  } rows[] = {
      {"east turns the sign", "139.7E\n74W\n", {"-139.699997", "74", "ended"}},
      {"either case", "139.7e\n74w\n", {"-139.699997", "74", "ended"}},
      {"an 'e' after digits is east", "12e\n", {"-12", "ended", "ended"}},
      {"an exponent needs its digits", "12e1\n12E1w\n12e1E\n",
       {"120", "120", "-120"}},
      {"zero east is negative zero", "0E\n", {"-0", "ended", "ended"}},
      {"the limit applies to the value", "180E\n181W\n-180\n",
       {"-180", "rejected", "-180"}},
      {"north is no longitude letter", "35N\n5\n", {"rejected", "5", "ended"}},
      {"a sign and a letter", "-74W\n+1E\n5\n", {"rejected", "rejected", "5"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(answer(row.typed, 3, Prompt::kLongitude), row.results)
        << row.why;
  }
}

// A spaced letter counts only after blanks or tabs on the number's own line, and only when white
// space or the end follows it. In "35.7 N 12.5 S" the N belongs to 35.7; the rest of the line then
// starts with 12.5, which the next read takes.
TEST(ReadCoordinateAnswer, TakesAHemisphereLetterAsAWordOfItsOwn) {
  const struct {
    const char* why;
    Prompt prompt;
    std::string typed;
    Results results;
  } rows[] = {
      {"a blank before the letter", Prompt::kLatitude, "33.9 S\n12\n",
       {"-33.9000015", "12", "ended"}},
      {"tabs, lower case", Prompt::kLatitude, "33.9\t\ts\r\n35.7  n\n",
       {"-33.9000015", "35.7000008", "ended"}},
      {"then the next answer on the line", Prompt::kLatitude,
       "35.7 N 12.5 S\n", {"35.7000008", "-12.5", "ended"}},
      {"Ctrl-Z right after the letter", Prompt::kLatitude, "33.9 S\x1a 5",
       {"-33.9000015", "ended", "ended"}},
      {"the input ends after the letter", Prompt::kLatitude, "33.9 S",
       {"-33.9000015", "ended", "ended"}},
      {"east at the longitude", Prompt::kLongitude, "151.2 E\n151.2 w \n",
       {"-151.199997", "151.199997", "ended"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(answer(row.typed, 3, row.prompt), row.results) << row.why;
  }
}

// With "33.9\nS\n7\n" the first read stops at the line end. The second reads S as a word holding
// no number and rejects it, and the third gives 7. Latitude rules let only a number follow on the
// line; longitude rules let nothing follow.
TEST(ReadCoordinateAnswer, RefusesWhatIsLeftOverOnTheLine) {
  const struct {
    const char* why;
    Prompt prompt;
    std::string typed;
    Results results;
  } rows[] = {
      {"a word after the letter", Prompt::kLatitude, "33.9 South\n5\n",
       {"rejected", "5", "ended"}},
      {"a longitude letter at the latitude", Prompt::kLatitude, "33.9 E\n5\n",
       {"rejected", "5", "ended"}},
      {"a latitude letter at the longitude", Prompt::kLongitude,
       "151.2 N\n5\n", {"rejected", "5", "ended"}},
      {"a sign and a spaced letter", Prompt::kLatitude, "-33.9 S\n+5 N\n7\n",
       {"rejected", "rejected", "7"}},
      {"two letters", Prompt::kLatitude, "33.9S S\n33.9 S S\n7\n",
       {"rejected", "rejected", "7"}},
      {"a letter on the next line is no letter", Prompt::kLatitude,
       "33.9\nS\n7\n", {"33.9000015", "rejected", "7"}},
      {"a word after the latitude", Prompt::kLatitude, "49 abc 7\n8\n",
       {"rejected", "8", "ended"}},
      {"a sign alone after the latitude", Prompt::kLatitude, "49 -\n8\n",
       {"rejected", "8", "ended"}},
      {"anything after the longitude", Prompt::kLongitude, "74W 12\n74 x\n5\n",
       {"rejected", "rejected", "5"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(answer(row.typed, 3, row.prompt), row.results) << row.why;
  }
}

// Each row gets a fresh file and reads with kLatitudeRules and a locator. A word beginning with a
// letter must be a whole grid locator alone on its line, so "FN31pr 49" is rejected even at the
// latitude prompt. Longitudes are west positive, so a negative one here lies east.
TEST(ReadCoordinateAnswer, GridLocatorWhereOneIsWelcome) {
  const struct {
    const char* typed;
    AnswerResult result;
    float latitude;
    float longitude;
  } rows[] = {
      {"FN31pr\n", AnswerResult::kLocator, 41.7291667f, 72.7083333f},
      {"jo62qm\n", AnswerResult::kLocator, 52.5208333f, -13.375f},
      {"JO62QM45 \t\r\n", AnswerResult::kLocator, 52.5229167f, -13.3708333f},
      {"49 123\n", AnswerResult::kNumber, 49, 0},
      {"JO62QM45 more\n", AnswerResult::kRejected, 0, 0},
      {"FN31 pr\n", AnswerResult::kRejected, 0, 0},
      {"FN31pr 49\n", AnswerResult::kRejected, 0, 0},
      {"FN31p\n", AnswerResult::kRejected, 0, 0},
      {"FN31prx\n", AnswerResult::kRejected, 0, 0},
      {"north\n", AnswerResult::kRejected, 0, 0},
      {"e5\n", AnswerResult::kRejected, 0, 0},
  };
  for (const auto& row : rows) {
    std::FILE* file = std::tmpfile();
    std::fputs(row.typed, file);
    std::rewind(file);
    AnswerInput input;
    input.file = file;
    Position locator;
    double value = 0;
    EXPECT_EQ(read_coordinate_answer(&input, kLatitudeRules, &value, &locator),
              row.result)
        << row.typed;
    // Compared as floats, since the reader rounds each centre to float.
    if (row.result == AnswerResult::kLocator) {
      EXPECT_FLOAT_EQ(locator.latitude, row.latitude) << row.typed;
      EXPECT_FLOAT_EQ(locator.longitude_west, row.longitude) << row.typed;
    }
    // A number at the same prompt still reads as a number; row.latitude holds the value expected.
    if (row.result == AnswerResult::kNumber) {
      EXPECT_EQ(value, row.latitude);
    }
    std::fclose(file);
  }
  // Where no locator is welcome, letters are simply no number.
  EXPECT_EQ(answer("FN31pr\n5\n", 2), (Results{"rejected", "5"}));
}

// Only the first bytes of the whole input can be a mark. With a mark cut short, the reader takes
// EF, BB and then 4, finds no mark and puts all three back, so the first word starts with EF and
// is rejected. A second mark, or one placed after 49 on a line, is an ordinary word. After 49 it
// leaves the line going on with no number, so the 49 is rejected too.
TEST(ReadCoordinateAnswer, SkipsAByteOrderMarkAtTheVeryStartOnly) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* why;
    std::string typed;
    Results results;
  } rows[] = {
      {"before the first answer", mark + "49\r\n12\r\n", {"49", "12"}},
      {"before a blank line", mark + "\r\n-12.5 7", {"-12.5", "7"}},
      {"alone", mark, {"ended", "ended"}},
      {"before a Ctrl-Z", mark + "\x1A" + "49", {"ended", "ended"}},
      {"cut short", mark.substr(0, 2) + "49\n5\n", {"rejected", "5"}},
      {"cut short by the end", mark.substr(0, 2), {"rejected", "ended"}},
      // Not skipped there, so the latitude's line goes on with no number.
      {"after an answer", "49 " + mark + "5\n6\n", {"rejected", "6"}},
      {"twice", mark + mark + "49\n5\n", {"rejected", "5"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(answer(row.typed, 2), row.results) << row.why;
  }
}

}  // namespace

}  // namespace roriro
