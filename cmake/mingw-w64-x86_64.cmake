# Cross-compiles RORIRO.EXE for 64-bit Windows with Debian's MinGW-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Where Wine is installed the build runs RORIRO.EXE under it, to make the
# RORIRO.PRE that the zip carries; -DCMAKE_CROSSCOMPILING_EMULATOR= on the
# command line builds without.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(RORIRO_WINE wine)
  if(RORIRO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${RORIRO_WINE}")
  endif()
endif()
