/*
 * Tests parse_command_line row by row: which kind each argument list yields, what a run's
 * selection holds, and the values kept for --make-pre, the chart and the rotator.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

namespace roriro {

namespace {

using Arguments = std::vector<std::string>;

// The selection word is kept upper-cased as typed, file name or not; /O is read only from the
// second argument, so in a third place it is ignored.
TEST(ParseCommandLine, MapsEachSelectionWordToItsCountryFile) {
  const struct {
    Arguments arguments;
    const char* country_file;
    const char* backup;
    std::size_t prefix_offset;
    const char* closing_program;
    const char* selection_word;
    bool old_program;
  } rows[] = {
      {{"CQWW"}, "CQWW.CTY", "CQWW.OLD", 31, "CT.\n\n", "CQWW", false},
      {{"cqww"}, "CQWW.CTY", "CQWW.OLD", 31, "CT.\n\n", "CQWW", false},
      {{"Cqww.Cty"}, "CQWW.CTY", "CQWW.OLD", 31, "CT.\n\n", "CQWW.CTY", false},
      {{"ARRL", "/O"}, "ARRL.CTY", "ARRL.OLD", 31, "CT.\n\n", "ARRL", true},
      {{"WAE", "/o"}, "WAE.CTY", "WAE.OLD", 31, "CT.\n\n", "WAE", true},
      {{"wae.cty", "/old"},
       "WAE.CTY",
       "WAE.OLD",
       31,
       "CT.\n\n",
       "WAE.CTY",
       true},
      {{"WAE", "O"}, "WAE.CTY", "WAE.OLD", 31, "CT.\n\n", "WAE", false},
      {{"WAE", "/"}, "WAE.CTY", "WAE.OLD", 31, "CT.\n\n", "WAE", false},
      {{"WAE", "x", "/O"}, "WAE.CTY", "WAE.OLD", 31, "CT.\n\n", "WAE", false},
      {{"NA"}, "NA.CTY", "NA.OLD", 36, "NA.\n\n", "NA", false},
      {{"NA.CTY", "/O"}, "NA.CTY", "NA.OLD", 36, "NA.\n\n", "NA.CTY", true},
  };
  for (const auto& row : rows) {
    CommandLine command = parse_command_line(row.arguments);
    // A wrong kind ends the test here, since the selection is only filled for kRun.
    ASSERT_EQ(command.kind, CommandKind::kRun) << row.arguments[0];
    EXPECT_EQ(command.selection.country_file, row.country_file);
    EXPECT_EQ(command.selection.backup, row.backup);
    EXPECT_EQ(command.selection.prefix_offset, row.prefix_offset);
    EXPECT_EQ(command.selection.closing_program, row.closing_program);
    EXPECT_EQ(command.selection_word, row.selection_word);
    EXPECT_EQ(command.old_program, row.old_program) << row.arguments[0];
  }
}

// Long options match only in lower case and only as the first argument, while /C and /L match in
// either case. A later argument changes the kind only for the chart's date, the lookup's rotator
// and --make-pre's count.
TEST(ParseCommandLine, RefusesEverythingElse) {
  const struct {
    Arguments arguments;
    CommandKind kind;
  } rows[] = {
      {{}, CommandKind::kUsage},
      {{"?"}, CommandKind::kUsage},
      {{"?x", "CQWW"}, CommandKind::kUsage},
      {{"CQWW.OLD"}, CommandKind::kInputError},
      {{"CQ"}, CommandKind::kInputError},
      {{""}, CommandKind::kInputError},
      {{"CQWW "}, CommandKind::kInputError},
      {{"/O"}, CommandKind::kInputError},
      {{"x?"}, CommandKind::kInputError},
      {{"--help"}, CommandKind::kHelp},
      {{"-h", "CQWW"}, CommandKind::kHelp},
      {{"/?"}, CommandKind::kHelp},
      {{"--version"}, CommandKind::kVersion},
      {{"--HELP"}, CommandKind::kInputError},
      {{"-H"}, CommandKind::kInputError},
      {{"CQWW", "--help"}, CommandKind::kRun},
      {{"--chart"}, CommandKind::kChart},
      {{"/C", "CQWW"}, CommandKind::kChartDateError},
      {{"/c"}, CommandKind::kChart},
      {{"CQWW", "/C"}, CommandKind::kRun},
      {{"--CHART"}, CommandKind::kInputError},
      {{"/CHART"}, CommandKind::kInputError},
      {{"--chart="}, CommandKind::kInputError},
      {{"--make-pre"}, CommandKind::kUsage},
      {{"--make-pre", "a", "b"}, CommandKind::kUsage},
      {{"--MAKE-PRE", "cty.dat"}, CommandKind::kInputError},
      {{"--lookup"}, CommandKind::kLookup},
      {{"/L"}, CommandKind::kLookup},
      {{"/l", "CQWW"}, CommandKind::kLookup},
      {{"CQWW", "/L"}, CommandKind::kRun},
      {{"--LOOKUP"}, CommandKind::kInputError},
      {{"--lookup", "--rotator", "localhost"}, CommandKind::kLookup},
      {{"--lookup", "--rotator"}, CommandKind::kUsage},
      {{"--lookup", "--rotator", "host:99999"}, CommandKind::kUsage},
  };
  for (const auto& row : rows) {
    // The first argument, or "(none)" for an empty list, names the failing row.
    EXPECT_EQ(parse_command_line(row.arguments).kind, row.kind)
        << (row.arguments.empty() ? "(none)" : row.arguments[0]);
  }
}

// The file name keeps its case and folder as typed, unlike the selection word.
TEST(ParseCommandLine, MakePreTakesTheFileNameAsTyped) {
  CommandLine command = parse_command_line({"--make-pre", "Dir/cty.DAT"});
  EXPECT_EQ(command.kind, CommandKind::kMakeLocationFile);
  EXPECT_EQ(command.cty_dat, "Dir/cty.DAT");
}

// Without a date, the default ChartDate reads as 1970-01-01. A day that does not exist, such as
// 2027-02-29, or a two-digit year is an error, yet the text given is still kept.
TEST(ParseCommandLine, TheChartTakesAnOptionalDate) {
  const struct {
    Arguments arguments;
    CommandKind kind;
    bool given;
    const char* date;  // as the chart gives it, when read
  } rows[] = {
      {{"--chart"}, CommandKind::kChart, false, "1970-01-01"},
      {{"--chart", "2027-10-30"}, CommandKind::kChart, true, "2027-10-30"},
      {{"/c", "2028-02-29"}, CommandKind::kChart, true, "2028-02-29"},
      {{"/C", "2027-10-30", "extra"}, CommandKind::kChart, true, "2027-10-30"},
      {{"--chart", "2027-02-29"}, CommandKind::kChartDateError, true, ""},
      {{"/C", "27-10-30"}, CommandKind::kChartDateError, true, ""},
      {{"--chart", ""}, CommandKind::kChartDateError, true, ""},
  };
  for (const auto& row : rows) {
    CommandLine command = parse_command_line(row.arguments);
    // Messages name the date argument, or "-" when there is none.
    std::string where = row.arguments.size() > 1 ? row.arguments[1] : "-";
    EXPECT_EQ(command.kind, row.kind) << where;
    EXPECT_EQ(command.chart_date_given, row.given) << where;
    if (row.given) {
      EXPECT_EQ(command.chart_date_text, row.arguments[1]) << where;
    }
    // The date is compared only where it was read, through chart_date_text.
    if (row.kind == CommandKind::kChart) {
      EXPECT_EQ(chart_date_text(command.chart_date), row.date) << where;
    }
  }
}

// Without --rotator no turning is asked for; with it, the address splits at its single colon into
// host and port.
TEST(ParseCommandLine, LookupTakesTheRotatorsAddress) {
  CommandLine plain = parse_command_line({"/L"});
  EXPECT_FALSE(plain.turn_rotator);
  CommandLine turning =
      parse_command_line({"--lookup", "--rotator", "shack.local:4599"});
  EXPECT_TRUE(turning.turn_rotator);
  EXPECT_EQ(turning.rotator.host, "shack.local");
  EXPECT_EQ(turning.rotator.port, "4599");
}

}  // namespace

}  // namespace roriro
