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

set(DEB_WHO "arrowbeat package")
include("${ARROWBEAT_SOURCE_DIR}/cmake/DebPackaging.cmake")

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
deb_run("${logs}/install.log" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr --strip)
unset(ENV{DESTDIR})
set(game "${root}/usr/${ARROWBEAT_INSTALL_BINARY_DIR}/arrowbeat")
if(NOT EXISTS "${game}")
  deb_fail("the build has no game binary: build it first (cmake --build ${BUILD_DIR})")
endif()
# strip(1) with no options keeps the compiler's .comment and .note sections; Debian's drops them.
set(sync "${root}/usr/${ARROWBEAT_INSTALL_BINARY_DIR}/arrowbeat-sync")
if(NOT EXISTS "${sync}")
  deb_fail("the build has no arrowbeat-sync binary: build it first (cmake --build ${BUILD_DIR})")
endif()
deb_run("${logs}/strip.log" strip --remove-section=.comment --remove-section=.note --strip-unneeded
    "${game}" "${sync}")

arrowbeat_read_changelog("${ARROWBEAT_CHANGELOG}")
arrowbeat_debian_changelog(changelog arrowbeat "${ARROWBEAT_MAINTAINER}")
set(doc "${root}/usr/share/doc/arrowbeat")
file(WRITE "${doc}/changelog" "${changelog}")
deb_run("${logs}/gzip.log" gzip -9nf "${doc}/changelog")

# Permissions and times as a package has them, whatever the umask and the clock said.
deb_run("${logs}/chmod.log" find "${root}" -type d -exec chmod 0755 {} +)
deb_run("${logs}/chmod.log" find "${root}" -type f -perm /111 -exec chmod 0755 {} +)
deb_run("${logs}/chmod.log" find "${root}" -type f ! -perm /111 -exec chmod 0644 {} +)

# --- the control files --------------------------------------------------------------------------
deb_size_and_sums("${root}" ARROWBEAT_INSTALLED_SIZE md5sums)

# The libraries the binary links, as dpkg-shlibdeps finds them (it wants a debian/control to read).
set(shlibs "${WORK_DIR}/shlibdeps")
file(REMOVE_RECURSE "${shlibs}")
file(WRITE "${shlibs}/debian/control" "Source: arrowbeat\n\nPackage: arrowbeat\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O "-e${game}" "-e${sync}" WORKING_DIRECTORY "${shlibs}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "shlibs:Depends=([^\n]+)")
  deb_fail("dpkg-shlibdeps (from dpkg-dev) failed:\n${err}")
endif()
set(ARROWBEAT_DEPENDS "${CMAKE_MATCH_1}")

# The font is the font package's: depend on whichever package installs the file linked to.
if(NOT ARROWBEAT_BUNDLE_FONT)
  execute_process(COMMAND dpkg-query -S "${ARROWBEAT_FONT_SOURCE}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "(^|\n)([a-z0-9][a-z0-9+.-]*)(:[a-z0-9-]+)?[,:] ")
    deb_fail("no Debian package installs the font ${ARROWBEAT_FONT_SOURCE}, which the package "
             "links to; install fonts-dejavu-core, or configure with -DARROWBEAT_BUNDLE_FONT=ON")
  endif()
  string(APPEND ARROWBEAT_DEPENDS ", ${CMAKE_MATCH_2}")
endif()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ARROWBEAT_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
deb_pack("${root}" "${ARROWBEAT_SOURCE_DIR}/packaging/control.in" "${md5sums}" "${epoch}"
         "${logs}" "${OUTPUT_DIR}/arrowbeat_${ARROWBEAT_VERSION}_${ARROWBEAT_ARCH}.deb"
         "${COMPRESSION}" "${WORK_DIR}")
