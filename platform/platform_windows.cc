// rand_s, for temporary names no other run can pick, needs this before the
// C library's headers.
#define _CRT_RAND_S
// Winsock's header must come before windows.h, which would otherwise pull
// in the old Winsock 1 declarations.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include <chrono>
#include <cstdio>

#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "platform/wide_text.h"

namespace roriro {

namespace {

// Names are kept in UTF-8 and handed to the system in UTF-16, never through
// a code page, which could not hold every name.
std::wstring wide_name(const std::string& name) {
  std::u16string wide = utf16_from_utf8(name);
  return std::wstring(wide.begin(), wide.end());
}

std::string utf8_name(const wchar_t* name, std::size_t length) {
  return utf8_from_utf16(std::u16string(name, name + length));
}

HANDLE to_handle(PlatformFile file) {
  return reinterpret_cast<HANDLE>(file.handle);
}

std::string system_text(DWORD error) {
  char text[256] = {};
  DWORD size = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), text, sizeof text,
      nullptr);
  std::string reason(text, size);
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' ||
          reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  if (reason.empty()) reason = "Windows error " + std::to_string(error);
  return reason;
}

// The same words for the same cause as on POSIX systems, so that the
// messages come out byte for byte alike.
FileError error_from(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return {FileProblem::kMissing, "No such file or directory"};
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return {FileProblem::kExists, "File exists"};
    case ERROR_ACCESS_DENIED:
      return {FileProblem::kAccessDenied, "Permission denied"};
    case ERROR_WRITE_PROTECT:
      return {FileProblem::kAccessDenied, "Read-only file system"};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return {FileProblem::kInUse, "In use by another program"};
    case ERROR_TOO_MANY_OPEN_FILES:
      return {FileProblem::kOther, "Too many open files"};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {FileProblem::kOther, "No space left on device"};
    case ERROR_FILE_TOO_LARGE:
      return {FileProblem::kOther, "File too large"};
    case ERROR_IO_DEVICE:
      return {FileProblem::kOther, "Input/output error"};
    default:
      return {FileProblem::kOther, system_text(error)};
  }
}

FileError last_error() { return error_from(GetLastError()); }

// A call made to fail fails as a real input/output error would.
FileError injected_error() { return error_from(ERROR_IO_DEVICE); }

struct FileIdentity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
};

bool identity_of_handle(HANDLE handle, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  *identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
               information.nFileIndexLow};
  return true;
}

// Looks at a name without opening the file for reading or writing, so that
// no program that holds it is disturbed. `follow` decides whether a
// symbolic link counts as itself or as its target.
bool identity_of_name(const std::string& name, bool follow,
                      FileIdentity* identity) {
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  if (!follow) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE handle = CreateFileW(
      wide_name(name).c_str(), FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = identity_of_handle(handle, identity);
  CloseHandle(handle);
  return known;
}

bool same_identity(const FileIdentity& one, const FileIdentity& other) {
  return one.volume == other.volume && one.index_high == other.index_high &&
         one.index_low == other.index_low;
}

// Whether some program holds the file open: asking to share nothing fails
// while any other handle is open.
bool held_by_another_program(const std::string& name) {
  HANDLE handle = CreateFileW(wide_name(name).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

volatile LONG interrupted = 0;

BOOL WINAPI note_console_event(DWORD event) {
  InterlockedExchange(&interrupted, 1);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // A closed console, a log-off or a shut-down ends the process as soon as
  // this returns: wait for the run to put the folder back and end itself.
  // Windows ends the process anyway after a few seconds.
  Sleep(INFINITE);
  return TRUE;
}

// Opens an existing regular file with the given access. Sharing deletion
// lets an interrupted run's backup name be removed while the file is open
// under the country file's name.
FileError open_existing(const std::string& name, DWORD access,
                        PlatformFile* file) {
  if (injected_fault("open_read", name)) return injected_error();
  HANDLE handle = CreateFileW(
      wide_name(name).c_str(), access,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // A folder is refused with "access denied".
    DWORD attributes = GetFileAttributesW(wide_name(name).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return {FileProblem::kNotRegular, "Not a regular file"};
    }
    return error_from(error);
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return {FileProblem::kNotRegular, "Not a regular file"};
  }
  file->handle = reinterpret_cast<std::intptr_t>(handle);
  remember_file_name(file->handle, name);
  return {};
}

}  // namespace

FileError open_for_reading(const std::string& name, PlatformFile* file) {
  return open_existing(name, GENERIC_READ, file);
}

FileError open_for_update(const std::string& name, PlatformFile* file) {
  return open_existing(name, GENERIC_READ | DELETE, file);
}

FileError create_new_file(const std::string& name, PlatformFile* file) {
  if (injected_fault("create", name)) return injected_error();
  // Deletion is shared so that the file can move into place while this
  // handle is still open, and reading so that another run that opens the
  // country file just after the move is not turned away as if a logger held
  // it.
  HANDLE handle = CreateFileW(wide_name(name).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return last_error();
  file->handle = reinterpret_cast<std::intptr_t>(handle);
  remember_file_name(file->handle, name);
  return {};
}

FileError read_some(PlatformFile file, char* buffer, std::size_t size,
                    std::size_t* count) {
  *count = 0;
  if (injected_fault("read", file.handle)) return injected_error();
  DWORD got = 0;
  DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!ReadFile(to_handle(file), buffer, want, &got, nullptr)) {
    return last_error();
  }
  *count = got;
  return {};
}

std::size_t size_hint(PlatformFile file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(to_handle(file), &size) || size.QuadPart < 0) return 0;
  return static_cast<std::size_t>(size.QuadPart);
}

FileError write_all(PlatformFile file, const char* data, std::size_t size) {
  if (injected_fault("write", file.handle)) return injected_error();
  while (size > 0) {
    DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!WriteFile(to_handle(file), data, want, &done, nullptr) || done == 0) {
      return last_error();
    }
    data += done;
    size -= done;
  }
  return {};
}

