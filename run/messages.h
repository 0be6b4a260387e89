#ifndef RORIRO_RUN_MESSAGES_H_
#define RORIRO_RUN_MESSAGES_H_

#include <string>
#include <string_view>

#include "chart/message_format.h"
#include "country_data/cty_dat.h"

// Every text the console shows, byte for byte; the sheet and the map have
// their words in chart/chart_words.h.

namespace roriro {

extern const char kUsageScreen[];
extern const char kVersionLine[];
extern const char kInputErrorText[];
extern const char kLatitudePrompt[];
extern const char kLongitudePrompt[];
extern const char kLatitudeRange[];
extern const char kLongitudeRange[];
extern const char kNoLatitude[];
extern const char kNoLongitude[];
extern const char kWorking[];
// A printf pattern: latitude, N or S, longitude, W or E, grid locator.
extern const char kStationPosition[];
extern const char kLocationFileMissing[];
extern const char kHowToGetLocationFile[];
extern const char kPressEnterToClose[];
extern const char kOutOfMemory[];
extern const char kInterrupted[];
extern const char kStandardOutputLost[];

extern const char kChartWritten[];

// Patterns for format_message, each %s filled in turn.
extern const char kBackedUp[];                // country file, backup
extern const char kCountryFileMissing[];      // country file
extern const char kBackupExists[];            // backup, country file
extern const char kNotRegularFile[];          // file
extern const char kNotOpenable[];             // file, reason
extern const char kBusy[];                    // country file
extern const char kNotBackedUp[];             // country file, backup, reason
extern const char kClearedInterruptedRun[];   // country file
extern const char kNewFileNotCreatable[];     // country file
extern const char kReadFailed[];              // file
extern const char kInstalledLocationFile[];   // its full name
extern const char kWriteFailed[];             // selection word
extern const char kNotReplaced[];             // country file, reason
extern const char kRestored[];                // country file, backup
extern const char kBackupLeft[];              // country file, backup
extern const char kOnlyInBackup[];            // country file, backup
extern const char kUpdated[];                 // country file
extern const char kUpdatedButOutputLost[];    // country file
extern const char kChartNotWritten[];         // file, reason
extern const char kChartDateRefused[];        // the text given as a date
// entries, countries, cty.dat file name, kSourceVersion or nothing
extern const char kLocationFileWritten[];
extern const char kSourceVersion[];           // version
extern const char kNotCreated[];              // file, reason
extern const char kNotCountryList[];          // file, line, problem text
// After a failure's own text: the file actually involved and the system's
// reason.
extern const char kFileReason[];              // file, reason
// With the country file missing: what lies there instead.
extern const char kFoundInstead[];            // names
extern const char kFoundBackupInstead[];      // names, backup, country file

// What is wrong at the line a cty.dat is refused at.
std::string_view country_list_problem_text(CtyProblem problem);

// A note on a line left unchanged: the text before and after its prefix
// field, written in pieces so that many notes cost no memory.
struct NoteText {
  const char* before;
  const char* after;
};
extern const NoteText kMissingPrefixNote;
extern const NoteText kNoPlaceholderNote;
extern const NoteText kNoPositionNote;
extern const NoteText kNoHeadingNote;

// The lookup of calls (--lookup) and the rotator's turns.
extern const char kLookupPrompt[];
// printf patterns: word, country, prefix, then short path, long path,
// kilometres and miles (without the two headings in kLookupNoHeading).
extern const char kLookupAnswer[];
extern const char kLookupNoHeading[];
extern const char kLookupUnread[];   // word, country, prefix
extern const char kLookupNoMatch[];  // word
extern const char kTurning[];        // heading, the antenna's heading
extern const char kTurnTimedOut[];   // heading
extern const char kTurnWaitStopped[];
extern const char kNoTurn[];
extern const char kRotatorUnreachable[];  // rotator, reason
extern const char kRotatorError[];        // rotator, code, Hamlib's words
extern const char kRotatorNoAnswer[];     // rotator
extern const char kRotatorClosed[];       // rotator
extern const char kRotatorBroken[];       // rotator, reason
extern const char kRotatorGarbled[];      // rotator
extern const char kUnknownRotatorError[];

}  // namespace roriro

#endif  // RORIRO_RUN_MESSAGES_H_
