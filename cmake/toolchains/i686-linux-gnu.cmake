# Native 32-bit Linux (i386) on an x86-64 host, with GCC's or clang's multilib support
# (scripts/deps i386). The programs run on the host as they are, so no emulator is named;
# GoogleTest is built from its sources for the target, as in the Windows build. The compilers
# are the host's defaults unless the command line names others (scripts/fuzz names clang).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# SSE2 arithmetic, as on every x86-64 processor: x87 registers would round products to 64-bit
# mantissas, and the scanners use SSE2.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

# Packages are the target's: pkg-config reads the i386 folder only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
