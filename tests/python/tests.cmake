# Python tests: standard unittest files, each test a CTest test run with the
# built modules on PYTHONPATH. ProbeWrap wraps the Probe test bundles with the
# runtime rules of the library's own modules.
if(NOT TAMBLE_BUILD_PYTHON)
  return()
endif()
set(TAMBLE_TEST_PYTHON_DIR ${CMAKE_CURRENT_BINARY_DIR}/python)
set(probe_swig ${CMAKE_CURRENT_BINARY_DIR}/ProbeBase/generated/swig)
tamble_swig_declarations(NAME ProbeBase
  TABLE ${CMAKE_CURRENT_SOURCE_DIR}/bundles/ProbeBase.table
  OUT ${probe_swig}/ProbeBase.i)
tamble_swig_declarations(NAME Probe
  TABLE ${CMAKE_CURRENT_SOURCE_DIR}/bundles/Probe.table
  WITH ${CMAKE_CURRENT_SOURCE_DIR}/bundles/ProbeBase.table
  OUT ${probe_swig}/Probe.i)
tamble_python_module(ProbeWrap
  INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/python/ProbeWrap.i
  WRAPPER ${CMAKE_CURRENT_BINARY_DIR}/Probe/generated/ProbePYTHON_wrap.cxx
  OUTDIR ${TAMBLE_TEST_PYTHON_DIR}
  SWIG_INCLUDE_DIRS ${probe_swig}
  SWIG_DEPENDS ${probe_swig}/ProbeBase.i ${probe_swig}/Probe.i
  LINK tamble_probe)

# The sanitizer build runs an instrumented extension inside a plain
# interpreter: the runtime is preloaded (with the C++ library, whose
# exception entry points it must find at start), and leaks are not reported
# since the interpreter itself keeps memory until exit. TAMBLE_BUNDLES is the
# list of bundles the library holds.
list(JOIN TAMBLE_BUNDLES "," bundles)
set(python_test_env "PYTHONPATH=${TAMBLE_PYTHON_DIR}:${TAMBLE_TEST_PYTHON_DIR}" "PYTHONDONTWRITEBYTECODE=1"
  "TAMBLE_VELDRUN_WRAPPER=${PROJECT_BINARY_DIR}/Simulation/generated/SimulationPYTHON_wrap.cxx"
  "TAMBLE_BUNDLES=${bundles}")
if(TAMBLE_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE asan_library OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so
    OUTPUT_VARIABLE cxx_library OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND python_test_env "LD_PRELOAD=${asan_library}:${cxx_library}"
    "ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1")
endif()

# tamble_python_tests(<file.py>): one CTest test per unittest test of the file.
function(tamble_python_tests file)
  get_filename_component(stem ${file} NAME_WE)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/python/list_tests.py ${CMAKE_CURRENT_SOURCE_DIR}/python/${file}
    OUTPUT_VARIABLE names RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot list the tests of ${file}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/python/${file})
  foreach(name IN LISTS names)
    add_test(NAME python.${stem}.${name}
      COMMAND ${Python3_EXECUTABLE} -m unittest ${stem}.${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/python)
    set_tests_properties(python.${stem}.${name} PROPERTIES ENVIRONMENT "${python_test_env}" TIMEOUT 120)
  endforeach()
endfunction()

file(GLOB python_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/python/test_*.py)
foreach(file IN LISTS python_tests)
  get_filename_component(name ${file} NAME)
  tamble_python_tests(${name})
endforeach()

# The Python example session runs to its end, and the library's log line of
# its unknown method comes right after the session says it will, also with
# Python's output buffered as on a pipe (PYTHONUNBUFFERED empty).
add_test(NAME examples.signals_py COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/examples/signals.py)
set_tests_properties(examples.signals_py PROPERTIES ENVIRONMENT "${python_test_env};PYTHONUNBUFFERED="
  PASS_REGULAR_EXPRESSION "follows \\(expected\\):\n[^\n]*\\[error\\][^\n]* reset was not found and will return Any::Undefined\n.*first element's value +2\\.0")
