#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/run.h"

int main(int argc, char** argv) {
  prepare_process();
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = run_roriro(arguments, stdin, stdout, stderr);
  end_if_interrupted();
  return status;
}
