#ifndef RORIRO_PLATFORM_PLATFORM_H_
#define RORIRO_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Everything that differs between POSIX and Windows lives behind these
// functions: platform_posix.cc and platform_windows.cc, one of which the
// build picks. Files are always handled as raw bytes.

namespace roriro {

struct PlatformFile {
  std::intptr_t handle = -1;
};

// Why a file operation failed. The causes an operator meets have the same
// words on every system; `reason` holds them, or the system's own text.
enum class FileProblem {
  kNone,
  kMissing,       // the name, or a folder on its way, does not exist
  kExists,        // the target name is taken
  kAccessDenied,  // permission denied, or read-only media
  kInUse,         // another program holds the file open without sharing
  kNotRegular,    // a folder, FIFO, device or socket
  kNoHardLinks,   // the file system cannot give a file a second name
  kOther,
};

struct FileError {
  FileProblem problem = FileProblem::kNone;
  std::string reason;  // e.g. "Permission denied"; empty for kNone
};

// Opens an existing regular file for reading, never waiting on a FIFO or a
// device: those, and folders, give kNotRegular.
FileError open_for_reading(const std::string& name, PlatformFile* file);

// Opens the country file for reading as open_for_reading does. On Windows
// it also asks for the right to delete, so that a program that holds the
// file without sharing that, as a running logger does, is met now rather
// than when the new file cannot take its place.
FileError open_for_update(const std::string& name, PlatformFile* file);

// Creates a new file for writing, readable by its owner only until
// copy_owner_and_permissions; kExists when the name is taken.
FileError create_new_file(const std::string& name, PlatformFile* file);

// Reads what comes next, up to size bytes; *count is how many, 0 at the
// end of the file.
FileError read_some(PlatformFile file, char* buffer, std::size_t size,
                    std::size_t* count);

// The file's size in bytes, as a hint for how much room to set aside; 0
// when it cannot be told.
std::size_t size_hint(PlatformFile file);

FileError write_all(PlatformFile file, const char* data, std::size_t size);

// Forces the file's data onto the disk.
FileError sync_to_disk(PlatformFile file);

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

// The handle is given up even when closing fails.
FileError close_file(PlatformFile* file);

enum class LockResult {
  kLocked,
  kBusy,         // another process holds it
  kUnavailable,  // the file system has no locks (some network shares)
};

// The byte the run lock is on, the same for both builds: Wine keeps a lock
// at 2^62 or above to itself, and passes one below on.
constexpr std::uint64_t kRunLockByte = (std::uint64_t{1} << 62) - 16;

// Opens the named file and takes, without waiting, the lock by which runs
// of this program see each other: a lock on one byte far past the end of
// any real file, which the Linux and Windows builds take alike (Wine and
// network file systems pass it on to the server as a POSIX record lock).
// The file is opened for writing where that is allowed, since a lock taken
// through a read-only handle does not keep another system's reader out. On
// kLocked *file stays open and holds the lock until it is closed; the lock
// is on the file the name gives at that moment.
LockResult lock_for_run(const std::string& name, PlatformFile* file);

// Gives `to` the owner, group and permission bits of `from` where the
// process may set them, and never wider permissions than `from` has.
void copy_owner_and_permissions(PlatformFile from, PlatformFile to);

// Gives a new file the permission bits any new file of the user gets, for
// files that are not copies of another (POSIX: 0666 less the umask).
void give_usual_permissions(PlatformFile file);

// Which file this is on its volume (POSIX: device and inode; Windows: the
// volume's serial number and the file index), for telling later whether a
// name still gives this file.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

FileError file_id_of(PlatformFile file, FileId* id);

// Whether the name itself (a symbolic link not followed) is the file.
bool name_is_file(const std::string& name, const FileId& id);

// A number no other run can foresee, for names of its own.
std::uint64_t unforeseeable_number();

// The names in the current folder that begin with `start`.
std::vector<std::string> names_beginning_with(const std::string& start);

// Whether both names are the same directory entry's file, a symbolic link
// compared as itself rather than as its target.
bool same_file(const std::string& name, const std::string& other);

// Whether the name is a regular file itself (not a link, not a folder).
bool is_regular_file(const std::string& name);

// Whether anything at all goes by this name.
bool name_exists(const std::string& name);

// Gives the file a second name, never replacing an existing file.
FileError link_without_replace(const std::string& from, const std::string& to);

// Moves a file to a new name in one atomic call that never replaces an
// existing file.
FileError rename_without_replace(const std::string& from,
                                 const std::string& to);

// Moves a closed file `from` over `to` in one atomic call, replacing the
// file `to` names, which must not be held open by this process.
FileError rename_replacing(const std::string& from, const std::string& to);

FileError remove_file(const std::string& name);

// The arguments after the program's name. Windows gives them as wide
// characters, kept here in UTF-8 without loss, so that any file name the
// system accepts reaches it unchanged.
std::vector<std::string> program_arguments(int argc, char** argv);

// The file of this name that an install puts with the program, found from
// where the program itself lies (never from the environment or argv[0]):
// <prefix>/share/roriro/ for a program in <prefix>/bin on POSIX, the
// program's own folder on Windows. Empty when the system cannot tell.
std::string installed_file(const std::string& name);

// A file name as the console shows it: on Windows in the console's code
// page (a character it lacks shows as '?'); elsewhere unchanged.
std::string name_for_console(const std::string& name);

// Whether the console window belongs to this process alone, as when it was
// started from Explorer: then the window closes as soon as the process
// ends, before anything in it could be read.
bool console_closes_at_exit();

// Waits until Enter is pressed at the console, whatever was typed ahead.
void wait_for_enter();

// Sets up the process: the C runtime translates no line ends on the
// standard streams, and a closed pipe on output or a file-size limit is a
// write error rather than the end of the process.
void prepare_process();

// Makes the names just given in the current folder durable, so that a
// power cut cannot keep a later rename and lose an earlier one.
void sync_folder();

// From now on Ctrl-C, a closed terminal or console, and SIGTERM set
// interruption_requested() instead of ending the process, so that the run
// can put the folder back first.
void catch_interruptions();
bool interruption_requested();

// Ends the process as the interruption would have, when one was caught.
void end_if_interrupted();

// A TCP connection to a server, such as a rotator's.
struct PlatformSocket {
  std::intptr_t handle = -1;
};

// Why a connection failed or broke, in the same words on every system
// ("Connection refused", "Host not found", ...); empty when it did not.
struct SocketError {
  std::string reason;
};

// Connects to host (a name or an address) on port, giving up after
// timeout_ms milliseconds.
SocketError connect_to_server(const std::string& host, const std::string& port,
                              int timeout_ms, PlatformSocket* socket);

// Sends every byte of the text.
SocketError send_to_server(PlatformSocket socket, const std::string& text);

enum class ReceiveResult {
  kReceived,  // bytes appended to *received
  kClosed,    // the server closed the connection
  kTimedOut,  // nothing came within the time
  kFailed,    // *error says why
};

// Waits up to timeout_ms milliseconds for bytes and appends those that
// have come. Ctrl-C does not cut the wait short, so a reply is never left
// half read.
ReceiveResult receive_from_server(PlatformSocket socket, int timeout_ms,
                                  std::string* received, SocketError* error);

void close_connection(PlatformSocket* socket);

// Whether the stream is a terminal (a console on Windows), where a line can
// be written over in place after a carriage return.
bool is_terminal(std::FILE* stream);

// While a wait that the operator may want to cut short is under way,
// Ctrl-C ends the wait instead of the process: catch_wait_interruption()
// starts that, wait_interrupted() tells whether Ctrl-C came since, and
// release_wait_interruption() gives Ctrl-C its usual effect back.
void catch_wait_interruption();
bool wait_interrupted();
void release_wait_interruption();

// Sleeps for about this long, waking early when a caught Ctrl-C comes.
void pause_for(int milliseconds);

}  // namespace roriro

#endif  // RORIRO_PLATFORM_PLATFORM_H_
