#ifndef RORIRO_RUN_PROMPTS_H_
#define RORIRO_RUN_PROMPTS_H_

#include <cstdio>
#include <string>

// The operator's answers, read a character at a time so that both numbers
// may stand on one line and whatever follows a number is left for the next
// read.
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

// Skips white space (line ends too) and reads one decimal number. A number
// beyond +-limit, or text that is no number, is kRejected and the rest of
// its input line is dropped. kEnded: the input ended (or held a Ctrl-Z)
// before a number. When locator is given, an answer that starts with a
// letter is read as a whole word and must be a grid locator: kLocator.
AnswerResult read_coordinate_answer(AnswerInput* input, float limit,
                                    float* value,
                                    LocatorAnswer* locator = nullptr);

#endif  // RORIRO_RUN_PROMPTS_H_
