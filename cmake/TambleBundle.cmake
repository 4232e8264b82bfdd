# tamble_bundle(<target> NAME <NS> TABLE <table> [WITH <tables>...]
#               [SOURCES <hand-written sources>...] [OUT <dir>])
#
# Generates the model classes of one bundle from its table at build time and
# adds them, with the hand-written sources, to <target>. The generated headers
# land in <dir>/include/<NS>/ (default <project build>/<NS>/generated), which
# becomes a public include folder of <target>. The generator reruns when the
# table, a table named in WITH or one of the generator's files changes; adding
# or removing a class reconfigures.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
cmake_path(SET TAMBLE_TOOLS_DIR NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../tools)
set(TAMBLE_GENERATOR ${TAMBLE_TOOLS_DIR}/tamble_gen.py)
file(GLOB_RECURSE TAMBLE_GENERATOR_FILES CONFIGURE_DEPENDS ${TAMBLE_TOOLS_DIR}/*.py)

function(tamble_bundle target)
  cmake_parse_arguments(B "" "NAME;TABLE;OUT" "WITH;SOURCES" ${ARGN})
  if(NOT B_OUT)
    set(B_OUT ${PROJECT_BINARY_DIR}/${B_NAME}/generated)
  endif()
  set(table_args ${B_TABLE})
  foreach(other IN LISTS B_WITH)
    list(APPEND table_args --with ${other})
  endforeach()

  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${TAMBLE_GENERATOR} ${table_args} --list
    OUTPUT_VARIABLE relative ERROR_VARIABLE error RESULT_VARIABLE rc
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${error}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${B_TABLE} ${B_WITH} ${TAMBLE_GENERATOR_FILES})

  set(outputs "")
  foreach(file IN LISTS relative)
    list(APPEND outputs ${B_OUT}/${file})
  endforeach()
  # Unchanged files are not rewritten (Ninja restats them), so a table edit
  # recompiles only what it really changed.
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} ${TAMBLE_GENERATOR} ${table_args} --out ${B_OUT}
    DEPENDS ${B_TABLE} ${B_WITH} ${TAMBLE_GENERATOR_FILES}
    COMMENT "Generating the ${B_NAME} bundle"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs} ${B_SOURCES})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${B_OUT}/include>)
  set_property(TARGET ${target} APPEND PROPERTY TAMBLE_GENERATED_INCLUDE_DIRS ${B_OUT}/include)
endfunction()
