#ifndef RORIRO_RUN_COMMAND_LINE_H_
#define RORIRO_RUN_COMMAND_LINE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "chart/chart_date.h"
#include "rotator/rotctld_client.h"

namespace roriro {

// The country file a run works on, fixed by the first argument.
struct Selection {
  std::string country_file;     // e.g. "CQWW.CTY"
  std::string backup;           // e.g. "CQWW.OLD"
  std::size_t prefix_offset;    // 31, or 36 in the NA file
  std::string closing_program;  // the logger the closing message names
};

enum class CommandKind {
  kUsage,
  kHelp,
  kVersion,
  kInputError,
  kRun,
  kMakeLocationFile,
  kChart,           // the heading sheet and map; no country file is touched
  kChartDateError,  // --chart with a second argument that is not a date
  // Calls answered with their headings, perhaps turned to.
  kLookup,
};

struct CommandLine {
  CommandKind kind = CommandKind::kUsage;
  Selection selection{};
  bool old_program = false;    // the /O switch
  std::string selection_word;  // the first argument, upper-cased
  std::string cty_dat;         // the file --make-pre reads
  // The chart's day, when given; the text given, read or not.
  bool chart_date_given = false;
  ChartDate chart_date;
  std::string chart_date_text;
  bool turn_rotator = false;   // --rotator given with --lookup
  RotatorAddress rotator;
};

// Reads the arguments after the program name. Only the first two count.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

}  // namespace roriro

#endif  // RORIRO_RUN_COMMAND_LINE_H_
