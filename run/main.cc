#include <cstdio>
#include <string>
#include <vector>

#include "country_data/platform.h"
#include "run/run.h"

int main(int argc, char** argv) {
  use_binary_standard_streams();
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = run_roriro(arguments, stdin, stdout, stderr);
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}
