tamble_test_suite(tamble_nodes_tests
  nodes/NodeTest.cpp
  nodes/DeclarationTest.cpp
  nodes/MemberTest.cpp
  nodes/MemberLookupTest.cpp
  nodes/DeepTreeTest.cpp
  nodes/ExpressionTest.cpp
  nodes/SortedAssignmentTest.cpp
  nodes/TreeBuilderTest.cpp)
target_link_libraries(tamble_nodes_tests PRIVATE tamble_treebuilder)
