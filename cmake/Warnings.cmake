# set_target_warnings(<target>): the project's warning set, as errors when ARROWBEAT_WERROR is on:
# the engine's own set (engine/cmake/DfWarnings.cmake), which the root turns to errors through
# DF_WERROR.
function(set_target_warnings target)
  df_set_warnings(${target})
endfunction()
