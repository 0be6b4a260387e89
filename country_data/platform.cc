#include "country_data/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A test-only build reads RORIRO_FAULT, a comma-separated list of operations
// such as "sync" or "rename#2" (the second rename), and makes those calls
// fail. It is the only way to reach failures that root or Wine cannot be
// made to produce from outside. The shipped program has none of this.
#ifdef RORIRO_FAULT_INJECTION
bool injected_fault(std::string_view operation) {
  static std::map<std::string, int> calls;
  int call = ++calls[std::string(operation)];
  const char* faults = std::getenv("RORIRO_FAULT");
  if (faults == nullptr) return false;
  std::string_view rest(faults);
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view token = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view()
                                           : rest.substr(comma + 1);
    std::size_t hash = token.find('#');
    if (token.substr(0, hash) != operation) continue;
    if (hash == std::string_view::npos) return true;
    if (std::atoi(std::string(token.substr(hash + 1)).c_str()) == call) {
      return true;
    }
  }
  return false;
}
#else
bool injected_fault(std::string_view) { return false; }
#endif

}  // namespace

#ifdef _WIN32

namespace {

// The program's own file names are plain ASCII, so each byte is one UTF-16
// unit; no code page can change which file is meant.
std::wstring wide_name(const std::string& name) {
  std::wstring wide;
  for (unsigned char c : name) wide.push_back(static_cast<wchar_t>(c));
  return wide;
}

HANDLE to_handle(PlatformFile file) {
  return reinterpret_cast<HANDLE>(file.handle);
}

bool exists(const std::string& name) {
  return GetFileAttributesW(wide_name(name).c_str()) !=
         INVALID_FILE_ATTRIBUTES;
}

}  // namespace

RenameResult rename_without_replace(const std::string& from,
                                    const std::string& to) {
  if (injected_fault("rename")) return RenameResult::kFailed;
  // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target in
  // the same call that moves, so no other program can slip in between.
  if (MoveFileExW(wide_name(from).c_str(), wide_name(to).c_str(),
                  MOVEFILE_WRITE_THROUGH)) {
    return RenameResult::kRenamed;
  }
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return RenameResult::kSourceMissing;
  }
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
      error == ERROR_ACCESS_DENIED) {
    return exists(from) ? RenameResult::kTargetExists
                        : RenameResult::kSourceMissing;
  }
  return RenameResult::kFailed;
}

bool open_for_reading(const std::string& name, PlatformFile* file) {
  if (injected_fault("open_read")) return false;
  HANDLE handle = CreateFileW(
      wide_name(name).c_str(), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  file->handle = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool create_new_file(const std::string& name, PlatformFile* file) {
  if (injected_fault("create")) return false;
  HANDLE handle =
      CreateFileW(wide_name(name).c_str(), GENERIC_WRITE, 0, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  file->handle = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

long long read_some(PlatformFile file, char* buffer, std::size_t size) {
  if (injected_fault("read")) return -1;
  DWORD got = 0;
  DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!ReadFile(to_handle(file), buffer, want, &got, nullptr)) return -1;
  return got;
}

std::size_t size_hint(PlatformFile file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(to_handle(file), &size) || size.QuadPart < 0) return 0;
  return static_cast<std::size_t>(size.QuadPart);
}

bool write_all(PlatformFile file, const char* data, std::size_t size) {
  if (injected_fault("write")) return false;
  while (size > 0) {
    DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!WriteFile(to_handle(file), data, want, &done, nullptr) || done == 0) {
      return false;
    }
    data += done;
    size -= done;
  }
  return true;
}

bool sync_to_disk(PlatformFile file) {
  if (injected_fault("sync")) return false;
  return FlushFileBuffers(to_handle(file)) != 0;
}

void start_writing_to_disk(PlatformFile) {}

void reserve_disk_space(PlatformFile, std::uint64_t) {}

void give_back_unused_space(PlatformFile, std::uint64_t) {}

bool close_file(PlatformFile* file) {
  if (file->handle == -1) return true;
  bool closed = CloseHandle(to_handle(*file)) != 0;
  file->handle = -1;
  if (injected_fault("close")) return false;
  return closed;
}

bool remove_file(const std::string& name) {
  return DeleteFileW(wide_name(name).c_str()) != 0;
}

void use_binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

#else

namespace {

bool exists(const std::string& name) {
  struct stat status;
  return lstat(name.c_str(), &status) == 0;
}

RenameResult rename_failure(int error, const std::string& from) {
  if (error == ENOENT || error == ENOTDIR) {
    return exists(from) ? RenameResult::kFailed : RenameResult::kSourceMissing;
  }
  // Access denied, read-only media included, is answered like a taken
  // name, as Windows answers it: the operator is told and nothing is moved.
  if (error == EEXIST || error == ENOTEMPTY || error == EACCES ||
      error == EPERM || error == EROFS) {
    return exists(from) ? RenameResult::kTargetExists
                        : RenameResult::kSourceMissing;
  }
  return RenameResult::kFailed;
}

}  // namespace

RenameResult rename_without_replace(const std::string& from,
                                    const std::string& to) {
  if (injected_fault("rename")) return RenameResult::kFailed;
  // rename() would silently replace an existing target, and a check before
  // it leaves a window for another program. RENAME_NOREPLACE refuses in the
  // same call; where a file system lacks it, link() refuses an existing name
  // just as atomically.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0) {
    return RenameResult::kRenamed;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    return rename_failure(errno, from);
  }
  if (link(from.c_str(), to.c_str()) != 0) return rename_failure(errno, from);
  if (unlink(from.c_str()) != 0) {
    unlink(to.c_str());
    return RenameResult::kFailed;
  }
  return RenameResult::kRenamed;
}

