#include "chart/chart_files.h"

namespace roriro {

namespace {

void discard_all(std::vector<NewFile>* made) {
  for (NewFile& file : *made) discard_new_file(&file);
}

}  // namespace

ChartOutcome write_chart_files(const std::vector<ChartFile>& files) {
  ChartOutcome outcome;
  std::vector<NewFile> made(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Meant to be printed and shown, not kept private as a backup is.
    outcome.error =
        write_whole_new_file(files[i].name, files[i].bytes, &made[i]);
    if (outcome.error.problem != FileProblem::kNone) {
      outcome.file = files[i].name;
      outcome.temporary = made[i].temporary;
      discard_all(&made);
      // A signal can cut a write or a sync short.
      outcome.result = interruption_requested() ? ChartWriteResult::kInterrupted
                                                : ChartWriteResult::kNotWritten;
      return outcome;
    }
  }
  if (interruption_requested()) {
    discard_all(&made);
    outcome.result = ChartWriteResult::kInterrupted;
    return outcome;
  }
  // From here the moves are few and quick: an interruption waits for them,
  // so that the files stay a matching set.
  for (std::size_t i = 0; i < files.size(); ++i) {
    outcome.error = place_new_file(&made[i], Placing::kReplacing);
    if (outcome.error.problem != FileProblem::kNone) {
      outcome.file = files[i].name;
      discard_all(&made);
      outcome.result = ChartWriteResult::kNotReplaced;
      return outcome;
    }
  }
  return outcome;
}

}  // namespace roriro
