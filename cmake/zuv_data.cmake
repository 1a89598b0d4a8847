# SPDX-License-Identifier: MIT
# The data files installed with the programs: the diagram templates, the signal support file
# and the CMake package (find_package(zuv), zuv_generate()). The programs find them at
# <bin>/<ZUV_DATA_FROM_BIN> (share/talvex); the build tree gets copies at the same place
# beside its programs, so zuv and talvex work before they are installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

file(RELATIVE_PATH ZUV_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/talvex)
target_compile_definitions(zuv_file_names PRIVATE ZUV_DATA_FROM_BIN="${ZUV_DATA_FROM_BIN}")
get_filename_component(ZUV_BUILD_DATA_DIR ${CMAKE_BINARY_DIR}/cli/${ZUV_DATA_FROM_BIN} ABSOLUTE)

set(ZUV_TEMPLATE_FILES templates/sdcc.zuv templates/host.zuv)
set(ZUV_SUPPORT_FILES support/talvex00.c)
foreach(file ${ZUV_TEMPLATE_FILES} ${ZUV_SUPPORT_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/${file} ${ZUV_BUILD_DATA_DIR}/${file} COPYONLY)
endforeach()
list(TRANSFORM ZUV_TEMPLATE_FILES PREPEND ${CMAKE_SOURCE_DIR}/)
list(TRANSFORM ZUV_SUPPORT_FILES PREPEND ${CMAKE_SOURCE_DIR}/)
install(FILES ${ZUV_TEMPLATE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/talvex/templates)
install(FILES ${ZUV_SUPPORT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/talvex/support)

set(ZUV_PACKAGE_DESTINATION ${CMAKE_INSTALL_DATADIR}/cmake/zuv)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/zuv-config.cmake.in ${CMAKE_BINARY_DIR}/zuv-config.cmake
  INSTALL_DESTINATION ${ZUV_PACKAGE_DESTINATION} PATH_VARS CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zuv-config-version.cmake VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/zuv-config.cmake ${CMAKE_BINARY_DIR}/zuv-config-version.cmake
  ${CMAKE_SOURCE_DIR}/cmake/zuv-generate.cmake DESTINATION ${ZUV_PACKAGE_DESTINATION})
