# Install rules, laid out as Debian lays out a game, and the Debian package.
#
#   games/arrowbeat                               launcher: cd into the data folder, log per user
#   games/arrowbeat-sync                          the calibration program's launcher, the same way
#   lib/games/arrowbeat/arrowbeat                 the game binary (private: run it through games/)
#   lib/games/arrowbeat/arrowbeat-sync            the calibration program
#   share/games/arrowbeat/{sprites,sounds,df-config.txt,df-alsoft.conf}
#   share/games/arrowbeat/df-font.ttf             a link to the font (a copy with ARROWBEAT_BUNDLE_FONT)
#   share/applications/<app id>.desktop
#   share/metainfo/<app id>.metainfo.xml          AppStream: what software centres show
#   share/icons/hicolor/scalable/apps/arrowbeat.svg
#   share/man/man6/arrowbeat.6.gz, arrowbeat-sync.6.gz
#   share/doc/arrowbeat/copyright
#
# `cmake --install <build> [--prefix <dir>]` installs them. The `deb` target (or
# cmake/InstallDebPackage.cmake run by hand) makes the Debian package from the same rules; see
# docs/run-folder.md.

if(NOT TARGET stage)
  include(Stage)  # the asset lists and the font come from there
endif()
include(InstallChangelog)

set(ARROWBEAT_INSTALL_LAUNCHER_DIR "games")
set(ARROWBEAT_INSTALL_BINARY_DIR "lib/games/arrowbeat")
set(ARROWBEAT_INSTALL_DATA_DIR "share/games/arrowbeat")

# The desktop entry's and the AppStream component's id. AppStream wants a reverse domain name; the
# project has no domain of its own yet, so the reserved example domain stands in (see
# docs/run-folder.md). The screenshot is docs/screenshot.png as the project's site would serve it.
set(ARROWBEAT_APP_ID "example.arrowbeat.arrowbeat" CACHE STRING
    "Reverse-domain id of the desktop entry and the AppStream component")
set(ARROWBEAT_HOMEPAGE "https://arrowbeat.example" CACHE STRING
    "The project's web site, which serves docs/screenshot.png as screenshot.png")
set(ARROWBEAT_SCREENSHOT_URL "${ARROWBEAT_HOMEPAGE}/screenshot.png")

if(WIN32)
  set(_bundle_font_default ON)
else()
  set(_bundle_font_default OFF)
endif()
option(ARROWBEAT_BUNDLE_FONT "Install a copy of the font instead of a link to the system's file"
       ${_bundle_font_default})
unset(_bundle_font_default)

# --- the release: one version, the one in project(); its date and notes from CHANGELOG.md --------
set(ARROWBEAT_CHANGELOG "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARROWBEAT_CHANGELOG}"
                                                               "${PROJECT_SOURCE_DIR}/LICENSE")
arrowbeat_read_changelog("${ARROWBEAT_CHANGELOG}")
if(NOT ARROWBEAT_CHANGELOG_0_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR
    "CHANGELOG.md's newest release is ${ARROWBEAT_CHANGELOG_0_VERSION}, but project() says "
    "${PROJECT_VERSION}: add a `## ${PROJECT_VERSION} (<YYYY-MM-DD>)` section on top of it.")
endif()
set(ARROWBEAT_VERSION "${PROJECT_VERSION}")
set(ARROWBEAT_RELEASE_DATE "${ARROWBEAT_CHANGELOG_0_DATE}")

set(_packaging "${CMAKE_BINARY_DIR}/packaging")

# --- the launcher, which finds both folders relative to itself, so the prefix can move -----------
file(RELATIVE_PATH ARROWBEAT_LAUNCHER_TO_DATA "/prefix/${ARROWBEAT_INSTALL_LAUNCHER_DIR}"
     "/prefix/${ARROWBEAT_INSTALL_DATA_DIR}")
