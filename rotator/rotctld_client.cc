/*
 * Speaks rotctld's line protocol: it reads a host and port, formats the commands and parses
 * replies out of the bytes gathered in RotatorConnection::received. ask sends a command, then runs
 * a reply parser over that buffer and receives more whenever the parser answers kIncomplete. When
 * a reply is finished, its used bytes are erased from the front, leaving any later bytes for the
 * next reply. Every failure except an RPRT error goes through fail, which closes the socket and
 * empties the buffer, so connect_rotator must run again before the next command.
 */
#include "rotator/rotctld_client.h"

#include <charconv>
#include <iterator>

#include "heading/decimal_number.h"

namespace roriro {

namespace {

// complete stays false, with an empty text and end 0, until a line feed has arrived.
struct Line {
  bool complete = false;
  std::string_view text;  // without its line end
  std::size_t end = 0;    // just past its line end
};

// The line that starts at offset; rotctld ends lines with LF, and a CR
// before it is taken as part of the line end.
Line line_at(std::string_view received, std::size_t offset) {
  Line line;
  std::size_t feed = received.find('\n', offset);
  if (feed == std::string_view::npos) return line;
  line.complete = true;
  line.text = received.substr(offset, feed - offset);
  // For "RPRT 0\r\n" the text is "RPRT 0" and end is 8.
  if (!line.text.empty() && line.text.back() == '\r')
    line.text.remove_suffix(1);
  line.end = feed + 1;
  return line;
}

// A whole line that is one decimal number, blanks around it allowed.
bool read_number_line(std::string_view text, double* value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t length = decimal_number_length(text);
  // The number must fill the whole trimmed text, so "12.0x" is refused; only spaces are trimmed,
  // not other blanks.
  if (length == 0 || length != text.size()) return false;
  bool overflowed = false;
  *value = decimal_to_double(text, &overflowed);
  // An overflowing value such as 1e999 counts as not a number.
  return !overflowed;
}

// "RPRT <code>"; false for any other line.
bool read_report_line(std::string_view text, int* code) {
  constexpr std::string_view kReport = "RPRT ";
  if (!text.starts_with(kReport)) return false;
  text.remove_prefix(kReport.size());
  auto [end, problem] =
      std::from_chars(text.data(), text.data() + text.size(), *code);
  // The code must end the line: from_chars stops at the space in "RPRT 0 ", so that line is
  // refused.
  return problem == std::errc() && end == text.data() + text.size();
}

RotatorReply report_reply(int code, std::size_t used) {
  RotatorReply reply;
  // Any nonzero code, positive ones included, is an error.
  reply.kind = code == 0 ? ReplyKind::kDone : ReplyKind::kError;
  reply.code = code;
  reply.used = used;
  return reply;
}

RotatorReply garbled() {
  RotatorReply reply;
  reply.kind = ReplyKind::kGarbled;
  return reply;
}

bool is_port(std::string_view text) {
  int port = 0;
  auto [end, problem] =
      std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be the digits of 1 to 65535: "45x" fails the end check, while "0", "-1"
  // and "65536" fail the range check.
  return !text.empty() && text.front() != '+' && problem == std::errc() &&
         end == text.data() + text.size() && port >= 1 && port <= 65535;
}

RotatorOutcome fail(RotatorConnection* connection, RotatorResult result,
                    std::string reason = std::string()) {
  disconnect_rotator(connection);
  return {result, reason, 0};
}

// Sends a command and waits for its whole reply.
RotatorOutcome ask(RotatorConnection* connection, const std::string& command,
                   RotatorReply (*parse)(std::string_view),
                   RotatorReply* reply) {
  SocketError error = send_to_server(connection->socket, command);
  if (!error.reason.empty()) {
    return fail(connection, RotatorResult::kBroken, error.reason);
  }
  for (;;) {
    *reply = parse(connection->received);
    switch (reply->kind) {
      case ReplyKind::kDone:
        // Only the reply's bytes are erased; what follows stays for the next reply.
        connection->received.erase(0, reply->used);
        return {};
      case ReplyKind::kError:
        connection->received.erase(0, reply->used);
        // An RPRT error leaves the connection open.
        return {RotatorResult::kError, std::string(), reply->code};
      case ReplyKind::kGarbled:
        return fail(connection, RotatorResult::kGarbled);
      case ReplyKind::kIncomplete:
        break;
    }
    // Each receive gets the full answer time anew, so the timeout bounds each wait, not the whole
    // reply.
    switch (receive_from_server(connection->socket, kRotatorAnswerMilliseconds,
                                &connection->received, &error)) {
      case ReceiveResult::kReceived:
        break;
      case ReceiveResult::kClosed:
        return fail(connection, RotatorResult::kClosed);
      case ReceiveResult::kTimedOut:
        return fail(connection, RotatorResult::kNoAnswer);
      case ReceiveResult::kFailed:
        return fail(connection, RotatorResult::kBroken, error.reason);
    }
  }
}

}  // namespace

bool parse_rotator_address(std::string_view text, RotatorAddress* address) {
  std::string_view host = text;
  std::string_view port = kDefaultRotatorPort;
  // In the bracketed form, "[]:4533" leaves an empty host, "[::1]:" an empty port and "[::1]x" a
  // stray character; all are refused.
  if (text.starts_with('[')) {
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
    }
  } else if (std::size_t colon = text.find(':');
             colon != std::string_view::npos &&
             text.find(':', colon + 1) == std::string_view::npos) {
    // A text with more than one colon is an IPv6 address without a port.
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  // ":4533" fails here for its empty host and "host:" for its empty port.
  if (host.empty() || !is_port(port)) return false;
  address->host = std::string(host);
  address->port = std::string(port);
  return true;
}

RotatorReply parse_turn_reply(std::string_view received) {
  // Only the first line is read; anything after it belongs to the next reply.
  Line line = line_at(received, 0);
  if (!line.complete) return RotatorReply();
  int code = 0;
  if (!read_report_line(line.text, &code)) return garbled();
  return report_reply(code, line.end);
}

RotatorReply parse_position_reply(std::string_view received) {
  Line first = line_at(received, 0);
  if (!first.complete) return RotatorReply();
  int code = 0;
  if (read_report_line(first.text, &code)) {
    // A report of success where a position belongs says nothing.
    return code == 0 ? garbled() : report_reply(code, first.end);
  }
  RotatorReply reply;
  // The azimuth is stored before the second line is known; if that line is incomplete, a fresh
  // kIncomplete reply is returned instead.
  if (!read_number_line(first.text, &reply.azimuth)) return garbled();
  Line second = line_at(received, first.end);
  if (!second.complete) return RotatorReply();
  double elevation = 0;
  // The elevation must be a number too, but it is not kept.
  if (!read_number_line(second.text, &elevation)) return garbled();
  reply.kind = ReplyKind::kDone;
  // used spans both lines: "123.450000\n0.000000\n" gives 11 + 9 = 20.
  reply.used = second.end;
  return reply;
}

std::string_view rotator_error_text(int code) {
  // Hamlib's own table of error codes, as rigerror() gives them.
  static constexpr std::string_view kTexts[] = {
      "Command completed successfully",
      "Invalid parameter",
      "Invalid configuration",
      "Memory shortage",
      "Feature not implemented",
      "Communication timed out",
      "IO error",
      "Internal Hamlib error",
      "Protocol error",
      "Command rejected by the rig",
      "Command performed, but arg truncated, result not guaranteed",
      "Feature not available",
      "Target VFO unaccessible",
      "Communication bus error",
      "Communication bus collision",
      "NULL RIG handle or invalid pointer parameter",
      "Invalid VFO",
      "Argument out of domain of func",
      "Function deprecated",
      "Security error password not provided or crypto failure",
      "Rig is not powered on",
  };
  constexpr int kCount = static_cast<int>(std::size(kTexts));
  // A code indexes the table by its negation, so -1 gives entry 1; with 21 entries, -21 and every
  // positive code give an empty text.
  if (code > 0 || code <= -kCount) return std::string_view();
  return kTexts[-code];
}

RotatorOutcome connect_rotator(const RotatorAddress& address,
                               RotatorConnection* connection) {
  // A handle other than -1 means already connected; the address is then ignored.
  if (connection->socket.handle != -1) return {};
  // Bytes from an earlier connection must not be read as replies on this one.
  connection->received.clear();
  SocketError error =
      connect_to_server(address.host, address.port, kRotatorAnswerMilliseconds,
                        &connection->socket);
  if (!error.reason.empty()) {
    return {RotatorResult::kUnreachable, error.reason, 0};
  }
  return {};
}

RotatorOutcome turn_rotator(RotatorConnection* connection, int azimuth) {
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, azimuth).ptr;
  RotatorReply reply;
  // For azimuth 270 this sends "P 270 0\n"; only the outcome of the reply is passed on.
  return ask(connection, "P " + std::string(digits, end) + " 0\n",
             parse_turn_reply, &reply);
}

RotatorOutcome read_rotator_azimuth(RotatorConnection* connection,
                                    double* azimuth) {
  RotatorReply reply;
  RotatorOutcome outcome = ask(connection, "p\n", parse_position_reply, &reply);
  // *azimuth is left as it was on any outcome but kDone.
  if (outcome.result == RotatorResult::kDone) *azimuth = reply.azimuth;
  return outcome;
}

void disconnect_rotator(RotatorConnection* connection) {
  close_connection(&connection->socket);
  connection->received.clear();
}

}  // namespace roriro
