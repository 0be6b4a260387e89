#ifndef RORIRO_RUN_LOOKUP_RUN_H_
#define RORIRO_RUN_LOOKUP_RUN_H_

#include "country_data/prefix_table.h"
#include "heading/position.h"
#include "rotator/rotctld_client.h"
#include "run/console.h"
#include "run/prompts.h"

namespace roriro {

// Asks for calls or prefixes until an empty line or the end of the input
// and answers each with its country, headings and distance from the
// station (as ask_station gives it). With a rotator, turns the antenna to
// each answer and shows it turning; a rotator in trouble is reported and
// the lookup goes on. Returns the run's status, 0.
int run_lookup(const PrefixTable& table, const Position& station,
               AnswerInput* input, const RotatorAddress* rotator,
               const Console& console);

}  // namespace roriro

#endif  // RORIRO_RUN_LOOKUP_RUN_H_