FileError sync_to_disk(PlatformFile file) {
  if (injected_fault("sync", file.handle)) return injected_error();
  if (!FlushFileBuffers(to_handle(file))) return last_error();
  return {};
}

void start_writing_to_disk(PlatformFile) {}

void reserve_disk_space(PlatformFile, std::uint64_t) {}

void give_back_unused_space(PlatformFile, std::uint64_t) {}

FileError close_file(PlatformFile* file) {
  if (file->handle == -1) return {};
  const bool injected = injected_fault("close", file->handle);
  FileError error;
  if (!CloseHandle(to_handle(*file))) error = last_error();
  file->handle = -1;
  if (injected) return injected_error();
  return error;
}

// A new file already has the folder's inherited permissions.
void give_usual_permissions(PlatformFile) {}

LockResult lock_for_run(const std::string& name, PlatformFile* file) {
  // Under Wine a lock through a read-only handle becomes a shared POSIX
  // lock, which keeps out only writers: write access where it is allowed.
  const DWORD kShareAll =
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = CreateFileW(wide_name(name).c_str(),
                              GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    handle =
        CreateFileW(wide_name(name).c_str(), GENERIC_READ, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) return LockResult::kUnavailable;
  OVERLAPPED where = {};
  where.Offset = static_cast<DWORD>(kRunLockByte);
  where.OffsetHigh = static_cast<DWORD>(kRunLockByte >> 32);
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                 1, 0, &where)) {
    file->handle = reinterpret_cast<std::intptr_t>(handle);
    remember_file_name(file->handle, name);
    return LockResult::kLocked;
  }
  DWORD error = GetLastError();
  CloseHandle(handle);
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING
             ? LockResult::kBusy
             : LockResult::kUnavailable;
}