bool open_for_reading(const std::string& name, PlatformFile* file) {
  if (injected_fault("open_read")) return false;
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(fd);
    return false;
  }
  file->handle = fd;
  return true;
}

bool create_new_file(const std::string& name, PlatformFile* file) {
  if (injected_fault("create")) return false;
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  file->handle = fd;
  return true;
}

long long read_some(PlatformFile file, char* buffer, std::size_t size) {
  if (injected_fault("read")) return -1;
  for (;;) {
    ssize_t got = read(static_cast<int>(file.handle), buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

std::size_t size_hint(PlatformFile file) {
  struct stat status;
  if (fstat(static_cast<int>(file.handle), &status) != 0 ||
      status.st_size < 0) {
    return 0;
  }
  return static_cast<std::size_t>(status.st_size);
}

bool write_all(PlatformFile file, const char* data, std::size_t size) {
  if (injected_fault("write")) return false;
  while (size > 0) {
    ssize_t done = write(static_cast<int>(file.handle), data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool sync_to_disk(PlatformFile file) {
  if (injected_fault("sync")) return false;
  return fsync(static_cast<int>(file.handle)) == 0;
}

void start_writing_to_disk(PlatformFile file) {
#ifdef SYNC_FILE_RANGE_WRITE
  sync_file_range(static_cast<int>(file.handle), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
#endif
}

void reserve_disk_space(PlatformFile file, std::uint64_t size) {
#ifdef FALLOC_FL_KEEP_SIZE
  // The file keeps its size; without this the file system sets room aside
  // page by page as the data arrives.
  if (size > 0) {
    fallocate(static_cast<int>(file.handle), FALLOC_FL_KEEP_SIZE, 0,
              static_cast<off_t>(size));
  }
#else
  (void)file;
  (void)size;
#endif
}

void give_back_unused_space(PlatformFile file, std::uint64_t size) {
#ifdef FALLOC_FL_KEEP_SIZE
  // Cutting a file to its own size frees the room set aside past its end.
  ftruncate(static_cast<int>(file.handle), static_cast<off_t>(size));
#else
  (void)file;
  (void)size;
#endif
}

bool close_file(PlatformFile* file) {
  if (file->handle == -1) return true;
  bool closed = close(static_cast<int>(file->handle)) == 0;
  file->handle = -1;
  if (injected_fault("close")) return false;
  return closed;
}

bool remove_file(const std::string& name) {
  return unlink(name.c_str()) == 0;
}

void use_binary_standard_streams() {}

#endif
