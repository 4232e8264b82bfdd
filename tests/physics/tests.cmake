tamble_test_suite(tamble_physics_tests
  physics/PhysicsBundleTest.cpp
  physics/Physics1DBundleTest.cpp
  physics/Physics3DBundleTest.cpp
  physics/DriveTrainBundleTest.cpp)