// A new file takes the folder's default security, as any file a Windows
// program writes there does; of the attributes, the operator's read-only
// and hidden marks go over to it.
void copy_owner_and_permissions(PlatformFile from, PlatformFile to) {
  BY_HANDLE_FILE_INFORMATION original;
  if (!GetFileInformationByHandle(to_handle(from), &original)) return;
  DWORD kept = original.dwFileAttributes &
               (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  if (kept == 0) return;
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = kept;
  SetFileInformationByHandle(to_handle(to), FileBasicInfo, &basic,
                             sizeof basic);
}

bool same_file(const std::string& name, const std::string& other) {
  FileIdentity one;
  FileIdentity two;
  return identity_of_name(name, false, &one) &&
         identity_of_name(other, false, &two) && same_identity(one, two);
}

FileError file_id_of(PlatformFile file, FileId* id) {
  if (injected_fault("identify", file.handle)) return injected_error();
  FileIdentity identity;
  if (!identity_of_handle(to_handle(file), &identity)) return last_error();
  *id = {identity.volume, identity.index_high, identity.index_low};
  return {};
}

bool name_is_file(const std::string& name, const FileId& id) {
  FileIdentity named;
  return identity_of_name(name, false, &named) && named.volume == id.volume &&
         named.index_high == id.high && named.index_low == id.low;
}

std::uint64_t unforeseeable_number() {
  unsigned int high = 0;
  unsigned int low = 0;
  if (rand_s(&high) == 0 && rand_s(&low) == 0) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  }
  // The time and the process still differ between runs; the exclusive
  // create settles any clash.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return ((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
          now.dwLowDateTime) ^
         (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40);
}

