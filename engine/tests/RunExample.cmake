# Plays raincatch headless from a scripted input and checks what it logged and drew.
#
#   cmake -DGAME=<binary> -DWORK=<scratch dir> -DFIXTURES=<engine/tests/raincatch>
#         [-DEMULATOR=<runner|arg|...>] -P RunExample.cmake
#
# The game's folder (sprites, df-font.ttf) is copied into WORK with the fixture's configuration
# and keys; the game's own log lines and the last frame must be the expected ones.
foreach(var GAME WORK FIXTURES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunExample.cmake: pass -D${var}=...")
  endif()
endforeach()
string(REPLACE "|" ";" emulator "${EMULATOR}")

get_filename_component(game_dir "${GAME}" DIRECTORY)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${game_dir}/sprites" "${game_dir}/df-font.ttf" "${FIXTURES}/df-config.txt"
     "${FIXTURES}/keys.txt" DESTINATION "${WORK}")

execute_process(COMMAND ${emulator} "${GAME}" WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc
                TIMEOUT 60)
if(NOT EXISTS "${WORK}/raincatch.log")
  message(FATAL_ERROR "raincatch exited with ${rc} and wrote no log")
endif()
file(READ "${WORK}/raincatch.log" log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "raincatch exited with ${rc}; its log:\n${log}")
endif()

# The game's lines and the engine's last, each as "step N  message" (the seconds are the
# virtual clock's, so the step says as much).
file(STRINGS "${WORK}/raincatch.log" lines REGEX "  (raincatch: |GAME: shut down)")
set(got "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^ *[0-9]+\\.[0-9]+ " "" line "${line}")
  string(APPEND got "${line}\n")
endforeach()
file(READ "${FIXTURES}/log-lines.txt" want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "raincatch's log lines differ.\nExpected:\n${want}Got:\n${got}Log:\n${log}")
endif()

# The frame dump: one frame a step, the last one as expected.
file(READ "${WORK}/frames.txt" frames)
string(REPLACE "\r\n" "\n" frames "${frames}")
string(REGEX MATCHALL "(^|\n)step [0-9]+\n" starts "${frames}")
list(LENGTH starts count)
if(NOT count EQUAL 141)
  message(FATAL_ERROR "the frame dump has ${count} frames, not 141 (steps 0 to 140)")
endif()
string(FIND "${frames}" "step 140\n" at REVERSE)
string(SUBSTRING "${frames}" ${at} -1 last)
file(READ "${FIXTURES}/last-frame.txt" want_frame)
if(NOT last STREQUAL want_frame)
  message(FATAL_ERROR "raincatch's last frame differs.\nExpected:\n${want_frame}Got:\n${last}")
endif()
message(STATUS "raincatch: log lines and last frame as expected")
