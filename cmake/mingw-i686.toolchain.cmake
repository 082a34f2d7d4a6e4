# Debian's mingw-w64 compilers for 32-bit Windows, posix thread model (std::thread and
# std::mutex); everything the DLL and the test programs need is linked in statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# Doubles in SSE2 registers, not the x87's 80-bit ones: date-times and amounts round exactly as
# on the 64-bit build, instead of differing in the last bit with where the compiler spills.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
# The libraries Debian ships for Linux only, built for mingw (scripts/lib/win32-deps.sh).
if(PT_WIN32_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${PT_WIN32_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine; ctest starts each one through it (scripts/lib/wine-test.sh).
find_program(PT_WINE wine)
if(PT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-test.sh)
endif()
