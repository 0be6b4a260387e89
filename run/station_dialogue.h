#ifndef RORIRO_RUN_STATION_DIALOGUE_H_
#define RORIRO_RUN_STATION_DIALOGUE_H_

#include "run/console.h"
#include "run/prompts.h"

// Asks for the station's position: a latitude and a longitude (west
// positive), or a grid locator at the latitude prompt, which gives both.
// Asks again after each answer out of range. False when the input ends
// first; the operator has been told.
bool ask_station(AnswerInput* input, const Console& console, float* latitude,
                 float* longitude);

#endif  // RORIRO_RUN_STATION_DIALOGUE_H_
