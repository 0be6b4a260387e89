#include <cstdio>

#include "platform/platform.h"
#include "run/console.h"
#include "run/messages.h"
#include "run/run.h"

int main(int argc, char** argv) {
  prepare_process();
  int status = run_roriro(program_arguments(argc, argv), stdin, stdout, stderr);
  end_if_interrupted();
  // Started from Explorer, the window would close before a word of it
  // could be read.
  if (console_closes_at_exit()) {
    write(stdout, kPressEnterToClose);
    std::fflush(stdout);
    wait_for_enter();
  }
  return status;
}
