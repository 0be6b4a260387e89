#ifndef RORIRO_RUN_PROMPTS_H_
#define RORIRO_RUN_PROMPTS_H_

#include <cstdio>
#include <string>

#include "heading/position.h"

namespace roriro {

// The operator's answers, read a word at a time so that both numbers may
// stand on one line and whatever follows a word is left for the next read.
struct AnswerInput {
  std::FILE* file = nullptr;
  std::string pushed_back;  // characters read ahead, last one first
  bool ended = false;
  bool at_start = true;  // a byte order mark may still come first
};

enum class AnswerResult { kNumber, kLocator, kRejected, kEnded };

// The hemisphere letters a number may carry at one prompt, in either case:
// `positive` keeps its value, `negative` turns its sign.
struct HemisphereLetters {
  char positive;
  char negative;
};

// What one prompt takes: numbers up to +-limit, its hemisphere letters, and
// whether the answer's line may go on with the next answer (a longitude
// after a latitude).
struct CoordinateRules {
  float limit;
  HemisphereLetters letters;
  bool next_answer_may_follow;
};
constexpr CoordinateRules kLatitudeRules{90, {'N', 'S'}, true};
constexpr CoordinateRules kLongitudeRules{180, {'W', 'E'}, false};

// Skips white space (line ends too) and reads one answer: a decimal number,
// perhaps followed by one hemisphere letter when it has no sign, either
// directly or as a one-letter word after blanks on the same line. The rest
// of the line must then be blank, or begin with a number where the next
// answer may follow. A number beyond the limit, a leftover word or any
// other text is kRejected and the rest of its input line is dropped.
// kEnded: the input ended (or held a Ctrl-Z) before an answer. When locator
// is given, an answer that starts with a letter is read as a whole word and
// must be a grid locator, alone on the rest of its line: kLocator, with the
// centre of its square. Both kinds of answer are rounded to float, as the
// station has always been read: the country file's headings are worked out
// from those floats, and the chart recovers the typed decimals from them.
AnswerResult read_coordinate_answer(AnswerInput* input,
                                    const CoordinateRules& rules, double* value,
                                    Position* locator = nullptr);

// Reads the rest of the current input line, without its line end (CR LF or
// LF). False when the input had ended (or held a Ctrl-Z) before any of it.
bool read_answer_line(AnswerInput* input, std::string* line);

}  // namespace roriro

#endif  // RORIRO_RUN_PROMPTS_H_
