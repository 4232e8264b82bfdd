target_sources(tamble PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/Any.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/ModelSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/Object.cpp)
