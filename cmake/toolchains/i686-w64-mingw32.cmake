# Cross-build for 32-bit Windows with MinGW-w64 (Debian's g++-mingw-w64-i686). The posix
# threads variant of the compilers: the win32 variant has no std::mutex or std::thread.
# Programs built here run through Wine, so ctest and the build steps that run a program
# (test discovery, the table generator) work on the Linux host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ROVODIVUR_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ROVODIVUR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROVODIVUR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ROVODIVUR_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${ROVODIVUR_MINGW_TRIPLE}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ROVODIVUR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2, which every processor that runs a supported Windows has: the scanners use it, and
# floating-point arithmetic is done in it (x87 registers would round products to 64-bit
# mantissas instead of doubles).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# The DLL and every program run on a Windows machine with nothing else installed: the GCC
# runtime and the C++ library are linked in, winpthread too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

find_program(ROVODIVUR_WINE NAMES wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ROVODIVUR_WINE})
