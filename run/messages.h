#ifndef RORIRO_RUN_MESSAGES_H_
#define RORIRO_RUN_MESSAGES_H_

#include <string>
#include <string_view>

// Every text the program shows, byte for byte.

extern const char kUsageScreen[];
extern const char kInputErrorText[];
extern const char kLatitudePrompt[];
extern const char kLongitudePrompt[];
extern const char kLatitudeRange[];
extern const char kLongitudeRange[];
extern const char kNoLatitude[];
extern const char kNoLongitude[];
extern const char kWorking[];
extern const char kLocationFileMissing[];
extern const char kLocationFileUnreadable[];

// Fills each %s of a message in turn.
std::string format_message(std::string_view pattern,
                           std::initializer_list<std::string_view> values);

#endif  // RORIRO_RUN_MESSAGES_H_
