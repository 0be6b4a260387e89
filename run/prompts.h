#ifndef RORIRO_RUN_PROMPTS_H_
#define RORIRO_RUN_PROMPTS_H_

#include <cstdio>
#include <string>

// The operator's answers, read a word at a time so that both numbers may
// stand on one line and whatever follows a word is left for the next read.
struct AnswerInput {
  std::FILE* file = nullptr;
  std::string pushed_back;  // characters read ahead, last one first
  bool ended = false;
};

enum class AnswerResult { kNumber, kLocator, kRejected, kEnded };

// A station position taken from a grid locator answer.
struct LocatorAnswer {
  float latitude = 0;   // north positive
  float longitude = 0;  // west positive
};

// The hemisphere letters a number may carry at one prompt, in either case:
// `positive` keeps its value, `negative` turns its sign.
struct HemisphereLetters {
  char positive;
  char negative;
};
constexpr HemisphereLetters kLatitudeLetters{'N', 'S'};
constexpr HemisphereLetters kLongitudeLetters{'W', 'E'};

// Skips white space (line ends too) and reads one answer: a decimal number,
// perhaps followed directly by one hemisphere letter when it has no sign,
// and then by white space or the end of the input. A number beyond +-limit,
// or any other text, is kRejected and the rest of its input line is
// dropped. kEnded: the input ended (or held a Ctrl-Z) before an answer.
// When locator is given, an answer that starts with a letter is read as a
// whole word and must be a grid locator: kLocator.
AnswerResult read_coordinate_answer(AnswerInput* input, float limit,
                                    HemisphereLetters letters, float* value,
                                    LocatorAnswer* locator = nullptr);

// Reads the rest of the current input line, without its line end (CR LF or
// LF). False when the input had ended (or held a Ctrl-Z) before any of it.
bool read_answer_line(AnswerInput* input, std::string* line);

#endif  // RORIRO_RUN_PROMPTS_H_
