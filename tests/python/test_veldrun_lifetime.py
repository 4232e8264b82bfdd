"""Lifetime in _Veldrun_d: pointer objects and holders, register and init,
delete and the garbage collector, chains of "this" attributes."""

import gc
import subprocess
import sys
import textwrap
import unittest

import TambleCore as T
import Veldrun_d as V
import _Veldrun_d as W
from ProbeWrap import tamble_use_count

from signals import NAMES, SignalTestCase


def holders(obj):
    """Shared pointers that own obj's model object; the probe's argument up-casts a signal into one more."""
    return tamble_use_count(obj) - (0 if type(obj) is T.Object else 1)


class Holder:
    """Carries whatever is set as its "this"."""


def run(script):
    return subprocess.run([sys.executable, "-c", textwrap.dedent(script)], capture_output=True, text=True)


class HolderTest(unittest.TestCase):
    def test_new_gives_a_bare_owning_pointer_object_and_init_makes_it_this(self):
        for name in NAMES:
            with self.subTest(name=name):
                bare = getattr(W, f"new_{name}")()
                self.assertEqual(type(bare).__name__, "SwigPyObject")
                self.assertTrue(bare.own())
                self.assertIn(f"std::shared_ptr< Simulation::{name} > *", repr(bare))
                proxy = getattr(V, name).__new__(getattr(V, name))
                getattr(W, f"{name}_swiginit")(proxy, bare)
                self.assertIs(proxy.this, bare)

    def test_no_call_leaks_or_drops_a_holder(self):
        signal = V.RealInputSignal()
        keeper = T.Object()
        keeper.setDynamic("signal", T.Any(signal))
        start = holders(signal)
        self.assertEqual(start, 2)  # the proxy's holder and the keeper's value
        for _ in range(50):
            signal.getDynamic("signal")
            signal.target()
            signal.callDynamic("f", [T.Any(signal)])
            W.InputSignal_getDynamic(signal, "x")
            W.delete_InputSignal(signal)  # releases the temporary up-cast holder only
            lst = V.Simulation_RealInputSignal_Vector([signal, signal])
            lst[0], lst[1:], list(lst)
            del lst
        self.assertEqual(holders(signal), start)
        del signal
        gc.collect()
        remaining = keeper.getDynamic("signal").value()
        self.assertEqual(holders(remaining), 2)  # the keeper's value and this new holder

    def test_explicit_delete_then_collection_releases_once(self):
        for name in NAMES:
            with self.subTest(name=name):
                obj = getattr(V, name)()
                keeper = T.Object()
                keeper.setDynamic("o", T.Any(obj))
                getattr(W, f"delete_{name}")(obj)
                self.assertFalse(obj.this.own())
                with self.assertRaises(TypeError):
                    getattr(W, f"{name}_getDynamic")(obj, "x")
                getattr(W, f"delete_{name}")(obj)  # a second delete releases nothing
                del obj
                gc.collect()
                self.assertEqual(holders(keeper.getDynamic("o").value()), 2)

    def test_delete_of_none_or_through_an_up_cast(self):
        self.assertIsNone(W.delete_HingeAngleOutput(None))
        output = V.HingeAngleOutput()
        self.assertIsNone(W.delete_Output(output))
        self.assertTrue(output.this.own())
        self.assertTrue(output.getDynamic("x").isUndefined())

    def test_the_last_proxy_releases_its_holder_and_a_field_keeps_the_object(self):
        source = V.HingeAngleOutput()
        source.setDynamic("mark", T.Any(5))
        signal = W.RealOutputSignal_create(1.0, source)
        self.assertEqual(holders(source), 2)
        del source
        gc.collect()
        kept = signal.source()
        self.assertEqual(holders(kept), 2)  # the field and this new holder
        self.assertEqual(W.Output_getDynamic(kept, "mark"), T.Any(5))

    def test_failing_destroy_function_is_unraisable_and_a_pending_error_survives(self):
        result = run("""
            import sys, Veldrun_d as V, _Veldrun_d as W
            seen = []
            sys.unraisablehook = lambda u: seen.append(type(u.exc_value).__name__)
            class Broken:
                def __swig_destroy__(obj):
                    raise KeyError("refused")
            W.Input_swigregister(Broken)
            bare = W.new_Input()
            try:
                raise ValueError("pending")
            except ValueError:
                del bare
                print(sys.exc_info()[0].__name__, seen)
            """)
        self.assertEqual(result.stdout.strip(), "ValueError ['KeyError']", result.stderr)

    def test_a_destroy_function_that_keeps_its_argument_keeps_a_sound_pointer_object(self):
        result = run("""
            import TambleCore as T, _Veldrun_d as W
            kept = []
            class Keeping:
                __swig_destroy__ = kept.append
            W.Input_swigregister(Keeping)
            bare = W.new_Input()
            W.Input_setDynamic(bare, "mark", T.Any(7))
            del bare
            junk = [bytes(48) for _ in range(1000)]
            print(type(kept[0]).__name__, W.Input_getDynamic(kept[0], "mark").value(), flush=True)
            """)
        self.assertEqual(result.stdout.strip(), "SwigPyObject 7", result.stderr)

    def test_a_result_without_python_class_prints_the_leak_line_when_dropped(self):
        result = run("""
            import TambleCore as T, Veldrun_d as V
            hinge = T.Registry().make("Physics3D::Hinge")
            signal = V.HingeAngleOutput()
            signal.setDynamic("hinge", T.Any(hinge))
            bare = signal.hinge()
            print(type(bare).__name__, flush=True)
            del bare
            print(signal.getDynamic("hinge") == T.Any(hinge), flush=True)
            """)
        self.assertEqual(result.stdout.splitlines(), [
            "SwigPyObject",
            "swig/python detected a memory leak of type 'std::shared_ptr< Physics3D::Hinge > *', no destructor found.",
            "True"], result.stderr)


