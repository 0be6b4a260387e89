#ifndef RORIRO_RUN_STATION_POSITION_H_
#define RORIRO_RUN_STATION_POSITION_H_

#include <string>

// The line that tells the operator which position the headings are worked
// out from: degrees to four places with hemisphere letters, and the
// position's 6-character grid locator. Longitude is west positive.
std::string station_position_line(float latitude, float longitude);

#endif  // RORIRO_RUN_STATION_POSITION_H_
