/*
 * Tests the rotctld client's parts that need no socket: address reading, the two reply parsers row
 * by row, and the error texts.
 */
#include "rotator/rotctld_client.h"

#include <gtest/gtest.h>

#include <string>

namespace roriro {

namespace {

TEST(RotctldClient, ReadsRotatorAddresses) {
  const struct {
    const char* text;
    const char* host;
    const char* port;
  } rows[] = {
      {"localhost", "localhost", "4533"},
      {"rotator.example.org:4599", "rotator.example.org", "4599"},
      {"127.0.0.1:1", "127.0.0.1", "1"},
      {"10.0.0.7:65535", "10.0.0.7", "65535"},
      {"::1", "::1", "4533"},
      {"[::1]", "::1", "4533"},
      {"[fe80::1]:4534", "fe80::1", "4534"},
  };
  for (const auto& row : rows) {
    RotatorAddress address;
    ASSERT_TRUE(parse_rotator_address(row.text, &address)) << row.text;
    EXPECT_EQ(address.host, row.host) << row.text;
    EXPECT_EQ(address.port, row.port) << row.text;
  }
}

// Each text lacks a host, or has a port that is empty, not all digits, signed or outside 1 to
// 65535, or has brackets that are unclosed or followed by something other than a colon.
TEST(RotctldClient, RefusesAddressesWithoutHostOrWithABadPort) {
  for (const char* text :
       {"", ":4533", "host:", "host:0", "host:65536", "host:45x", "host:+45",
        "host:-1", "[::1", "[::1]x", "[]:4533", "[::1]:"}) {
    RotatorAddress address;
    EXPECT_FALSE(parse_rotator_address(text, &address)) << text;
  }
}

// "RPRT" is incomplete for want of a line feed, used counts a CR in the line end, and a trailing
// blank after the code makes the line garbled.
TEST(RotctldClient, ReadsTheReplyToATurn) {
  const struct {
    const char* received;
    ReplyKind kind;
    int code;
    std::size_t used;
  } rows[] = {
      {"", ReplyKind::kIncomplete, 0, 0},
      {"RPRT", ReplyKind::kIncomplete, 0, 0},
      {"RPRT 0\n", ReplyKind::kDone, 0, 7},
      {"RPRT 0\r\n", ReplyKind::kDone, 0, 8},
      // Whatever follows belongs to the next reply.
      {"RPRT 0\n12.00\n", ReplyKind::kDone, 0, 7},
      {"RPRT -1\n", ReplyKind::kError, -1, 8},
      {"RPRT -9\n", ReplyKind::kError, -9, 8},
      {"RPRT x\n", ReplyKind::kGarbled, 0, 0},
      {"RPRT 0 \n", ReplyKind::kGarbled, 0, 0},
      {"12.00\n", ReplyKind::kGarbled, 0, 0},
      {"\n", ReplyKind::kGarbled, 0, 0},
  };
  for (const auto& row : rows) {
    RotatorReply reply = parse_turn_reply(row.received);
    EXPECT_EQ(reply.kind, row.kind) << row.received;
    EXPECT_EQ(reply.code, row.code) << row.received;
    EXPECT_EQ(reply.used, row.used) << row.received;
  }
}

// A position needs both lines ended, so "123.450000\n0.0" is still incomplete. In "299\n45\nRPRT
// 0\n", used stops at 7 and leaves the RPRT line unread. Garbled rows report azimuth 0 even when a
// first line was read.
TEST(RotctldClient, ReadsTheReplyToAPositionQuestion) {
  const struct {
    const char* received;
    ReplyKind kind;
    double azimuth;
    int code;
    std::size_t used;
  } rows[] = {
      {"", ReplyKind::kIncomplete, 0, 0, 0},
      {"123.450000\n", ReplyKind::kIncomplete, 0, 0, 0},
      {"123.450000\n0.0", ReplyKind::kIncomplete, 0, 0, 0},
      {"123.450000\n0.000000\n", ReplyKind::kDone, 123.45, 0, 20},
      {"-61.00\r\n0.00\r\n", ReplyKind::kDone, -61, 0, 14},
      {"299\n45\nRPRT 0\n", ReplyKind::kDone, 299, 0, 7},
      {"RPRT -5\n", ReplyKind::kError, 0, -5, 8},
      // Success where a position belongs tells nothing.
      {"RPRT 0\n", ReplyKind::kGarbled, 0, 0, 0},
      {"north\n0\n", ReplyKind::kGarbled, 0, 0, 0},
      {"12.0x\n0\n", ReplyKind::kGarbled, 0, 0, 0},
      {"12.0\nx\n", ReplyKind::kGarbled, 0, 0, 0},
      {"1e999\n0\n", ReplyKind::kGarbled, 0, 0, 0},
  };
  for (const auto& row : rows) {
    RotatorReply reply = parse_position_reply(row.received);
    EXPECT_EQ(reply.kind, row.kind) << row.received;
    EXPECT_EQ(reply.azimuth, row.azimuth) << row.received;
    EXPECT_EQ(reply.code, row.code) << row.received;
    EXPECT_EQ(reply.used, row.used) << row.received;
  }
}

// -20 is the table's last entry; -21 lies past it and 3 is positive, so both give an empty text.
TEST(RotctldClient, NamesHamlibsErrorCodes) {
  EXPECT_EQ(rotator_error_text(-1), "Invalid parameter");
  EXPECT_EQ(rotator_error_text(-5), "Communication timed out");
  EXPECT_EQ(rotator_error_text(-9), "Command rejected by the rig");
  EXPECT_EQ(rotator_error_text(-20), "Rig is not powered on");
  EXPECT_EQ(rotator_error_text(-21), "");
  EXPECT_EQ(rotator_error_text(3), "");
}

}  // namespace

}  // namespace roriro
