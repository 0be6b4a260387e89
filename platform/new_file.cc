#include "platform/new_file.h"

namespace roriro {

namespace {

constexpr char kTemporaryMark[] = ".roriro-";
constexpr char kTemporaryEnd[] = ".tmp";
constexpr std::size_t kDigits = 16;
// A clash of sixteen random hex digits is all but impossible; a few tries
// get past one all the same.
constexpr int kCreateTries = 8;

std::string temporary_name(const std::string& name, std::uint64_t number) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string temporary = name + kTemporaryMark;
  for (int shift = 60; shift >= 0; shift -= 4) {
    temporary += kHex[(number >> shift) & 0xf];
  }
  return temporary + kTemporaryEnd;
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Why a publish or removal is refused: the name no longer gives the file
// this run made.
FileError not_ours() {
  return {FileProblem::kOther,
          "The new file was moved or replaced by another program"};
}

}  // namespace

bool is_temporary_name_for(std::string_view candidate,
                           const std::string& name) {
  std::string head = name + kTemporaryMark;
  std::string_view end = kTemporaryEnd;
  if (candidate.size() != head.size() + kDigits + end.size() ||
      candidate.substr(0, head.size()) != head ||
      candidate.substr(head.size() + kDigits) != end) {
    return false;
  }
  for (char c : candidate.substr(head.size(), kDigits)) {
    if (!is_hex_digit(c)) return false;
  }
  return true;
}

FileError create_new_file_for(const std::string& name, NewFile* file) {
  file->name = name;
  FileError error;
  for (int attempt = 0; attempt < kCreateTries; ++attempt) {
    file->temporary = temporary_name(name, unforeseeable_number());
    error = create_new_file(file->temporary, &file->file);
    if (error.problem != FileProblem::kExists) break;
  }
  if (error.problem != FileProblem::kNone) return error;
  file->created = true;
  error = file_id_of(file->file, &file->id);
  if (error.problem != FileProblem::kNone) {
    // Without its identity the file could never be checked before it is
    // published or removed, so it is closed and left, under its name, for
    // the next run to clear; the message names it. However the system
    // words the cause, this is a new file that could not be made, not a
    // folder that refuses new names.
    close_file(&file->file);
    error.problem = FileProblem::kOther;
  }
  return error;
}

FileError finish_new_file(NewFile* file) {
  FileError error = sync_to_disk(file->file);
  FileError closed = close_file(&file->file);
  return error.problem != FileProblem::kNone ? error : closed;
}

FileError place_new_file(NewFile* file, Placing placing) {
  if (!name_is_file(file->temporary, file->id)) return not_ours();
  FileError error;
  switch (placing) {
    case Placing::kReplacing:
      error = rename_replacing(file->temporary, file->name);
      break;
    case Placing::kNeverReplacing:
      error = rename_without_replace(file->temporary, file->name);
      if (error.problem == FileProblem::kNone) sync_folder();
      break;
  }
  if (error.problem == FileProblem::kNone) file->temporary.clear();
  return error;
}

void discard_new_file(NewFile* file) {
  close_file(&file->file);
  if (!file->temporary.empty() && name_is_file(file->temporary, file->id)) {
    remove_file(file->temporary);
  }
  file->temporary.clear();
}

FileError write_whole_new_file(const std::string& name, std::string_view bytes,
                               NewFile* file) {
  FileError error = create_new_file_for(name, file);
  if (error.problem != FileProblem::kNone) return error;
  give_usual_permissions(file->file);
  error = write_all(file->file, bytes.data(), bytes.size());
  if (error.problem == FileProblem::kNone) error = finish_new_file(file);
  if (error.problem != FileProblem::kNone) {
    std::string temporary = file->temporary;
    discard_new_file(file);
    // The message names the file that could not be written.
    file->temporary = temporary;
  }
  return error;
}

}  // namespace roriro
