#ifndef RORIRO_RUN_STATION_DIALOGUE_H_
#define RORIRO_RUN_STATION_DIALOGUE_H_

#include "heading/position.h"
#include "run/console.h"
#include "run/prompts.h"

namespace roriro {

// Asks for the station's position: a latitude and a longitude, or a grid
// locator at the latitude prompt, which gives both. Each value is read as a
// float (see read_coordinate_answer). Asks again after each answer out of
// range. False when the input ends first; the operator has been told.
bool ask_station(AnswerInput* input, const Console& console, Position* station);

// The station's position as typed, for the exact figures of the chart and
// the lookup: each float read back as the shortest decimal that gives it,
// so that a station typed on a country's reference point has no heading to
// it.
Position station_as_typed(const Position& station);

}  // namespace roriro

#endif  // RORIRO_RUN_STATION_DIALOGUE_H_
