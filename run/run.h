#ifndef RORIRO_RUN_RUN_H_
#define RORIRO_RUN_RUN_H_

#include <cstdio>
#include <string>
#include <vector>

namespace roriro {

// One whole run: arguments, location file, prompts, backup, rewrite and the
// closing message. Returns the exit status (0 on success, 1 or 255).
int run_roriro(const std::vector<std::string>& arguments, std::FILE* in,
               std::FILE* out, std::FILE* err);

}  // namespace roriro

#endif  // RORIRO_RUN_RUN_H_
