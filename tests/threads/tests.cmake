find_package(Threads REQUIRED)
tamble_test_suite(tamble_threads_tests threads/ConcurrentJobsTest.cpp)
# The models come from the tree builder; whether a mate closed is read as the
# snap tests read it, with the solver's placement type.
target_link_libraries(tamble_threads_tests PRIVATE tamble_treebuilder tamble_Physics3D_private Threads::Threads)
