# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix thread model, so std::thread
# and std::mutex work). The libraries built for Windows (tools/windows-deps) live in one prefix,
# named by ARROWBEAT_WINDOWS_DEPS (cache variable or environment); it is searched like a sysroot.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

if(NOT ARROWBEAT_WINDOWS_DEPS AND DEFINED ENV{ARROWBEAT_WINDOWS_DEPS})
  set(ARROWBEAT_WINDOWS_DEPS "$ENV{ARROWBEAT_WINDOWS_DEPS}")
endif()
# try_compile projects get the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARROWBEAT_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
if(ARROWBEAT_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${ARROWBEAT_WINDOWS_DEPS}")
  list(APPEND CMAKE_PREFIX_PATH "${ARROWBEAT_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
unset(_mingw)
