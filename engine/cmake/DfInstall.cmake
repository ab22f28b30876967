# The engine's install rules, all in the component df_development:
#
#   include/df/*.h                   the public headers and the generated Version.h
#   lib/libdf.a                      the library (GNUInstallDirs' lib folder)
#   lib/cmake/df/dfConfig.cmake      find_package(df): the df::df target and its dependencies
#   lib/cmake/df/dfConfigVersion.cmake  its version; any 0.x asks for (SameMajorVersion)
#   lib/cmake/df/dfTargets*.cmake    the exported target
#   lib/pkgconfig/df.pc              the same for pkg-config
#
# The library is static: the engine's ABI is not stable before 1.0, a process runs one game,
# and the Windows program links everything statically already, so a shared library would bring
# a SONAME to maintain and nothing in return.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(DF_INSTALL_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/df")
set(_df_install_options COMPONENT df_development)
if(NOT DF_INSTALL_BY_DEFAULT)
  list(APPEND _df_install_options EXCLUDE_FROM_ALL)
endif()

target_include_directories(df PUBLIC "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")

install(TARGETS df EXPORT dfTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ${_df_install_options})
install(DIRECTORY include/df "${CMAKE_CURRENT_BINARY_DIR}/include/df"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
  ${_df_install_options}
  FILES_MATCHING PATTERN "*.h")
install(EXPORT dfTargets NAMESPACE df:: DESTINATION "${DF_INSTALL_CMAKE_DIR}"
  ${_df_install_options})

configure_package_config_file(cmake/dfConfig.cmake.in
  "${CMAKE_CURRENT_BINARY_DIR}/dfConfig.cmake"
  INSTALL_DESTINATION "${DF_INSTALL_CMAKE_DIR}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/dfConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/dfConfig.cmake"
              "${CMAKE_CURRENT_BINARY_DIR}/dfConfigVersion.cmake"
  DESTINATION "${DF_INSTALL_CMAKE_DIR}"
  ${_df_install_options})

# df.pc names its prefix relative to its own folder, so an installed tree can move.
file(RELATIVE_PATH _df_pc_up "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" _df_pc_up "${_df_pc_up}")
set(DF_PC_PREFIX "\${pcfiledir}/${_df_pc_up}")
configure_file(cmake/df.pc.in "${CMAKE_CURRENT_BINARY_DIR}/df.pc" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/df.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
  ${_df_install_options})

unset(_df_pc_up)
unset(_df_install_options)
