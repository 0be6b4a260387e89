/*
 * Turns the arguments after the program name into a CommandLine by testing them in a fixed order:
 * help, version, --make-pre, usage, the chart, lookup, and finally a selection word from
 * kSelections.
 */
#include "run/command_line.h"

namespace roriro {

namespace {

struct SelectionRow {
  const char* word;
  Selection selection;
};

// A word matches either its row's word or its country file name, compared after upper-casing.
const SelectionRow kSelections[] = {
    {"CQWW", {"CQWW.CTY", "CQWW.OLD", 31, "CT.\n\n"}},
    {"ARRL", {"ARRL.CTY", "ARRL.OLD", 31, "CT.\n\n"}},
    {"WAE", {"WAE.CTY", "WAE.OLD", 31, "CT.\n\n"}},
    {"NA", {"NA.CTY", "NA.OLD", 36, "NA.\n\n"}},
};

// Locale-free on purpose: only ASCII letters change.
std::string upper_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine command;
  // Help is tested first, so "-h CQWW" asks for help; these words match only in the case shown.
  if (!arguments.empty() && (arguments[0] == "--help" ||
                             arguments[0] == "-h" || arguments[0] == "/?")) {
    command.kind = CommandKind::kHelp;
    return command;
  }
  if (!arguments.empty() && arguments[0] == "--version") {
    command.kind = CommandKind::kVersion;
    return command;
  }
  if (arguments.size() == 2 && arguments[0] == "--make-pre") {
    command.kind = CommandKind::kMakeLocationFile;
    command.cty_dat = arguments[1];
    return command;
  }
  // --make-pre with other than exactly one file name falls to usage here.
  if (arguments.empty() || arguments[0].starts_with('?') ||
      arguments[0] == "--make-pre") {
    command.kind = CommandKind::kUsage;
    return command;
  }
  // The DOS switch in either case, as DOS programs took switches.
  if (arguments[0] == "--chart" || upper_case(arguments[0]) == "/C") {
    command.kind = CommandKind::kChart;
    if (arguments.size() > 1) {
      command.chart_date_given = true;
      command.chart_date_text = arguments[1];
      if (!read_chart_date(arguments[1], &command.chart_date)) {
        command.kind = CommandKind::kChartDateError;
      }
    }
    return command;
  }
  if (arguments[0] == "--lookup" || upper_case(arguments[0]) == "/L") {
    command.kind = CommandKind::kLookup;
    if (arguments.size() > 1 && arguments[1] == "--rotator") {
      command.turn_rotator = true;
      // --rotator counts only as the second argument; a missing or unreadable address turns the
      // whole command into usage.
      if (arguments.size() < 3 ||
          !parse_rotator_address(arguments[2], &command.rotator)) {
        command.kind = CommandKind::kUsage;
      }
    }
    return command;
  }
  command.selection_word = upper_case(arguments[0]);
  // The kind stays kInputError unless a row matches.
  command.kind = CommandKind::kInputError;
  for (const SelectionRow& row : kSelections) {
    if (command.selection_word == row.word ||
        command.selection_word == row.selection.country_file) {
      command.kind = CommandKind::kRun;
      command.selection = row.selection;
    }
  }
  if (arguments.size() > 1) {
    // Only the first two characters of the second argument count, in either case, so "/old" sets
    // the switch and "/" does not.
    command.old_program = upper_case(arguments[1].substr(0, 2)) == "/O";
  }
  return command;
}

}  // namespace roriro
