target_sources(tamble PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/Error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/ErrorReporter.cpp)
