#include "chart/chart_files.h"

namespace {

constexpr int kTemporaryNameTries = 100;

// The first letter of the extension and two digits: still a DOS name, and
// plainly the chart's if a crash ever leaves one behind.
std::string temporary_name(const std::string& name, int attempt) {
  std::size_t dot = name.rfind('.');
  std::string temporary = name.substr(0, dot);
  temporary += '.';
  temporary +=
      dot != std::string::npos && dot + 1 < name.size() ? name[dot + 1] : '_';
  temporary += static_cast<char>('0' + attempt / 10);
  temporary += static_cast<char>('0' + attempt % 10);
  return temporary;
}

// A name taken by another run's file, or by a killed run's, is passed by.
FileError create_temporary(const std::string& name, std::string* temporary,
                           PlatformFile* file) {
  FileError error;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    *temporary = temporary_name(name, attempt);
    error = create_new_file(*temporary, file);
    if (error.problem != FileProblem::kExists) break;
  }
  if (error.problem != FileProblem::kNone) temporary->clear();
  return error;
}

void remove_temporaries(const std::vector<std::string>& temporaries,
                        std::size_t from) {
  for (std::size_t i = from; i < temporaries.size(); ++i) {
    if (!temporaries[i].empty()) remove_file(temporaries[i]);
  }
}

}  // namespace

ChartWriteResult write_chart_files(const std::vector<ChartFile>& files,
                                   std::string* failed, FileError* error) {
  std::vector<std::string> temporaries(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    PlatformFile file;
    *error = create_temporary(files[i].name, &temporaries[i], &file);
    if (error->problem == FileProblem::kNone) {
      // Meant to be printed and shown, not kept private as a backup is.
      give_usual_permissions(file);
      *error = write_sync_and_close(&file, files[i].bytes.data(),
                                    files[i].bytes.size());
    }
    if (error->problem != FileProblem::kNone) {
      *failed = files[i].name;
      remove_temporaries(temporaries, 0);
      // A signal can cut a write or a sync short.
      return interruption_requested() ? ChartWriteResult::kInterrupted
                                      : ChartWriteResult::kNotWritten;
    }
  }
  if (interruption_requested()) {
    remove_temporaries(temporaries, 0);
    return ChartWriteResult::kInterrupted;
  }
  // From here the moves are few and quick: an interruption waits for them,
  // so that the files stay a matching set.
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Both handles are closed already; the call moves the name and syncs
    // the folder.
    PlatformFile closed;
    PlatformFile no_target;
    *error = replace_file(temporaries[i], &closed, files[i].name, &no_target);
    if (error->problem != FileProblem::kNone) {
      *failed = files[i].name;
      remove_temporaries(temporaries, i);
      return ChartWriteResult::kNotReplaced;
    }
  }
  return ChartWriteResult::kWritten;
}
