# SPDX-License-Identifier: MIT
# Run by cpack on the files it is about to pack: the programs are stripped as dh_strip strips them
# (symbols, debug information and the compiler's notes), their debug information kept beside the
# packages under debug/.build-id/, where gdb finds it by the program's build id. Each package's
# files are in a directory of their own, named after its install component.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs to strip in ${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND readelf --notes "${program}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)" build_id "${notes}")
  set(debug "${CPACK_PACKAGE_DIRECTORY}/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
  get_filename_component(debug_directory "${debug}" DIRECTORY)
  file(MAKE_DIRECTORY "${debug_directory}")
  execute_process(COMMAND objcopy --only-keep-debug --compress-debug-sections "${program}" "${debug}"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
