# The run folder: everything the game needs beside its binary, laid out the way it looks its
# assets up (relative to the working directory), so `cd build/<preset>/game && ./arrowbeat` plays.
#
#   game/arrowbeat        the binary (arrowbeat.exe and OpenAL32.dll on Windows)
#   game/arrowbeat-sync   the audio calibration program
#   game/sprites/*.txt    the seven sprites, from the source tree
#   game/sounds/*.wav     the four tracks synthesized by tools/songgen
#   game/sounds/click.wav the calibration click track, written by tools/clickgen
#   game/df-font.ttf      DejaVu Sans Mono, from Debian's fonts-dejavu-core
#   game/df-config.txt    every engine setting at its default, commented out
#   game/df-alsoft.conf   the sound library's settings for the game
#
# The `stage` target rebuilds it on every build; copies are made only where contents differ.

set(ARROWBEAT_RUN_DIR "${CMAKE_BINARY_DIR}/game" CACHE INTERNAL "The staged, ready-to-run game folder")

set(ARROWBEAT_FONT_SOURCE "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
    CACHE FILEPATH "The monospaced TrueType font staged as df-font.ttf")
if(NOT EXISTS "${ARROWBEAT_FONT_SOURCE}")
  message(FATAL_ERROR
    "The game's font ${ARROWBEAT_FONT_SOURCE} is missing. Install Debian's fonts-dejavu-core "
    "package (apt-get install fonts-dejavu-core), or point ARROWBEAT_FONT_SOURCE at another "
    "monospaced TrueType font.")
endif()

# tools/songgen writes the tracks here; it may not define the variable in this scope.
if(NOT DEFINED ARROWBEAT_SOUNDS_DIR)
  set(ARROWBEAT_SOUNDS_DIR "${CMAKE_BINARY_DIR}/sounds")
endif()
set(ARROWBEAT_SOUND_FILES tetris.wav Travelers.wav "Weight of the World.wav" titlemusic.wav)

file(GLOB ARROWBEAT_SPRITE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/sprites/*.txt")
set(ARROWBEAT_DEFAULT_CONFIG "${PROJECT_SOURCE_DIR}/packaging/df-config.txt")
# The sound library's settings for the game (a shorter mixing period), read via ALSOFT_CONF.
set(ARROWBEAT_SOUND_SETTINGS "${PROJECT_SOURCE_DIR}/packaging/df-alsoft.conf")

set(_stage_commands
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${ARROWBEAT_RUN_DIR}/sprites"
          "${ARROWBEAT_RUN_DIR}/sounds"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${ARROWBEAT_SPRITE_FILES}
          "${ARROWBEAT_RUN_DIR}/sprites/"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ARROWBEAT_FONT_SOURCE}"
          "${ARROWBEAT_RUN_DIR}/df-font.ttf"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ARROWBEAT_DEFAULT_CONFIG}"
          "${ARROWBEAT_RUN_DIR}/df-config.txt"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ARROWBEAT_SOUND_SETTINGS}"
          "${ARROWBEAT_RUN_DIR}/df-alsoft.conf")
set(_stage_depends)

if(TARGET arrowbeat)
  list(APPEND _stage_commands
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:arrowbeat>"
            "${ARROWBEAT_RUN_DIR}/arrowbeat${CMAKE_EXECUTABLE_SUFFIX}")
  foreach(dll IN LISTS ARROWBEAT_RUNTIME_DLLS)
    list(APPEND _stage_commands COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${dll}"
         "${ARROWBEAT_RUN_DIR}/")
  endforeach()
  list(APPEND _stage_depends arrowbeat)
else()
  message(STATUS "Run folder: no arrowbeat target yet; ${ARROWBEAT_RUN_DIR} gets the assets only")
endif()

if(TARGET arrowbeat-sync)
  list(APPEND _stage_commands
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:arrowbeat-sync>"
            "${ARROWBEAT_RUN_DIR}/arrowbeat-sync${CMAKE_EXECUTABLE_SUFFIX}")
  list(APPEND _stage_depends arrowbeat-sync)
endif()
if(TARGET click_track)
  list(APPEND _stage_commands
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ARROWBEAT_CLICK_TRACK}"
            "${ARROWBEAT_RUN_DIR}/sounds/click.wav")
  list(APPEND _stage_depends click_track)
endif()

if(TARGET songs)
  foreach(sound IN LISTS ARROWBEAT_SOUND_FILES)
    list(APPEND _stage_commands
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ARROWBEAT_SOUNDS_DIR}/${sound}"
              "${ARROWBEAT_RUN_DIR}/sounds/${sound}")
  endforeach()
  list(APPEND _stage_depends songs)
else()
  message(STATUS "Run folder: no songs target; the staged game will be silent")
endif()

add_custom_target(stage ALL
  ${_stage_commands}
  COMMENT "Staging the run folder ${ARROWBEAT_RUN_DIR}"
  VERBATIM)
if(_stage_depends)
  add_dependencies(stage ${_stage_depends})
endif()
unset(_stage_commands)
unset(_stage_depends)
