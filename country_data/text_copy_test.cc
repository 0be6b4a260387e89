/*
 * Checks TextCopy against a plain model of the DOS text rules. Each input is written to a scratch
 * file and copied through next_line and finish_copy with a chosen read block size, while the
 * caller upper-cases each line's first letter. The output file is then compared with
 * expected_copy. Block sizes from one byte upward put line ends and CR LF pairs on block
 * boundaries, and a large input of mostly CR LF lines exercises the runs written straight from the
 * read block.
 */
#include "country_data/text_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace roriro {

namespace {

std::string scratch_name(const char* leaf) {
  // The process id keeps test processes running side by side from sharing scratch files.
  return ::testing::TempDir() + std::to_string(getpid()) + "_" + leaf;
}

std::string contents_of(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
}

// What a copy must give, worked out the plain way: the data ends at the
// first Ctrl-Z, every CR goes, every LF becomes CR LF, and the first
// character of each line is upper-cased by the edit.
std::string expected_copy(const std::string& bytes) {
  std::string data = bytes.substr(0, bytes.find('\x1a'));
  std::string copied;
  bool line_start = true;
  for (char c : data) {
    if (c == '\r') continue;
    if (c == '\n') {
      copied += "\r\n";
      line_start = true;
      continue;
    }
    // Subtracting 32 turns ASCII a-z into A-Z, and only the first byte of a line is touched, so
    // "alpha" gives "Alpha" and a blank line stays blank.
    copied += line_start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    line_start = false;
  }
  return copied;
}

// Copies the bytes through TextCopy with blocks of the given size,
// upper-casing the first character of every line in place.
std::string copy_through(const std::string& bytes, std::size_t block_size) {
  std::string in = scratch_name("text_copy_test.in");
  std::string out = scratch_name("text_copy_test.out");
  { std::ofstream(in, std::ios::binary) << bytes; }
  // create_new_file refuses an existing name (see the CreateNewFile test), so an output left by an
  // earlier run is removed first.
  std::remove(out.c_str());
  TextCopy copy;
  // read_more only picks its own size for an empty block, so sizing the block here forces the
  // given block size.
  copy.reader.block.resize(block_size);
  EXPECT_EQ(open_for_reading(in, &copy.reader.file).problem, FileProblem::kNone);
  EXPECT_EQ(create_new_file(out, &copy.writer.file).problem, FileProblem::kNone);
  std::span<char> text;
  while (next_line(&copy, &text)) {
    // Every text handed out must have its line end cut off; a CR or LF left in it would be copied
    // into the line.
    EXPECT_EQ(std::string(text.data(), text.size()).find_first_of("\r\n"),
              std::string::npos);
    // The edit is made in place through the span, which is the only way a change reaches the
    // output.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] -= 32;
  }
  EXPECT_EQ(copy.reader.error.problem, FileProblem::kNone);
  // finish_copy writes the last line handed out and any run still waiting; without it the output
  // would come out short.
  EXPECT_TRUE(finish_copy(&copy));
  close_file(&copy.reader.file);
  close_file(&copy.writer.file);
  std::string copied = contents_of(out);
  std::remove(in.c_str());
  std::remove(out.c_str());
  return copied;
}

TEST(TextCopy, GivesTheDosTextOfEveryLineWhateverTheBlockSize) {
  const struct {
    const char* why;
    std::string bytes;
  } rows[] = {
      {"CR LF lines", "alpha\r\nbeta\r\ngamma\r\n"},
      {"LF lines", "alpha\nbeta\n"},
      {"mixed line ends", "alpha\r\nbeta\ngamma\r\ndelta\n\r\nepsilon\r\n"},
      {"CR inside a line", "al\rpha\r\nbe\r\r\nta\r\n"},
      {"CR-only line ends", "alpha\rbeta\rgamma\r"},
      {"last line without line end", "alpha\r\nbeta"},
      {"blank lines", "\r\n\n\r\n\r\nx\r\n"},
      {"stops at Ctrl-Z", "alpha\r\nbeta\x1a\r\ngamma\r\n"},
      {"Ctrl-Z first", "\x1a" "alpha\r\n"},
      {"empty file", ""},
      {"long lines", std::string(300, 'a') + "\r\nb\r\n" +
                         std::string(500, 'c') + "\n" + std::string(70, 'd')},
      {"NUL and high bytes", std::string("a\0\xff\r\n\xe9\r\n", 7)},
  };
  for (const auto& row : rows) {
    // Sizes of 1, 2 and 3 split every CR LF pair and line at every possible place, while 65536
    // holds each whole row in one block.
    for (std::size_t block_size : {1, 2, 3, 5, 8, 64, 65536}) {
      EXPECT_EQ(copy_through(row.bytes, block_size), expected_copy(row.bytes))
          << row.why << ", blocks of " << block_size;
    }
  }
}

TEST(TextCopy, ManyBlocksOfCleanLinesComeOutWhole) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) {
    bytes += "line " + std::to_string(i) + " of the file\r\n";
    // Every 997th line ends in a bare LF, which breaks up the CR LF runs. The 20000 lines of about
    // 24 bytes span more than one kReadBlockSize block, so direct runs and edited lines must still
    // come out in order.
    if (i % 997 == 0) bytes += "bare line feed\n";
  }
  EXPECT_EQ(copy_through(bytes, kReadBlockSize), expected_copy(bytes));
}

}  // namespace

}  // namespace roriro
