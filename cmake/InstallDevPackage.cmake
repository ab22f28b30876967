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

set(DEB_WHO "libdf-dev package")
include("${ARROWBEAT_SOURCE_DIR}/cmake/DebPackaging.cmake")

deb_maintainer(DF_MAINTAINER "libdf-dev package")
deb_source_date_epoch(epoch "libdf-dev package" "${ARROWBEAT_SOURCE_DIR}" "${ARROWBEAT_CHANGELOG}")

# --- the tree -----------------------------------------------------------------------------------
set(root "${WORK_DIR}/root")
set(logs "${WORK_DIR}/logs")
file(REMOVE_RECURSE "${root}" "${logs}")
file(MAKE_DIRECTORY "${root}" "${logs}")
set(ENV{DESTDIR} "${root}")
deb_run("${logs}/install.log" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
    --component df_development)
unset(ENV{DESTDIR})
file(GLOB_RECURSE archives "${root}/usr/lib/*.a")
if(NOT archives)
  message(FATAL_ERROR "libdf-dev package: the build has no engine library: build it first")
endif()
# As Debian's dh_strip does for static libraries: no debugging symbols, no compiler notes.
foreach(archive IN LISTS archives)
  deb_run("${logs}/strip.log" strip --strip-debug --remove-section=.comment --remove-section=.note
      --enable-deterministic-archives "${archive}")
endforeach()

set(doc "${root}/usr/share/doc/libdf-dev")
file(MAKE_DIRECTORY "${doc}")
arrowbeat_read_changelog("${ARROWBEAT_CHANGELOG}")
arrowbeat_debian_changelog(changelog libdf-dev "${DF_MAINTAINER}")
file(WRITE "${doc}/changelog" "${changelog}")
deb_run("${logs}/gzip.log" gzip -9nf "${doc}/changelog")

# The licence as a DEP-5 paragraph, as the game's copyright file has it.
deb_licence_paragraph("${ARROWBEAT_SOURCE_DIR}/LICENSE" DF_COPYRIGHT DF_LICENSE_TEXT)
configure_file("${ARROWBEAT_SOURCE_DIR}/packaging/copyright-dev.in" "${doc}/copyright" @ONLY)

deb_run("${logs}/chmod.log" find "${root}" -type d -exec chmod 0755 {} +)
deb_run("${logs}/chmod.log" find "${root}" -type f -exec chmod 0644 {} +)

# --- the control files --------------------------------------------------------------------------
deb_size_and_sums("${root}" DF_INSTALLED_SIZE md5sums)
set(DF_VERSION "${DF_PACKAGE_VERSION}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE DF_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
deb_pack("${root}" "${ARROWBEAT_SOURCE_DIR}/packaging/control-dev.in" "${md5sums}" "${epoch}"
         "${logs}" "${OUTPUT_DIR}/libdf-dev_${DF_VERSION}_${DF_ARCH}.deb" "${COMPRESSION}"
         "${WORK_DIR}")
