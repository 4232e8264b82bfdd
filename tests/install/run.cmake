# Builds and runs the small host in tests/install/host against the library,
# taken one way (CASE):
#   find_package  installs the build at BUILD_DIR into a fresh prefix, finds
#                 it with find_package, and imports the installed Python
#                 modules from the prefix;
#   subdirectory  adds the source tree as ./tamble with add_subdirectory and
#                 builds the whole tree, Python modules included, which then
#                 import from the host's build;
#   fetchcontent  makes the source tree available through FetchContent with
#                 TAMBLE_BUILD_PYTHON off: a C++-only host without SWIG.
# The Python checks run in an empty environment (PYTHON_DIR relative to the
# prefix, empty when the build has no Python modules).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(host ${WORK_DIR}/host)

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGV}\n${out}\n${err}")
  endif()
  set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

function(expect_output pattern)
  if(NOT LAST_OUTPUT MATCHES "${pattern}")
    message(FATAL_ERROR "unexpected output: ${LAST_OUTPUT}")
  endif()
  message(STATUS "${LAST_OUTPUT}")
endfunction()

# python_round_trip(<folder>): the modules in <folder> carry a signal value.
function(python_round_trip folder)
  run(env -i PATH=/usr/bin:/bin PYTHONPATH=${folder} PYTHONDONTWRITEBYTECODE=1
    ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/signal_round_trip.py ${WORK_DIR})
  expect_output("^python ok 1.5 2.0\n$")
endfunction()

set(host_source ${HOST_SOURCE})
set(options "")
if(CASE STREQUAL "find_package")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  list(APPEND options -DTAMBLE_FROM=find_package -DCMAKE_PREFIX_PATH=${prefix})
elseif(CASE STREQUAL "subdirectory")
  set(host_source ${WORK_DIR}/source)
  file(COPY ${HOST_SOURCE}/ DESTINATION ${host_source})
  file(CREATE_LINK ${SOURCE_DIR} ${host_source}/tamble SYMBOLIC)
  list(APPEND options -DTAMBLE_FROM=subdirectory)
elseif(CASE STREQUAL "fetchcontent")
  list(APPEND options -DTAMBLE_FROM=fetchcontent -DTAMBLE_SOURCE=${SOURCE_DIR} -DTAMBLE_BUILD_PYTHON=OFF)
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

run(${CMAKE_COMMAND} -S ${host_source} -B ${host} -G ${GENERATOR}
  -DPython3_EXECUTABLE=${PYTHON} ${options})
run(${CMAKE_COMMAND} --build ${host})
run(${host}/host)
expect_output("^host ok ")

if(CASE STREQUAL "find_package")
  if(PYTHON_DIR)
    python_round_trip(${prefix}/${PYTHON_DIR})
  endif()
else()
  # A subproject builds the library only: none of our tests, benchmarks or
  # examples.
  if(CASE STREQUAL "subdirectory")
    set(tree ${host}/tamble)
  else()
    set(tree ${host}/_deps/tamble-build)
  endif()
  foreach(part tests bench examples)
    if(EXISTS ${tree}/${part})
      message(FATAL_ERROR "the host built the library's ${part}")
    endif()
  endforeach()
  if(CASE STREQUAL "subdirectory")
    python_round_trip(${tree}/python)
  elseif(EXISTS ${tree}/python)
    message(FATAL_ERROR "the C++-only host built the Python modules")
  endif()
endif()