# One script for both programs: the game logs to df.log, the calibration program to sync.log, so
# that calibrating keeps the game's last log.
foreach(_launched IN ITEMS arrowbeat arrowbeat-sync)
  set(LAUNCHED "${_launched}")
  set(LOG_NAME "df.log")
  if(_launched STREQUAL "arrowbeat-sync")
    set(LOG_NAME "sync.log")
  endif()
  file(RELATIVE_PATH LAUNCHER_TO_PROGRAM "/prefix/${ARROWBEAT_INSTALL_LAUNCHER_DIR}"
       "/prefix/${ARROWBEAT_INSTALL_BINARY_DIR}/${_launched}")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/arrowbeat.in" "${_packaging}/${_launched}" @ONLY)
endforeach()

# --- the manual page, the AppStream metadata and the copyright file -------------------------------
configure_file("${PROJECT_SOURCE_DIR}/packaging/arrowbeat.6.in" "${_packaging}/arrowbeat.6" @ONLY)
# Compressed as Debian wants it, without a name or a time in the header (-n), so the bytes depend
# on the page alone.
add_custom_command(
  OUTPUT "${_packaging}/arrowbeat.6.gz"
  COMMAND gzip -9nkf "${_packaging}/arrowbeat.6"
  DEPENDS "${_packaging}/arrowbeat.6"
  COMMENT "Compressing the manual page"
  VERBATIM)
configure_file("${PROJECT_SOURCE_DIR}/packaging/arrowbeat-sync.6.in" "${_packaging}/arrowbeat-sync.6"
               @ONLY)
add_custom_command(
  OUTPUT "${_packaging}/arrowbeat-sync.6.gz"
  COMMAND gzip -9nkf "${_packaging}/arrowbeat-sync.6"
  DEPENDS "${_packaging}/arrowbeat-sync.6"
  COMMENT "Compressing the calibration program's manual page"
  VERBATIM)
add_custom_target(manual ALL DEPENDS "${_packaging}/arrowbeat.6.gz"
                                     "${_packaging}/arrowbeat-sync.6.gz")

arrowbeat_appstream_releases(ARROWBEAT_APPSTREAM_RELEASES "    ")
configure_file("${PROJECT_SOURCE_DIR}/packaging/arrowbeat.metainfo.xml.in"
               "${_packaging}/${ARROWBEAT_APP_ID}.metainfo.xml" @ONLY)

include(DebPackaging)
deb_licence_paragraph("${PROJECT_SOURCE_DIR}/LICENSE" ARROWBEAT_COPYRIGHT ARROWBEAT_LICENSE_TEXT)
configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright.in" "${_packaging}/copyright" @ONLY)
unset(_licence)
unset(_copyright_line)
unset(_leading)
unset(_line)

# --- the rules ----------------------------------------------------------------------------------
if(TARGET arrowbeat)
  install(TARGETS arrowbeat RUNTIME DESTINATION "${ARROWBEAT_INSTALL_BINARY_DIR}")
endif()
install(PROGRAMS "${_packaging}/arrowbeat" DESTINATION "${ARROWBEAT_INSTALL_LAUNCHER_DIR}")
if(TARGET arrowbeat-sync)
  install(TARGETS arrowbeat-sync RUNTIME DESTINATION "${ARROWBEAT_INSTALL_BINARY_DIR}")
  install(PROGRAMS "${_packaging}/arrowbeat-sync" DESTINATION "${ARROWBEAT_INSTALL_LAUNCHER_DIR}")
endif()

install(FILES ${ARROWBEAT_SPRITE_FILES} DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}/sprites")
if(TARGET songs)
  set(_sounds)
  foreach(sound IN LISTS ARROWBEAT_SOUND_FILES)
    list(APPEND _sounds "${ARROWBEAT_SOUNDS_DIR}/${sound}")
  endforeach()
  install(FILES ${_sounds} DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}/sounds")
  unset(_sounds)
endif()
if(TARGET click_track)
  install(FILES "${ARROWBEAT_CLICK_TRACK}" DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}/sounds")
endif()
install(FILES "${ARROWBEAT_DEFAULT_CONFIG}" "${ARROWBEAT_SOUND_SETTINGS}"
        DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}")