def deleted(name="HingeAngleOutput", own=True):
    """A proxy whose holder an explicit delete has released."""
    obj = getattr(V, name)()
    obj.thisown = own
    getattr(W, f"delete_{name}")(obj)
    return obj


class EmptyObjectTest(SignalTestCase):
    def test_an_empty_object_is_refused_like_none_wherever_it_goes(self):
        output = "std::vector< std::shared_ptr< Simulation::Output > >::value_type const &"
        for own in (True, False):
            h = deleted(own=own)
            chained = Holder()
            chained.this = h
            # A receiver: the TypeError of a None receiver, up-casts included.
            receivers = [
                (W.HingeAngleOutput_getDynamic, ("k",)),
                (W.Output_getDynamic, ("k",)),
                (W.Output_setDynamic, ("k", T.Any(1))),
                (W.Output_callDynamic, ("f", [])),
                (W.HingeAngleOutput_hinge, ()),
                (W.Output_triggerOnInit, ()),
                (W.Output_extractEntriesTo, (T.EntryVector(),)),
            ]
            for fn, rest in receivers:
                for receiver in (h, chained):
                    with self.subTest(own=own, fn=fn.__name__, receiver=type(receiver).__name__):
                        with self.assertRaises(TypeError) as none:
                            fn(None, *rest)
                        self.assertFails(TypeError, str(none.exception), fn, receiver, *rest)
            # Any other argument: the TypeError of that argument.
            arguments = [
                (W.RealOutputSignal_create, (1.0, h),
                 "in method 'RealOutputSignal_create', argument 2 of type 'std::shared_ptr< Simulation::Output >'"),
                (W.Simulation_Output_Vector_append, (V.Simulation_Output_Vector(), h),
                 f"in method 'Simulation_Output_Vector_append', argument 2 of type '{output}'"),
                (V.Simulation_Output_Vector, ([h],), None),
                (T.Any, (h,), "cannot make an Any from a value of type 'HingeAngleOutput'"),
                (W.HingeAngleOutput_setDynamic, (V.HingeAngleOutput(), "k", deleted_any()),
                 "in method 'HingeAngleOutput_setDynamic', argument 3 of type 'Tamble::Core::Any &&'"),
            ]
            for fn, args, message in arguments:
                with self.subTest(own=own, fn=fn.__name__):
                    with self.assertRaises(TypeError) as caught:
                        fn(*args)
                    if message:
                        self.assertEqual(str(caught.exception), message)
            # A destructor takes it as None: nothing to release, through an up-cast too.
            self.assertIsNone(W.delete_Output(h))
            self.assertIsNone(W.delete_HingeAngleOutput(h))

    def test_an_explicit_delete_empties_the_object_whatever_its_owned_flag(self):
        for name in NAMES:
            for own in (True, False):
                with self.subTest(name=name, own=own):
                    obj = getattr(V, name)()
                    keeper = T.Object()
                    keeper.setDynamic("o", T.Any(obj))
                    obj.thisown = own
                    getattr(W, f"delete_{name}")(obj)
                    self.assertFalse(obj.thisown)
                    self.assertEqual(holders(keeper.getDynamic("o").value()), 2)  # the keeper's and this one
                    with self.assertRaises(TypeError):
                        obj.getDynamic("k")
                    del obj
                    gc.collect()
                    self.assertEqual(holders(keeper.getDynamic("o").value()), 2)
        items = V.Simulation_Output_Vector(1)
        items.thisown = False
        W.delete_Simulation_Output_Vector(items)
        with self.assertRaises(TypeError):
            items.size()


def deleted_any():
    value = T.Any(1)
    T.Any.__swig_destroy__(value)
    return value


