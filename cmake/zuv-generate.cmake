# SPDX-License-Identifier: MIT
# zuv_generate(OUTPUT_VAR DIAGRAM file.zuv NODES n [n ...] [TEMPLATE name] [OUTPUT_DIRECTORY dir])
#
# Generates C from the listed top-level nodes of a diagram at build time, as
# `zuv generate` does, and sets OUTPUT_VAR to the generated files (the source, and the
# header when the diagram's settings ask for one), for add_executable() or add_library().
# TEMPLATE generates with the settings of an installed template (sdcc, host) or of a .zuv
# file instead of the diagram's own. The files go to OUTPUT_DIRECTORY, by default
# ${CMAKE_CURRENT_BINARY_DIR}/zuv/<diagram name>[-<template>]. They are made again when the
# diagram, the template or a text file it inserts changes; CMake runs again when the diagram changes, so
# the list of files follows the diagram.
function(zuv_generate output_var)
  cmake_parse_arguments(PARSE_ARGV 1 ZUV "" "DIAGRAM;TEMPLATE;OUTPUT_DIRECTORY" "NODES")
  if(NOT ZUV_DIAGRAM OR NOT ZUV_NODES)
    message(FATAL_ERROR "zuv_generate: DIAGRAM and NODES are required")
  endif()
  if(ZUV_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zuv_generate: unknown arguments: ${ZUV_UNPARSED_ARGUMENTS}")
  endif()
  get_filename_component(diagram "${ZUV_DIAGRAM}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  # A template given as a file (a name with / or .zuv) is found as DIAGRAM is, wherever zuv runs.
  if(ZUV_TEMPLATE MATCHES "/|\\.zuv$")
    get_filename_component(ZUV_TEMPLATE "${ZUV_TEMPLATE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  get_filename_component(name "${diagram}" NAME_WE)
  set(directory "${ZUV_OUTPUT_DIRECTORY}")
  if(NOT directory)
    set(directory "${CMAKE_CURRENT_BINARY_DIR}/zuv/${name}")
    if(ZUV_TEMPLATE)
      get_filename_component(template_name "${ZUV_TEMPLATE}" NAME_WE)
      string(APPEND directory "-${template_name}")
    endif()
  endif()
  get_filename_component(directory "${directory}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  file(MAKE_DIRECTORY "${directory}")

  set(arguments generate "${diagram}" ${ZUV_NODES} -C "${directory}")
  if(ZUV_TEMPLATE)
    list(APPEND arguments --template "${ZUV_TEMPLATE}")
  endif()
  execute_process(COMMAND "${ZUV_EXECUTABLE}" ${arguments} --list
    OUTPUT_VARIABLE listed ERROR_VARIABLE messages RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "zuv_generate: ${diagram} (nodes ${ZUV_NODES}) does not generate:\n${messages}")
  endif()
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" outputs "${listed}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${diagram}")

  set(depfile "${directory}/${name}.d")
  add_custom_command(OUTPUT ${outputs}
    COMMAND "${ZUV_EXECUTABLE}" ${arguments} --depfile "${depfile}"
    DEPENDS "${diagram}"
    DEPFILE "${depfile}"
    COMMENT "Generating C from ${name} (nodes ${ZUV_NODES})"
    VERBATIM)
  set(${output_var} ${outputs} PARENT_SCOPE)
endfunction()
