#ifndef RORIRO_RUN_MAKE_PRE_H_
#define RORIRO_RUN_MAKE_PRE_H_

#include <string>

#include "run/console.h"

namespace roriro {

// Makes RORIRO.PRE in the current folder from the cty.dat named, and says
// what it wrote or why it wrote nothing. Returns the exit status: 0 written,
// 1 when RORIRO.PRE exists, 255 on any failure.
int run_make_pre(const std::string& cty_dat, const Console& console);

}  // namespace roriro

#endif  // RORIRO_RUN_MAKE_PRE_H_