class ThisChainTest(unittest.TestCase):
    def test_second_init_chains_and_replaces_the_earlier_second(self):
        proxy = V.HingeAngleOutput()
        first = proxy.this
        second, third = W.new_HingeAngleOutput(), W.new_HingeAngleOutput()
        W.HingeAngleOutput_swiginit(proxy, second)
        self.assertIs(first.next(), second)
        W.HingeAngleOutput_swiginit(proxy, third)
        self.assertIs(first.next(), third)
        self.assertIsNone(third.next())
        self.assertIs(proxy.this, first)
        proxy.setDynamic("k", T.Any(1))
        self.assertEqual(W.HingeAngleOutput_getDynamic(first, "k"), T.Any(1))

    def test_init_refuses_what_is_no_pointer_object_or_would_loop(self):
        proxy = V.HingeAngleOutput()
        first = proxy.this
        for other in (5, "x", V.HingeAngleOutput()):
            with self.subTest(other=other):
                with self.assertRaisesRegex(TypeError, "^Attempt to append a non SwigPyObject$"):
                    W.HingeAngleOutput_swiginit(proxy, other)
                self.assertIs(proxy.this, first)
                self.assertIsNone(first.next())
        with self.assertRaises(TypeError):
            W.HingeAngleOutput_swiginit(proxy, first)
        self.assertIsNone(first.next())

    def test_chains_of_this_attributes(self):
        target = V.HingeAngleOutput()
        target.setDynamic("k", T.Any(1))
        direct, indirect = Holder(), Holder()
        direct.this = target
        indirect.this = direct
        for obj in (direct, indirect):
            self.assertEqual(W.HingeAngleOutput_getDynamic(obj, "k"), T.Any(1))
        loop_a, loop_b, itself = Holder(), Holder(), Holder()
        loop_a.this, loop_b.this, itself.this = loop_b, loop_a, itself

        class Computed:
            @property
            def this(self):
                return W.new_HingeAngleOutput()

        for obj in (loop_a, itself, Computed(), Holder()):
            with self.subTest(obj=obj), self.assertRaisesRegex(
                    TypeError, "^in method 'HingeAngleOutput_getDynamic', argument 1 of type "):
                W.HingeAngleOutput_getDynamic(obj, "k")
            with self.subTest(obj=obj), self.assertRaises(TypeError):
                W.HingeAngleOutput_callDynamic(target, "f", obj)

    def test_append_refuses_what_would_close_a_loop(self):
        proxy = V.HingeAngleOutput()
        first, other = proxy.this, W.new_InputSignal()
        first.append(other)
        for link in (first, other):
            with self.subTest(link=link), self.assertRaisesRegex(
                    TypeError, "^Attempt to append a SwigPyObject that would make the chain loop$"):
                first.append(link)
        self.assertIs(first.next(), other)
        self.assertIsNone(other.next())
        self.assertIn("InputSignal", repr(first))
        self.assertTrue(W.InputSignal_getDynamic(proxy, "x").isUndefined())
        other.append(first)  # puts first behind other and cuts first's own chain: no loop
        self.assertEqual((first.next(), other.next()), (None, first))

    def test_a_python_class_named_like_the_pointer_object_is_none(self):
        class SwigPyObject:
            pass

        class Slotted:
            __slots__ = ("a", "b", "c", "d")

        Slotted.__name__ = "SwigPyObject"
        proxy = V.HingeAngleOutput()
        for fake in (SwigPyObject(), Slotted()):
            holder = Holder()
            holder.this = fake
            for obj in (fake, holder):
                with self.subTest(fake=type(fake), obj=type(obj)), self.assertRaisesRegex(
                        TypeError, "^in method 'HingeAngleOutput_getDynamic', argument 1 of type "):
                    W.HingeAngleOutput_getDynamic(obj, "k")
            with self.subTest(fake=type(fake)), self.assertRaisesRegex(
                    TypeError, "^Attempt to append a non SwigPyObject$"):
                proxy.this.append(fake)
            with self.subTest(fake=type(fake)), self.assertRaisesRegex(
                    TypeError, "^Attempt to append a non SwigPyObject$"):
                W.HingeAngleOutput_swiginit(proxy, fake)
        self.assertIsNone(proxy.this.next())


class Deleting:
    """An argument whose conversion deletes the receiver's holder before it gives result."""

    def __init__(self, receiver, delete, result):
        self.receiver, self.delete, self.result = receiver, delete, result

    def release(self):
        self.delete(self.receiver)
        return self.result


class DeletingThis(Deleting):
    @property
    def this(self):
        return self.release().this


class DeletingItems(Deleting):
    def __len__(self):
        return 1

    def __getitem__(self, index):
        if index:
            raise IndexError(index)
        return self.release()


class ReceiverLifetimeTest(unittest.TestCase):
    def test_a_receiver_deleted_by_a_later_conversion_lives_until_the_call_returns(self):
        def fresh():
            signal = V.RealOutputSignal()
            signal.setDynamic("mark", T.Any("kept"))
            return signal

        entries = T.EntryVector()
        signal = fresh()
        W.RealOutputSignal_extractEntriesTo(signal, DeletingThis(signal, W.delete_RealOutputSignal, entries))
        self.assertEqual([(key, value) for key, value in entries][-1], ("mark", T.Any("kept")))
        signal = fresh()
        W.RealOutputSignal_setDynamic(signal, "extra", DeletingThis(signal, W.delete_RealOutputSignal, T.Any(1)))
        signal = fresh()
        self.assertTrue(W.RealOutputSignal_callDynamic(
            signal, "f", DeletingItems(signal, W.delete_RealOutputSignal, T.Any(1))).isUndefined())
        with self.assertRaises(TypeError):
            signal.getDynamic("mark")  # deleted, as asked


if __name__ == "__main__":
    unittest.main()
