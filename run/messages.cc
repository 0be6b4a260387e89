#include "run/messages.h"

const char kUsageScreen[] =
    "\n"
    "==============================================================  12/29/90  ====\n"
    "  << Beam heading calculation program for RIRE and ZEZI supplied CTY files >>     \n"
    "==============================================================================\n"
    "usage:    RORIRO <ctyfile> [/O]                                           \n"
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
    "You will be prompted to enter your longitude and latitude.  The result will be\n"
    "an updated .CTY file that will contain beam heading information that appears\n"
    "in the CT program when a CHECK COUNTRY (F10) is done. The original CTY file\n"
    "will be backed up to a file ending in .OLD (eg. CQWW.OLD WAE.OLD or NA.OLD).\n"
    "==============================================================================\n";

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
const char kStationPosition[] =
    "\nStation position: %.4f %c, %.4f %c (grid locator %s).\n";
const char kLocationFileMissing[] = "\nError: File RORIRO.PRE not found.\n";
const char kLocationFileUnreadable[] = "\nError reading file RORIRO.PRE.\n";
const char kOutOfMemory[] = "\nError: not enough memory. Program aborted.\n";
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
const char kRestored[] = "File %s restored from %s.\n";
const char kBackupLeft[] =
    "File %s is as it was; %s is left for the next run to take over.\n";
const char kOnlyInBackup[] =
    "File %s could not be restored; your data is in %s.\n";
const char kUpdated[] =
    "\nFile %s has been updated with beam headings and is ready for use "
    "with ";
const char kUpdatedButOutputLost[] =
    "\nError writing to standard output. File %s has been updated all the "
    "same.\n";
const NoteText kMissingPrefixNote = {"RORIRO.PRE does not contain prefix ",
                                     " Original entry left unchanged.\n"};
const NoteText kNoPlaceholderNote = {
    "RORIRO.PRE entry for prefix ",
    " has no (xxx) placeholder. Original entry left unchanged.\n"};
const NoteText kNoHeadingNote = {
    "No beam heading for prefix ",
    " from this location. Original entry left unchanged.\n"};

const char kMapRangeRingLabel[] = "%s km";
const char kMapProjectionNote[] =
    "Azimuthal equidistant projection: true headings and great-circle "
    "distances from the centre.";
const char kMapLandNote[] =
    "Range rings every 5000 km. Land: Natural Earth (public domain).";

std::string format_message(std::string_view pattern,
                           std::initializer_list<std::string_view> values) {
  std::string message;
  const std::string_view* value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%s") == 0 && value != values.end()) {
      message += *value++;
      ++i;
    } else {
      message += pattern[i];
    }
  }
  return message;
}
