"""The class functions of _Veldrun_d: argument conversions, the three error
shapes, up-casts and the refusal of down-casts, results and exceptions."""

import random
import unittest

import TambleCore as T
import Veldrun_d as V
import _Veldrun_d as W

from signals import SignalTestCase, BASE, CREATE, FIELD_MODELS, FIELDS, INPUTS, NAMES, OUTPUTS

REGISTRY = T.Registry()

# Declared type of the receiver per operation: const for the const ones.
CONST_OPS = ["getDynamic", "extractObjectFieldsTo", "extractEntriesTo"]
PLAIN_OPS = ["setDynamic", "callDynamic"]


def new(name):
    return getattr(V, name)()


def arguments(op, receiver):
    return {"setDynamic": (receiver, "k", T.Any(1)), "getDynamic": (receiver, "k"),
            "callDynamic": (receiver, "k", []), "extractObjectFieldsTo": (receiver, T.ObjectVector()),
            "extractEntriesTo": (receiver, T.EntryVector())}[op]


class ErrorShapeTest(SignalTestCase):
    def test_receiver_none_or_foreign_is_refused_as_argument_one(self):
        foreign = T.Any(1)
        for name in NAMES:
            for op in CONST_OPS + PLAIN_OPS:
                qualifier = " const" if op in CONST_OPS else ""
                message = f"in method '{name}_{op}', argument 1 of type 'Simulation::{name}{qualifier} *'"
                for receiver in (None, foreign, 3):
                    with self.subTest(name=name, op=op, receiver=receiver):
                        self.assertFails(TypeError, message, getattr(W, f"{name}_{op}"), *arguments(op, receiver))
            with self.subTest(name=name, op="triggerOnInit"):
                self.assertFails(TypeError, f"in method '{name}_triggerOnInit', argument 1 of type 'Simulation::{name} *'",
                                 getattr(W, f"{name}_triggerOnInit"), None)
            if FIELDS[name]:
                getter = f"{name}_{FIELDS[name]}"
                with self.subTest(name=name, op=getter):
                    self.assertFails(TypeError, f"in method '{getter}', argument 1 of type 'Simulation::{name} const *'",
                                     getattr(W, getter), None)

    def test_argument_errors_and_null_references(self):
        o = V.HingeAngleOutput()
        vector = "std::vector< Tamble::Core::Any,std::allocator< Tamble::Core::Any > > const &"
        objects = ("std::vector< std::shared_ptr< Tamble::Core::Object >,std::allocator< std::shared_ptr< "
                   "Tamble::Core::Object > > > &")
        entries = ("std::vector< std::pair< std::string,Tamble::Core::Any >,std::allocator< std::pair< "
                   "std::string,Tamble::Core::Any > > > &")
        set_, get, call = "HingeAngleOutput_setDynamic", "HingeAngleOutput_getDynamic", "HingeAngleOutput_callDynamic"
        cases = [
            (TypeError, f"in method '{set_}', argument 2 of type 'std::string const &'", W.HingeAngleOutput_setDynamic, (o, 1, T.Any(1))),
            (TypeError, f"in method '{set_}', argument 2 of type 'std::string const &'", W.HingeAngleOutput_setDynamic, (o, b"k", T.Any(1))),
            (TypeError, f"in method '{get}', argument 2 of type 'std::string const &'", W.HingeAngleOutput_getDynamic, (o, "\ud800")),
            (ValueError, f"invalid null reference in method '{set_}', argument 2 of type 'std::string const &'", W.HingeAngleOutput_setDynamic, (o, None, T.Any(1))),
            (ValueError, f"invalid null reference in method '{get}', argument 2 of type 'std::string const &'", W.HingeAngleOutput_getDynamic, (o, None)),
            (ValueError, f"invalid null reference in method '{set_}', argument 3 of type 'Tamble::Core::Any &&'", W.HingeAngleOutput_setDynamic, (o, "hinge", None)),
            (TypeError, f"in method '{set_}', argument 3 of type 'Tamble::Core::Any &&'", W.HingeAngleOutput_setDynamic, (o, "hinge", 3.0)),
            (TypeError, f"in method '{set_}', argument 3 of type 'Tamble::Core::Any &&'", W.HingeAngleOutput_setDynamic, (o, "hinge", "text")),
            (TypeError, f"in method '{call}', argument 3 of type '{vector}'", W.HingeAngleOutput_callDynamic, (o, "f", [1])),
            (TypeError, f"in method '{call}', argument 3 of type '{vector}'", W.HingeAngleOutput_callDynamic, (o, "f", "ab")),
            (TypeError, f"in method '{call}', argument 3 of type '{vector}'", W.HingeAngleOutput_callDynamic, (o, "f", [T.Any(1), None])),
            (TypeError, f"in method '{call}', argument 3 of type '{vector}'", W.HingeAngleOutput_callDynamic, (o, "f", 5)),
            (TypeError, f"in method '{call}', argument 3 of type '{vector}'", W.HingeAngleOutput_callDynamic, (o, "f", T.Any(1))),
            (ValueError, f"invalid null reference in method '{call}', argument 3 of type '{vector}'", W.HingeAngleOutput_callDynamic, (o, "f", None)),
            (TypeError, f"in method 'HingeAngleOutput_extractObjectFieldsTo', argument 2 of type '{objects}'", W.HingeAngleOutput_extractObjectFieldsTo, (o, [])),
            (ValueError, f"invalid null reference in method 'HingeAngleOutput_extractObjectFieldsTo', argument 2 of type '{objects}'", W.HingeAngleOutput_extractObjectFieldsTo, (o, None)),
            (TypeError, f"in method 'HingeAngleOutput_extractEntriesTo', argument 2 of type '{entries}'", W.HingeAngleOutput_extractEntriesTo, (o, T.ObjectVector())),
            (ValueError, f"invalid null reference in method 'HingeAngleOutput_extractEntriesTo', argument 2 of type '{entries}'", W.HingeAngleOutput_extractEntriesTo, (o, None)),
            (TypeError, "HingeAngleOutput_setDynamic expected 3 arguments, got 2", W.HingeAngleOutput_setDynamic, (o, "k")),
            (TypeError, "HingeAngleOutput_getDynamic expected 2 arguments, got 3", W.HingeAngleOutput_getDynamic, (o, "k", 1)),
            (TypeError, "RealInputSignal_create expected 2 arguments, got 1", W.RealInputSignal_create, (1.0,)),
            (TypeError, "swiginit expected 2 arguments, got 1", W.HingeAngleOutput_swiginit, (o,)),
            # The receiver is converted first, and its None refused before the key is looked at.
            (TypeError, f"in method '{set_}', argument 1 of type 'Simulation::HingeAngleOutput *'", W.HingeAngleOutput_setDynamic, (None, None, None)),
        ]
        for error, message, fn, args in cases:
            with self.subTest(message=message, args=args):
                self.assertFails(error, message, fn, *args)

    def test_create_conversions(self):
        target, source = V.TorqueMotorInput(), V.HingeAngleOutput()
        ok = [(2, 2.0), (True, 1.0), (False, 0.0), (2.5, 2.5), (-(2 ** 60), float(-(2 ** 60)))]
        for value, expected in ok:
            with self.subTest(value=value):
                self.assertEqual(W.RealInputSignal_create(value, None).value(), expected)
                self.assertEqual(W.RealOutputSignal_create(value, source).value(), expected)
        refused = [2 ** 1024, "1", None, T.Any(1.0), [1.0]]
        for name, model in (("RealInputSignal", target), ("RealOutputSignal", source)):
            for value in refused:
                with self.subTest(name=name, value=value):
                    self.assertFails(TypeError, f"in method '{name}_create', argument 1 of type 'double'",
                                     getattr(W, f"{name}_create"), value, model)
        self.assertFails(TypeError, "in method 'RealInputSignal_create', argument 2 of type 'std::shared_ptr< Simulation::Input >'",
                         W.RealInputSignal_create, 1.0, V.HingeAngleOutput())
        self.assertFails(TypeError, "in method 'RealOutputSignal_create', argument 2 of type 'std::shared_ptr< Simulation::Output >'",
                         W.RealOutputSignal_create, 1.0, V.InputSignal())
        self.assertFails(TypeError, "in method 'Vec3OutputSignal_create', argument 1 of type 'std::shared_ptr< Math::Vec3 >'",
                         W.Vec3OutputSignal_create, 1.0, None)
        self.assertFails(TypeError, "in method 'Vec3OutputSignal_create', argument 2 of type 'std::shared_ptr< Simulation::Output >'",
                         W.Vec3OutputSignal_create, None, V.RealInputSignal())

    def test_create_results(self):
        signal = W.RealInputSignal_create(2, None)
        self.assertIs(type(signal), V.RealInputSignal)
        self.assertIsNone(signal.target())
        self.assertEqual(list(signal.getTypeList()),
                         ["Tamble::Core::Object", "Simulation::InputSignal", "Simulation::RealInputSignal"])
        empty = W.Vec3OutputSignal_create(None, None)
        self.assertIsNone(empty.value())
        self.assertIsNone(empty.source())
        vec = REGISTRY.callStatic("Math::Vec3::fromXYZ", [T.Any(1.0), T.Any(2.0), T.Any(3.0)])
        empty.setDynamic("value", vec)
        bare = empty.value()  # a Math::Vec3 pointer object: no Python class for it here
        made = W.Vec3OutputSignal_create(bare, V.HingeAngleOutput())
        self.assertEqual(made.getDynamic("value"), vec)
        bare.disown()  # nothing here can release a Math::Vec3 holder

    def test_operation_errors_become_python_exceptions(self):
        signal = W.RealInputSignal_create(1.5, None)
        with self.assertRaisesRegex(RuntimeError, "^Any does not represent a Real$"):
            signal.setDynamic("value", T.Any("x"))
        self.assertEqual(signal.value(), 1.5)
        for name in NAMES:
            if FIELDS[name] and name not in ("RealInputSignal", "RealOutputSignal"):
                with self.subTest(name=name), self.assertRaisesRegex(RuntimeError, "^Any does not represent an Object$"):
                    new(name).setDynamic(FIELDS[name], T.Any())


