"""The generator's refusals of malformed tables and its file handling."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

GENERATOR = os.environ.get("TAMBLE_GEN") or os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "tamble_gen.py")

# The generator's package, for the tests that check its name lists directly.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(GENERATOR)))
from tamble_gen import names  # noqa: E402
from tamble_gen.names import TableError  # noqa: E402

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
                self.assertRegex(result.stderr, r"^tamble_gen: \S+\.table:\d+: ")

    def test_what_would_not_compile_or_would_misbehave_is_refused_with_file_and_line(self):
        cases = [
            # A field and a method of one name, in one class or on two levels of a chain.
            ("class A\n    field length: Real\n    method length() -> Real\n", 4,
             "method 'length' has the name of field 'length' of T::A (T.table:3)"),
            ("class A\n    static length(Real k) -> Real\n    field length: Real\n", 4,
             "field 'length' has the name of method 'length' of T::A (T.table:3)"),
            ("class A : Base::Part\n    method frame(Real k) -> Real\n", 3,
             "method 'frame' has the name of field 'frame' of Base::Part (Base.table:4)"),
            ("class B\n    method size() -> Real\nclass A : B\n    field size: Real\n", 5,
             "field 'size' has the name of method 'size' of T::B (T.table:3)"),
            # C++ keywords, wherever a name goes.
            ("class A\n    field x, class: Real\n", 3, "field name 'class' is a C++ keyword"),
            ("class A : Base::Part\n    narrow frame, and: Base::Thing\n", 3, "field name 'and' is a C++ keyword"),
            ("class A\n    method delete() -> Real\n", 3, "method name 'delete' is a C++ keyword"),
            ("class A\n    static f(Real x, Real int) -> Real\n", 3, "parameter name 'int' is a C++ keyword"),
            ("class A\noperator - (A requires) -> A\n", 3, "parameter name 'requires' is a C++ keyword"),
            ("class int\n", 2, "class name 'int' is a C++ keyword"),
            # Members of Tamble::Core::Object.
            ("class A\n    field type_list: String\n", 3,
             "field name 'type_list': its member m_type_list would hide that of Tamble::Core::Object"),
            ("class A\n    field getDynamic: A\n", 3, "field name 'getDynamic' is a member of Tamble::Core::Object"),
            ("class A\n    method triggerOnInit() -> Real\n", 3,
             "method name 'triggerOnInit' is a member of Tamble::Core::Object"),
            ("class A\n    static getName() -> Real\n", 3, "method name 'getName' is a member of Tamble::Core::Object"),
            # Names of the generated code itself.
            ("class A\n    field x: Real\n    field m_x: Real\n", 4,
             "field name 'm_x': names starting with 'm_' are kept for the generated data members"),
            ("class A\n    method m_x() -> Real\n", 3,
             "method name 'm_x': names starting with 'm_' are kept for the generated data members"),
            ("class A\n    field Any: Real\n", 3, "field name 'Any' is taken by the generated code"),
            ("class A\n    method ObjectPtr() -> Real\n", 3, "method name 'ObjectPtr' is taken by the generated code"),
            ("class A\n    field thisown: Bool\n", 3, "field name 'thisown' is taken by the Python wrappers"),
            ("class A\n    static f(Real Any) -> Real\n", 3, "parameter name 'Any' is taken"),
            ("class A\n    method f(A self) -> Real\n", 3, "parameter name 'self' is taken"),
            ("class A\n    method f(Real receiver) -> Real\n", 3, "parameter name 'receiver' is taken"),
            ("class A\noperator + (A a, A lhs) -> A\n", 3, "parameter name 'lhs' is taken"),
            ("class A\noperator - (A rhs) -> A\n", 3, "parameter name 'rhs' is taken"),
            ("class A\n    static f(Real x, Real x) -> Real\n", 3, "parameter name 'x' is taken"),
            # Names that C++ reads as something else.
            ("class A\n    field A: Real\n", 3, "field name 'A' is the name of its class"),
            ("class A\n    method A(Real x) -> Real\n", 3, "method name 'A' is the name of its class"),
            ("class Base\nclass A : Base::Part\n", 2, "class name 'Base' is the name of a bundle"),
            ("class A\nclass T\n", 3, "class name 'T' is the name of a bundle"),
            ("class Any\n", 2, "class name 'Any' is taken by the generated code"),
            ("class Tamble\n", 2, "class name 'Tamble' is taken by the generated code"),
            # Two table lines that would generate one C++ name.
            ("class A\noperator + (A a, A b) -> A\noperator + (A x, A y) -> Real\n", 4,
             "operator + (T::A, T::A) is declared twice (first at T.table:3)"),
            ("class A\n    static x_wrapper_y() -> Real\nclass A_wrapper_x\n    static y() -> Real\n", 5,
             "the generated name T_A_wrapper_x_wrapper_y is already given by the line at T.table:3"),
            ("class A\nclass A__factory__create\n", 3,
             "the generated name A__factory__create is already given by the line at T.table:2"),
            # An operand the operator adapters cannot convert.
            ("class A\noperator * (A a, Real[] v) -> A\n", 3, "an operator's operands are Real or models"),
        ]
        for text, line, message in cases:
            with self.subTest(message=message):
                table = self.write("T.table", "bundle T\n" + text)
                result = self.run_generator(table, "--with", self.base, "--list")
                self.assertEqual(result.returncode, 1, result.stdout)
                expected = message.replace("(T.table:", f"({table}:").replace("at T.table:", f"at {table}:")
                expected = expected.replace("(Base.table:", f"({self.base}:")
                self.assertEqual(result.stderr, f"tamble_gen: {table}:{line}: {expected}\n")

    def test_bundle_names_and_unreadable_tables_are_refused_with_file_and_line(self):
        cases = [
            (b"bundle int\n", 1, "bundle name 'int' is a C++ keyword"),
            (b"# Base\n\nbundle std\n", 3, "bundle name 'std' is taken by the generated code"),
            (b"bundle Tamble\n", 1, "bundle name 'Tamble' is taken by the generated code"),
            (b"# nothing but a comment\n", 1, "no 'bundle <Name>' line"),
            (b"bundle T\nclass A\n# caf\xe9\n", 3, "not UTF-8 text"),
        ]
        for data, line, message in cases:
            with self.subTest(message=message):
                table = os.path.join(self.dir.name, "T.table")
                with open(table, "wb") as f:
                    f.write(data)
                result = self.run_generator(table, "--list")
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertEqual(result.stderr, f"tamble_gen: {table}:{line}: {message}\n")

    def test_every_listed_name_is_refused_where_it_would_clash(self):
        member_names = (names.CPP_KEYWORDS | names.OBJECT_MEMBERS | names.UNQUALIFIED_TYPES
                        | names.PROXY_MEMBERS | {"m_anything"})
        for name in sorted(member_names):
            for kind in ("field", "method"):
                with self.subTest(kind=kind, name=name):
                    with self.assertRaisesRegex(TableError, f"^{kind} name '{name}'"):
                        names.check_member_name(kind, name)
        for name in sorted(names.CPP_KEYWORDS | names.ADAPTER_LOCALS | names.UNQUALIFIED_TYPES):
            with self.subTest(kind="parameter", name=name):
                with self.assertRaisesRegex(TableError, f"^parameter name '{name}'"):
                    names.check_param_name(name, [])
        for name in sorted(names.CPP_KEYWORDS | names.USED_NAMESPACES | names.UNQUALIFIED_TYPES):
            with self.subTest(kind="class", name=name):
                with self.assertRaisesRegex(TableError, f"^class name '{name}'"):
                    names.check_class_name(name)
                with self.assertRaisesRegex(TableError, f"^bundle name '{name}'"):
                    names.check_bundle_name(name)

    def test_names_the_generated_bodies_shadow_are_accepted(self):
        # The class bodies read fields through this->, so their own parameter
        # and local names are fine as field names.
        table = self.write("T.table", """
            bundle T
            class A
                field name, value, out, field, walk, method, args, capacity: A
                field owner, type: Real
                method type_list() -> Real
            """)
        out = os.path.join(self.dir.name, "out")
        result = self.run_generator(table, "--out", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(out, "bundle.cpp"), encoding="utf-8") as source:
            text = source.read()
        self.assertIn("        return Tamble::Core::objectAny(this->name());", text)
        self.assertIn("    out.push_back(this->out());", text)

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
