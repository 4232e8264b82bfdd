"""_Veldrun_d as a module: its functions, their order, calling conventions
and documentation, its constant and the shared type table."""

import os
import re
import subprocess
import sys
import unittest

import TambleCore  # registers "Any", "AnyVector" and "ObjectVector" first
import _Veldrun_d as W

from signals import CLASSES, CREATE, LIST_FUNCTIONS, NAMES, class_functions, list_function, method_table


def functions():
    return [name for name, value in vars(W).items() if callable(value) and not isinstance(value, type)]


class ModuleTest(unittest.TestCase):
    def test_functions_follow_the_method_table_order(self):
        names = functions()
        self.assertEqual(len(names), 848)
        self.assertEqual(names, method_table())
        self.assertEqual(names[0], "SWIG_PyInstanceMethod_New")
        self.assertEqual(names[-1], "Simulation_Vec3OutputSignal_Vector_swiginit")
        self.assertLess(names.index("new_Output"), names.index("new_HingeAngleOutput"))
        self.assertGreater(names.index("Simulation_Output_Vector_iterator"),
                           names.index("Simulation_Input_Vector_iterator"))

    def test_constant_and_documentation(self):
        self.assertEqual(W.SHARED_PTR_DISOWN, 0)
        self.assertIs(type(W.SHARED_PTR_DISOWN), int)
        self.assertIsNone(W.__doc__)
        self.assertIsNone(W.SWIG_PyInstanceMethod_New.__doc__)
        self.assertIsNone(W.HingeAngleOutput_swigregister.__doc__)
        self.assertIsNone(W.HingeAngleOutput_swiginit.__doc__)

    def test_calling_conventions(self):
        # NOARGS refuses any argument, O takes exactly one, no entry takes keywords.
        for name in NAMES:
            for function, flag in class_functions(name):
                with self.subTest(function=function):
                    fn = getattr(W, function)
                    with self.assertRaises(TypeError):
                        fn(key=1)
                    if flag == "NOARGS":
                        with self.assertRaisesRegex(TypeError, "takes no arguments"):
                            fn(1)
                    elif flag == "O":
                        with self.assertRaisesRegex(TypeError, "takes exactly one argument"):
                            fn(1, 2)
        for suffix, one in LIST_FUNCTIONS:
            fn = getattr(W, list_function("HingeAngleOutput", suffix))
            if one:
                with self.subTest(function=fn.__name__), self.assertRaisesRegex(TypeError, "exactly one argument"):
                    fn(1, 2)

    def test_instance_method_wraps_a_function(self):
        method = W.SWIG_PyInstanceMethod_New(len)
        self.assertEqual(type(method).__name__, "instancemethod")
        self.assertIs(method.__func__, len)

    def test_documentation_of_the_class_functions(self):
        cases = [
            ("new_HingeAngleOutput", "new_HingeAngleOutput() -> HingeAngleOutput"),
            ("HingeAngleOutput_hinge", "HingeAngleOutput_hinge(HingeAngleOutput self) -> std::shared_ptr< Physics3D::Hinge >"),
            ("RealInputSignal_value", "RealInputSignal_value(RealInputSignal self) -> double"),
            ("HingeAngleOutput_triggerOnInit", "HingeAngleOutput_triggerOnInit(HingeAngleOutput self)"),
            ("delete_HingeAngleOutput", "delete_HingeAngleOutput(HingeAngleOutput self)"),
            ("InputSignal_target", "InputSignal_target(InputSignal self) -> std::shared_ptr< Simulation::Input >"),
            ("HingeAngleOutput_setDynamic",
             "\nHingeAngleOutput_setDynamic(HingeAngleOutput self, std::string const & key, Any value)\n\n"
             "Parameters\n----------\nkey: std::string const &\nvalue: Tamble::Core::Any &&\n\n"),
            ("HingeAngleOutput_getDynamic",
             "\nHingeAngleOutput_getDynamic(HingeAngleOutput self, std::string const & key) -> Any\n\n"
             "Parameters\n----------\nkey: std::string const &\n\n"),
            ("HingeAngleOutput_callDynamic",
             "\nHingeAngleOutput_callDynamic(HingeAngleOutput self, std::string const & key, AnyVector args) -> Any\n\n"
             "Parameters\n----------\nkey: std::string const &\n"
             "args: std::vector< Tamble::Core::Any,std::allocator< Tamble::Core::Any > > const &\n\n"),
            ("HingeAngleOutput_extractObjectFieldsTo",
             "\nHingeAngleOutput_extractObjectFieldsTo(HingeAngleOutput self, ObjectVector output)\n\n"
             "Parameters\n----------\noutput: std::vector< std::shared_ptr< Tamble::Core::Object >,"
             "std::allocator< std::shared_ptr< Tamble::Core::Object > > > &\n\n"),
            ("HingeAngleOutput_extractEntriesTo",
             "\nHingeAngleOutput_extractEntriesTo(HingeAngleOutput self, std::vector< std::pair< std::string,"
             "Tamble::Core::Any >,std::allocator< std::pair< std::string,Tamble::Core::Any > > > & output)\n\n"
             "Parameters\n----------\noutput: std::vector< std::pair< std::string,Tamble::Core::Any >,"
             "std::allocator< std::pair< std::string,Tamble::Core::Any > > > &\n\n"),
            ("RealInputSignal_create",
             "\nRealInputSignal_create(double value, std::shared_ptr< Simulation::Input > target) -> "
             "std::shared_ptr< Simulation::RealInputSignal >\n\nParameters\n----------\nvalue: double\n"
             "target: std::shared_ptr< Simulation::Input >\n\n"),
            ("RealOutputSignal_create",
             "\nRealOutputSignal_create(double v, std::shared_ptr< Simulation::Output > source) -> "
             "std::shared_ptr< Simulation::RealOutputSignal >\n\nParameters\n----------\nv: double\n"
             "source: std::shared_ptr< Simulation::Output >\n\n"),
            ("Vec3OutputSignal_create",
             "\nVec3OutputSignal_create(std::shared_ptr< Math::Vec3 > vec3, std::shared_ptr< Simulation::Output > "
             "source) -> std::shared_ptr< Simulation::Vec3OutputSignal >\n\nParameters\n----------\n"
             "vec3: std::shared_ptr< Math::Vec3 >\nsource: std::shared_ptr< Simulation::Output >\n\n"),
            ("Simulation_HingeAngleOutput_Vector_pop",
             "Simulation_HingeAngleOutput_Vector_pop(Simulation_HingeAngleOutput_Vector self) -> "
             "std::vector< std::shared_ptr< Simulation::HingeAngleOutput > >::value_type"),
        ]
        for function, text in cases:
            with self.subTest(function=function):
                self.assertEqual(getattr(W, function).__doc__, text)

    def test_every_class_documents_its_field_and_operations(self):
        for name, field, result in CLASSES:
            with self.subTest(name=name):
                if field:
                    self.assertEqual(getattr(W, f"{name}_{field}").__doc__, f"{name}_{field}({name} self) -> {result}")
                self.assertTrue(getattr(W, f"{name}_setDynamic").__doc__.startswith(
                    f"\n{name}_setDynamic({name} self, std::string const & key, Any value)\n"))
                self.assertEqual(getattr(W, f"new_{name}").__doc__, f"new_{name}() -> {name}")

    def test_shared_type_table_is_published_once(self):
        script = (
            "import sys, _Veldrun_d\n"
            "capsule = sys.modules['swig_runtime_data4'].type_pointer_capsule\n"
            "import TambleCore\n"
            "assert sys.modules['swig_runtime_data4'].type_pointer_capsule is capsule\n"
            "print(type(capsule).__name__)\n")
        result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.strip(), "PyCapsule")

    def test_core_classes_serve_results_whichever_module_comes_first(self):
        # Veldrun_d's proxy imports TambleCore itself; the Any of getDynamic is then the core module's class.
        script = ("import Veldrun_d, TambleCore\n"
                  "print(type(Veldrun_d.HingeAngleOutput().getDynamic('x')) is TambleCore.Any)\n")
        result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
        self.assertEqual(result.stdout.strip(), "True", result.stderr)


