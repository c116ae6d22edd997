# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# threads flavour, which the C++ standard library's threads need), running
# the results under Wine:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DPENTAGON_GUI=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PENTAGON_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PENTAGON_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PENTAGON_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PENTAGON_MINGW}-windres)

# Libraries and headers come from the target's tree only; programs from the
# host's.
set(CMAKE_FIND_ROOT_PATH /usr/${PENTAGON_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs without Qt link the compiler's run-time statically, so Wine needs
# no MinGW DLLs beside them. Qt's DLLs link it dynamically, and a program
# built against them must share that one copy:
# -DPENTAGON_MINGW_STATIC_RUNTIME=OFF.
option(PENTAGON_MINGW_STATIC_RUNTIME "Link the compiler's run-time statically" ON)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PENTAGON_MINGW_STATIC_RUNTIME)
if(PENTAGON_MINGW_STATIC_RUNTIME)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

find_program(PENTAGON_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(PENTAGON_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PENTAGON_WINE64})
endif()
