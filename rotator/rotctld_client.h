#ifndef RORIRO_ROTATOR_ROTCTLD_CLIENT_H_
#define RORIRO_ROTATOR_ROTCTLD_CLIENT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

// Talks to Hamlib's rotator server, rotctld, over its network protocol: a
// command a line ("P <azimuth> <elevation>" turns, "p" asks where the
// antenna points), each answered by lines of its own.

namespace roriro {

constexpr char kDefaultRotatorPort[] = "4533";

struct RotatorAddress {
  std::string host;
  std::string port;
};

// Reads "HOST[:PORT]"; an IPv6 address with a port goes in brackets
// ("[::1]:4533"). False when the host is empty or the port is not a number
// from 1 to 65535.
bool parse_rotator_address(std::string_view text, RotatorAddress* address);

enum class ReplyKind {
  kIncomplete,  // the reply has not all come yet
  kDone,        // "RPRT 0", or the position asked for
  kError,       // "RPRT <code>" with a code other than 0
  kGarbled,     // not what rotctld says
};

struct RotatorReply {
  ReplyKind kind = ReplyKind::kIncomplete;
  int code = 0;          // kError: Hamlib's error code, below 0
  double azimuth = 0;    // kDone, for a position
  std::size_t used = 0;  // bytes of the received text the reply took
};

// The reply to "P": one line "RPRT <code>".
RotatorReply parse_turn_reply(std::string_view received);

// The reply to "p": the azimuth and the elevation, a line each, or one
// line "RPRT <code>".
RotatorReply parse_position_reply(std::string_view received);

// Hamlib's words for an error code of an "RPRT" line, or an empty text for
// a code it does not define.
std::string_view rotator_error_text(int code);

// How long a rotator has to answer a connection or a command.
constexpr int kRotatorAnswerMilliseconds = 5000;

struct RotatorConnection {
  PlatformSocket socket;
  std::string received;  // bytes come in that no reply has taken yet
};

enum class RotatorResult {
  kDone,
  kUnreachable,  // no connection: the system's reason is given
  kError,        // an "RPRT" error: its code is given
  kNoAnswer,     // nothing within kRotatorAnswerMilliseconds
  kClosed,       // the server closed the connection
  kBroken,       // sending or receiving failed: the system's reason is given
  kGarbled,      // an answer that is not rotctld's
};

struct RotatorOutcome {
  RotatorResult result = RotatorResult::kDone;
  std::string reason;  // kUnreachable, kBroken
  int code = 0;        // kError
};

// Connects when not yet connected. After any outcome but kDone and kError
// the connection is closed, so the next call starts afresh.
RotatorOutcome connect_rotator(const RotatorAddress& address,
                               RotatorConnection* connection);

// Asks the rotator to turn to the azimuth (whole degrees) at elevation 0.
RotatorOutcome turn_rotator(RotatorConnection* connection, int azimuth);

// Asks where the antenna points now.
RotatorOutcome read_rotator_azimuth(RotatorConnection* connection,
                                    double* azimuth);

void disconnect_rotator(RotatorConnection* connection);

}  // namespace roriro

#endif  // RORIRO_ROTATOR_ROTCTLD_CLIENT_H_
