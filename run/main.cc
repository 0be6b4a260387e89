#include <cstdio>

#include "platform/platform.h"
#include "run/console.h"
#include "run/messages.h"
#include "run/run.h"

int main(int argc, char** argv) {
  roriro::prepare_process();
  int status = roriro::run_roriro(roriro::program_arguments(argc, argv), stdin,
                                  stdout, stderr);
  roriro::end_if_interrupted();
  // Started from Explorer, the window would close before a word of it
  // could be read.
  if (roriro::console_closes_at_exit()) {
    roriro::write(stdout, roriro::kPressEnterToClose);
    std::fflush(stdout);
    roriro::wait_for_enter();
  }
  return status;
}
