"""The model-class generator behind tools/tamble_gen.py (see its docstring):
table reads the tables, model holds and checks the loaded bundles, names
lists what a table may not call anything, spelling names things in C++,
emit_cpp and emit_swig write the outputs, cli drives."""
