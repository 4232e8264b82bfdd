target_sources(tamble PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/NumberLiteral.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/ShortDecimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/PrimitiveArithmetic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/ObjectValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/StackLimit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/ExpressionTooDeep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/ExpressionEvaluator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tamble/Evaluator.cpp)
