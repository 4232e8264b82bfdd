# The Probe bundles exist only for the tests: their tables exercise every
# feature of the generator.
add_library(tamble_probe SHARED)
target_link_libraries(tamble_probe PUBLIC Tamble::tamble)
target_include_directories(tamble_probe PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bundles/src)
tamble_bundle(tamble_probe NAME ProbeBase
  TABLE ${CMAKE_CURRENT_SOURCE_DIR}/bundles/ProbeBase.table
  OUT ${CMAKE_CURRENT_BINARY_DIR}/ProbeBase/generated)
tamble_bundle(tamble_probe NAME Probe
  TABLE ${CMAKE_CURRENT_SOURCE_DIR}/bundles/Probe.table
  WITH ${CMAKE_CURRENT_SOURCE_DIR}/bundles/ProbeBase.table
  OUT ${CMAKE_CURRENT_BINARY_DIR}/Probe/generated
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bundles/src/Machine.cpp)

tamble_test_suite(tamble_generator_tests
  generator/GeneratedClassTest.cpp
  generator/GeneratedAdapterTest.cpp)
target_link_libraries(tamble_generator_tests PRIVATE tamble_probe)
target_include_directories(tamble_generator_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bundles/src)

# The generator's own refusals of malformed tables.
add_test(NAME generator.table_errors
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/generator/test_tamble_gen.py)
set_tests_properties(generator.table_errors PROPERTIES
  ENVIRONMENT "TAMBLE_GEN=${TAMBLE_GENERATOR}")
