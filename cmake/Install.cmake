# Install rules and the Debian package.
#
#   bin/arrowbeat                              launcher: cd into the data folder, log per user
#   lib/arrowbeat/arrowbeat                    the game binary (private: run it through bin/)
#   share/arrowbeat/{sprites,sounds,df-font.ttf,df-config.txt}
#   share/applications/arrowbeat.desktop
#   share/icons/hicolor/scalable/apps/arrowbeat.svg
#
# `cmake --install <build>` installs them; `cpack -G DEB` in the build folder makes the package.

if(NOT TARGET stage)
  include(Stage)  # the asset lists and the font come from there
endif()

set(ARROWBEAT_INSTALL_BINARY_DIR "lib/arrowbeat")
set(ARROWBEAT_INSTALL_DATA_DIR "share/arrowbeat")

# The launcher finds both folders relative to itself, so the prefix can move.
file(RELATIVE_PATH ARROWBEAT_LAUNCHER_TO_DATA "/prefix/bin" "/prefix/${ARROWBEAT_INSTALL_DATA_DIR}")
file(RELATIVE_PATH ARROWBEAT_LAUNCHER_TO_BINARY "/prefix/bin"
     "/prefix/${ARROWBEAT_INSTALL_BINARY_DIR}/arrowbeat")
configure_file("${PROJECT_SOURCE_DIR}/packaging/arrowbeat.in"
               "${CMAKE_BINARY_DIR}/packaging/arrowbeat" @ONLY)

if(TARGET arrowbeat)
  install(TARGETS arrowbeat RUNTIME DESTINATION "${ARROWBEAT_INSTALL_BINARY_DIR}")
endif()
install(PROGRAMS "${CMAKE_BINARY_DIR}/packaging/arrowbeat" DESTINATION bin)

install(FILES ${ARROWBEAT_SPRITE_FILES} DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}/sprites")
if(TARGET songs)
  set(_sounds)
  foreach(sound IN LISTS ARROWBEAT_SOUND_FILES)
    list(APPEND _sounds "${ARROWBEAT_SOUNDS_DIR}/${sound}")
  endforeach()
  install(FILES ${_sounds} DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}/sounds")
  unset(_sounds)
endif()
install(FILES "${ARROWBEAT_FONT_SOURCE}" DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}"
        RENAME df-font.ttf)
install(FILES "${ARROWBEAT_DEFAULT_CONFIG}" DESTINATION "${ARROWBEAT_INSTALL_DATA_DIR}")

install(FILES "${PROJECT_SOURCE_DIR}/packaging/arrowbeat.desktop" DESTINATION share/applications)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/arrowbeat.svg"
        DESTINATION share/icons/hicolor/scalable/apps)

# The Debian package. The font is bundled (the engine opens df-font.ttf in its data folder), so
# the only run-time dependencies are SFML's libraries.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "arrowbeat")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "arrowbeat developers")
set(CPACK_PACKAGE_CONTACT "arrowbeat developers <arrowbeat@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard rhythm game: hit the arrow keys on the beat")
set(CPACK_PACKAGE_DESCRIPTION
    "Arrows scroll up four lanes in time with the music; press the matching arrow key as each one crosses its target. Three songs, synthesized at build time, and a small text-mode 2D engine of its own.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "arrowbeat")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
find_program(ARROWBEAT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ARROWBEAT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsfml-audio2.5, libsfml-graphics2.5, libsfml-window2.5, libsfml-system2.5")
endif()
include(CPack)
