#ifndef RORIRO_CHART_CHART_FILES_H_
#define RORIRO_CHART_CHART_FILES_H_

#include <string>
#include <vector>

#include "platform/new_file.h"
#include "platform/platform.h"

namespace roriro {

// A file the chart writes into the current folder, and its whole content.
struct ChartFile {
  std::string name;  // e.g. HEADINGS.TXT
  std::string bytes;
};

enum class ChartWriteResult {
  kWritten,
  kBusy,        // another run holds the lock: the caller's to find
  kNotWritten,  // no file has changed
  // This file keeps its old content; the files before it have their new.
  kNotReplaced,
  kInterrupted,  // asked to stop before any name moved: no file has changed
};

struct ChartOutcome {
  ChartWriteResult result = ChartWriteResult::kWritten;
  FileError error;        // why writing or moving a file failed
  std::string file;       // the chart file it failed on
  std::string temporary;  // kNotWritten: the temporary file made for it
};

// Writes every file completely under a temporary name of its own
// (platform/new_file), syncs it and only then moves each over its name in
// turn, replacing an older one in one step. Each name holds
// either its old bytes or the new ones at every moment; no temporary file
// is left behind. An interruption caught while they are written stops the
// run before the first move.
ChartOutcome write_chart_files(const std::vector<ChartFile>& files);

}  // namespace roriro

#endif  // RORIRO_CHART_CHART_FILES_H_
