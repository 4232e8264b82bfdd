tamble_test_suite(tamble_eval_tests
  eval/ExpressionEvaluatorTest.cpp
  eval/EvaluatorTest.cpp)
target_link_libraries(tamble_eval_tests PRIVATE tamble_probe tamble_treebuilder)
target_include_directories(tamble_eval_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bundles/src)
