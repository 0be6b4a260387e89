#include "run/station_dialogue.h"

#include "heading/decimal_number.h"
#include "run/messages.h"

namespace roriro {

namespace {

struct CoordinateQuestion {
  const char* prompt;
  const char* range_message;
  const char* no_answer_message;
  CoordinateRules rules;
};

// Asks until the answer is a number in range, or a grid locator where one
// is welcome (then *locator_given). False when the input ends first.
bool ask_coordinate(const CoordinateQuestion& question, AnswerInput* input,
                    const Console& console, double* value,
                    Position* locator = nullptr,
                    bool* locator_given = nullptr) {
  for (;;) {
    write(console.out, question.prompt);
    std::fflush(console.out);
    switch (read_coordinate_answer(input, question.rules, value, locator)) {
      case AnswerResult::kNumber:
        return true;
      case AnswerResult::kLocator:
        *locator_given = true;
        return true;
      case AnswerResult::kEnded:
        write_error(console, question.no_answer_message);
        return false;
      case AnswerResult::kRejected:
        write_error(console, question.range_message);
        break;
    }
  }
}

}  // namespace

bool ask_station(AnswerInput* input, const Console& console,
                 Position* station) {
  Position locator;
  bool locator_given = false;
  if (!ask_coordinate(
          {kLatitudePrompt, kLatitudeRange, kNoLatitude, kLatitudeRules}, input,
          console, &station->latitude, &locator, &locator_given)) {
    return false;
  }
  if (locator_given) {
    *station = locator;
    return true;
  }
  return ask_coordinate(
      {kLongitudePrompt, kLongitudeRange, kNoLongitude, kLongitudeRules}, input,
      console, &station->longitude_west);
}

Position station_as_typed(const Position& station) {
  // The values are the floats the prompts read, so the casts lose nothing.
  return {as_typed(static_cast<float>(station.latitude)),
          as_typed(static_cast<float>(station.longitude_west))};
}

}  // namespace roriro
