# Makes libdf-dev, the engine's development package, from a finished build, reproducibly:
#
#   cmake -DBUILD_DIR=<build> -DOUTPUT_DIR=<dir> -DWORK_DIR=<scratch> [-DCOMPRESSION=gzip]
#         -P InstallDevPackage.cmake
#
# (the build's `deb-dev` target runs it). It installs the engine's component (df_development:
# headers, static library, CMake and pkg-config files) under /usr, adds the copyright and the
# changelog, normalises permissions and times, and packs the tree as InstallDebPackage.cmake packs
# the game. DEBEMAIL, DEBFULLNAME and SOURCE_DATE_EPOCH are read as there. The package's path goes
# to the last line of the output and to WORK_DIR/deb-path.

cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR OUTPUT_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallDevPackage.cmake: pass -D${var}=<dir>")
  endif()
endforeach()
if(NOT DEFINED COMPRESSION)
  set(COMPRESSION xz)
endif()
include("${BUILD_DIR}/packaging/DebConfig.cmake")
include("${ARROWBEAT_SOURCE_DIR}/cmake/InstallChangelog.cmake")
include("${ARROWBEAT_SOURCE_DIR}/cmake/DebMaintainer.cmake")

function(run log)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_FILE "${log}" ERROR_FILE "${log}.err")
  if(NOT rc EQUAL 0)
    file(READ "${log}" out)
    file(READ "${log}.err" err)
    string(JOIN " " what ${ARGN})
    message(FATAL_ERROR "libdf-dev package: `${what}` failed (${rc}):\n${out}${err}")
  endif()
endfunction()

deb_maintainer(DF_MAINTAINER "libdf-dev package")
deb_source_date_epoch(epoch "libdf-dev package" "${ARROWBEAT_SOURCE_DIR}" "${ARROWBEAT_CHANGELOG}")

# --- the tree -----------------------------------------------------------------------------------
set(root "${WORK_DIR}/root")
set(logs "${WORK_DIR}/logs")
file(REMOVE_RECURSE "${root}" "${logs}")
file(MAKE_DIRECTORY "${root}" "${logs}")
set(ENV{DESTDIR} "${root}")
run("${logs}/install.log" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
    --component df_development)
unset(ENV{DESTDIR})
file(GLOB_RECURSE archives "${root}/usr/lib/*.a")
if(NOT archives)
  message(FATAL_ERROR "libdf-dev package: the build has no engine library: build it first")
endif()
# As Debian's dh_strip does for static libraries: no debugging symbols, no compiler notes.
foreach(archive IN LISTS archives)
  run("${logs}/strip.log" strip --strip-debug --remove-section=.comment --remove-section=.note
      --enable-deterministic-archives "${archive}")
endforeach()

set(doc "${root}/usr/share/doc/libdf-dev")
file(MAKE_DIRECTORY "${doc}")
arrowbeat_read_changelog("${ARROWBEAT_CHANGELOG}")
arrowbeat_debian_changelog(changelog libdf-dev "${DF_MAINTAINER}")
file(WRITE "${doc}/changelog" "${changelog}")
run("${logs}/gzip.log" gzip -9nf "${doc}/changelog")

# The licence as a DEP-5 paragraph, as the game's copyright file has it.
file(STRINGS "${ARROWBEAT_SOURCE_DIR}/LICENSE" licence)
list(POP_FRONT licence copyright_line)
string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" DF_COPYRIGHT "${copyright_line}")
set(DF_LICENSE_TEXT "")
set(leading TRUE)
foreach(line IN LISTS licence)
  if(line STREQUAL "")
    if(NOT leading)
      string(APPEND DF_LICENSE_TEXT " .\n")
    endif()
  else()
    set(leading FALSE)
    string(APPEND DF_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" DF_LICENSE_TEXT "${DF_LICENSE_TEXT}")
configure_file("${ARROWBEAT_SOURCE_DIR}/packaging/copyright-dev.in" "${doc}/copyright" @ONLY)

run("${logs}/chmod.log" find "${root}" -type d -exec chmod 0755 {} +)
run("${logs}/chmod.log" find "${root}" -type f -exec chmod 0644 {} +)

# --- the control files --------------------------------------------------------------------------
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
list(SORT entries)
set(kib 0)
set(md5sums "")
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${root}/${entry}" OR IS_DIRECTORY "${root}/${entry}")
    math(EXPR kib "${kib} + 1")
  else()
    file(SIZE "${root}/${entry}" size)
    math(EXPR kib "${kib} + (${size} + 1023) / 1024")
    file(MD5 "${root}/${entry}" sum)
    string(APPEND md5sums "${sum}  ${entry}\n")
  endif()
endforeach()
set(DF_INSTALLED_SIZE ${kib})
set(DF_VERSION "${DF_PACKAGE_VERSION}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE DF_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(MAKE_DIRECTORY "${root}/DEBIAN")
configure_file("${ARROWBEAT_SOURCE_DIR}/packaging/control-dev.in" "${root}/DEBIAN/control" @ONLY)
file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")
run("${logs}/chmod.log" chmod 0755 "${root}/DEBIAN")
run("${logs}/chmod.log" chmod 0644 "${root}/DEBIAN/control" "${root}/DEBIAN/md5sums")
run("${logs}/touch.log" find "${root}" -exec touch -h -d "@${epoch}" {} +)

# --- the package --------------------------------------------------------------------------------
set(deb "${OUTPUT_DIR}/libdf-dev_${DF_VERSION}_${DF_ARCH}.deb")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
file(REMOVE "${deb}")
run("${logs}/dpkg-deb.log" dpkg-deb --root-owner-group "-Z${COMPRESSION}" --threads-max=1 --build
    "${root}" "${deb}")
file(WRITE "${WORK_DIR}/deb-path" "${deb}\n")
message(NOTICE "${deb}")
