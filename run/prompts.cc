#include "run/prompts.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "heading/decimal_number.h"
#include "heading/grid_locator.h"

namespace roriro {

namespace {

constexpr int kEnd = -1;
constexpr int kCtrlZ = 0x1A;

void skip_byte_order_mark(AnswerInput* input);

int next_char(AnswerInput* input) {
  if (input->at_start) {
    input->at_start = false;
    skip_byte_order_mark(input);
  }
  if (!input->pushed_back.empty()) {
    char c = input->pushed_back.back();
    input->pushed_back.pop_back();
    return static_cast<unsigned char>(c);
  }
  if (input->ended) return kEnd;
  int c = std::getc(input->file);
  // Ctrl-Z ends typed input on DOS and Windows; honour it everywhere alike.
  if (c == EOF || c == kCtrlZ) {
    input->ended = true;
    return kEnd;
  }
  return c;
}

// Windows editors and shells start UTF-8 text with a byte order mark; an
// answers file that has one must read as if it had none.
void skip_byte_order_mark(AnswerInput* input) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  std::string read;
  while (read.size() < kMark.size()) {
    int c = next_char(input);
    if (c == kEnd) break;
    read.push_back(static_cast<char>(c));
    if (read.back() != kMark[read.size() - 1]) break;
  }
  if (read != kMark) input->pushed_back.assign(read.rbegin(), read.rend());
}

void push_back(AnswerInput* input, int c) {
  if (c != kEnd) input->pushed_back.push_back(static_cast<char>(c));
}

// White space within a line; Ctrl-Z never gets here, it ends the input.
bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool is_space(int c) { return c == '\n' || is_blank(c); }

void drop_rest_of_line(AnswerInput* input) {
  for (int c = next_char(input); c != kEnd && c != '\n'; c = next_char(input)) {
  }
}

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Takes a word (up to the next white space) off the input, leaving the
// white space unread.
std::string take_word(AnswerInput* input) {
  std::string word;
  int c = next_char(input);
  for (; c != kEnd && !is_space(c); c = next_char(input)) {
    word.push_back(static_cast<char>(c));
  }
  push_back(input, c);
  return word;
}

char upper_case(int c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Reads a word as a number and what may follow it directly: nothing, or
// one hemisphere letter when the number has no sign (a letter on a signed
// number would leave its meaning in doubt). False for anything else.
// *bare: the number has neither sign nor letter, so a letter may still
// follow as a word of its own.
bool read_number_word(std::string_view word, HemisphereLetters letters,
                      float* number, bool* bare) {
  std::size_t length = decimal_number_length(word);
  if (length == 0) return false;
  *number = decimal_to_float(word.substr(0, length));
  bool is_signed = word[0] == '+' || word[0] == '-';
  std::string_view rest = word.substr(length);
  *bare = rest.empty() && !is_signed;
  if (rest.empty()) return true;
  char letter = upper_case(rest[0]);
  if (rest.size() != 1 || is_signed) return false;
  if (letter == letters.negative) {
    *number = -*number;
    return true;
  }
  return letter == letters.positive;
}

// Takes a hemisphere letter standing as a one-letter word after blanks or
// tabs on the number's line (33.9 S), turning the number's sign for the
// negative letter. Anything else is left unread, save the blanks.
void take_spaced_letter(AnswerInput* input, HemisphereLetters letters,
                        float* number) {
  int c = next_char(input);
  while (c == ' ' || c == '\t') c = next_char(input);
  char letter = upper_case(c);
  if (letter != letters.positive && letter != letters.negative) {
    push_back(input, c);
    return;
  }
  int after = next_char(input);
  push_back(input, after);
  if (after != kEnd && !is_space(after)) {
    push_back(input, c);
    return;
  }
  if (letter == letters.negative) *number = -*number;
}

// Whether the rest of an answer's line leaves no doubt: blank, or beginning
// with a number when the next answer may follow. Leaves that number and the
// line end unread.
bool rest_of_line_is_clear(AnswerInput* input, bool next_answer_may_follow) {
  int c = next_char(input);
  while (is_blank(c)) c = next_char(input);
  push_back(input, c);
  if (c == kEnd || c == '\n') return true;
  if (!next_answer_may_follow) return false;
  std::string word = take_word(input);
  for (auto i = word.rbegin(); i != word.rend(); ++i) {
    push_back(input, static_cast<unsigned char>(*i));
  }
  return decimal_number_length(word) > 0;
}

AnswerResult rejected(AnswerInput* input) {
  drop_rest_of_line(input);
  return AnswerResult::kRejected;
}

}  // namespace

AnswerResult read_coordinate_answer(AnswerInput* input,
                                    const CoordinateRules& rules, double* value,
                                    Position* locator) {
  int c = next_char(input);
  while (is_space(c)) c = next_char(input);
  if (c == kEnd) return AnswerResult::kEnded;
  push_back(input, c);

  if (locator != nullptr && is_letter(c)) {
    std::optional<Position> centre = grid_locator_centre(take_word(input));
    if (!centre || !rest_of_line_is_clear(input, false)) {
      return rejected(input);
    }
    // A float, like a typed number: the same position gives the same
    // headings however it was answered.
    locator->latitude = static_cast<float>(centre->latitude);
    locator->longitude_west = static_cast<float>(centre->longitude_west);
    return AnswerResult::kLocator;
  }

  float number = 0;
  bool bare = false;
  if (!read_number_word(take_word(input), rules.letters, &number, &bare) ||
      !(std::fabs(number) <= rules.limit)) {
    return rejected(input);
  }
  if (bare) take_spaced_letter(input, rules.letters, &number);
  if (!rest_of_line_is_clear(input, rules.next_answer_may_follow)) {
    return rejected(input);
  }
  *value = number;
  return AnswerResult::kNumber;
}

bool read_answer_line(AnswerInput* input, std::string* line) {
  line->clear();
  int c = next_char(input);
  if (c == kEnd) return false;
  for (; c != kEnd && c != '\n'; c = next_char(input)) {
    line->push_back(static_cast<char>(c));
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

}  // namespace roriro
