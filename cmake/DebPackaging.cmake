# What every Debian package of this repository is made with, the game's and the engine's alike:
# running a tool, the DEP-5 licence paragraph, the figures dpkg-gencontrol would reckon, and
# packing the tree reproducibly. The package scripts (cmake -P) set DEB_WHO, the name their
# messages give, before calling these; Install.cmake uses the licence paragraph only.

# deb_fail(<text>...): stops with the text, naming the package.
function(deb_fail)
  string(JOIN "" text ${ARGV})
  message(FATAL_ERROR "${DEB_WHO}: ${text}")
endfunction()

# deb_run(<log> <command...>): runs a command; on failure stops with its output.
function(deb_run log)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_FILE "${log}" ERROR_FILE "${log}.err")
  if(NOT rc EQUAL 0)
    file(READ "${log}" out)
    file(READ "${log}.err" err)
    string(JOIN " " what ${ARGN})
    deb_fail("`${what}` failed (${rc}):\n${out}${err}")
  endif()
endfunction()

# deb_licence_paragraph(<licence file> <copyright out> <text out>): the licence as a DEP-5
# paragraph: its first line gives the copyright, the rest is indented by one space, with " ." for
# a blank line.
function(deb_licence_paragraph file copyright_out text_out)
  file(STRINGS "${file}" licence)
  list(POP_FRONT licence copyright_line)
  string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" copyright "${copyright_line}")
  set(text "")
  set(leading TRUE)
  foreach(line IN LISTS licence)
    if(line STREQUAL "")
      if(NOT leading)
        string(APPEND text " .\n")
      endif()
    else()
      set(leading FALSE)
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${copyright_out} "${copyright}" PARENT_SCOPE)
  set(${text_out} "${text}" PARENT_SCOPE)
endfunction()

# deb_size_and_sums(<root> <KiB out> <md5sums out>): Installed-Size as dpkg-gencontrol reckons it
# (each file's size rounded up to KiB, 1 for anything else) and the md5sums of the regular files,
# in byte order of their paths.
function(deb_size_and_sums root kib_out sums_out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
  list(SORT entries)
  set(kib 0)
  set(md5sums "")
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${root}/${entry}" OR IS_DIRECTORY "${root}/${entry}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${root}/${entry}" size)
      math(EXPR kib "${kib} + (${size} + 1023) / 1024")
      file(MD5 "${root}/${entry}" sum)
      string(APPEND md5sums "${sum}  ${entry}\n")
    endif()
  endforeach()
  set(${kib_out} ${kib} PARENT_SCOPE)
  set(${sums_out} "${md5sums}" PARENT_SCOPE)
endfunction()

# deb_pack(<root> <control template> <md5sums> <epoch> <logs> <deb> <compression> <work dir>):
# writes DEBIAN/control (from the template, with the caller's variables) and DEBIAN/md5sums, sets
# their modes, stamps every file with the epoch and packs the tree into <deb>. dpkg-deb takes
# SOURCE_DATE_EPOCH for the archive's times, sorts the entries, and with --root-owner-group owns
# them to root; one compressor thread keeps xz's output the same on any number of cores. The
# package's path goes to <work dir>/deb-path and to the output.
function(deb_pack root control_in md5sums epoch logs deb compression work_dir)
  file(MAKE_DIRECTORY "${root}/DEBIAN")
  configure_file("${control_in}" "${root}/DEBIAN/control" @ONLY)
  file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")
  deb_run("${logs}/chmod.log" chmod 0755 "${root}/DEBIAN")
  deb_run("${logs}/chmod.log" chmod 0644 "${root}/DEBIAN/control" "${root}/DEBIAN/md5sums")
  deb_run("${logs}/touch.log" find "${root}" -exec touch -h -d "@${epoch}" {} +)
  get_filename_component(dir "${deb}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(REMOVE "${deb}")
  deb_run("${logs}/dpkg-deb.log" dpkg-deb --root-owner-group "-Z${compression}" --threads-max=1
          --build "${root}" "${deb}")
  file(WRITE "${work_dir}/deb-path" "${deb}\n")
  message(NOTICE "${deb}")
endfunction()
