"""Prints the tests of a unittest file as Class.test_name, separated by ';'.

Reads the file's syntax only, so it runs before anything is built."""

import ast
import sys

tree = ast.parse(open(sys.argv[1], encoding="utf-8").read())
names = []
for node in tree.body:
    if isinstance(node, ast.ClassDef):
        for item in node.body:
            if isinstance(item, ast.FunctionDef) and item.name.startswith("test"):
                names.append(f"{node.name}.{item.name}")
print(";".join(names))
