# Turns land-110m.txt into a C++ source file, at build time and with nothing
# but cmake, so that the Windows cross build makes the same bytes:
#   cmake -DINPUT=land-110m.txt -DOUTPUT=land_points.cc -P embed_land.cmake
file(STRINGS "${INPUT}" lines)
set(points "")
set(sizes "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" numbers "${line}")
  list(LENGTH numbers count)
  math(EXPR pairs "${count} / 2")
  string(REPLACE " " ", " listed "${line}")
  string(APPEND points "    ${listed},\n")
  string(APPEND sizes "    ${pairs},\n")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Made from chart/land/land-110m.txt by chart/land/embed_land.cmake.
#include \"chart/land_data.h\"

namespace roriro {

extern const std::int16_t kLandPoints[] = {
${points}};
extern const std::uint16_t kLandRingSizes[] = {
${sizes}};
extern const std::size_t kLandRingCount =
    sizeof kLandRingSizes / sizeof kLandRingSizes[0];

}  // namespace roriro
")
# An unchanged file keeps its time, so nothing rebuilds for nothing.
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