std::vector<std::string> names_beginning_with(const std::string& start) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(wide_name(start + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // Names of other characters than ASCII are never the program's own.
    std::string name;
    bool plain = true;
    for (const wchar_t* c = found.cFileName; *c != 0; ++c) {
      if (*c > 0x7f) plain = false;
      name.push_back(static_cast<char>(*c));
    }
    if (plain) names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

bool is_regular_file(const std::string& name) {
  DWORD attributes = GetFileAttributesW(wide_name(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool name_exists(const std::string& name) {
  return GetFileAttributesW(wide_name(name).c_str()) !=
         INVALID_FILE_ATTRIBUTES;
}

FileError link_without_replace(const std::string& from,
                               const std::string& to) {
  if (injected_fault("link", from)) return {FileProblem::kNoHardLinks, ""};
  // Refuses an existing name in the same call that links.
  if (CreateHardLinkW(wide_name(to).c_str(), wide_name(from).c_str(),
                      nullptr)) {
    return {};
  }
  DWORD error = GetLastError();
  // FAT and many network shares have no hard links, and some refuse them
  // as access denied; the caller then moves the file instead, and that move
  // tells the real cause if it fails too.
  if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
      error == ERROR_NOT_SAME_DEVICE || error == ERROR_TOO_MANY_LINKS ||
      error == ERROR_ACCESS_DENIED) {
    return {FileProblem::kNoHardLinks, ""};
  }
  return error_from(error);
}

FileError rename_without_replace(const std::string& from,
                                 const std::string& to) {
  if (injected_fault("rename", from)) return injected_error();
  // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target in
  // the same call that moves, so no other program can slip in between.
  if (MoveFileExW(wide_name(from).c_str(), wide_name(to).c_str(),
                  MOVEFILE_WRITE_THROUGH)) {
    return {};
  }
  return last_error();
}

FileError rename_replacing(const std::string& from, const std::string& to) {
  if (injected_fault("replace", from)) return injected_error();
  // A virus scanner, an indexer or another program that is just looking
  // holds the old file for a moment; a logger holds it for good.
  constexpr int kMoveTries = 40;
  constexpr DWORD kWaitBetweenTries = 50;  // milliseconds
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kMoveTries; ++attempt) {
    if (attempt > 0) Sleep(kWaitBetweenTries);
    if (MoveFileExW(wide_name(from).c_str(), wide_name(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return {};
    }
    error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
      break;
    }
  }
  // A program that holds the old file open, even sharing everything, makes
  // the move fail as access denied; say what it really is.
  if (error == ERROR_ACCESS_DENIED && held_by_another_program(to)) {
    error = ERROR_SHARING_VIOLATION;
  }
  return error_from(error);
}

FileError remove_file(const std::string& name) {
  if (injected_fault("remove", name)) return injected_error();
  if (!DeleteFileW(wide_name(name).c_str())) return last_error();
  return {};
}

std::vector<std::string> program_arguments(int, char**) {
  // The C runtime's argv has been through the ANSI code page, which turns
  // every character outside it into '?'.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(utf8_name(wide[i], wcslen(wide[i])));
  }
  LocalFree(wide);
  return arguments;
}

std::string installed_file(const std::string& name) {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, program.data(),
                                      static_cast<DWORD>(program.size()));
    if (length == 0) return std::string();
    // A name that does not fit comes back cut short, filling the buffer.
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  std::size_t folder_end = program.find_last_of(L"\\/");
  if (folder_end == std::wstring::npos) return std::string();
  return utf8_name(program.data(), folder_end + 1) + name;
}

std::string name_for_console(const std::string& name) {
  // Without a console (output to a pipe from a program that has none) the
  // name stays in UTF-8, the same bytes as on other systems.
  UINT code_page = GetConsoleOutputCP();
  if (code_page == 0) return name;
  std::wstring wide = wide_name(name);
  if (wide.empty()) return name;
  int length = WideCharToMultiByte(code_page, 0, wide.data(),
                                   static_cast<int>(wide.size()), nullptr, 0,
                                   nullptr, nullptr);
  if (length <= 0) return name;
  std::string shown(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                      shown.data(), length, nullptr, nullptr);
  return shown;
}

bool console_closes_at_exit() {
  // A command prompt shares its console with the programs it starts.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_enter() {
  // Reads the console itself: standard input may hold the rest of an
  // answer typed ahead, which must not count as the Enter asked for.
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(input);
  wchar_t typed[64];
  DWORD got = 0;
  while (ReadConsoleW(input, typed, 64, &got, nullptr) && got > 0) {
    for (DWORD i = 0; i < got; ++i) {
      if (typed[i] == L'\r' || typed[i] == L'\n') return;
    }
  }
}

void prepare_process() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// Links and moves are made with their data written through.
void sync_folder() {}

void catch_interruptions() { SetConsoleCtrlHandler(note_console_event, TRUE); }

bool interruption_requested() { return interrupted != 0; }

void end_if_interrupted() {
  if (interrupted == 0) return;
  // What Windows itself ends a program with on Ctrl-C.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

namespace {

// The same words as the POSIX build gives for the same cause.
SocketError socket_error(int error) {
  switch (error) {
    case WSAECONNREFUSED:
      return {"Connection refused"};
    case WSAETIMEDOUT:
      return {"Connection timed out"};
    case WSAECONNRESET:
    case WSAECONNABORTED:
      return {"Connection reset by peer"};
    case WSAEHOSTUNREACH:
      return {"No route to host"};
    case WSAENETUNREACH:
      return {"Network is unreachable"};
    case WSAHOST_NOT_FOUND:
    case WSANO_DATA:
      return {"Host not found"};
    case WSATRY_AGAIN:
      return {"Temporary failure in name resolution"};
    default:
      return {system_text(static_cast<DWORD>(error))};
  }
}

SOCKET socket_of(PlatformSocket socket) {
  return static_cast<SOCKET>(socket.handle);
}

using Clock = std::chrono::steady_clock;

long milliseconds_left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - Clock::now());
  return left.count() > 0 ? static_cast<long>(left.count()) : 0;
}

// Waits until the socket can be written (a connection made) or read, or
// the deadline passes. 1 ready, 0 timed out, -1 failed.
int wait_for(SOCKET handle, bool for_writing, Clock::time_point deadline) {
  fd_set ready;
  fd_set failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(handle, &ready);
  FD_SET(handle, &failed);
  long left = milliseconds_left(deadline);
  timeval wait = {left / 1000, (left % 1000) * 1000};
  // A refused connection shows in the failure set, not the writable one.
  int count = select(0, for_writing ? nullptr : &ready,
                     for_writing ? &ready : nullptr, &failed, &wait);
  if (count == SOCKET_ERROR) return -1;
  return count > 0 ? 1 : 0;
}

// One address's attempt; the socket, or INVALID_SOCKET with *error set.
SOCKET connect_to_address(const ADDRINFOA& address, Clock::time_point deadline,
                          SocketError* error) {
  SOCKET handle =
      socket(address.ai_family, address.ai_socktype, address.ai_protocol);
  if (handle == INVALID_SOCKET) {
    *error = socket_error(WSAGetLastError());
    return INVALID_SOCKET;
  }
  // A blocking connect to a host that never answers waits for a long time;
  // without blocking, the wait below has its own limit.
  u_long non_blocking = 1;
  ioctlsocket(handle, FIONBIO, &non_blocking);
  int problem = 0;
  if (connect(handle, address.ai_addr, static_cast<int>(address.ai_addrlen)) ==
      SOCKET_ERROR) {
    problem = WSAGetLastError();
    if (problem == WSAEWOULDBLOCK) {
      int ready = wait_for(handle, true, deadline);
      int size = sizeof problem;
      if (ready == 0) {
        problem = WSAETIMEDOUT;
      } else if (ready < 0) {
        problem = WSAGetLastError();
      } else if (getsockopt(handle, SOL_SOCKET, SO_ERROR,
                            reinterpret_cast<char*>(&problem),
                            &size) == SOCKET_ERROR) {
        problem = WSAGetLastError();
      }
    }
  }
  if (problem != 0) {
    closesocket(handle);
    *error = socket_error(problem);
    return INVALID_SOCKET;
  }
  non_blocking = 0;
  ioctlsocket(handle, FIONBIO, &non_blocking);
  return handle;
}

volatile LONG wait_signal = 0;

BOOL WINAPI note_wait_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&wait_signal, 1);
  return TRUE;
}

}  // namespace

