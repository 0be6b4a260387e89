#include "chart/chart_files.h"

namespace {

void discard_all(std::vector<NewFile>* made) {
  for (NewFile& file : *made) discard_new_file(&file);
}

}  // namespace

ChartWriteResult write_chart_files(const std::vector<ChartFile>& files,
                                   std::string* failed,
                                   std::string* failed_temporary,
                                   FileError* error) {
  std::vector<NewFile> made(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Meant to be printed and shown, not kept private as a backup is.
    *error = write_whole_new_file(files[i].name, files[i].bytes, &made[i]);
    if (error->problem != FileProblem::kNone) {
      *failed = files[i].name;
      *failed_temporary = made[i].temporary;
      discard_all(&made);
      // A signal can cut a write or a sync short.
      return interruption_requested() ? ChartWriteResult::kInterrupted
                                      : ChartWriteResult::kNotWritten;
    }
  }
  if (interruption_requested()) {
    discard_all(&made);
    return ChartWriteResult::kInterrupted;
  }
  // From here the moves are few and quick: an interruption waits for them,
  // so that the files stay a matching set.
  for (std::size_t i = 0; i < files.size(); ++i) {
    *error = place_new_file(&made[i], Placing::kReplacing);
    if (error->problem != FileProblem::kNone) {
      *failed = files[i].name;
      discard_all(&made);
      return ChartWriteResult::kNotReplaced;
    }
  }
  return ChartWriteResult::kWritten;
}
