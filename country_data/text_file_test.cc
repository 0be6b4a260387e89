/*
 * Tests the DOS text reader and writer through real scratch files. read_line must drop every CR,
 * stop at the first Ctrl-Z, keep a last line that has no LF, and deliver lines longer than a block
 * whole, giving the same lines whatever block size the reader starts with. write_line must turn
 * each trailing LF into CR LF, lines longer than the write block included. create_new_file must
 * refuse a name that already exists and leave that file's contents untouched.
 */
#include "country_data/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace roriro {

namespace {

// Test processes may run side by side, so each gets names of its own.
std::string scratch_name(const char* leaf) {
  return ::testing::TempDir() + std::to_string(getpid()) + "_" + leaf;
}

// Reads every line with the reader's own block sizing, copying each span out at once, because a
// span stays valid only until the next read_line call.
std::vector<std::string> read_lines_of(const std::string& bytes) {
  std::string name = scratch_name("text_file_test.in");
  { std::ofstream(name, std::ios::binary) << bytes; }
  TextReader reader;
  EXPECT_EQ(open_for_reading(name, &reader.file).problem, FileProblem::kNone);
  std::vector<std::string> lines;
  std::span<char> line;
  while (read_line(&reader, &line)) lines.emplace_back(line.data(), line.size());
  EXPECT_EQ(reader.error.problem, FileProblem::kNone);
  close_file(&reader.file);
  std::remove(name.c_str());
  return lines;
}

TEST(ReadLine, AppliesTheDosTextRules) {
  using Lines = std::vector<std::string>;
  // Only an LF ends a line and every CR is dropped, so "a\rb\rc\r" reads as the single line "abc".
  const struct {
    const char* why;
    std::string bytes;
    Lines lines;
  } rows[] = {
      {"CR LF line ends", "a\r\nb\r\n", {"a\n", "b\n"}},
      {"last line without LF", "a\nb", {"a\n", "b"}},
      {"every CR dropped", "a\rb\r\r\nc\r", {"ab\n", "c"}},
      {"CR-only line ends make one line", "a\rb\rc\r", {"abc"}},
      {"stops at Ctrl-Z", "a\r\nb\x1a\r\nc\r\n", {"a\n", "b"}},
      {"Ctrl-Z first", "\x1a" "abc\n", {}},
      {"empty file", "", {}},
      {"blank lines", "\n\r\n\n", {"\n", "\n", "\n"}},
      {"NUL and high bytes pass", std::string("a\0\xff\n", 4),
       {std::string("a\0\xff\n", 4)}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(read_lines_of(row.bytes), row.lines) << row.why;
  }
}

TEST(ReadLine, LinesLongerThanTheBlockArriveWhole) {
  // The block starts at kReadBlockSize and doubles from 256 KiB to 512 KiB and then to 1 MiB
  // before this line's LF shows.
  std::string long_line(3 * kReadBlockSize + 17, 'x');
  std::vector<std::string> lines =
      read_lines_of("a\r\n" + long_line + "\r\nb");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], long_line + "\n");
  EXPECT_EQ(lines[2], "b");
}

TEST(ReadLine, BlockBoundariesAnywhereChangeNothing) {
  // Small blocks put every line end, and every CR LF pair, on a boundary.
  const std::string bytes =
      "first\r\nsecond line\r\n\r\nx\ry\r\n" + std::string(40, 'z') +
      "\r\nlast, no line end";
  const std::vector<std::string> expected = {
      "first\n", "second line\n", "\n", "xy\n", std::string(40, 'z') + "\n",
      "last, no line end"};
  std::string name = scratch_name("text_file_test.blocks");
  { std::ofstream(name, std::ios::binary) << bytes; }
  for (std::size_t block_size : {1, 2, 3, 7, 16, 64, 4096}) {
    TextReader reader;
    // Sizing the block before the first read overrides read_more's own choice; a one-byte block
    // doubles whenever its unread bytes fill it.
    reader.block.resize(block_size);
    ASSERT_EQ(open_for_reading(name, &reader.file).problem, FileProblem::kNone);
    std::vector<std::string> lines;
    std::span<char> line;
    while (read_line(&reader, &line)) {
      lines.emplace_back(line.data(), line.size());
    }
    close_file(&reader.file);
    EXPECT_EQ(lines, expected) << block_size;
  }
  std::remove(name.c_str());
}

TEST(WriteLine, EndsEachLineWithCrLfAcrossBlocks) {
  std::string name = scratch_name("text_file_test.out");
  std::remove(name.c_str());
  TextWriter writer;
  ASSERT_EQ(create_new_file(name, &writer.file).problem, FileProblem::kNone);
  // At two blocks plus five bytes this line cannot fit in the write block, so write_line takes the
  // write_raw path, which flushes and then writes the bytes straight out.
  const std::string long_tail(2 * kWriteBlockSize + 5, 'y');
  std::string expected;
  // 20000 lines of 17 output bytes come to 340,000 bytes, past the 256 KiB write block, so
  // flushing in the middle of the lines is covered too.
  for (int i = 0; i < 20000; ++i) {
    EXPECT_TRUE(write_line(&writer, "name field rest\n"));
    expected += "name field rest\r\n";
  }
  EXPECT_TRUE(write_line(&writer, "\n"));
  EXPECT_TRUE(write_line(&writer, "head" + long_tail + "\n"));
  // The last line has no LF, so nothing may be added to it; the length of 13 keeps the leading NUL
  // in the string.
  EXPECT_TRUE(write_line(&writer, std::string("\0\xffno line end", 13)));
  expected += "\r\nhead" + long_tail + "\r\n" +
              std::string("\0\xffno line end", 13);
  // write_line only queues bytes in the block, so nothing reaches the file until flush_text.
  EXPECT_TRUE(flush_text(&writer));
  EXPECT_EQ(close_file(&writer.file).problem, FileProblem::kNone);

  std::ifstream file(name, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(file)),
                      std::istreambuf_iterator<char>());
  EXPECT_EQ(written, expected);
  std::remove(name.c_str());
}

TEST(CreateNewFile, RefusesAnExistingName) {
  std::string name = scratch_name("text_file_test.taken");
  { std::ofstream(name, std::ios::binary) << "keep me"; }
  PlatformFile file;
  EXPECT_EQ(create_new_file(name, &file).problem, FileProblem::kExists);
  std::ifstream in(name, std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep me");
  std::remove(name.c_str());
}

}  // namespace

}  // namespace roriro