SocketError connect_to_server(const std::string& host, const std::string& port,
                              int timeout_ms, PlatformSocket* socket) {
  // Winsock must be started once before any other call; it stays started
  // until the process ends.
  static bool started = false;
  if (!started) {
    WSADATA data;
    int problem = WSAStartup(MAKEWORD(2, 2), &data);
    if (problem != 0) return socket_error(problem);
    started = true;
  }
  ADDRINFOA wanted = {};
  wanted.ai_family = AF_UNSPEC;
  wanted.ai_socktype = SOCK_STREAM;
  wanted.ai_protocol = IPPROTO_TCP;
  ADDRINFOA* addresses = nullptr;
  int looked_up = getaddrinfo(host.c_str(), port.c_str(), &wanted, &addresses);
  if (looked_up != 0) return socket_error(looked_up);
  Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(timeout_ms);
  SocketError error{"Host not found"};
  for (ADDRINFOA* address = addresses; address != nullptr;
       address = address->ai_next) {
    SOCKET handle = connect_to_address(*address, deadline, &error);
    if (handle != INVALID_SOCKET) {
      socket->handle = static_cast<std::intptr_t>(handle);
      error = {};
      break;
    }
  }
  freeaddrinfo(addresses);
  return error;
}

SocketError send_to_server(PlatformSocket socket, const std::string& text) {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    int sent = send(socket_of(socket), data, static_cast<int>(size), 0);
    if (sent == SOCKET_ERROR) return socket_error(WSAGetLastError());
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return {};
}

ReceiveResult receive_from_server(PlatformSocket socket, int timeout_ms,
                                  std::string* received, SocketError* error) {
  SOCKET handle = socket_of(socket);
  int ready = wait_for(handle, false,
                       Clock::now() + std::chrono::milliseconds(timeout_ms));
  if (ready == 0) return ReceiveResult::kTimedOut;
  char buffer[4096];
  int got = ready < 0 ? SOCKET_ERROR : recv(handle, buffer, sizeof buffer, 0);
  if (got == SOCKET_ERROR) {
    *error = socket_error(WSAGetLastError());
    return ReceiveResult::kFailed;
  }
  if (got == 0) return ReceiveResult::kClosed;
  received->append(buffer, static_cast<std::size_t>(got));
  return ReceiveResult::kReceived;
}

void close_connection(PlatformSocket* socket) {
  if (socket->handle == -1) return;
  closesocket(socket_of(*socket));
  socket->handle = -1;
}

bool is_terminal(std::FILE* stream) {
  // _isatty() also says yes for the NUL device; only a console has a mode.
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

void catch_wait_interruption() {
  InterlockedExchange(&wait_signal, 0);
  SetConsoleCtrlHandler(note_wait_event, TRUE);
}

bool wait_interrupted() { return wait_signal != 0; }

void release_wait_interruption() {
  SetConsoleCtrlHandler(note_wait_event, FALSE);
  InterlockedExchange(&wait_signal, 0);
}

void pause_for(int milliseconds) {
  // The console's handler runs on a thread of its own; look at its note
  // every few steps.
  constexpr int kStep = 50;
  for (int waited = 0; waited < milliseconds && wait_signal == 0;
       waited += kStep) {
    Sleep(kStep);
  }
}

}  // namespace roriro
