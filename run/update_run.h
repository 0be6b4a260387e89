#ifndef RORIRO_RUN_UPDATE_RUN_H_
#define RORIRO_RUN_UPDATE_RUN_H_

#include "country_data/prefix_table.h"
#include "heading/position.h"
#include "run/command_line.h"
#include "run/console.h"

namespace roriro {

// Writes the heading for the station (longitude west positive) into every
// line of the country file the command line chose, keeping the original as
// its backup, and says so. On any failure the folder is put back as it was
// and the reason told. Returns the run's status: 0, 1 or 255.
int run_update(const CommandLine& command, const PrefixTable& table,
               const Position& station, Console* console);

}  // namespace roriro

#endif  // RORIRO_RUN_UPDATE_RUN_H_
