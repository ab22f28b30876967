# What every Debian package of this repository takes from its environment, as Debian's own tools
# do: the Maintainer and the time stamped on every file. Plain CMake, for the package scripts
# (cmake -P); they include InstallChangelog.cmake first.

# deb_maintainer(<out> <who>): "Name <address>" from DEBFULLNAME and DEBEMAIL; DEBEMAIL may be
# "Name <address>" when DEBFULLNAME is unset. <who> names the package in the error.
function(deb_maintainer out who)
  set(email "$ENV{DEBEMAIL}")
  set(name "$ENV{DEBFULLNAME}")
  if(email STREQUAL "")
    message(FATAL_ERROR "${who}: DEBEMAIL is not set. Debian's tools take the package's "
      "Maintainer from DEBEMAIL and DEBFULLNAME, for example:\n"
      "  export DEBFULLNAME='Ada Lovelace' DEBEMAIL=ada@example.org")
  endif()
  if(email MATCHES "^(.*[^ ]) *<([^<>]+)>$")
    if(name STREQUAL "")
      set(name "${CMAKE_MATCH_1}")
    endif()
    set(email "${CMAKE_MATCH_2}")
  endif()
  if(name STREQUAL "")
    message(FATAL_ERROR "${who}: DEBFULLNAME is not set (or give DEBEMAIL as \"Name <address>\")")
  endif()
  if(NOT email MATCHES "^[^@ ]+@[^@ ]+\\.[^@ .]+$")
    message(FATAL_ERROR "${who}: DEBEMAIL '${email}' is not a mail address")
  endif()
  set(${out} "${name} <${email}>" PARENT_SCOPE)
endfunction()

# deb_source_date_epoch(<out> <who> <source dir> <changelog>): SOURCE_DATE_EPOCH, by default the
# last commit's time, or the newest release's date outside a git checkout; also set in the
# environment for the tools run after it (dpkg-deb).
function(deb_source_date_epoch out who source changelog)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    execute_process(COMMAND git -C "${source}" log -1 --format=%ct
                    RESULT_VARIABLE rc OUTPUT_VARIABLE epoch ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      arrowbeat_read_changelog("${changelog}")
      execute_process(COMMAND date -u -d "${ARROWBEAT_CHANGELOG_0_DATE}" +%s
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${who}: SOURCE_DATE_EPOCH '${epoch}' is not a number of seconds")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