class ConversionTest(unittest.TestCase):
    def test_keys_are_all_their_utf8_bytes(self):
        o = V.HingeAngleOutput()
        o.setDynamic("a\0b", T.Any(1))
        o.setDynamic("a", T.Any(2))
        o.setDynamic("ä", T.Any(3))
        self.assertEqual(o.getDynamic("a\0b"), T.Any(1))
        self.assertEqual(o.getDynamic("a"), T.Any(2))
        self.assertEqual(o.getDynamic("ä"), T.Any(3))
        entries = T.EntryVector()
        o.extractEntriesTo(entries)
        self.assertEqual([key for key, _ in entries], ["hinge", "a\0b", "a", "ä"])

    def test_random_keys_keep_their_utf8_text(self):
        rng = random.Random(5)
        ranges = [(0, 0x7F), (0x80, 0x7FF), (0x800, 0xD7FF), (0xE000, 0xFFFF), (0x10000, 0x10FFFF)]
        keys = {"".join(chr(rng.randint(*rng.choice(ranges))) for _ in range(rng.randint(0, 40))) for _ in range(300)}
        o = V.Output()
        for number, key in enumerate(keys):
            o.setDynamic(key, T.Any(number))
        for number, key in enumerate(keys):
            self.assertEqual(W.Output_getDynamic(o, key), T.Any(number))
        entries = T.EntryVector()
        o.extractEntriesTo(entries)
        self.assertEqual(sorted(key for key, _ in entries), sorted(keys))

    def test_declared_fields_read_the_value_and_others_move_it(self):
        for name in NAMES:
            field, model = FIELDS[name], FIELD_MODELS.get(name)
            with self.subTest(name=name):
                o = new(name)
                if model:
                    thing = REGISTRY.make(model)
                    value = T.Any(thing)
                    o.setDynamic(field, value)
                    self.assertEqual(value, T.Any(thing))  # read, not moved
                    self.assertEqual(o.getDynamic(field), T.Any(thing))
                elif field:
                    value = T.Any(4)
                    o.setDynamic(field, value)
                    self.assertEqual((value, getattr(o, field)()), (T.Any(4), 4.0))
                text = T.Any("payload")
                o.setDynamic("undeclared", text)
                self.assertEqual(o.getDynamic("undeclared"), T.Any("payload"))
                self.assertEqual((text.typeAsString(), text.value()), ("String", ""))  # moved from

    def test_value_that_python_does_not_own_is_accepted(self):
        o = V.HingeAngleOutput()
        value = T.Any(7)
        value.this.disown()
        o.setDynamic("n", value)
        value.this.acquire()
        self.assertEqual(o.getDynamic("n"), T.Any(7))

    def test_results_are_new_owned_copies(self):
        o = V.HingeAngleOutput()
        first, second = o.getDynamic("missing"), o.getDynamic("missing")
        self.assertIs(type(first), T.Any)
        self.assertTrue(first.isUndefined())
        self.assertIsNot(first.this, second.this)
        self.assertTrue(first.this.own())

    def test_call_dynamic_takes_sequences_and_any_vectors_and_copies(self):
        o = V.HingeAngleOutput()
        values = [T.Any("kept"), T.Any(2)]
        for args in ([], (), values, tuple(values), T.AnyVector(values)):
            with self.subTest(args=args):
                self.assertTrue(o.callDynamic("f", args).isUndefined())
        self.assertEqual(values, [T.Any("kept"), T.Any(2)])

    def test_extraction_appends_to_the_callers_vector(self):
        signal = W.Vec3OutputSignal_create(None, None)
        objects = T.ObjectVector([T.Object()])
        signal.extractObjectFieldsTo(objects)
        self.assertEqual(len(objects), 3)
        self.assertEqual([objects[1], objects[2]], [None, None])
        entries = T.EntryVector()
        W.RealOutputSignal_create(2.0, None).extractEntriesTo(entries)
        self.assertEqual([(k, v) for k, v in entries], [("source", T.Any()), ("value", T.Any(2.0))])


