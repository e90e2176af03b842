# SPDX-License-Identifier: Apache-2.0
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Only the core and k52-screen build there (Debian has no Qt for Windows); the programs run on
# Windows, or here under Wine (wine64), which CMake uses to run the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(k52_mingw x86_64-w64-mingw32)

# The POSIX thread model: its libstdc++ has std::thread and std::mutex, which GoogleTest uses.
set(CMAKE_C_COMPILER ${k52_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${k52_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${k52_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${k52_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes linked in: k52-screen.exe is one file that needs no MinGW DLL beside it.
# No link time in the header, so that every build gives the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

find_program(K52_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(K52_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${K52_WINE})
endif()
