# The Windows program (MinGW-w64 cross build, cmake/mingw-w64-x86_64.cmake): SFML and its
# dependencies are static libraries, and so are libstdc++, libgcc and winpthread, so that
# arrowbeat.exe imports system DLLs and OpenAL Soft's OpenAL32.dll (LGPL, kept a DLL) only.
set(SFML_STATIC_LIBRARIES TRUE)
add_link_options(-static)
# windows.h without min/max macros and the rarely used APIs, wherever it is included.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)

# DLLs the staged game carries beside arrowbeat.exe.
set(ARROWBEAT_RUNTIME_DLLS "${ARROWBEAT_WINDOWS_DEPS}/bin/OpenAL32.dll")
if(NOT EXISTS "${ARROWBEAT_RUNTIME_DLLS}")
  message(FATAL_ERROR "No OpenAL32.dll in ARROWBEAT_WINDOWS_DEPS (${ARROWBEAT_WINDOWS_DEPS}/bin): "
    "run tools/windows-deps and pass the prefix it prints.")
endif()

# The wrapper that runs a Windows program under wine, for the scripts that start the staged game.
set(ARROWBEAT_WINE_RUN "${CMAKE_CROSSCOMPILING_EMULATOR}")

# Tests and songgen run under wine (tools/wine-run); they find OpenAL32.dll in the prefix.
if(CMAKE_CROSSCOMPILING_EMULATOR AND ARROWBEAT_WINDOWS_DEPS)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_CROSSCOMPILING_EMULATOR};--dlls;${ARROWBEAT_WINDOWS_DEPS}/bin")
endif()
