# set_target_warnings(<target>): the project's warning set, as errors when ARROWBEAT_WERROR is on.
function(set_target_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)
  if(ARROWBEAT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