class CastTest(unittest.TestCase):
    def test_create_accepts_every_derived_input_and_output(self):
        for name in INPUTS + ["Input"]:
            with self.subTest(name=name):
                target = new(name)
                signal = W.RealInputSignal_create(1.0, target)
                self.assertIs(type(signal.target()), V.Input)  # the field's declared class
                self.assertEqual(list(signal.target().getTypeList())[-1], f"Simulation::{name}")
        for name in OUTPUTS + ["Output"]:
            with self.subTest(name=name):
                self.assertIs(type(W.RealOutputSignal_create(1.0, new(name)).source()), V.Output)
                self.assertIs(type(W.Vec3OutputSignal_create(None, new(name)).source()), V.Output)

    def test_receivers_of_base_functions_accept_derived_classes_only(self):
        for name in NAMES:
            for other in NAMES:
                derived = other == name or BASE.get(other) == name
                with self.subTest(function=f"{name}_getDynamic", receiver=other):
                    fn = getattr(W, f"{name}_getDynamic")
                    if derived:
                        self.assertTrue(fn(new(other), "x").isUndefined())
                    else:
                        with self.assertRaises(TypeError):
                            fn(new(other), "x")

    def test_base_functions_run_the_derived_override(self):
        output = V.HingeAngleOutput()
        hinge = REGISTRY.make("Physics3D::Hinge")
        W.Output_setDynamic(output, "hinge", T.Any(hinge))
        self.assertEqual(W.Output_getDynamic(output, "hinge"), T.Any(hinge))
        entries = T.EntryVector()
        W.Output_extractEntriesTo(output, entries)
        self.assertEqual([key for key, _ in entries], ["hinge"])
        W.Output_triggerOnInit(output)

    def test_a_base_typed_result_is_not_down_cast(self):
        signal = W.RealInputSignal_create(1.0, V.TorqueMotorInput())
        target = W.InputSignal_target(signal)
        with self.assertRaisesRegex(TypeError, "^in method 'TorqueMotorInput_motor', argument 1 of type "
                                               "'Simulation::TorqueMotorInput const \\*'$"):
            W.TorqueMotorInput_motor(target)
        W.Input_setDynamic(target, "motor", T.Any(REGISTRY.make("DriveTrain::TorqueMotor")))
        self.assertTrue(W.Input_getDynamic(target, "motor").isObject())  # the TorqueMotorInput override answers

    def test_model_pointers_of_other_bundles_convert_to_their_object_base(self):
        spring = REGISTRY.make("Physics3D::TorsionSpring")
        signal = V.TorsionSpringAngleInput()
        signal.setDynamic("spring", T.Any(spring))
        bare = signal.spring()  # no Python class for Physics3D::TorsionSpring here
        self.assertEqual(type(bare).__name__, "SwigPyObject")
        self.assertEqual(T.Any(bare), T.Any(spring))  # up-cast to Tamble::Core::Object
        with self.assertRaises(TypeError):
            W.TorsionSpringAngleInput_spring(bare)
        bare.disown()  # no class can release it here; dropping it owned would print the leak line


if __name__ == "__main__":
    unittest.main()