class TypeTableTest(unittest.TestCase):
    """The type table as the generated wrapper source lays it out."""

    @classmethod
    def setUpClass(cls):
        with open(os.environ["TAMBLE_VELDRUN_WRAPPER"], encoding="utf-8") as source:
            cls.source = source.read()

    def records(self):
        table = re.search(r"swig_type_info \*swig_type_initial\[\] = \{(.*?)\};", self.source, re.S).group(1)
        return re.findall(r"&_swigt_(\w+),", table)

    def cast_lists(self):
        """Each type's cast list as (source, converter) pairs, by mangled name."""
        lists = re.findall(r"swig_cast_info _swigc_(\w+)\[\] = \{(.*?)\{0, 0, 0, 0\}\};", self.source)
        return {mangled: re.findall(r"\{&_swigt_(\w+), (\w+), 0, 0\}", entries) for mangled, entries in lists}

    def cast_list(self, mangled):
        return self.cast_lists()[mangled]

    def test_records_and_converters(self):
        records = self.records()
        self.assertEqual(len(records), 256)
        self.assertEqual(records, sorted(records, key=str.encode))
        families = {"_p_Simulation__": 18, "_p_std__shared_ptrT_Simulation__": 18, "_p_std__allocatorT_": 18,
                    "_p_std__shared_ptrT_Tamble__": 23, "_std__shared_ptrT_Simulation__": 3}
        for prefix, count in families.items():
            with self.subTest(prefix=prefix):
                self.assertEqual(sum(r.startswith(prefix) for r in records), count)
        converters = set(re.findall(r"\b(_\w+To_\w+)\(void \*x, int \*(?:newmemory|SWIGUNUSEDPARM\(newmemory\))\)", self.source))
        self.assertEqual(len(converters), 326)

    def test_cast_lists_hold_every_ancestor_and_no_down_cast(self):
        cases = [
            ("_p_std__shared_ptrT_Tamble__Core__Object_t", 92),
            ("_p_std__shared_ptrT_Physics__Interaction_t", 22),
            ("_p_std__shared_ptrT_Simulation__Output_t", 7),
            ("_p_std__shared_ptrT_Simulation__Input_t", 6),
            ("_p_std__shared_ptrT_Physics3D__TorsionSpring_t", 1),
        ]
        for mangled, count in cases:
            with self.subTest(mangled=mangled):
                self.assertEqual(len(self.cast_list(mangled)), count)
        spring = "_p_std__shared_ptrT_Physics3D__TorsionSpring_t"
        ancestors = ["SpringInteraction1DOF", "Interaction1DOF", "Interaction"]
        holders = [f"_p_std__shared_ptrT_Physics3D__{name}_t" for name in ancestors]
        holders += ["_p_std__shared_ptrT_Physics__Interaction_t", "_p_std__shared_ptrT_Tamble__Core__Object_t"]
        # Each ancestor in one step, and nothing else.
        converting = [mangled for mangled, entries in self.cast_lists().items()
                      if any(source == spring and converter != "0" for source, converter in entries)]
        self.assertEqual(sorted(converting), sorted(holders))


if __name__ == "__main__":
    unittest.main()
