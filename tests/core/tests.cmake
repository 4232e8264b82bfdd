tamble_test_suite(tamble_core_tests
  core/AnyTest.cpp
  core/ObjectTest.cpp
  core/EvaluatorContextTest.cpp
  core/InterfaceSignatures.cpp)
