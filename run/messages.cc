/*
 * Defines every console text as a constant char array, so each message is changed in one place.
 * Plain texts are written as they are; patterns carry %s slots filled in order by format_message,
 * and a few printf patterns with numeric conversions go through printf-style formatting. Most
 * texts begin with a newline, setting each message off by a blank line. country_list_problem_text
 * turns a cty.dat refusal reason into words, and NoteText pairs hold the text on either side of a
 * prefix.
 */
#include "run/messages.h"

namespace roriro {

// Shown as one block; every line ends with a newline, and the trailing spaces on some lines are
// part of the screen as written.
const char kUsageScreen[] =
    "\n"
    "==============================================================  12/29/90  ====\n"
    "  << Beam heading calculation program for RIRE and ZEZI supplied CTY files >>     \n"
    "==============================================================================\n"
    "usage:    RORIRO <ctyfile> [/O]                                           \n"
    "          RORIRO --chart [YYYY-MM-DD]   (or RORIRO /C [YYYY-MM-DD])\n"
    "          RORIRO --make-pre <cty.dat>\n"
    "          RORIRO --lookup [--rotator HOST[:PORT]]   (or RORIRO /L)\n"
    "------------------------------------------------------------------------------\n"
    "\n"
    "<ctyfile> \n"
    " The .CTY file to update. Valid selections are CQWW ARRL WAE or NA.\n"
    "\n"
    "/O \n"
    " This option should only be used if the resultant file is to be used with older\n"
    " versions of CT (version 6.22 or older). This option prevents updating of the\n"
    " prefixes BY, VE, W, VK and UA0. With older versions of CT, updating these \n"
    " prefixes could lead to incorrect zone calculations.\n"
    "\n"
    "--chart or /C\n"
    " Writes HEADINGS.TXT, a printable sheet of the beam heading and distance of\n"
    " every country in RORIRO.PRE sorted by heading, and HEADINGS.SVG, a map\n"
    " centred on your station. No .CTY file is read or changed. The sheet gives\n"
    " sunrise and sunset in UTC on the date given, such as 2027-10-30, or today.\n"
    "\n"
    "--make-pre <cty.dat> \n"
    " Makes RORIRO.PRE in this folder from a cty.dat country list, such as\n"
    " /usr/share/hamradio-files/cty.dat. An existing RORIRO.PRE is never replaced.\n"
    "\n"
    "--lookup [--rotator HOST[:PORT]] or /L\n"
    " Asks for calls or prefixes and answers each with its country in RORIRO.PRE,\n"
    " its beam headings and its distance. With --rotator, also turns the antenna\n"
    " there through Hamlib's rotctld (port 4533 unless given); LP after a call\n"
    " turns to the long path.\n"
    "\n"
    "Your position \n"
    " Type the latitude and longitude with N, S, E or W, such as 35.7N 139.7E, or\n"
    " as signed numbers, north and WEST positive, or type a grid locator such as\n"
    " FN31pr. The program says the position back before it starts work.\n"
    "\n"
    "You will be prompted to enter your longitude and latitude.  The result will be\n"
    "an updated .CTY file that will contain beam heading information that appears\n"
    "in the CT program when a CHECK COUNTRY (F10) is done. The original CTY file\n"
    "will be backed up to a file ending in .OLD (eg. CQWW.OLD WAE.OLD or NA.OLD).\n"
    "==============================================================================\n";

// RORIRO_VERSION must expand to a string literal, since it is joined to the literals around it at
// compile time.
const char kVersionLine[] = "roriro " RORIRO_VERSION "\n";

const char kInputErrorText[] =
    "\nInput error: File First paramenter must be either CQWW, ARRL, WAE or NA. \n"
    "\nExamples:\n"
    "\n    RORIRO CQWW\n"
    "\n    RORIRO ARRL /O\n"
    "\n    RORIRO WAE\n"
    "\n    RORIRO NA\n";

const char kLatitudePrompt[] =
    "\n\nENTER YOUR LATITUDE (DEGREES AND DECIMAL, NEGATIVE FOR SOUTHERLY "
    "LATITUDES):\n";
const char kLongitudePrompt[] =
    "\nENTER YOUR LONGITUDE (DEGREES AND DECIMAL, NEGATIVE FOR EASTERLY "
    "LONGITUDES):\n";
const char kLatitudeRange[] =
    "\nPlease enter a number between -90 and 90, or a grid locator such as "
    "FN31pr.\n";
const char kLongitudeRange[] =
    "\nPlease enter a number between -180 and 180.\n";
const char kNoLatitude[] = "\nError: no latitude given. Program aborted.\n";
const char kNoLongitude[] = "\nError: no longitude given. Program aborted.\n";
const char kWorking[] = "\nWorking ....\n\n";
// A printf pattern, not a format_message one: %.4f prints four decimals, so 35.7 shows as 35.7000,
// and each %c takes one hemisphere letter.
const char kStationPosition[] =
    "\nStation position: %.4f %c, %.4f %c (grid locator %s).\n";
const char kLocationFileMissing[] = "\nError: File RORIRO.PRE not found.\n";
// Starts with no newline so it sits right under the message before it.
const char kHowToGetLocationFile[] =
    "Make one with RORIRO --make-pre <cty.dat>, or install the roriro "
    "package.\n";
const char kPressEnterToClose[] = "\nPress Enter to close this window.\n";
const char kInstalledLocationFile[] =
    "\nNo RORIRO.PRE in this folder: using %s\n";
const char kOutOfMemory[] = "\nError: not enough memory. Program aborted.\n";
// Also used whole as a failure text by run_make_pre, which writes it to the error stream.
const char kInterrupted[] = "\nRun interrupted.\n";
const char kStandardOutputLost[] = "\nError writing to standard output.\n";

const char kBackedUp[] = "\nFile %s now backed up into file %s\n";
const char kCountryFileMissing[] = "\nFile %s not found. Program aborted.\n";
const char kBackupExists[] =
    "\nFile %s found. Delete or rename this file before continuing.\n"
    "This ensures that old versions of %s are not lost.\n";
const char kNotRegularFile[] =
    "\nError: %s is not a regular file. Program aborted.\n";
const char kNotOpenable[] = "\nError: File %s could not be opened: %s.\n";
const char kBusy[] =
    "\nFile %s is being updated by another run of RORIRO. Program "
    "aborted.\n";
const char kNotBackedUp[] =
    "\nError: File %s could not be backed up into file %s: %s.\n";
const char kClearedInterruptedRun[] =
    "\nFile %s put back as it was before an interrupted run.\n";
const char kNewFileNotCreatable[] = "\nError opening file '%s' for writing.\n";
const char kReadFailed[] = "\nError reading file %s.\n";
const char kWriteFailed[] = "\nError writing to file %s.\n";
const char kNotReplaced[] =
    "\nError: File %s could not be replaced by the new file: %s.\n";
// kRestored, kBackupLeft and kOnlyInBackup have no leading newline, so each continues straight
// under the error line written before it.
const char kRestored[] = "File %s restored from %s.\n";
const char kBackupLeft[] =
    "File %s is as it was; %s, a second name of it, could not be "
    "removed.\n";
const char kOnlyInBackup[] =
    "File %s could not be restored; your data is in %s.\n";
// Ends mid-sentence with a space and no newline; the words that finish the sentence are written
// after it.
const char kUpdated[] =
    "\nFile %s has been updated with beam headings and is ready for use "
    "with ";
const char kUpdatedButOutputLost[] =
    "\nError writing to standard output. File %s has been updated all the "
    "same.\n";
const char kChartWritten[] =
    "\nFiles HEADINGS.TXT (the printable sheet) and HEADINGS.SVG (the map) "
    "written.\n";
const char kChartNotWritten[] =
    "\nError: File %s could not be written: %s. Program aborted.\n";
const char kChartDateRefused[] =
    "\nError: %s is not a date. Give the chart's date as year-month-day, "
    "such as 2027-10-30. Program aborted.\n";
// The last %s is kSourceVersion filled in or nothing, so this pattern has four slots; the two
// counts arrive as decimal text.
const char kLocationFileWritten[] =
    "\nRORIRO.PRE written: %s entries for %s countries from %s%s.\n";
const char kSourceVersion[] = " version %s";
const char kNotCreated[] = "\nError: File %s could not be created: %s.\n";
// The line number is a %s slot; run_make_pre passes it as to_string text.
const char kNotCountryList[] =
    "\nError: File %s is not a cty.dat country list: line %s: %s. Nothing "
    "written.\n";
const char kFileReason[] = "File %s: %s.\n";
const char kFoundInstead[] = "Found instead: %s. Nothing was moved.\n";
const char kFoundBackupInstead[] =
    "Found instead: %s. Nothing was moved; %s holds %s as it was before the "
    "last run.\n";

// Each phrase completes kNotCountryList after "line N: "; the pattern supplies the closing period,
// so no phrase ends with one.
std::string_view country_list_problem_text(CtyProblem problem) {
  switch (problem) {
    case CtyProblem::kNotText:
      return "bytes that are not text";
    case CtyProblem::kHeaderFields:
      return "a country line needs 8 fields, each ended by ':'";
    case CtyProblem::kNoName:
      return "a country line without a name";
    case CtyProblem::kNoPrefix:
      return "the primary prefix is not 1 to 7 letters, digits or '/'";
    case CtyProblem::kBadZone:
      return "a CQ zone (1 to 40) or ITU zone (1 to 90) that is not a whole "
             "number in range";
    case CtyProblem::kBadContinent:
      return "a continent that is not two letters";
    case CtyProblem::kBadLatitude:
      return "a latitude that is not a number from -90 to 90 in at most 8 "
             "characters";
    case CtyProblem::kBadLongitude:
      return "a longitude that is not a number from -180 to 180 in at most 8 "
             "characters";
    case CtyProblem::kBadUtcOffset:
      return "a UTC offset that is not a number";
    case CtyProblem::kBadAlias:
      return "an alias that is not a prefix with (CQ zone), [ITU zone], "
             "<latitude/longitude>, {continent} or ~UTC offset~ behind it";
    case CtyProblem::kAliasListOpen:
      return "an alias list not ended by ';'";
    case CtyProblem::kNoCountries:
      return "no country line before the end of the file";
    // kNone is no refusal and gives the empty text; the return after the switch also covers any
    // value outside the enumerators.
    case CtyProblem::kNone:
      break;
  }
  return "";
}

// Each note is written as before, the prefix, then after; every before text ends with a space, and
// every after text begins with one and ends the line.
const NoteText kMissingPrefixNote = {"RORIRO.PRE does not contain prefix ",
                                     " Original entry left unchanged.\n"};
const NoteText kNoPlaceholderNote = {
    "RORIRO.PRE entry for prefix ",
    " has no (xxx) placeholder. Original entry left unchanged.\n"};
const NoteText kNoPositionNote = {
    "RORIRO.PRE entry for prefix ",
    " has no usable position. Original entry left unchanged.\n"};
const NoteText kNoHeadingNote = {
    "No beam heading for prefix ",
    " from this location. Original entry left unchanged.\n"};


const char kLookupPrompt[] = "\nCall or prefix (Enter alone to end):\n";
// %03d pads the headings to three digits, matching the turning line's three_digits: 45 prints as
// 045.
const char kLookupAnswer[] =
    "%s: %s (%s), short path %03d, long path %03d, %d km, %d mi.\n";
const char kLookupNoHeading[] =
    "%s: %s (%s), short path ---, long path ---, %d km, %d mi.\n";
const char kLookupUnread[] =
    "%s: %s (%s), position in RORIRO.PRE could not be read.\n";
const char kLookupNoMatch[] = "%s: no prefix of the location file matches.\n";
// No newline: watch_turn puts a carriage return before it on a terminal and a newline after it
// otherwise.
const char kTurning[] = "Turning to %s degrees: antenna at %s";
// The 2 degrees and 90 seconds here are kCloseEnoughDegrees and kLongestWait in lookup_run.cc.
const char kTurnTimedOut[] =
    "The antenna is not within 2 degrees of %s after 90 seconds; no longer "
    "waiting.\n";
const char kTurnWaitStopped[] =
    "No longer waiting; the rotator turns on by itself.\n";
const char kNoTurn[] = "No heading to turn to from this station.\n";
// Every rotator error ends with the same sentence, since run_lookup moves on to the next lookup
// after any rotator failure.
const char kRotatorUnreachable[] =
    "\nError: the rotator at %s cannot be reached: %s. The lookup goes on "
    "without turning.\n";
// The code slot takes the RPRT number as decimal text, and the last slot Hamlib's words or
// kUnknownRotatorError.
const char kRotatorError[] =
    "\nError: the rotator at %s answered RPRT %s: %s. The lookup goes on "
    "without turning.\n";
const char kRotatorNoAnswer[] =
    "\nError: the rotator at %s gave no answer within 5 seconds. The lookup "
    "goes on without turning.\n";
const char kRotatorClosed[] =
    "\nError: the rotator at %s closed the connection. The lookup goes on "
    "without turning.\n";
const char kRotatorBroken[] =
    "\nError: the connection to the rotator at %s failed: %s. The lookup "
    "goes on without turning.\n";
const char kRotatorGarbled[] =
    "\nError: the rotator at %s answered in a way rotctld does not. The "
    "lookup goes on without turning.\n";
// Used when rotator_error_text has no words for a code.
const char kUnknownRotatorError[] = "an error Hamlib does not name";

}  // namespace roriro
