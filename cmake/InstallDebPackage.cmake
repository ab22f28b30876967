# Makes the Debian package from a finished build, the way Debian's tools would, and reproducibly:
# the same commit gives the same bytes wherever and whenever it is built.
#
#   cmake -DBUILD_DIR=<build> -DOUTPUT_DIR=<dir> -DWORK_DIR=<scratch> [-DCOMPRESSION=gzip]
#         -P InstallDebPackage.cmake
#
# (the build's `deb` target runs it). It installs the build with `cmake --install --strip` into
# WORK_DIR/root under /usr, adds the Debian changelog, normalises what a build leaves to chance
# (permissions, times), writes the control file and the md5sums, and packs the tree with
# `dpkg-deb --root-owner-group`. The package's path goes to the last line of the output and to
# WORK_DIR/deb-path.
#
# The environment it reads:
#   DEBEMAIL, DEBFULLNAME  the Maintainer, as Debian's packaging tools take them: DEBEMAIL is an
#                          address, or "Name <address>" when DEBFULLNAME is unset
#   SOURCE_DATE_EPOCH      the time stamped on every file; by default the last commit's time, or
#                          the newest release's date outside a git checkout

cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR OUTPUT_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallDebPackage.cmake: pass -D${var}=<dir>")
  endif()
endforeach()
if(NOT DEFINED COMPRESSION)
  set(COMPRESSION xz)  # what Debian uses; gzip is some 15 times faster on the songs, 15 % larger
endif()
include("${BUILD_DIR}/packaging/DebConfig.cmake")
include("${ARROWBEAT_SOURCE_DIR}/cmake/InstallChangelog.cmake")

function(fail)
  string(JOIN "" text ${ARGV})
  message(FATAL_ERROR "arrowbeat package: ${text}")
endfunction()

# run(<log> <command...>): runs a command; on failure stops with its output.
function(run log)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_FILE "${log}" ERROR_FILE "${log}.err")
  if(NOT rc EQUAL 0)
    file(READ "${log}" out)
    file(READ "${log}.err" err)
    string(JOIN " " what ${ARGN})
    fail("`${what}` failed (${rc}):\n${out}${err}")
  endif()
endfunction()

# --- the maintainer and the time every file carries ------------------------------------------
include("${ARROWBEAT_SOURCE_DIR}/cmake/DebMaintainer.cmake")
deb_maintainer(ARROWBEAT_MAINTAINER "arrowbeat package")
deb_source_date_epoch(epoch "arrowbeat package" "${ARROWBEAT_SOURCE_DIR}" "${ARROWBEAT_CHANGELOG}")

# --- the tree -----------------------------------------------------------------------------------
set(root "${WORK_DIR}/root")
set(logs "${WORK_DIR}/logs")
file(REMOVE_RECURSE "${root}" "${logs}")
file(MAKE_DIRECTORY "${root}" "${logs}")
set(ENV{DESTDIR} "${root}")
run("${logs}/install.log" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr --strip)
unset(ENV{DESTDIR})
set(game "${root}/usr/${ARROWBEAT_INSTALL_BINARY_DIR}/arrowbeat")
if(NOT EXISTS "${game}")
  fail("the build has no game binary: build it first (cmake --build ${BUILD_DIR})")
endif()
# strip(1) with no options keeps the compiler's .comment and .note sections; Debian's drops them.
set(sync "${root}/usr/${ARROWBEAT_INSTALL_BINARY_DIR}/arrowbeat-sync")
if(NOT EXISTS "${sync}")
  fail("the build has no arrowbeat-sync binary: build it first (cmake --build ${BUILD_DIR})")
endif()
run("${logs}/strip.log" strip --remove-section=.comment --remove-section=.note --strip-unneeded
    "${game}" "${sync}")

arrowbeat_read_changelog("${ARROWBEAT_CHANGELOG}")
arrowbeat_debian_changelog(changelog arrowbeat "${ARROWBEAT_MAINTAINER}")
set(doc "${root}/usr/share/doc/arrowbeat")
file(WRITE "${doc}/changelog" "${changelog}")
run("${logs}/gzip.log" gzip -9nf "${doc}/changelog")

# Permissions and times as a package has them, whatever the umask and the clock said.
run("${logs}/chmod.log" find "${root}" -type d -exec chmod 0755 {} +)
run("${logs}/chmod.log" find "${root}" -type f -perm /111 -exec chmod 0755 {} +)
run("${logs}/chmod.log" find "${root}" -type f ! -perm /111 -exec chmod 0644 {} +)

# --- the control files --------------------------------------------------------------------------
# Installed-Size as dpkg-gencontrol reckons it: each file's size rounded up to KiB, 1 for anything
# else; md5sums of the regular files in byte order of their paths.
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
set(ARROWBEAT_INSTALLED_SIZE ${kib})

# The libraries the binary links, as dpkg-shlibdeps finds them (it wants a debian/control to read).
set(shlibs "${WORK_DIR}/shlibdeps")
file(REMOVE_RECURSE "${shlibs}")
file(WRITE "${shlibs}/debian/control" "Source: arrowbeat\n\nPackage: arrowbeat\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O "-e${game}" "-e${sync}" WORKING_DIRECTORY "${shlibs}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "shlibs:Depends=([^\n]+)")
  fail("dpkg-shlibdeps (from dpkg-dev) failed:\n${err}")
endif()
set(ARROWBEAT_DEPENDS "${CMAKE_MATCH_1}")

# The font is the font package's: depend on whichever package installs the file linked to.
if(NOT ARROWBEAT_BUNDLE_FONT)
  execute_process(COMMAND dpkg-query -S "${ARROWBEAT_FONT_SOURCE}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "(^|\n)([a-z0-9][a-z0-9+.-]*)(:[a-z0-9-]+)?[,:] ")
    fail("no Debian package installs the font ${ARROWBEAT_FONT_SOURCE}, which the package links "
         "to; install fonts-dejavu-core, or configure with -DARROWBEAT_BUNDLE_FONT=ON")
  endif()
  string(APPEND ARROWBEAT_DEPENDS ", ${CMAKE_MATCH_2}")
endif()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ARROWBEAT_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(MAKE_DIRECTORY "${root}/DEBIAN")
configure_file("${ARROWBEAT_SOURCE_DIR}/packaging/control.in" "${root}/DEBIAN/control" @ONLY)
file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")
run("${logs}/chmod.log" chmod 0755 "${root}/DEBIAN")
run("${logs}/chmod.log" chmod 0644 "${root}/DEBIAN/control" "${root}/DEBIAN/md5sums")
run("${logs}/touch.log" find "${root}" -exec touch -h -d "@${epoch}" {} +)

# --- the package --------------------------------------------------------------------------------
# dpkg-deb takes SOURCE_DATE_EPOCH for the archive's times, sorts the entries, and with
# --root-owner-group owns them to root; one compressor thread keeps xz's output the same on any
# number of cores.
set(deb "${OUTPUT_DIR}/arrowbeat_${ARROWBEAT_VERSION}_${ARROWBEAT_ARCH}.deb")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
file(REMOVE "${deb}")
run("${logs}/dpkg-deb.log" dpkg-deb --root-owner-group "-Z${COMPRESSION}" --threads-max=1 --build
    "${root}" "${deb}")
file(WRITE "${WORK_DIR}/deb-path" "${deb}\n")
message(NOTICE "${deb}")
