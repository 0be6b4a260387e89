// Holds a file open the way a running logger holds its country file: for
// reading and writing, shared with no one, (with "read") shared for
// reading only, or (with "all") shared for everything, deletion included.
// Says "held" once it has the file, and lets go when its standard input
// ends.
//
//   hold_file.exe NAME [read|all]

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The tests pass plain ASCII names, so each byte is one UTF-16 unit.
std::wstring wide_name(const char* name) {
  std::wstring wide;
  for (const char* c = name; *c != '\0'; ++c) {
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
  }
  return wide;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: hold_file NAME [read|all]\n");
    return 1;
  }
  const std::string mode = argc == 3 ? argv[2] : "";
  DWORD sharing = mode == "read" ? FILE_SHARE_READ
                  : mode == "all"
                      ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                      : 0;
  HANDLE handle = CreateFileW(wide_name(argv[1]).c_str(),
                              GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open %s: Windows error %lu\n",
                 argv[1], GetLastError());
    return 1;
  }
  // Text mode would send "held\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  // The test decides when the file is let go by closing this program's
  // standard input.
  char buffer[256];
  while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
  }
  CloseHandle(handle);
  return 0;
}
