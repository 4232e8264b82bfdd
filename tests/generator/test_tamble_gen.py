"""The generator's refusals of malformed tables and its file handling."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

GENERATOR = os.environ.get("TAMBLE_GEN") or os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "tamble_gen.py")

BASE = """
bundle Base
class Part
    field frame: Thing
    field charges: Charge[]
    field mass: Real
class Thing
class Special : Thing
class Charge
"""


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.base = self.write("Base.table", BASE)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))
        return path

    def run_generator(self, *args):
        return subprocess.run([sys.executable, GENERATOR, *args], capture_output=True, text=True)

    def test_malformed_tables_are_refused_with_their_line(self):
        cases = [
            ("class A\n", "must start with 'bundle <Name>'"),
            ("bundle T\nclass A\nwidget A\n", "T.table:3: unknown statement 'widget'"),
            ("bundle T\nfield x: Real\n", "'field' outside a class"),
            ("bundle T\nclass A\n    field x Real\n", "expected 'field <name>"),
            ("bundle T\nclass A : Base::Part\n    narrow size: Base::Thing\n", "narrows 'size', which no base declares"),
            ("bundle T\nclass A : Base::Part\n    narrow frame: Base::Charge\n", "does not derive from Base::Thing"),
            ("bundle T\nclass A : Base::Part\n    narrow frame: Base::Special[]\n", "must keep its kind"),
            ("bundle T\nclass A : Base::Part\n    field mass: Real\n", "declares 'mass' again; use 'narrow'"),
            ("bundle T\nclass A\n    field part: Base::Nothing\n", "unknown model Base::Nothing"),
            ("bundle T\nclass A : B\nclass B : A\n", "form a cycle"),
            ("bundle T\nclass A\nclass A\n", "declared twice"),
            ("bundle T\nclass A\n    field x: Real\n    field x: Real\n", "declares 'x' twice"),
            ("bundle T\nclass A\n    static f(Real args) -> Real\n", "parameter name 'args' is taken"),
            ("bundle T\nclass A\n    static f(Bool b) -> Real\n", "Bool and String parameters"),
            ("bundle T\nclass A\n    field x: Real[]\n", "only model fields can be arrays"),
            ("bundle T\nclass A\n    static f(Real[0] v) -> Real\n", "an array must need at least one value"),
            ("bundle T\nclass A\n    static f(A[2] v) -> Real\n", "only arrays of Real are supported"),
            ("bundle T\nclass A\n    static f(Real[-1] v) -> Real\n", "bad parameter 'Real[-1] v'"),
            ("bundle T\nclass A\noperator % (A a, A b) -> A\n", "expected 'operator"),
            ("bundle T\nclass A\noperator + (Real a, Real b) -> Real\n", "needs a model operand"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                table = self.write("T.table", text)
                result = self.run_generator(table, "--with", self.base, "--list")
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stderr)

    def test_list_names_every_output(self):
        table = self.write("T.table", "bundle T\nclass B\nclass A : B\n")
        result = self.run_generator(table, "--list")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.strip(), "include/T/B.h;include/T/A.h;include/T/TForward.h;bundle.cpp")

    def test_unchanged_files_are_not_rewritten(self):
        table = self.write("T.table", "bundle T\nclass A\n    field x: Real\nclass B\n")
        out = os.path.join(self.dir.name, "out")
        self.assertEqual(self.run_generator(table, "--out", out).returncode, 0)
        paths = {name: os.path.join(out, name) for name in ("include/T/A.h", "include/T/B.h", "bundle.cpp")}
        for path in paths.values():
            os.utime(path, (1, 1))
        self.write("T.table", "bundle T\nclass A\n    field x: Real\n    field y: Real\nclass B\n")
        self.assertEqual(self.run_generator(table, "--out", out).returncode, 0)
        self.assertEqual(os.stat(paths["include/T/B.h"]).st_mtime, 1)  # untouched
        self.assertNotEqual(os.stat(paths["include/T/A.h"]).st_mtime, 1)
        with open(paths["include/T/A.h"], encoding="utf-8") as header:
            self.assertIn("double m_y = 0.0;", header.read())

    def test_entry_point_is_declared_with_c_linkage(self):
        table = self.write("T.table", "bundle T\nclass A\n")
        out = os.path.join(self.dir.name, "out")
        self.assertEqual(self.run_generator(table, "--out", out).returncode, 0)
        with open(os.path.join(out, "include/T/TForward.h"), encoding="utf-8") as header:
            self.assertIn('extern "C" void T_register_factories(void* p);', header.read())

    def test_swig_declarations_put_bases_first_and_list_types_in_byte_order(self):
        table = self.write("T.table", textwrap.dedent("""
            bundle T
            class Zeta : Out
                field target: Base::Thing
            class Out
            class Alpha : Base::Part
                field speed: Real
                static create(Real value, Out source) -> Alpha
            """))
        out = os.path.join(self.dir.name, "T.i")
        result = self.run_generator(table, "--with", self.base, "--swig", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, encoding="utf-8") as declarations:
            text = declarations.read()
        classes = [line.split()[1] for line in text.splitlines() if line.startswith("class ")]
        self.assertEqual(classes, ["Out", "Zeta", "Alpha"])
        lists = [line for line in text.splitlines() if line.startswith("%template(")]
        self.assertEqual(lists, [
            "%template(T_Alpha_Vector) std::vector<std::shared_ptr<T::Alpha>>;",
            "%template(T_Out_Vector) std::vector<std::shared_ptr<T::Out>>;",
            "%template(T_Zeta_Vector) std::vector<std::shared_ptr<T::Zeta>>;",
        ])
        for expected in [
            "%tamble_shared_ptr(T::Zeta)",
            "#include <T/Zeta.h>",
            "class Zeta : public T::Out {",
            "class Out : public Tamble::Core::Object {",
            "    std::shared_ptr<Base::Thing> target() const;",
            "    static std::shared_ptr<T::Alpha> create(double value, std::shared_ptr<T::Out> source);",
            "    void setDynamic(const std::string& key, Tamble::Core::Any&& value);",
            "    void extractObjectFieldsTo(std::vector<std::shared_ptr<Tamble::Core::Object>>& output) const;",
        ]:
            self.assertIn(expected, text)


if __name__ == "__main__":
    unittest.main()
