#ifndef RORIRO_CHART_CHART_FILES_H_
#define RORIRO_CHART_CHART_FILES_H_

#include <string>
#include <vector>

#include "platform/new_file.h"
#include "platform/platform.h"

// A file the chart writes into the current folder, and its whole content.
struct ChartFile {
  std::string name;  // e.g. HEADINGS.TXT
  std::string bytes;
};

enum class ChartWriteResult {
  kWritten,
  kNotWritten,  // no file has changed
  // This file keeps its old content; the files before it have their new.
  kNotReplaced,
  kInterrupted,  // asked to stop before any name moved: no file has changed
};

// Writes every file completely under a temporary name of its own
// (platform/new_file), syncs it and only then moves each over its name in
// turn, replacing an older one in one step. Each name holds
// either its old bytes or the new ones at every moment; no temporary file
// is left behind. An interruption caught while they are written stops the
// run before the first move. On failure *failed names the file and *error
// says why; *failed_temporary names the temporary file that could not be
// made or written (kNotWritten).
ChartWriteResult write_chart_files(const std::vector<ChartFile>& files,
                                   std::string* failed,
                                   std::string* failed_temporary,
                                   FileError* error);

#endif  // RORIRO_CHART_CHART_FILES_H_
