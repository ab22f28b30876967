# Reads CHANGELOG.md and turns it into what the installed game carries: the Debian changelog, the
# AppStream <releases> and the release date of the manual page. Included by the install rules at
# configure time and by the package script (cmake -P), so it uses nothing but plain CMake.
#
# The file's format: a heading `## <version> (<YYYY-MM-DD>)` starts a release, newest first; each
# `- ` line starts one change, and lines indented by two spaces continue it. Anything before the
# first heading is an introduction and is skipped.

# arrowbeat_read_changelog(<file>) sets, in the caller's scope:
#   ARROWBEAT_CHANGELOG_RELEASES         the number of releases
#   ARROWBEAT_CHANGELOG_<i>_VERSION      release i (0 is the newest)
#   ARROWBEAT_CHANGELOG_<i>_DATE         its date, YYYY-MM-DD
#   ARROWBEAT_CHANGELOG_<i>_CHANGES      the number of changes in it
#   ARROWBEAT_CHANGELOG_<i>_<j>          change j, one line of text, Markdown backticks removed
#                                        (a ";" in it reads @ARROWBEAT_SEMICOLON@)
# A malformed file stops with the file and line of the first fault.
function(arrowbeat_read_changelog file)
  file(READ "${file}" text)
  # Each line becomes a list item; a ";" in the text would split one, so it travels as a marker
  # that the writers below turn back.
  string(REPLACE ";" "@ARROWBEAT_SEMICOLON@" text "${text}")
  string(REGEX REPLACE "\r?\n" ";" lines "${text}")
  set(release -1)
  set(change -1)
  set(lineno 0)
  foreach(line IN LISTS lines)
    math(EXPR lineno "${lineno} + 1")
    if(line MATCHES "^## ")
      if(NOT line MATCHES "^## ([0-9][0-9A-Za-z.+~]*) \\(([0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9])\\)$")
        message(FATAL_ERROR "${file}:${lineno}: a release heading is `## <version> (<YYYY-MM-DD>)`")
      endif()
      math(EXPR release "${release} + 1")
      set(change -1)
      set(ARROWBEAT_CHANGELOG_${release}_VERSION "${CMAKE_MATCH_1}" PARENT_SCOPE)
      set(ARROWBEAT_CHANGELOG_${release}_DATE "${CMAKE_MATCH_2}" PARENT_SCOPE)
      set(ARROWBEAT_CHANGELOG_${release}_CHANGES 0 PARENT_SCOPE)
      continue()
    elseif(release LESS 0 OR line STREQUAL "")
      continue()
    elseif(line MATCHES "^- (.+)$")
      math(EXPR change "${change} + 1")
      set(entry "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +(.+)$" AND change GREATER_EQUAL 0)
      string(APPEND entry " ${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "${file}:${lineno}: expected a `- ` change or a continuation line "
                          "indented by two spaces")
    endif()
    string(REPLACE "`" "" plain "${entry}")
    set(ARROWBEAT_CHANGELOG_${release}_${change} "${plain}" PARENT_SCOPE)
    math(EXPR count "${change} + 1")
    set(ARROWBEAT_CHANGELOG_${release}_CHANGES "${count}" PARENT_SCOPE)
  endforeach()
  if(release LESS 0)
    message(FATAL_ERROR "${file}: no release heading `## <version> (<YYYY-MM-DD>)`")
  endif()
  math(EXPR count "${release} + 1")
  set(ARROWBEAT_CHANGELOG_RELEASES "${count}" PARENT_SCOPE)
endfunction()

