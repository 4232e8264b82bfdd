tamble_test_suite(tamble_math_tests
  math/VectorTest.cpp
  math/UtilsTest.cpp
  math/QuatTest.cpp
  math/MatrixTest.cpp
  math/RegistrationTest.cpp
  math/IdentityTest.cpp
  math/EvaluationOrderTest.cpp)
