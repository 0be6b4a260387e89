#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/fault_injection.h"
#include "platform/platform.h"

namespace roriro {

namespace {

int descriptor(PlatformFile file) { return static_cast<int>(file.handle); }

int descriptor_of(PlatformSocket socket) {
  return static_cast<int>(socket.handle);
}

// The same words for the same cause on every system; the rest as the
// system says it.
FileError error_from(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return {FileProblem::kMissing, "No such file or directory"};
    case EEXIST:
    case ENOTEMPTY:
      return {FileProblem::kExists, "File exists"};
    case EACCES:
    case EPERM:
      return {FileProblem::kAccessDenied, "Permission denied"};
    case EROFS:
      return {FileProblem::kAccessDenied, "Read-only file system"};
    case EBUSY:
    case ETXTBSY:
      return {FileProblem::kInUse, "In use by another program"};
    case EMFILE:
    case ENFILE:
      return {FileProblem::kOther, "Too many open files"};
    case ENOSPC:
      return {FileProblem::kOther, "No space left on device"};
    case EFBIG:
      return {FileProblem::kOther, "File too large"};
    case EIO:
      return {FileProblem::kOther, "Input/output error"};
    default:
      return {FileProblem::kOther, std::strerror(error)};
  }
}

// A call made to fail fails as a real input/output error would.
FileError injected_error() { return error_from(EIO); }

bool same_identity(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// A POSIX access control list as the kernel stores it in the file's
// attribute: a 4-byte version, then 8-byte entries of tag, permissions and
// id.
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr std::size_t kListHeader = 4;
constexpr std::size_t kListEntry = 8;
constexpr unsigned kOwningGroupEntry = 0x04;
constexpr unsigned kMaskEntry = 0x10;

std::string access_list_of(int fd) {
  ssize_t size = fgetxattr(fd, kAccessList, nullptr, 0);
  if (size <= 0) return std::string();
  std::string list(static_cast<std::size_t>(size), '\0');
  size = fgetxattr(fd, kAccessList, list.data(), list.size());
  list.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  return list;
}

// With a list, the group bits of the mode show its mask, which only limits
// the named entries: the owning group itself may have less.
mode_t owning_group_bits(const std::string& list, mode_t mode) {
  unsigned group = (mode >> 3) & 7;
  for (std::size_t at = kListHeader; at + kListEntry <= list.size();
       at += kListEntry) {
    unsigned tag = static_cast<unsigned char>(list[at]) |
                   static_cast<unsigned char>(list[at + 1]) << 8;
    unsigned permissions = static_cast<unsigned char>(list[at + 2]) & 7;
    if (tag == kOwningGroupEntry || tag == kMaskEntry) group &= permissions;
  }
  return (mode & ~static_cast<mode_t>(0070)) | static_cast<mode_t>(group << 3);
}

volatile sig_atomic_t caught_signal = 0;

void note_signal(int signal_number) { caught_signal = signal_number; }

}  // namespace

FileError open_for_reading(const std::string& name, PlatformFile* file) {
  if (injected_fault("open_read", name)) return injected_error();
  // O_NONBLOCK lets a FIFO open at once instead of waiting for a writer, so
  // that it can be refused below.
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat status;
  if (fd < 0) {
    int error = errno;
    // A socket cannot be opened at all; say what it is, not why it failed.
    if (stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      return {FileProblem::kNotRegular, "Not a regular file"};
    }
    return error_from(error);
  }
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return {FileProblem::kNotRegular, "Not a regular file"};
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file->handle = fd;
  remember_file_name(file->handle, name);
  return {};
}

FileError open_for_update(const std::string& name, PlatformFile* file) {
  return open_for_reading(name, file);
}

FileError create_new_file(const std::string& name, PlatformFile* file) {
  if (injected_fault("create", name)) return injected_error();
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return error_from(errno);
  file->handle = fd;
  remember_file_name(file->handle, name);
  return {};
}

FileError read_some(PlatformFile file, char* buffer, std::size_t size,
                    std::size_t* count) {
  *count = 0;
  if (injected_fault("read", file.handle)) return injected_error();
  for (;;) {
    ssize_t got = read(descriptor(file), buffer, size);
    if (got >= 0) {
      *count = static_cast<std::size_t>(got);
      return {};
    }
    if (errno != EINTR) return error_from(errno);
  }
}

std::size_t size_hint(PlatformFile file) {
  struct stat status;
  if (fstat(descriptor(file), &status) != 0 || status.st_size < 0) return 0;
  return static_cast<std::size_t>(status.st_size);
}

FileError write_all(PlatformFile file, const char* data, std::size_t size) {
  if (injected_fault("write", file.handle)) return injected_error();
  while (size > 0) {
    ssize_t done = write(descriptor(file), data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return error_from(errno);
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return {};
}

FileError sync_to_disk(PlatformFile file) {
  if (injected_fault("sync", file.handle)) return injected_error();
  if (fsync(descriptor(file)) != 0) return error_from(errno);
  return {};
}

void start_writing_to_disk(PlatformFile file) {
#ifdef SYNC_FILE_RANGE_WRITE
  sync_file_range(descriptor(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
#endif
}

void reserve_disk_space(PlatformFile file, std::uint64_t size) {
#ifdef FALLOC_FL_KEEP_SIZE
  // The file keeps its size; without this the file system sets room aside
  // page by page as the data arrives.
  if (size > 0) {
    fallocate(descriptor(file), FALLOC_FL_KEEP_SIZE, 0,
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
  if (ftruncate(descriptor(file), static_cast<off_t>(size)) != 0) return;
#else
  (void)file;
  (void)size;
#endif
}

FileError close_file(PlatformFile* file) {
  if (file->handle == -1) return {};
  const bool injected = injected_fault("close", file->handle);
  FileError error;
  if (close(descriptor(*file)) != 0) error = error_from(errno);
  file->handle = -1;
  if (injected) return injected_error();
  return error;
}

void give_usual_permissions(PlatformFile file) {
  // The umask can only be read by setting it; the process has one thread.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor(file), 0666 & ~mask);
}

LockResult lock_for_run(const std::string& name, PlatformFile* file) {
  int fd = open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  bool writable = fd >= 0;
  if (!writable) {
    fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }
  if (fd < 0) return LockResult::kUnavailable;
  // A lock of the open file itself, not of the process: another
  // descriptor of the same file closed elsewhere in the run does not drop
  // it, and it still meets the process locks Wine and NFS take.
  struct flock range;
  std::memset(&range, 0, sizeof range);
  range.l_type = writable ? F_WRLCK : F_RDLCK;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(kRunLockByte);
  range.l_len = 1;
  LockResult result = LockResult::kLocked;
  if (fcntl(fd, F_OFD_SETLK, &range) != 0) {
    result = errno == EAGAIN || errno == EACCES ? LockResult::kBusy
                                                : LockResult::kUnavailable;
  }
  // Through a read-only handle the record lock is a shared one, which keeps
  // out only writers; runs on this system also meet each other here.
  if (result == LockResult::kLocked && !writable &&
      flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    result = LockResult::kBusy;
  }
  if (result != LockResult::kLocked) {
    close(fd);
    return result;
  }
  file->handle = fd;
  remember_file_name(file->handle, name);
  return result;
}

void copy_owner_and_permissions(PlatformFile from, PlatformFile to) {
  struct stat original;
  if (fstat(descriptor(from), &original) != 0) return;
  // Only root may give a file away; anyone may keep a group they belong to.
  // Where neither is allowed the file stays the runner's.
  if (fchown(descriptor(to), original.st_uid, original.st_gid) != 0) {
    (void)fchown(descriptor(to), static_cast<uid_t>(-1), original.st_gid);
  }
  mode_t mode = original.st_mode & 0777;
  std::string list = access_list_of(descriptor(from));
  if (!list.empty()) mode = owning_group_bits(list, mode);
  struct stat copy;
  bool same_owners = fstat(descriptor(to), &copy) == 0 &&
                     copy.st_uid == original.st_uid &&
                     copy.st_gid == original.st_gid;
  // The group bits were meant for the original's group, not the runner's.
  if (fstat(descriptor(to), &copy) != 0 || copy.st_gid != original.st_gid) {
    mode &= ~static_cast<mode_t>(0070);
  }
  fchmod(descriptor(to), mode);
  // The whole list only where its owner and group entries mean the same
  // people as on the original; where it cannot be set the named users and
  // groups go without, which is never wider.
  if (!list.empty() && same_owners) {
    fsetxattr(descriptor(to), kAccessList, list.data(), list.size(), 0);
  }
}

bool same_file(const std::string& name, const std::string& other) {
  struct stat one;
  struct stat two;
  return lstat(name.c_str(), &one) == 0 && lstat(other.c_str(), &two) == 0 &&
         same_identity(one, two);
}

FileError file_id_of(PlatformFile file, FileId* id) {
  if (injected_fault("identify", file.handle)) return injected_error();
  struct stat status;
  if (fstat(descriptor(file), &status) != 0) return error_from(errno);
  *id = {static_cast<std::uint64_t>(status.st_dev), 0,
         static_cast<std::uint64_t>(status.st_ino)};
  return {};
}

bool name_is_file(const std::string& name, const FileId& id) {
  struct stat status;
  return lstat(name.c_str(), &status) == 0 &&
         static_cast<std::uint64_t>(status.st_dev) == id.volume &&
         static_cast<std::uint64_t>(status.st_ino) == id.low;
}

std::uint64_t unforeseeable_number() {
  std::uint64_t number = 0;
  if (getrandom(&number, sizeof number, GRND_NONBLOCK) ==
      static_cast<ssize_t>(sizeof number)) {
    return number;
  }
  // Without the kernel's random numbers the time and the process still
  // differ between runs; the exclusive create settles any clash.
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
         static_cast<std::uint64_t>(now.tv_nsec) ^
         (static_cast<std::uint64_t>(getpid()) << 40);
}

std::vector<std::string> names_beginning_with(const std::string& start) {
  std::vector<std::string> names;
  DIR* folder = opendir(".");
  if (folder == nullptr) return names;
  while (struct dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name.compare(0, start.size(), start) == 0) names.push_back(name);
  }
  closedir(folder);
  return names;
}

bool is_regular_file(const std::string& name) {
  struct stat status;
  return lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool name_exists(const std::string& name) {
  struct stat status;
  return lstat(name.c_str(), &status) == 0;
}

FileError link_without_replace(const std::string& from,
                               const std::string& to) {
  if (injected_fault("link", from)) return {FileProblem::kNoHardLinks, ""};
  // Without AT_SYMLINK_FOLLOW a symbolic link gets the second name itself,
  // so the file it points to is never touched.
  if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) return {};
  int error = errno;
  // FAT and some network shares answer EPERM or EOPNOTSUPP, some FUSE file
  // systems EACCES; so does a system that forbids linking another user's
  // file. The caller then moves the file instead, and that move tells the
  // real cause if it fails too.
  if (error == EPERM || error == EACCES || error == EOPNOTSUPP ||
      error == EMLINK || error == EXDEV || error == ENOSYS) {
    return {FileProblem::kNoHardLinks, ""};
  }
  return error_from(error);
}

FileError rename_without_replace(const std::string& from,
                                 const std::string& to) {
  if (injected_fault("rename", from)) return injected_error();
  // rename() would silently replace an existing target, and a check before
  // it leaves a window for another program. RENAME_NOREPLACE refuses in the
  // same call; where a file system lacks it, link() refuses an existing name
  // just as atomically. renameat2 is Linux's own; other systems go straight
  // to link().
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0) {
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    return error_from(errno);
  }
#endif
  if (link(from.c_str(), to.c_str()) != 0) return error_from(errno);
  if (unlink(from.c_str()) != 0) {
    FileError error = error_from(errno);
    unlink(to.c_str());
    return error;
  }
  return {};
}

FileError rename_replacing(const std::string& from, const std::string& to) {
  if (injected_fault("replace", from)) return injected_error();
  if (rename(from.c_str(), to.c_str()) != 0) return error_from(errno);
  sync_folder();
  return {};
}

FileError remove_file(const std::string& name) {
  if (injected_fault("remove", name)) return injected_error();
  if (unlink(name.c_str()) != 0) return error_from(errno);
  return {};
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string installed_file(const std::string& name) {
  // The kernel's own record of the program file, with every link resolved,
  // so that the folder above it is the install prefix.
  std::string program(256, '\0');
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < program.size()) {
      program.resize(static_cast<std::size_t>(length));
      break;
    }
    program.resize(program.size() * 2);
  }
  std::size_t folder_end = program.rfind('/');
  std::size_t prefix_end = folder_end == std::string::npos || folder_end == 0
                               ? std::string::npos
                               : program.rfind('/', folder_end - 1);
  if (prefix_end == std::string::npos) return std::string();
  return program.substr(0, prefix_end) + "/share/roriro/" + name;
}

std::string name_for_console(const std::string& name) { return name; }

bool console_closes_at_exit() { return false; }

void wait_for_enter() {}

void prepare_process() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void sync_folder() {
  // Some file systems cannot sync a folder; the names stand there all the
  // same.
  int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

void catch_interruptions() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write blocked on a terminal or pipe returns, and the
  // run gets to see the interruption.
  action.sa_flags = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal_number, &action, nullptr);
  }
}

bool interruption_requested() { return caught_signal != 0; }

void end_if_interrupted() {
  int signal_number = caught_signal;
  if (signal_number == 0) return;
  // Dying by the signal tells the shell what happened, as if it had never
  // been caught.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
  _exit(128 + signal_number);
}

namespace {

// The same words as the Windows build gives for the same cause.
SocketError socket_error(int error) {
  switch (error) {
    case ECONNREFUSED:
      return {"Connection refused"};
    case ETIMEDOUT:
      return {"Connection timed out"};
    case ECONNRESET:
      return {"Connection reset by peer"};
    case EHOSTUNREACH:
      return {"No route to host"};
    case ENETUNREACH:
      return {"Network is unreachable"};
    default:
      return {std::strerror(error)};
  }
}

using Clock = std::chrono::steady_clock;

int milliseconds_left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until the socket is ready for `events` or the deadline passes; a
// signal does not end the wait. 1 ready, 0 timed out, -1 failed.
int wait_for(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    struct pollfd watch = {fd, events, 0};
    int ready = poll(&watch, 1, milliseconds_left(deadline));
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

// One address's attempt; the socket, or -1 with *error set.
int connect_to_address(const struct addrinfo& address,
                       Clock::time_point deadline, SocketError* error) {
  int fd = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC,
                  address.ai_protocol);
  if (fd < 0) {
    *error = socket_error(errno);
    return -1;
  }
  // Without O_NONBLOCK, connect() to a host that never answers waits for
  // minutes; with it, the wait below has its own limit.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  int result = connect(fd, address.ai_addr, address.ai_addrlen);
  int problem = result == 0 ? 0 : errno;
  if (problem == EINPROGRESS || problem == EINTR) {
    int ready = wait_for(fd, POLLOUT, deadline);
    socklen_t size = sizeof problem;
    if (ready == 0) {
      problem = ETIMEDOUT;
    } else if (ready < 0) {
      problem = errno;
    } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &problem, &size) != 0) {
      problem = errno;
    }
  }
  if (problem != 0) {
    close(fd);
    *error = socket_error(problem);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

volatile sig_atomic_t wait_signal = 0;
struct sigaction usual_interrupt_action;

void note_wait_signal(int) { wait_signal = 1; }

}  // namespace

SocketError connect_to_server(const std::string& host, const std::string& port,
                              int timeout_ms, PlatformSocket* socket) {
  struct addrinfo wanted;
  std::memset(&wanted, 0, sizeof wanted);
  wanted.ai_family = AF_UNSPEC;
  wanted.ai_socktype = SOCK_STREAM;
  struct addrinfo* addresses = nullptr;
  int looked_up = getaddrinfo(host.c_str(), port.c_str(), &wanted, &addresses);
  if (looked_up != 0) {
    if (looked_up == EAI_SYSTEM) return socket_error(errno);
    if (looked_up == EAI_AGAIN) {
      return {"Temporary failure in name resolution"};
    }
    return {"Host not found"};
  }
  Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(timeout_ms);
  SocketError error{"Host not found"};
  for (struct addrinfo* address = addresses; address != nullptr;
       address = address->ai_next) {
    int fd = connect_to_address(*address, deadline, &error);
    if (fd >= 0) {
      socket->handle = fd;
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
    // A server gone away must give an error, not SIGPIPE.
    ssize_t sent = send(descriptor_of(socket), data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return socket_error(errno);
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return {};
}

ReceiveResult receive_from_server(PlatformSocket socket, int timeout_ms,
                                  std::string* received, SocketError* error) {
  int fd = descriptor_of(socket);
  int ready = wait_for(fd, POLLIN,
                       Clock::now() + std::chrono::milliseconds(timeout_ms));
  if (ready == 0) return ReceiveResult::kTimedOut;
  char buffer[4096];
  ssize_t got = ready < 0 ? -1 : 0;
  if (ready > 0) {
    do {
      got = recv(fd, buffer, sizeof buffer, 0);
    } while (got < 0 && errno == EINTR);
  }
  if (got < 0) {
    *error = socket_error(errno);
    return ReceiveResult::kFailed;
  }
  if (got == 0) return ReceiveResult::kClosed;
  received->append(buffer, static_cast<std::size_t>(got));
  return ReceiveResult::kReceived;
}

void close_connection(PlatformSocket* socket) {
  if (socket->handle == -1) return;
  close(descriptor_of(*socket));
  socket->handle = -1;
}

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

void catch_wait_interruption() {
  wait_signal = 0;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = note_wait_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a sleep ends at once.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &usual_interrupt_action);
}

bool wait_interrupted() { return wait_signal != 0; }

void release_wait_interruption() {
  sigaction(SIGINT, &usual_interrupt_action, nullptr);
  wait_signal = 0;
}

void pause_for(int milliseconds) {
  if (wait_signal != 0) return;
  struct timespec pause = {milliseconds / 1000,
                           (milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

}  // namespace roriro
