// Runs `roriro --lookup` in scratch folders and compares every byte it
// leaves; with --rotator, against a real rotctld (Hamlib's dummy rotator)
// and against small servers that misbehave on purpose.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/scratch_folder.h"

// Declared here so that posix_spawnp in Rotctld::start can hand rotctld this test's own
// environment.
extern char** environ;

namespace roriro {

namespace {

using LookupEndToEnd = ScratchFolderTest;

// Written before each line of calls is read; read_to_prompt reads line by line, so it sees the
// leading blank line apart from the prompt text.
const std::string kLookupPrompt = "\nCall or prefix (Enter alone to end):\n";
// The station line the program writes for the answer "41.7148N 72.7273W", which the lookup and
// rotator tests give.
const std::string kFromW1aw =
    station("41.7148 N, 72.7273 W (grid locator FN31pr)");

// Every figure expected from "41.7148N 72.7273W" below comes from the locations in this file, so
// each test that checks figures lays it out as RORIRO.PRE.
std::string made_locations() {
  return read_file_bytes(RORIRO_MADE_LOCATION_FILE);
}

// The lines of a text, each with its line end.
std::vector<std::string> lines_of(const std::string& text) {
  // Each piece keeps its '\n', and a last line without one is kept as it stands: "a\nb" gives
  // {"a\n", "b"}, and an empty text gives no lines.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// One figure row of HEADINGS.TXT, split as sheet_rows finds its columns.
struct SheetRow {
  // The first 24 bytes of the row; snprintf with "%03d  %03d  %5d  %5d  " in the first lookup test
  // builds strings of exactly this width.
  std::string figures;  // "SP  LP  km  mi" as the sheet writes them
  // The words of the prefix column, split at blanks.
  std::vector<std::string> prefixes;
  std::string country;
};

// The rows of HEADINGS.TXT that carry figures.
std::vector<SheetRow> sheet_rows(const std::string& sheet) {
  // Rows before the first head are skipped, since country_at is still npos; a later head moves
  // both columns for the rows after it.
  std::vector<SheetRow> rows;
  // The columns' places come from the heads, since the prefix column is as
  // wide as the names leave room for.
  std::size_t prefixes_at = std::string::npos;
  std::size_t country_at = std::string::npos;
  for (std::string line : lines_of(sheet)) {
    // Dropping '\r' as well as '\n' lets a sheet with CRLF line ends give the same columns and
    // country names.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
      line.pop_back();
    }
    // The head line gives the start of the prefix and country columns.
    if (line.rfind("SP   LP", 0) == 0) {
      prefixes_at = line.find("Prefixes");
      country_at = line.find("Country");
      continue;
    }
    // Only lines that reach the country column and begin with a digit, the short-path figure, are
    // rows.
    if (country_at == std::string::npos || line.size() <= country_at ||
        line[0] < '0' || line[0] > '9') {
      continue;
    }
    SheetRow row;
    // The fixed-width figures; the prefix and country columns are found from the head instead.
    row.figures = line.substr(0, 24);
    // The prefix column runs from its head to the country head, and may hold several prefixes.
    std::istringstream prefixes(
        line.substr(prefixes_at, country_at - prefixes_at));
    for (std::string prefix; prefixes >> prefix;)
      row.prefixes.push_back(prefix);
    // The country runs to the line's end, with no trimming, so it must match the answer's name
    // byte for byte.
    row.country = line.substr(country_at);
    rows.push_back(row);
  }
  return rows;
}

// Six words on one line give five answers, since LP brings no answer line of its own; the empty
// line ends the run, so W1ABC after it is never answered. Lower case and CRLF are taken as well.
TEST_F(LookupEndToEnd, AnswersEachWordWithTheFiguresOfTheChartsSheet) {
  const std::string locations = made_locations();
  const std::vector<std::string> answers = {
      "K1ABC: United States of Am (K), short path 261, long path 081, 1697 "
      "km, 1055 mi.\n",
      "KH6/W1ABC: Hawaii (KH6), short path 283, long path 103, 8043 km, 4998 "
      "mi.\n",
      "W1ABC/KH6: Hawaii (KH6), short path 283, long path 103, 8043 km, 4998 "
      "mi.\n",
      "JA1ABC: Japan (JA), short path 335, long path 155, 10771 km, 6693 "
      "mi.\n",
      "G3ABC/P: England (G), short path 051, long path 231, 5287 km, 3285 "
      "mi.\n",
      "3D2AG/P: Fiji (3D2), short path 269, long path 089, 12901 km, 8016 "
      "mi.\n"};
  // Five answers follow one prompt; QQ1ABC and 3D2AG/P, on the next line, follow the next.
  std::string expected = kPrompts + kFromW1aw + kLookupPrompt;
  for (std::size_t i = 0; i < 5; ++i) expected += answers[i];
  expected += kLookupPrompt +
              "QQ1ABC: no prefix of the location file matches.\n" + answers[5] +
              kLookupPrompt;
  // The folder must end holding only RORIRO.PRE: a lookup writes no file.
  check({.name = "calls",
         .files_in = {{"RORIRO.PRE", locations}},
         .arguments = {"--lookup"},
         .answers = "41.7148N 72.7273W\r\n"
                    "k1abc kh6/w1abc W1ABC/KH6 JA1ABC LP g3abc/p\r\n"
                    "QQ1ABC 3D2AG/P\n"
                    "\n"
                    "W1ABC\n",
         .out = expected,
         .err = "",
         .status = 0,
         .files_out = {{"RORIRO.PRE", locations}}});

  // The same station's sheet must show the same figures for the country
  // and prefix of each answer.
  ASSERT_EQ(run({"--chart"}, "41.7148N 72.7273W\n").status, 0);
  // Each answer is then checked against the sheet of a --chart run from the same station.
  std::vector<SheetRow> rows = sheet_rows(contents()["HEADINGS.TXT"]);
  for (const std::string& answer : answers) {
    std::size_t colon = answer.find(": ");
    // The last " (" before "), short" opens the prefix, so a country name may itself hold " (".
    std::size_t open = answer.rfind(" (", answer.find("), short"));
    std::size_t close = answer.find("), short");
    std::string country = answer.substr(colon + 2, open - colon - 2);
    std::string prefix = answer.substr(open + 2, close - open - 2);
    int short_path = 0, long_path = 0, km = 0, mi = 0;
    // Reading from the ")" of the prefix: for K1ABC this gives 261, 81, 1697 and 1055.
    ASSERT_EQ(std::sscanf(answer.c_str() + close,
                          "), short path %d, long path %d, %d km, %d mi.",
                          &short_path, &long_path, &km, &mi),
              4)
        << answer;
    char figures[64];
    // Those four become "261  081   1697   1055  ", the sheet's own layout, 24 bytes.
    std::snprintf(figures, sizeof figures, "%03d  %03d  %5d  %5d  ", short_path,
                  long_path, km, mi);
    // The answer's prefix must stand in exactly one row of its country, and that row must show the
    // same figures.
    int found = 0;
    for (const SheetRow& row : rows) {
      if (row.country != country) continue;
      for (const std::string& listed : row.prefixes) {
        if (listed != prefix) continue;
        ++found;
        EXPECT_EQ(row.figures, figures) << answer;
      }
    }
    EXPECT_EQ(found, 1) << answer;
  }
}

// Any of these ends the lookup with status 0 and the folder as it was: end of input, an empty or
// blank line, or a Ctrl-Z.
TEST_F(LookupEndToEnd, EndsAtAnEmptyLineOrTheEndOfInput) {
  const std::string japan =
      "JA1ABC: Japan (JA), short path 301, long path 121, 7602 km, 4723 mi.\n";
  // The station here is kStation, so Japan's figures differ from those in the test above.
  const std::string start = kPrompts + kStation + kLookupPrompt;
  // err defaults to empty, so only the row that expects a complaint gives one.
  const struct {
    const char* why;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err = "";
  } rows[] = {
      {"end of input at the prompt", {"--lookup"}, "49 123\n", start},
      {"end of input after a call without a line end",
       {"--lookup"},
       "49 123\nja1abc",
       start + japan + kLookupPrompt},
      {"blanks alone",
       {"/L"},
       "49 123\nJA1ABC\n \t \r\nW1ABC\n",
       start + japan + kLookupPrompt},
      {"a Ctrl-Z",
       {"/l"},
       "49 123\nJA1ABC\n\x1aW1ABC\n",
       start + japan + kLookupPrompt},
      // A word after the longitude leaves its meaning in doubt, so the
      // longitude is asked again and the word is not taken for a call.
      {"a word on the station's line",
       {"--lookup"},
       "49 123 W1ABC\n123\nJA1ABC\n\n",
       kPrompts + kLongitudePrompt + kStation + kLookupPrompt + japan +
           kLookupPrompt,
       "\nPlease enter a number between -180 and 180.\n"},
  };
  // Each row starts from, and must leave, the same folder.
  const Folder folder{{"RORIRO.PRE", made_locations()}};
  for (const auto& row : rows) {
    check({.name = row.why,
           .files_in = folder,
           .arguments = row.arguments,
           .answers = row.input,
           .out = row.out,
           .err = row.err,
           .status = 0,
           .files_out = folder});
  }
}

// Each row ends before any call is read, with nothing written to the folder.
TEST_F(LookupEndToEnd, StopsBeforeTheFirstCall) {
  // A wrong command line shows this usage text on standard error with status 1, both for --rotator
  // without an address and for port 0.
  const std::string usage = read_file_bytes(RORIRO_TESTDATA "/usage.txt");
  const struct {
    const char* why;
    std::vector<std::string> arguments;
    Folder folder;
    std::string out;
    std::string err;
    int status;
  } rows[] = {
      {"no location file",
       {"--lookup"},
       {},
       "",
       "\nError: File RORIRO.PRE not found.\n"
       "Make one with RORIRO --make-pre <cty.dat>, or install the roriro "
       "package.\n",
       255},
      {"no answer at the prompts",
       {"--lookup"},
       {{"RORIRO.PRE", kLocations}},
       kLatitudePrompt,
       "\nError: no latitude given. Program aborted.\n",
       1},
      {"--rotator without its address",
       {"--lookup", "--rotator"},
       {{"RORIRO.PRE", kLocations}},
       "",
       usage,
       1},
      {"a port that is no port",
       {"--lookup", "--rotator", "localhost:0"},
       {{"RORIRO.PRE", kLocations}},
       "",
       usage,
       1},
  };
  for (const auto& row : rows) {
    check({.name = row.why,
           .files_in = row.folder,
           .arguments = row.arguments,
           .out = row.out,
           .err = row.err,
           .status = row.status,
           .files_out = row.folder});
  }
}

// A TCP port on 127.0.0.1 that nothing listens on right now.
int free_port() {
  // Binding to port 0 lets the system pick a free port, which getsockname reads back; the socket
  // is closed at once, so nothing listens there afterwards.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// Returns a connected socket that the caller must close, or -1 if the connection is refused.
int connect_to(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Hamlib's rotctld with its dummy rotator, which starts at azimuth 0 and
// turns at about 6 degrees a second.
class Rotctld {
 public:
  // False when rotctld is not on the PATH, cannot be started, or takes no connection within 100
  // tries of 50 ms, about 5 seconds; the tests then skip.
  bool start() {
    if (std::system("command -v rotctld >/dev/null 2>&1") != 0) return false;
    port_ = free_port();
    std::string port = std::to_string(port_);
    std::vector<std::string> words = {"rotctld",   "-m", "1", "-T",
                                      "127.0.0.1", "-t", port};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "rotctld", nullptr, nullptr, argv.data(),
                     environ) != 0) {
      return false;
    }
    for (int i = 0; i < 100; ++i) {
      int fd = connect_to(port_);
      if (fd >= 0) {
        close(fd);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Killed and reaped at once; pid_ becomes -1, so the destructor's call after an explicit one
  // does nothing.
  void kill_now() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~Rotctld() { kill_now(); }

  // The antenna's azimuth, asked over a connection of the test's own.
  double azimuth() const {
    int fd = connect_to(port_);
    if (fd < 0) return NAN;
    std::string reply;
    if (write(fd, "p\n", 2) == 2) {
      char c;
      int lines = 0;
      while (lines < 2 && read(fd, &c, 1) == 1) {
        reply += c;
        if (c == '\n') ++lines;
      }
    }
    close(fd);
    return std::atof(reply.c_str());
  }
  // The form the program takes after --rotator.
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// The shorter way round the circle: 359 and 1 give fmod 358, and min(358, 2) is 2.
double degrees_apart(double one, double other) {
  double off = std::fmod(std::fabs(one - other), 360.0);
  return std::min(off, 360 - off);
}

// The lines the program writes while the antenna turns; how many appear depends on timing.
bool is_turning_line(const std::string& line) {
  return line.rfind("Turning to ", 0) == 0;
}

// Reads the child's output up to the next lookup prompt, or to its end.
std::string read_to_prompt(StartedChild* child) {
  std::string text;
  for (;;) {
    std::string line = read_output_line(child);
    text += line;
    if (line.empty() || line == "Call or prefix (Enter alone to end):\n") {
      return text;
    }
  }
}

// The turning lines of a turn to `heading`: each as the program writes it,
// the antenna never turning back, and the last within 2 degrees.
void expect_turn(const std::string& text, int heading) {
  // Every line must be the fixed text followed by four bytes: a three-digit azimuth and '\n'.
  std::vector<std::string> turning;
  for (const std::string& line : lines_of(text)) {
    if (is_turning_line(line)) turning.push_back(line);
  }
  ASSERT_FALSE(turning.empty()) << text;
  // Starting at -1 lets the first line show 000; each later azimuth must be strictly higher than
  // the one before.
  int last = -1;
  char expected_start[64];
  std::snprintf(expected_start, sizeof expected_start,
                "Turning to %03d degrees: antenna at ", heading);
  for (const std::string& line : turning) {
    ASSERT_EQ(line.size(), std::string(expected_start).size() + 4) << line;
    EXPECT_EQ(line.substr(0, line.size() - 4), expected_start) << line;
    // The last four bytes, for example "014\n", give 14.
    int at = std::atoi(line.c_str() + line.size() - 4);
    EXPECT_GT(at, last) << line;
    last = at;
  }
  EXPECT_LE(degrees_apart(last, heading), 2) << turning.back();
}

// Removes the turning lines, whose number varies from run to run, so the rest can be compared
// exactly.
std::string without_turning_lines(const std::string& text) {
  std::string kept;
  for (const std::string& line : lines_of(text)) {
    if (!is_turning_line(line)) kept += line;
  }
  return kept;
}

// Ends the child's input and collects the rest: its output from where
// reading stopped.
ChildResult finish_rest(StartedChild* child) {
  // out_so_far holds what read_output_line has taken already; finish_child returns the whole
  // output, so that part is cut off the front.
  std::size_t seen = child->out_so_far.size();
  ChildResult result = finish_child(child);
  result.out.erase(0, seen);
  return result;
}

using RotatorEndToEnd = ScratchFolderTest;

// The answers from the W1AW station the rotator tests use.
const std::string kGreenland =
    "OX3ABC: Greenland (OX), short path 014, long path 194, 3905 km, 2427 "
    "mi.\n";
const std::string kIceland =
    "TF3ABC: Iceland (TF), short path 034, long path 214, 4216 km, 2620 mi.\n";
const std::string kJapan =
    "JA1ABC: Japan (JA), short path 335, long path 155, 10771 km, 6693 mi.\n";

// The first call turns from rotctld's start at 0 up to 14; the second, written only once that turn
// is done, goes on up to Mexico's long path, 057.
TEST_F(RotatorEndToEnd, TurnsToTwoHeadingsThatTheRotatorReadsBack) {
  Rotctld rotctld;
  if (!rotctld.start()) GTEST_SKIP() << "rotctld is not installed";
  lay_out({{"RORIRO.PRE", made_locations()}});
  ChildRun settings;
  settings.directory = folder_;
  settings.arguments = {"--lookup", "--rotator", rotctld.address()};
  settings.input = "41.7148N 72.7273W\nox3abc\n";
  StartedChild child = start_child(roriro(), settings, true);
  std::string first = read_to_prompt(&child);
  std::string second = read_to_prompt(&child);
  expect_turn(second, 14);
  // The rotator's own reading must agree with the last turning line.
  EXPECT_LE(degrees_apart(rotctld.azimuth(), 14), 2);
  // A long path, a short turn on from the first heading.
  const std::string call = "XE1ABC lp\n";
  ASSERT_EQ(write(child.input_pipe, call.data(), call.size()),
            static_cast<ssize_t>(call.size()));
  std::string third = read_to_prompt(&child);
  expect_turn(third, 57);
  EXPECT_LE(degrees_apart(rotctld.azimuth(), 57), 2);
  // The input ends after the third prompt, so nothing more is written.
  ChildResult result = finish_rest(&child);
  EXPECT_EQ(first, kPrompts + kFromW1aw + kLookupPrompt);
  EXPECT_EQ(without_turning_lines(second), kGreenland + kLookupPrompt);
  EXPECT_EQ(without_turning_lines(third),
            "XE1ABC: Mexico (XE), short path 237, long path 057, 3428 km, 2130 "
            "mi.\n" +
                kLookupPrompt);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// Each call tries the connection anew, so two calls bring the same refusal twice, while the
// answers are still written in full.
TEST_F(RotatorEndToEnd, APortWhereNothingListensLeavesTheLookupGoingOn) {
  lay_out({{"RORIRO.PRE", made_locations()}});
  const std::string address = "127.0.0.1:" + std::to_string(free_port());
  ChildResult result = run({"--lookup", "--rotator", address},
                           "41.7148N 72.7273W\nOX3ABC\nTF3ABC\n");
  EXPECT_EQ(result.out, kPrompts + kFromW1aw + kLookupPrompt + kGreenland +
                            kLookupPrompt + kIceland + kLookupPrompt);
  const std::string refused = "\nError: the rotator at " + address +
                              " cannot be reached: Connection refused. The "
                              "lookup goes on without turning.\n";
  EXPECT_EQ(result.err, refused + refused);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", made_locations()}}));
}

// Latitude and longitude on separate lines; -138.38 is shown as 138.3800 E.
TEST_F(RotatorEndToEnd, AStationOnTheCountrysPointHasNoHeadingToTurnTo) {
  lay_out({{"RORIRO.PRE", made_locations()}});
  // Nothing listens there: a connection tried would be reported.
  const std::string address = "127.0.0.1:" + std::to_string(free_port());
  // Both paths are "---" at distance 0, so no connection is even tried and nothing is reported,
  // though nothing listens at the address.
  ChildResult result =
      run({"--lookup", "--rotator", address}, "36.40\n-138.38\nJA1ABC\n");
  EXPECT_EQ(result.out,
            kPrompts + station("36.4000 N, 138.3800 E (grid locator PM96ej)") +
                kLookupPrompt +
                "JA1ABC: Japan (JA), short path ---, long path ---, 0 km, 0 "
                "mi.\nNo heading to turn to from this station.\n" +
                kLookupPrompt);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// rotctld is killed after two turning lines of the turn to Japan: that turn reports the closed
// connection, and the next call finds the port refused.
TEST_F(RotatorEndToEnd, AServerKilledDuringATurnIsToldAndTheLookupGoesOn) {
  Rotctld rotctld;
  if (!rotctld.start()) GTEST_SKIP() << "rotctld is not installed";
  lay_out({{"RORIRO.PRE", made_locations()}});
  ChildRun settings;
  settings.directory = folder_;
  settings.arguments = {"--lookup", "--rotator", rotctld.address()};
  settings.input = "41.7148N 72.7273W\nJA1ABC\n";
  StartedChild child = start_child(roriro(), settings, true);
  std::string first = read_to_prompt(&child);
  std::string turning = read_output_line(&child);
  turning += read_output_line(&child);
  rotctld.kill_now();
  std::string rest = read_to_prompt(&child);
  const std::string call = "OX3ABC\n\n";
  ASSERT_EQ(write(child.input_pipe, call.data(), call.size()),
            static_cast<ssize_t>(call.size()));
  // Greenland's answer has no turning lines, since its connection was refused.
  ChildResult result = finish_rest(&child);
  EXPECT_EQ(first, kPrompts + kFromW1aw + kLookupPrompt);
  EXPECT_EQ(without_turning_lines(turning + rest), kJapan + kLookupPrompt);
  EXPECT_EQ(result.out, kGreenland + kLookupPrompt);
  const std::string rotator = "the rotator at " + rotctld.address();
  EXPECT_EQ(result.err,
            "\nError: " + rotator +
                " closed the connection. The lookup goes on without "
                "turning.\n"
                "\nError: " +
                rotator +
                " cannot be reached: Connection refused. The lookup goes on "
                "without turning.\n");
  EXPECT_EQ(result.status, 0);
}

// A server on 127.0.0.1 that answers each "P" line with turn_reply and
// every other line with position_reply, or never when the reply is empty.
class FakeRotator {
 public:
  // Binds to port 0 so the system picks the port, then serves on a thread of its own until the
  // destructor runs.
  FakeRotator(std::string turn_reply, std::string position_reply)
      : turn_reply_(std::move(turn_reply)),
        position_reply_(std::move(position_reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    listen(listener_, 4);
    thread_ = std::thread([this] { serve(); });
  }
  // serve checks stop_ at least every 50 ms, the poll timeout, so join returns soon.
  ~FakeRotator() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  // lines[k] gathers the unfinished line of connections[k]; watch is rebuilt each pass in the same
  // order, so entry i belongs to connection i - 1.
  void serve() {
    std::vector<int> connections;
    std::vector<std::string> lines;
    while (!stop_) {
      std::vector<pollfd> watch{{listener_, POLLIN, 0}};
      for (int fd : connections) watch.push_back({fd, POLLIN, 0});
      if (poll(watch.data(), watch.size(), 50) <= 0) continue;
      if (watch[0].revents & POLLIN) {
        // A connection accepted here is first watched in the next pass.
        connections.push_back(accept(listener_, nullptr, nullptr));
        lines.emplace_back();
      }
      for (std::size_t i = 1; i < watch.size(); ++i) {
        if (!(watch[i].revents & POLLIN)) continue;
        char bytes[256];
        ssize_t got = read(watch[i].fd, bytes, sizeof bytes);
        std::string& line = lines[i - 1];
        for (ssize_t j = 0; j < got; ++j) {
          if (bytes[j] != '\n') {
            line += bytes[j];
            continue;
          }
          // A line starting "P " gets turn_reply_; every other line gets position_reply_, and an
          // empty reply means no answer at all.
          const std::string& reply =
              line.rfind("P ", 0) == 0 ? turn_reply_ : position_reply_;
          line.clear();
          if (!reply.empty() &&
              write(watch[i].fd, reply.data(), reply.size()) < 0) {
            break;
          }
        }
      }
    }
    for (int fd : connections) close(fd);
  }

  std::string turn_reply_;
  std::string position_reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// The rotator reports -25.4, which the program shows as 335: -25.4 + 360 is 334.6, rounded. Being
// there already, it writes one turning line.
TEST_F(RotatorEndToEnd, ARotatorCountingFromMinus180IsShownFrom0To359) {
  FakeRotator rotator("RPRT 0\n", "-25.400000\n0.000000\n");
  lay_out({{"RORIRO.PRE", made_locations()}});
  ChildResult result = run({"--lookup", "--rotator", rotator.address()},
                           "41.7148N 72.7273W\nJA1ABC\n");
  EXPECT_EQ(result.out, kPrompts + kFromW1aw + kLookupPrompt + kJapan +
                            "Turning to 335 degrees: antenna at 335\n" +
                            kLookupPrompt);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// Both replies are the same in each row, and both calls on one line meet the trouble, so each
// message appears twice; the row with no answer waits 5 seconds per call.
TEST_F(RotatorEndToEnd, ARotatorInTroubleIsToldAndTheLookupGoesOn) {
  const struct {
    const char* reply;
    std::string trouble;
  } rows[] = {
      {"RPRT -9\n",
       " answered RPRT -9: Command rejected by the rig. The lookup goes on "
       "without turning.\n"},
      {"RPRT -42\n",
       " answered RPRT -42: an error Hamlib does not name. The lookup goes on "
       "without turning.\n"},
      {"Welcome!\n",
       " answered in a way rotctld does not. The lookup goes on without "
       "turning.\n"},
      {"",
       " gave no answer within 5 seconds. The lookup goes on without "
       "turning.\n"},
  };
  for (const auto& row : rows) {
    FakeRotator rotator(row.reply, row.reply);
    lay_out({{"RORIRO.PRE", made_locations()}});
    ChildResult result = run({"--lookup", "--rotator", rotator.address()},
                             "41.7148N 72.7273W\nOX3ABC TF3ABC\n");
    EXPECT_EQ(result.out, kPrompts + kFromW1aw + kLookupPrompt + kGreenland +
                              kIceland + kLookupPrompt)
        << row.reply;
    const std::string told =
        "\nError: the rotator at " + rotator.address() + row.trouble;
    EXPECT_EQ(result.err, told + told) << row.reply;
    EXPECT_EQ(result.status, 0) << row.reply;
  }
}

// The first SIGINT, during a turn, ends only the waiting, and the run goes back to the prompt.
TEST_F(RotatorEndToEnd, CtrlCStopsTheWaitingButNotTheRotator) {
  // Wine turns SIGINT into a console event only unreliably.
  if (testing_windows_build()) GTEST_SKIP() << "Linux only";
  Rotctld rotctld;
  if (!rotctld.start()) GTEST_SKIP() << "rotctld is not installed";
  lay_out({{"RORIRO.PRE", made_locations()}});
  ChildRun settings;
  settings.directory = folder_;
  settings.arguments = {"--lookup", "--rotator", rotctld.address()};
  settings.input = "41.7148N 72.7273W\nJA1ABC\n";
  StartedChild child = start_child(roriro(), settings, true);
  read_to_prompt(&child);
  std::string turning = read_output_line(&child);
  turning += read_output_line(&child);
  kill(child.pid, SIGINT);
  std::string rest = read_to_prompt(&child);
  EXPECT_EQ(without_turning_lines(turning + rest),
            kJapan + "No longer waiting; the rotator turns on by itself.\n" +
                kLookupPrompt);
  // At about 6 degrees a second the dummy rotator moves some 4 degrees in 700 ms; more than 1
  // shows it is still turning.
  double before = rotctld.azimuth();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_GT(rotctld.azimuth(), before + 1);
  // Ctrl-C at the prompt ends the run as usual.
  kill(child.pid, SIGINT);
  ChildResult result = finish_rest(&child);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 128 + SIGINT);
}

}  // namespace

}  // namespace roriro