# The font belongs to the system's font package: the installed game links to that file, so it
# follows the package's fixes and the Debian package depends on it instead of carrying a copy.
# The link is relative when the font lies under the install prefix (a package's root, /usr), so
# it holds in a root unpacked elsewhere too; otherwise it names the font's absolute path.
if(ARROWBEAT_BUNDLE_FONT)
  install(FILES "${ARROWBEAT_FONT_SOURCE}" DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}"
          RENAME df-font.ttf)
else()
  install(CODE "
    set(_font \"${ARROWBEAT_FONT_SOURCE}\")
    string(REGEX REPLACE \"/+$\" \"\" _prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(_data \"\${_prefix}/${ARROWBEAT_INSTALL_DATA_DIR}\")
    string(FIND \"\${_font}\" \"\${_prefix}/\" _at)
    if(_at EQUAL 0)
      file(RELATIVE_PATH _font \"\${_data}\" \"\${_font}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${_data}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${_data}/df-font.ttf -> \${_font}\")
    file(CREATE_LINK \"\${_font}\" \"\$ENV{DESTDIR}\${_data}/df-font.ttf\" SYMBOLIC)
  ")
endif()

install(FILES "${PROJECT_SOURCE_DIR}/packaging/arrowbeat.desktop" DESTINATION share/applications
        RENAME "${ARROWBEAT_APP_ID}.desktop")
install(FILES "${_packaging}/${ARROWBEAT_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/arrowbeat.svg"
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${_packaging}/arrowbeat.6.gz" DESTINATION share/man/man6)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/arrowbeat-sync.desktop" DESTINATION share/applications
        RENAME "${ARROWBEAT_APP_ID}-sync.desktop")
install(FILES "${_packaging}/arrowbeat-sync.6.gz" DESTINATION share/man/man6)
install(FILES "${_packaging}/copyright" DESTINATION share/doc/arrowbeat)

# --- the Debian package -------------------------------------------------------------------------
# What the package script needs to know of this build.
file(CONFIGURE OUTPUT "${_packaging}/DebConfig.cmake" CONTENT [[
set(ARROWBEAT_SOURCE_DIR "@PROJECT_SOURCE_DIR@")
set(ARROWBEAT_VERSION "@ARROWBEAT_VERSION@")
set(ARROWBEAT_CHANGELOG "@ARROWBEAT_CHANGELOG@")
set(ARROWBEAT_FONT_SOURCE "@ARROWBEAT_FONT_SOURCE@")
set(ARROWBEAT_BUNDLE_FONT "@ARROWBEAT_BUNDLE_FONT@")
set(ARROWBEAT_INSTALL_BINARY_DIR "@ARROWBEAT_INSTALL_BINARY_DIR@")
set(DF_PACKAGE_VERSION "@DF_VERSION@")
]] @ONLY)

# cmake --build <build> --target deb: the package in <build>/, its path on the last line.
set(_deb_depends manual)
foreach(_target arrowbeat arrowbeat-sync songs click_track)
  if(TARGET ${_target})
    list(APPEND _deb_depends ${_target})
  endif()
endforeach()
add_custom_target(deb
  COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}" "-DOUTPUT_DIR=${CMAKE_BINARY_DIR}"
          "-DWORK_DIR=${CMAKE_BINARY_DIR}/deb" -P "${PROJECT_SOURCE_DIR}/cmake/InstallDebPackage.cmake"
  COMMENT "Making the Debian package"
  USES_TERMINAL
  VERBATIM)
add_dependencies(deb ${_deb_depends})
unset(_deb_depends)
unset(_target)

# cmake --build <build> --target deb-dev: libdf-dev, the engine's development package, beside it.
if(TARGET df)
  add_custom_target(deb-dev
    COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}" "-DOUTPUT_DIR=${CMAKE_BINARY_DIR}"
            "-DWORK_DIR=${CMAKE_BINARY_DIR}/deb-dev"
            -P "${PROJECT_SOURCE_DIR}/cmake/InstallDevPackage.cmake"
    COMMENT "Making the engine's development package"
    USES_TERMINAL
    VERBATIM)
  add_dependencies(deb-dev df)
endif()
unset(_packaging)
