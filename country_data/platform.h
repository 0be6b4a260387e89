#ifndef RORIRO_COUNTRY_DATA_PLATFORM_H_
#define RORIRO_COUNTRY_DATA_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>

// Everything that differs between POSIX and Windows lives behind these
// functions. Files are always handled as raw bytes.

struct PlatformFile {
  std::intptr_t handle = -1;
};

enum class RenameResult { kRenamed, kTargetExists, kSourceMissing, kFailed };

// Moves a file to a new name in one atomic call that never replaces an
// existing file. "Access denied" counts as kTargetExists.
RenameResult rename_without_replace(const std::string& from,
                                    const std::string& to);

// Opens an existing regular file for reading; false for a missing file or a
// folder.
bool open_for_reading(const std::string& name, PlatformFile* file);

// Creates a new file for writing; false when the name is already taken.
bool create_new_file(const std::string& name, PlatformFile* file);

// Returns the number of bytes read, 0 at the end of the file, -1 on error.
long long read_some(PlatformFile file, char* buffer, std::size_t size);

// The file's size in bytes, as a hint for how much room to set aside; 0
// when it cannot be told.
std::size_t size_hint(PlatformFile file);

bool write_all(PlatformFile file, const char* data, std::size_t size);

// Forces the file's data onto the disk.
bool sync_to_disk(PlatformFile file);

// Asks the system to start writing the file's data to disk now, without
// waiting, so that the final sync_to_disk has little left to do. A hint
// only: it may do nothing.
void start_writing_to_disk(PlatformFile file);

// Asks the file system to set aside room for about this many bytes, which
// makes writing a large file cheaper. A hint only: it may do nothing. Room
// not used stays set aside until give_back_unused_space.
void reserve_disk_space(PlatformFile file, std::uint64_t size);

// Gives back any room set aside past the end of a file of this size.
void give_back_unused_space(PlatformFile file, std::uint64_t size);

bool close_file(PlatformFile* file);

bool remove_file(const std::string& name);

// Stops the C runtime from translating line ends on the standard streams, so
// the program's own bytes are the only ones written.
void use_binary_standard_streams();

#endif  // RORIRO_COUNTRY_DATA_PLATFORM_H_
