#include "run/prompts.h"

#include <cmath>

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

bool is_digit(int c) { return c >= '0' && c <= '9'; }

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

void drop_rest_of_line(AnswerInput* input) {
  for (int c = next_char(input); c != kEnd && c != '\n'; c = next_char(input)) {
  }
}

// Takes the characters of one number off the input, leaving the character
// that ends it unread. Returns an empty text when no number starts here.
std::string take_number_text(AnswerInput* input) {
  std::string text;
  int c = next_char(input);
  if (c == '+' || c == '-') {
    text.push_back(static_cast<char>(c));
    c = next_char(input);
  }
  bool has_digits = false;
  while (is_digit(c)) {
    text.push_back(static_cast<char>(c));
    has_digits = true;
    c = next_char(input);
  }
  if (c == '.') {
    text.push_back('.');
    c = next_char(input);
    while (is_digit(c)) {
      text.push_back(static_cast<char>(c));
      has_digits = true;
      c = next_char(input);
    }
  }
  if (!has_digits) {
    push_back(input, c);
    return std::string();
  }
  if (c == 'e' || c == 'E') {
    int marker = c;
    int sign = next_char(input);
    bool has_sign = sign == '+' || sign == '-';
    int first = has_sign ? next_char(input) : sign;
    if (is_digit(first)) {
      text.push_back(static_cast<char>(marker));
      if (has_sign) text.push_back(static_cast<char>(sign));
      for (c = first; is_digit(c); c = next_char(input)) {
        text.push_back(static_cast<char>(c));
      }
    } else {
      // Not an exponent after all: give back what was read, in order.
      push_back(input, first);
      if (has_sign) push_back(input, sign);
      c = marker;
    }
  }
  push_back(input, c);
  return text;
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

// Takes what follows a number: nothing but white space or the end of the
// input, or one hemisphere letter and then that. A letter on a signed number
// would leave its meaning in doubt, so it is refused. Anything refused is
// left unread.
bool take_hemisphere(AnswerInput* input, HemisphereLetters letters,
                     char first_of_number, float* number) {
  int c = next_char(input);
  char letter = upper_case(c);
  if (letter == letters.positive || letter == letters.negative) {
    if (first_of_number == '+' || first_of_number == '-') {
      push_back(input, c);
      return false;
    }
    if (letter == letters.negative) *number = -*number;
    c = next_char(input);
  }
  push_back(input, c);
  return c == kEnd || is_space(c);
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

  std::string text = take_number_text(input);
  float number = text.empty() ? 0 : decimal_to_float(text);
  if (text.empty() || !take_hemisphere(input, letters, text[0], &number) ||
      !(std::fabs(number) <= limit)) {
    drop_rest_of_line(input);
    return AnswerResult::kRejected;
  }
  *value = number;
  return AnswerResult::kNumber;
}
