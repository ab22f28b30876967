# df_set_warnings(<target>): the engine's warning set, as errors when DF_WERROR is on.
function(df_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
    if(DF_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
    return()
  endif()
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)
  if(DF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
