tamble_test_suite(tamble_error_tests
  error/ErrorTest.cpp)
