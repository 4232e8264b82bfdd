tamble_test_suite(tamble_snap_tests
  snap/AffineTransformTest.cpp
  snap/AngleBetweenVectorsTest.cpp
  snap/SnapFrameTest.cpp
  snap/SnapSolverTest.cpp
  snap/SnapNoOpTest.cpp)
target_link_libraries(tamble_snap_tests PRIVATE tamble_treebuilder)
# The solver's own vocabulary lives beside it in the bundle's sources.
target_link_libraries(tamble_snap_tests PRIVATE tamble_Physics3D_private)
