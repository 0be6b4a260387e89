/*
 * Runs the interactive lookup. Each input line is split into words, each word is matched to a
 * prefix-table entry, and the country, headings and distances are printed. With a rotator address,
 * each answer with a heading is also sent to the rotator, and watch_turn polls the azimuth until
 * the antenna arrives, time runs out or the wait is interrupted. A rotator failure ends only that
 * turn: it is reported on the error stream and the next lookup goes on.
 */
#include "run/lookup_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_countries.h"
#include "chart/chart_sheet.h"
#include "country_data/call_match.h"
#include "platform/platform.h"
#include "run/messages.h"
#include "run/station_dialogue.h"

namespace roriro {

namespace {

// The antenna counts as there within this many degrees, as rotators stop
// a little short.
constexpr double kCloseEnoughDegrees = 2;
// Matches the 90 seconds written in kTurnTimedOut, as kCloseEnoughDegrees matches its 2 degrees,
// so the text must change with either value; one poll per 500 ms gives at most about 180 azimuth
// reads.
constexpr auto kLongestWait = std::chrono::seconds(90);
constexpr int kPollMilliseconds = 500;

struct Lookup {
  std::string word;  // upper case
  bool long_path = false;
};

std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The words of a line, each a lookup; "LP" right after a word asks for
// that word's long path instead of being looked up itself.
std::vector<Lookup> lookups_in(std::string_view line) {
  std::vector<Lookup> lookups;
  // True only right after a word was added, so an LP can mark only the word just before it: in
  // "w1aw lp lp" the second LP is looked up as a word, as is an LP first on the line.
  bool long_path_welcome = false;
  while (!line.empty()) {
    std::size_t start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !is_blank(line[end])) ++end;
    if (end > start) {
      std::string word = upper_case(line.substr(start, end - start));
      if (word == "LP" && long_path_welcome) {
        lookups.back().long_path = true;
        long_path_welcome = false;
      } else {
        lookups.push_back({word, false});
        long_path_welcome = true;
      }
    }
    line.remove_prefix(end);
  }
  return lookups;
}

// printf for a whole line, with only %s and whole numbers in the pattern,
// which come out alike from every C library.
template <typename... Values>
std::string printed(const char* pattern, Values... values) {
  // A first call with no buffer only measures; snprintf returns the text's length without the
  // null, and a negative value is a formatting error.
  int size = std::snprintf(nullptr, 0, pattern, values...);
  if (size <= 0) return std::string();
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, values...);
  text.pop_back();
  return text;
}

