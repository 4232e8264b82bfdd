tamble_test_suite(tamble_nodes_tests
  nodes/NodeTest.cpp
  nodes/DeclarationTest.cpp
  nodes/MemberTest.cpp
  nodes/ExpressionTest.cpp
  nodes/SortedAssignmentTest.cpp
  nodes/TreeBuilderTest.cpp
  support/TreeBuilder.cpp)
