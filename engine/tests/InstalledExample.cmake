# Installs the engine of a finished build into a scratch prefix, builds raincatch against that
# prefix alone with find_package(df), and plays it (RunExample.cmake).
#
#   cmake -DBUILD_DIR=<build> -DSOURCE=<engine/examples/raincatch> -DWORK=<scratch>
#         -DFIXTURES=<engine/tests/raincatch> -DGENERATOR=<generator> -DCXX=<compiler>
#         -DLIBDIR=<the install's lib folder, relative to the prefix>
#         [-DFLAGS=<compile and link flags>] -P InstalledExample.cmake
foreach(var BUILD_DIR SOURCE WORK FIXTURES GENERATOR CXX LIBDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstalledExample.cmake: pass -D${var}=...")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
endfunction()

set(prefix "${WORK}/prefix")
set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")
run("installing the engine" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component df_development
    --prefix "${prefix}")
foreach(file include/df/GameManager.h include/df/Version.h ${LIBDIR}/cmake/df/dfConfig.cmake
             ${LIBDIR}/cmake/df/dfConfigVersion.cmake ${LIBDIR}/pkgconfig/df.pc)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the engine's install has no ${file}")
  endif()
endforeach()

# The version file: a request for 0.1 finds this engine, one for 1.0 (another major) does not.
file(WRITE "${WORK}/versions/CMakeLists.txt" [[
cmake_minimum_required(VERSION 3.25)
project(versions LANGUAGES CXX)
find_package(df 1.0 QUIET)
if(df_FOUND)
  message(FATAL_ERROR "find_package(df 1.0) accepted df ${df_VERSION}")
endif()
find_package(df 0.1 REQUIRED)
if(NOT df_VERSION MATCHES "^0\\.[0-9]+\\.[0-9]+$" OR NOT TARGET df::df)
  message(FATAL_ERROR "find_package(df 0.1) gave version '${df_VERSION}'")
endif()
]])
run("asking the installed engine for versions" "${CMAKE_COMMAND}" -S "${WORK}/versions"
    -B "${WORK}/versions/build" -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}"
    "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)

run("configuring raincatch against ${prefix}" "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}"
    -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_PREFIX_PATH=${prefix}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "-DCMAKE_CXX_FLAGS=${FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
file(STRINGS "${build}/CMakeCache.txt" found REGEX "^df_DIR:")
if(NOT found STREQUAL "df_DIR:PATH=${prefix}/${LIBDIR}/cmake/df")
  message(FATAL_ERROR "raincatch found the engine elsewhere: ${found}")
endif()
run("building raincatch" "${CMAKE_COMMAND}" --build "${build}")

set(GAME "${build}/raincatch")
set(WORK "${WORK}/run")
include("${CMAKE_CURRENT_LIST_DIR}/RunExample.cmake")