// Pads to the three digits the operator reads: 7 gives "007", 45 gives "045", 270 stays "270".
std::string three_digits(int degrees) {
  std::string digits = std::to_string(degrees);
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// Where a lookup says to turn.
struct Answer {
  enum { kNoCountry, kNoHeading, kHeading } kind = kNoCountry;
  int heading = 0;
};

Answer answer_lookup(const PrefixTable& table, const Position& station,
                     const Lookup& lookup, std::FILE* out) {
  CallMatch match = match_call(table, lookup.word);
  if (match.entry < 0) {
    write(out, format_message(kLookupNoMatch, {lookup.word}));
    return {};
  }
  ChartCountry country =
      entry_country(entry_text(table, static_cast<std::size_t>(match.entry)));
  const char* word = lookup.word.c_str();
  const char* name = country.name.c_str();
  const char* prefix = match.prefix.c_str();
  if (!country.position) {
    write(out, format_message(kLookupUnread,
                              {lookup.word, country.name, match.prefix}));
    return {Answer::kNoHeading};
  }
  ChartFigures figures = chart_figures(station, *country.position);
  // The casts truncate, so 1234.9 km prints as 1234.
  int kilometres = static_cast<int>(figures.kilometres);
  int miles = static_cast<int>(figures.miles);
  if (!figures.has_heading) {
    write(out,
          printed(kLookupNoHeading, word, name, prefix, kilometres, miles));
    return {Answer::kNoHeading};
  }
  write(out, printed(kLookupAnswer, word, name, prefix, figures.short_path,
                     figures.long_path, kilometres, miles));
  return {Answer::kHeading,
          lookup.long_path ? figures.long_path : figures.short_path};
}

void report_rotator_trouble(const RotatorOutcome& outcome,
                            const std::string& rotator,
                            const Console& console) {
  std::string text;
  switch (outcome.result) {
    case RotatorResult::kDone:
      return;
    case RotatorResult::kUnreachable:
      text = format_message(kRotatorUnreachable, {rotator, outcome.reason});
      break;
    case RotatorResult::kError: {
      // When rotator_error_text has no words for the code, a fixed phrase fills the slot so the
      // message never ends with an empty reason.
      std::string_view words = rotator_error_text(outcome.code);
      text = format_message(
          kRotatorError,
          {rotator, std::to_string(outcome.code),
           words.empty() ? std::string_view(kUnknownRotatorError) : words});
      break;
    }
    case RotatorResult::kNoAnswer:
      text = format_message(kRotatorNoAnswer, {rotator});
      break;
    case RotatorResult::kClosed:
      text = format_message(kRotatorClosed, {rotator});
      break;
    case RotatorResult::kBroken:
      text = format_message(kRotatorBroken, {rotator, outcome.reason});
      break;
    case RotatorResult::kGarbled:
      text = format_message(kRotatorGarbled, {rotator});
      break;
  }
  write_error(console, text);
}

// fmod folds the difference into 0 to 360 and the shorter way round is taken: for azimuth 359 and
// heading 1, off is 358, the shorter way 2, which counts as there.
bool close_enough(double azimuth, int heading) {
  double off = std::fmod(std::fabs(azimuth - heading), 360.0);
  return std::min(off, 360 - off) <= kCloseEnoughDegrees;
}

// A rotator may count from -180 or past 360; the operator reads 0 to 359.
int shown_heading(double azimuth) {
  // fmod keeps the sign, so the next line brings the value into 0 to 359: -90 gives 270, and 359.6
  // rounds to 360 and gives 0.
  long whole = std::lround(std::fmod(azimuth, 360.0));
  return static_cast<int>(((whole % 360) + 360) % 360);
}

// Shows the antenna's heading until it is there, the time is up, Ctrl-C
// comes or the rotator fails. A terminal gets one line written over in
// place; anything else a line for each new heading.
RotatorOutcome watch_turn(RotatorConnection* connection, int heading,
                          const Console& console) {
  bool terminal = is_terminal(console.out);
  std::string shown;
  auto started = std::chrono::steady_clock::now();
  RotatorOutcome outcome;
  // Paired with release_wait_interruption; every exit from the loop is a break, so the release
  // always runs.
  catch_wait_interruption();
  for (;;) {
    double azimuth = 0;
    outcome = read_rotator_azimuth(connection, &azimuth);
    if (outcome.result != RotatorResult::kDone) break;
    std::string line = format_message(
        kTurning,
        {three_digits(heading), three_digits(shown_heading(azimuth))});
    if (terminal) {
      // kTurning has no newline, so the carriage return puts the cursor back and each reading
      // overwrites the same line.
      write(console.out, "\r" + line);
    } else if (line != shown) {
      write(console.out, line + "\n");
    }
    shown = line;
    std::fflush(console.out);
    if (close_enough(azimuth, heading)) break;
    if (std::chrono::steady_clock::now() - started >= kLongestWait) {
      if (terminal) write(console.out, "\n");
      write(console.out,
            format_message(kTurnTimedOut, {three_digits(heading)}));
      // Cleared because the newline was already written above; otherwise the check after the loop
      // would add a second one.
      shown.clear();
      break;
    }
    pause_for(kPollMilliseconds);
    if (wait_interrupted()) {
      if (terminal) write(console.out, "\n");
      write(console.out, kTurnWaitStopped);
      shown.clear();
      break;
    }
  }
  release_wait_interruption();
  if (terminal && !shown.empty()) write(console.out, "\n");
  // A timeout or an interruption still returns kDone from the last read, so report_rotator_trouble
  // writes no error for them.
  return outcome;
}

void turn_to(const RotatorAddress& address, int heading,
             RotatorConnection* connection, const Console& console) {
  // A host containing ':' is bracketed so the port stays readable: host ::1 with port 4533 shows
  // as [::1]:4533.
  std::string rotator =
      (address.host.find(':') == std::string::npos ? address.host
                                                   : "[" + address.host + "]") +
      ":" + address.port;
  std::fflush(console.out);
  RotatorOutcome outcome = connect_rotator(address, connection);
  // Each step runs only if the one before succeeded, so outcome holds the first failure, or kDone,
  // for the single report below.
  if (outcome.result == RotatorResult::kDone) {
    outcome = turn_rotator(connection, heading);
  }
  if (outcome.result == RotatorResult::kDone) {
    outcome = watch_turn(connection, heading, console);
  }
  report_rotator_trouble(outcome, rotator, console);
}

}  // namespace

int run_lookup(const PrefixTable& table, const Position& station,
               AnswerInput* input, const RotatorAddress* rotator,
               const Console& console) {
  // The same exact figures as the chart's sheet, from the numbers typed.
  Position typed = station_as_typed(station);
  std::string line;
  // What follows the station's last answer on its line is not a call.
  read_answer_line(input, &line);
  RotatorConnection connection;
  for (;;) {
    write(console.out, kLookupPrompt);
    std::fflush(console.out);
    if (!read_answer_line(input, &line)) break;
    std::vector<Lookup> lookups = lookups_in(line);
    // Both the end of input and a line with no words, empty or only blanks, end the lookup.
    if (lookups.empty()) break;
    for (const Lookup& lookup : lookups) {
      Answer answer = answer_lookup(table, typed, lookup, console.out);
      if (rotator == nullptr) continue;
      switch (answer.kind) {
        case Answer::kHeading:
          turn_to(*rotator, answer.heading, &connection, console);
          break;
        case Answer::kNoHeading:
          write(console.out, kNoTurn);
          break;
        case Answer::kNoCountry:
          break;
      }
    }
  }
  disconnect_rotator(&connection);
  return 0;
}

}  // namespace roriro
