// Reads prompt answers from arbitrary typed bytes until the input ends.
// Every accepted answer must be a finite number within its limit, and the
// reading must come to an end.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "heading/decimal_number.h"
#include "run/prompts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t length = roriro::decimal_number_length(text);
  if (length > size) std::abort();
  if (length > 0) {
    double value = roriro::decimal_to_double(text.substr(0, length));
    if (std::isnan(value)) std::abort();
  }
  roriro::read_coordinate_text(text);

  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  roriro::AnswerInput input;
  input.file = file;
  // Each answer or rejection consumes at least one byte, so this bound
  // catches a reader that stops consuming.
  for (std::size_t reads = 0; reads <= size + 1; ++reads) {
    double value = 0;
    const roriro::CoordinateRules& rules =
        reads % 2 == 0 ? roriro::kLatitudeRules : roriro::kLongitudeRules;
    roriro::AnswerResult result = read_coordinate_answer(&input, rules, &value);
    if (result == roriro::AnswerResult::kEnded) {
      std::fclose(file);
      return 0;
    }
    if (result == roriro::AnswerResult::kNumber &&
        !(std::isfinite(value) && std::fabs(value) <= rules.limit)) {
      std::abort();
    }
  }
  std::abort();
}
