tamble_test_suite(tamble_snap_tests
  snap/AffineTransformTest.cpp
  snap/AngleBetweenVectorsTest.cpp
  snap/SnapFrameTest.cpp
  snap/SnapSolverTest.cpp
  snap/SnapWorklistTest.cpp
  snap/SnapNoOpTest.cpp
  support/PhysicsModels.cpp
  support/TreeBuilder.cpp)
# The solver's own vocabulary lives beside it in the bundle's sources.
target_include_directories(tamble_snap_tests PRIVATE ${PROJECT_SOURCE_DIR}/Physics3D/src)
