"""The companion core module TambleCore: building and reading Any values,
the vectors and the registry."""

import os
import unittest

import TambleCore as T


class AnyTest(unittest.TestCase):
    def test_python_values_round_trip(self):
        obj = T.Object()
        cases = [
            (None, "Undefined", None),
            (True, "Bool", True),
            (0, "Int", 0),
            (-(2 ** 63), "Int", -(2 ** 63)),
            (1.5, "Real", 1.5),
            ("x\0ä", "String", "x\0ä"),
            ([1, 2.5, ["a", False]], "Array", [1, 2.5, ["a", False]]),
            ((), "Array", []),
            (T.Any(4), "Int", 4),
        ]
        for value, kind, back in cases:
            with self.subTest(value=value):
                made = T.Any(value)
                self.assertEqual((made.typeAsString(), made.value()), (kind, back))
        self.assertEqual(T.Any().typeAsString(), "Undefined")
        held = T.Any(obj)
        self.assertEqual(held.typeAsString(), "Object")
        self.assertEqual(T.Any(held.value()), held)
        self.assertEqual(T.Any.typeToString(T.AnyType_Real), "Real")

    def test_values_that_make_no_any(self):
        looped = []
        looped.append(looped)
        cases = [(2 ** 63, OverflowError), (object(), TypeError), (b"bytes", TypeError), (looped, RecursionError),
                 ("\ud800", UnicodeEncodeError)]
        for value, error in cases:
            with self.subTest(value=value), self.assertRaises(error):
                T.Any(value)

    def test_reading_the_wrong_kind_raises_the_runtime_error(self):
        cases = [(T.Any("x").asReal, "Any does not represent a Real"), (T.Any(1.0).asInt, "Any does not represent an Int"),
                 (T.Any(1).asObject, "Any does not represent an Object"), (T.Any().asBool, "Any does not represent a Bool")]
        for read, message in cases:
            with self.subTest(message=message), self.assertRaisesRegex(RuntimeError, f"^{message}$"):
                read()
        self.assertEqual(T.Any(2).asReal(), 2.0)

    def test_equality_and_repr(self):
        self.assertEqual(T.Any(2), 2)
        self.assertNotEqual(T.Any(2), 2.0)  # kinds differ
        self.assertNotEqual(T.Any(2), object())
        self.assertEqual(T.Any([1]), T.Any([T.Any(1)]))
        for value, text in [(None, "Any()"), (1.5, "Any(1.5)"), ("a", "Any('a')"), ([1, True], "Any([1, True])")]:
            with self.subTest(value=value):
                self.assertEqual(repr(T.Any(value)), text)


class VectorTest(unittest.TestCase):
    def test_any_vector_elements_are_owned_copies(self):
        values = T.AnyVector([T.Any(1), T.Any("a")])
        first = values[0]
        self.assertTrue(first.this.own())
        values.clear()  # the copy outlives the element
        self.assertEqual(first, 1)
        for read in (values.front, values.back, values.pop_back):
            with self.subTest(read=read), self.assertRaises(IndexError):
                read()

    def test_entry_values_are_owned_copies(self):
        entry = T.Entry("k", T.Any("payload"))
        value = entry.second
        self.assertTrue(value.this.own())
        del entry  # the copy outlives the entry
        self.assertEqual(value, "payload")

    def test_an_entry_reads_as_a_pair(self):
        entry = T.Entry("k", T.Any(1))
        self.assertEqual((entry[0], entry[1], entry[-2], entry[-1]), ("k", 1, "k", 1))
        self.assertEqual(list(entry), ["k", 1])  # iteration ends after two
        key, value = entry
        self.assertEqual((key, value), ("k", 1))
        for index in (2, -3, 2**63):
            with self.subTest(index=index):
                with self.assertRaisesRegex(IndexError, "Entry index out of range"):
                    entry[index]
                with self.assertRaisesRegex(IndexError, "Entry index out of range"):
                    entry[index] = T.Any(2)
        with self.assertRaises(TypeError):
            entry[0.0]
        entry[1] = T.Any(2)
        self.assertEqual(entry.second, 2)

    def test_an_entry_refuses_none_as_its_value(self):
        entry = T.Entry("k", T.Any(1))
        message = "in method 'Entry_second_set', argument 2 of type 'Tamble::Core::Any *'"
        for store in (lambda: setattr(entry, "second", None), lambda: entry.__setitem__(1, None)):
            with self.assertRaises(TypeError) as caught:
                store()
            self.assertEqual(str(caught.exception), message)
        self.assertEqual(entry.second, 1)

    def test_object_reflection_and_extraction(self):
        obj = T.Object()
        obj.setDynamic("child", T.Any(T.Object()))
        obj.setDynamic("n", T.Any(3))
        self.assertEqual(list(obj.getTypeList()), ["Tamble::Core::Object"])
        objects, entries = T.ObjectVector(), T.EntryVector()
        obj.extractObjectFieldsTo(objects)
        obj.extractEntriesTo(entries)
        self.assertEqual(len(objects), 1)
        self.assertEqual([(key, value.typeAsString()) for key, value in entries], [("child", "Object"), ("n", "Int")])


class RegistryTest(unittest.TestCase):
    def test_every_bundle_is_registered(self):
        registry = T.Registry()
        models = list(registry.models())
        for model in ("Math::Vec3", "Physics3D::Hinge", "DriveTrain::TorqueMotor", "Simulation::RealInputSignal"):
            with self.subTest(model=model):
                self.assertIn(model, models)
                self.assertEqual(list(registry.make(model).getTypeList())[-1], model)
        # Every bundle the build compiles into the library (its list, from CMake).
        for bundle in os.environ["TAMBLE_BUNDLES"].split(","):
            with self.subTest(bundle=bundle):
                self.assertTrue(any(model.startswith(bundle + "::") for model in models))
        self.assertIn("Simulation::RealInputSignal::create", list(registry.staticMethods()))
        vec = registry.callStatic("Math::Vec3::fromXYZ", [T.Any(1.0), T.Any(2.0), T.Any(3.0)]).value()
        self.assertEqual(vec.getDynamic("y"), 2.0)
        self.assertTrue(registry.callStatic("No::such", []).isUndefined())
        with self.assertRaisesRegex(ValueError, "^no model is registered under 'Nope'$"):
            registry.make("Nope")


if __name__ == "__main__":
    unittest.main()
