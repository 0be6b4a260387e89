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
const char kLocationFileMissing[] = "\nError: File RORIRO.PRE not found.\n";
const char kLocationFileUnreadable[] = "\nError reading file RORIRO.PRE.\n";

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