# arrowbeat_rfc2822_date(<out> <YYYY-MM-DD>): the date at midnight UTC in the form Debian's
# changelog trailer takes ("Thu, 31 Dec 2026 00:00:00 +0000"); the weekday by Sakamoto's method.
function(arrowbeat_rfc2822_date out date)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${date}")
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR mi "${m} - 1")
  list(GET offsets ${mi} offset)
  set(wy ${y})
  if(m LESS 3)
    math(EXPR wy "${y} - 1")
  endif()
  math(EXPR wd "(${wy} + ${wy} / 4 - ${wy} / 100 + ${wy} / 400 + ${offset} + ${d}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${wd} day)
  list(GET months ${mi} month)
  set(${out} "${day}, ${CMAKE_MATCH_3} ${month} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# arrowbeat_wrap(<out> <text> <width> <first-indent> <indent>): words filled into lines of at most
# width columns (a longer word gets a line of its own), joined by newlines.
function(arrowbeat_wrap out text width first indent)
  string(REGEX REPLACE "[ \t]+" ";" words "${text}")
  set(result "")
  set(line "${first}")
  set(empty TRUE)
  foreach(word IN LISTS words)
    string(REPLACE "@ARROWBEAT_SEMICOLON@" ";" shown "${line} ${word}")
    string(LENGTH "${shown}" wide)
    if(empty)
      string(APPEND line "${word}")
      set(empty FALSE)
    elseif(wide GREATER width)
      string(APPEND result "${line}\n")
      set(line "${indent}${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(APPEND result "${line}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# arrowbeat_debian_changelog(<out> <package> <maintainer>): the changelog in Debian's format, every
# release signed by the package's maintainer at midnight UTC of its date. Call after
# arrowbeat_read_changelog.
function(arrowbeat_debian_changelog out package maintainer)
  set(text "")
  math(EXPR last "${ARROWBEAT_CHANGELOG_RELEASES} - 1")
  foreach(i RANGE ${last})
    string(APPEND text "${package} (${ARROWBEAT_CHANGELOG_${i}_VERSION}) unstable; urgency=medium\n\n")
    if(ARROWBEAT_CHANGELOG_${i}_CHANGES GREATER 0)
      math(EXPR lastchange "${ARROWBEAT_CHANGELOG_${i}_CHANGES} - 1")
      foreach(j RANGE ${lastchange})
        arrowbeat_wrap(entry "${ARROWBEAT_CHANGELOG_${i}_${j}}" 78 "  * " "    ")
        string(APPEND text "${entry}\n")
      endforeach()
    endif()
    arrowbeat_rfc2822_date(when "${ARROWBEAT_CHANGELOG_${i}_DATE}")
    string(APPEND text "\n -- ${maintainer}  ${when}\n")
    if(i LESS last)
      string(APPEND text "\n")
    endif()
  endforeach()
  string(REPLACE "@ARROWBEAT_SEMICOLON@" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# arrowbeat_xml_escape(<out> <text>)
function(arrowbeat_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# arrowbeat_appstream_releases(<out> <indent>): one <release> element a release, each change an
# item of its description. Call after arrowbeat_read_changelog.
function(arrowbeat_appstream_releases out indent)
  set(xml "")
  math(EXPR last "${ARROWBEAT_CHANGELOG_RELEASES} - 1")
  foreach(i RANGE ${last})
    string(APPEND xml "${indent}<release version=\"${ARROWBEAT_CHANGELOG_${i}_VERSION}\" "
                      "date=\"${ARROWBEAT_CHANGELOG_${i}_DATE}\">\n")
    if(ARROWBEAT_CHANGELOG_${i}_CHANGES GREATER 0)
      string(APPEND xml "${indent}  <description>\n${indent}    <ul>\n")
      math(EXPR lastchange "${ARROWBEAT_CHANGELOG_${i}_CHANGES} - 1")
      foreach(j RANGE ${lastchange})
        arrowbeat_xml_escape(item "${ARROWBEAT_CHANGELOG_${i}_${j}}")
        string(APPEND xml "${indent}      <li>${item}</li>\n")
      endforeach()
      string(APPEND xml "${indent}    </ul>\n${indent}  </description>\n")
    endif()
    string(APPEND xml "${indent}</release>\n")
  endforeach()
  string(REPLACE "@ARROWBEAT_SEMICOLON@" ";" xml "${xml}")
  set(${out} "${xml}" PARENT_SCOPE)
endfunction()
