#include "run/prompts.h"

#include <cmath>
#include <string_view>

#include "heading/decimal_number.h"
#include "heading/grid_locator.h"

namespace {

constexpr int kEnd = -1;
constexpr int kCtrlZ = 0x1A;

int next_char(AnswerInput* input) {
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

void push_back(AnswerInput* input, int c) {
  if (c != kEnd) input->pushed_back.push_back(static_cast<char>(c));
}

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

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
bool read_number_word(std::string_view word, HemisphereLetters letters,
                      float* number) {
  std::size_t length = decimal_number_length(word);
  if (length == 0) return false;
  *number = decimal_to_float(word.substr(0, length));
  std::string_view rest = word.substr(length);
  if (rest.empty()) return true;
  char letter = upper_case(rest[0]);
  if (rest.size() != 1 || word[0] == '+' || word[0] == '-') return false;
  if (letter == letters.negative) {
    *number = -*number;
    return true;
  }
  return letter == letters.positive;
}

}  // namespace

AnswerResult read_coordinate_answer(AnswerInput* input, float limit,
                                    HemisphereLetters letters, float* value,
                                    LocatorAnswer* locator) {
  int c = next_char(input);
  while (is_space(c)) c = next_char(input);
  if (c == kEnd) return AnswerResult::kEnded;
  push_back(input, c);

  if (locator != nullptr && is_letter(c)) {
    double north = 0;
    double east = 0;
    if (!grid_locator_centre(take_word(input), &north, &east)) {
      drop_rest_of_line(input);
      return AnswerResult::kRejected;
    }
    locator->latitude = static_cast<float>(north);
    // The program's longitudes are west positive; locators count east.
    locator->longitude = static_cast<float>(-east);
    return AnswerResult::kLocator;
  }

  float number = 0;
  if (!read_number_word(take_word(input), letters, &number) ||
      !(std::fabs(number) <= limit)) {
    drop_rest_of_line(input);
    return AnswerResult::kRejected;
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
