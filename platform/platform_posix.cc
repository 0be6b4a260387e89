#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/fault_injection.h"
#include "platform/platform.h"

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
    default:
      return {FileProblem::kOther, std::strerror(error)};
  }
}

FileError injected_error() { return {FileProblem::kOther, "Input/output error"}; }

bool same_identity(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

volatile sig_atomic_t caught_signal = 0;

void note_signal(int signal_number) { caught_signal = signal_number; }

}  // namespace

FileError open_for_reading(const std::string& name, PlatformFile* file) {
  if (injected_fault("open_read")) return injected_error();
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
  return {};
}

FileError open_for_update(const std::string& name, PlatformFile* file) {
  return open_for_reading(name, file);
}

FileError create_new_file(const std::string& name, PlatformFile* file) {
  if (injected_fault("create")) return injected_error();
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return error_from(errno);
  file->handle = fd;
  return {};
}

long long read_some(PlatformFile file, char* buffer, std::size_t size) {
  if (injected_fault("read")) return -1;
  for (;;) {
    ssize_t got = read(descriptor(file), buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

std::size_t size_hint(PlatformFile file) {
  struct stat status;
  if (fstat(descriptor(file), &status) != 0 || status.st_size < 0) return 0;
  return static_cast<std::size_t>(status.st_size);
}

bool write_all(PlatformFile file, const char* data, std::size_t size) {
  if (injected_fault("write")) return false;
  while (size > 0) {
    ssize_t done = write(descriptor(file), data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool sync_to_disk(PlatformFile file) {
  if (injected_fault("sync")) return false;
  return fsync(descriptor(file)) == 0;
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

bool close_file(PlatformFile* file) {
  if (file->handle == -1) return true;
  bool closed = close(descriptor(*file)) == 0;
  file->handle = -1;
  if (injected_fault("close")) return false;
  return closed;
}

void give_usual_permissions(PlatformFile file) {
  // The umask can only be read by setting it; the process has one thread.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor(file), 0666 & ~mask);
}

FileError write_sync_and_close(PlatformFile* file, const char* data,
                               std::size_t size) {
  // Only a call that the system failed leaves errno set; an injected fault
  // does not.
  errno = 0;
  bool done = write_all(*file, data, size) && sync_to_disk(*file);
  int error = errno;
  if (!close_file(file) && done) {
    done = false;
    error = errno;
  }
  if (done) return {};
  return error != 0 ? error_from(error) : injected_error();
}

LockResult lock_for_update(PlatformFile file) {
  if (flock(descriptor(file), LOCK_EX | LOCK_NB) == 0) {
    return LockResult::kLocked;
  }
  return errno == EWOULDBLOCK ? LockResult::kBusy : LockResult::kUnavailable;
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
  struct stat copy;
  // The group bits were meant for the original's group, not the runner's.
  if (fstat(descriptor(to), &copy) != 0 || copy.st_gid != original.st_gid) {
    mode &= ~static_cast<mode_t>(0070);
  }
  fchmod(descriptor(to), mode);
}

bool is_file_named(PlatformFile file, const std::string& name) {
  struct stat open_file;
  struct stat named;
  return fstat(descriptor(file), &open_file) == 0 &&
         stat(name.c_str(), &named) == 0 && same_identity(open_file, named);
}

bool same_file(const std::string& name, const std::string& other) {
  struct stat one;
  struct stat two;
  return lstat(name.c_str(), &one) == 0 && lstat(other.c_str(), &two) == 0 &&
         same_identity(one, two);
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
  if (injected_fault("link")) return {FileProblem::kNoHardLinks, ""};
  // Without AT_SYMLINK_FOLLOW a symbolic link gets the second name itself,
  // so the file it points to is never touched.
  if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) return {};
  int error = errno;
  // FAT and some network shares answer EPERM or EOPNOTSUPP; so does a
  // system that forbids linking another user's file. The caller then moves
  // the file instead, and that move tells the real cause if it fails too.
  if (error == EPERM || error == EOPNOTSUPP || error == EMLINK ||
      error == EXDEV) {
    return {FileProblem::kNoHardLinks, ""};
  }
  return error_from(error);
}

FileError rename_without_replace(const std::string& from,
                                 const std::string& to) {
  if (injected_fault("rename")) return injected_error();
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

FileError replace_file(const std::string& from, PlatformFile* new_file,
                       const std::string& to, PlatformFile* open_target) {
  // Only a close that the system failed leaves errno set.
  errno = 0;
  if (!close_file(new_file)) {
    return errno != 0 ? error_from(errno) : injected_error();
  }
  if (injected_fault("replace")) return injected_error();
  if (rename(from.c_str(), to.c_str()) != 0) return error_from(errno);
  // The lock on the replaced file is held until its name has moved on, so
  // no other run can take the folder for one in trouble in between.
  close_file(open_target);
  sync_folder();
  return {};
}

bool open_in_another_process(const std::string&) { return false; }

bool remove_file(const std::string& name) {
  if (injected_fault("remove")) return false;
  return unlink(name.c_str()) == 0;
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
