"""The eighteen list types Simulation_<Class>_Vector and their iterators."""

import unittest

import TambleCore as T
import Veldrun_d as V
import _Veldrun_d as W
from ProbeWrap import tamble_use_count

from signals import SignalTestCase, BASE, NAMES, list_type


def new(name):
    return getattr(V, name)()


def make_list(name, count):
    return getattr(V, list_type(name))([new(name) for _ in range(count)])


class ListTest(SignalTestCase):
    def test_elements_come_back_in_their_class_and_none_as_none(self):
        for name in NAMES:
            with self.subTest(name=name):
                items = getattr(V, list_type(name))()
                element = new(name)
                element.setDynamic("mark", T.Any(name))
                items.append(element)
                items.append(None)
                self.assertEqual((len(items), items.size(), bool(items), items.empty()), (2, 2, True, False))
                self.assertIs(type(items[0]), getattr(V, name))
                self.assertEqual(items[0].getDynamic("mark"), T.Any(name))
                self.assertIsNone(items[1])
                self.assertIsNone(items[-1])
                first, again = items[0], items[0]
                self.assertIsNot(first.this, again.this)  # two holders of one object
                self.assertEqual(tamble_use_count(first), tamble_use_count(again))

    def test_derived_elements_are_up_cast_and_bases_are_refused(self):
        for name in NAMES:
            base = BASE.get(name)
            if not base:
                continue
            with self.subTest(name=name):
                items = getattr(V, list_type(base))()
                items.append(new(name))
                self.assertIs(type(items[0]), getattr(V, base))
                self.assertEqual(list(items[0].getTypeList())[-1], f"Simulation::{name}")
                append = f"{list_type(name)}_append"
                self.assertFails(TypeError, f"in method '{append}', argument 2 of type 'std::vector< std::shared_ptr< "
                                 f"Simulation::{name} > >::value_type const &'",
                                 getattr(W, append), getattr(V, list_type(name))(), new(base))

    def test_index_slice_and_pop_errors(self):
        items = make_list("HingeAngleOutput", 3)
        last = items[2]
        self.assertEqual(T.Any(items[-1]), T.Any(last))
        # -2**63 has no positive counterpart: its negation must not overflow.
        for index in (3, -4, 2**63 - 1, -(2**63)):
            with self.subTest(index=index):
                self.assertFails(IndexError, "index out of range", items.__getitem__, index)
                self.assertFails(IndexError, "index out of range", items.__setitem__, index, None)
                self.assertFails(IndexError, "index out of range", items.__delitem__, index)
        five = make_list("HingeAngleOutput", 5)
        self.assertFails(ValueError, "attempt to assign sequence of size 2 to extended slice of size 3",
                         five.__setitem__, slice(0, None, 2), [five[0], five[1]])
        self.assertFails(ValueError, "slice step cannot be zero", five.__getitem__, slice(0, None, 0))
        self.assertEqual(len(five[1:3]), 2)
        empty = V.Simulation_HingeAngleOutput_Vector()
        self.assertFails(IndexError, "pop from empty container", empty.pop)
        for method in ("front", "back", "pop_back"):
            with self.subTest(method=method):
                self.assertFails(IndexError, f"{method} of an empty list", getattr(empty, method))

    def test_argument_and_overload_messages(self):
        vector = "std::vector< std::shared_ptr< Simulation::HingeAngleOutput > >"
        self.assertFails(ValueError, f"invalid null reference in method 'Simulation_HingeAngleOutput_Vector_swap', "
                         f"argument 2 of type '{vector} &'", W.Simulation_HingeAngleOutput_Vector_swap,
                         V.Simulation_HingeAngleOutput_Vector(), None)
        self.assertFails(TypeError, "Wrong number or type of arguments for overloaded function "
                         "'Simulation_HingeAngleOutput_Vector_resize'.\n  Possible C/C++ prototypes are:\n"
                         f"    {vector}::resize({vector}::size_type)\n"
                         f"    {vector}::resize({vector}::size_type,{vector}::value_type const &)\n",
                         W.Simulation_HingeAngleOutput_Vector_resize, V.Simulation_HingeAngleOutput_Vector(), "x")
        with self.assertRaises(OverflowError):
            V.Simulation_HingeAngleOutput_Vector().reserve(-1)
        self.assertFails(TypeError, "in method 'Simulation_HingeAngleOutput_Vector_size', argument 1 of type "
                         f"'{vector} const *'", W.Simulation_HingeAngleOutput_Vector_size, None)
        self.assertIsNone(W.delete_Simulation_HingeAngleOutput_Vector(None))

    def test_sizes_beyond_memory_raise(self):
        items = V.Simulation_HingeAngleOutput_Vector()
        for call in (lambda: items.reserve(2 ** 62), lambda: items.resize(2 ** 62),
                     lambda: items.assign(2 ** 62, None), lambda: V.Simulation_HingeAngleOutput_Vector(2 ** 62)):
            with self.assertRaises((MemoryError, RuntimeError)):
                call()
        self.assertEqual(len(items), 0)

    def test_list_operations(self):
        items = make_list("TorqueMotorInput", 2)
        other = make_list("TorqueMotorInput", 1)
        items.swap(other)
        self.assertEqual((len(items), len(other)), (1, 2))
        items.resize(3)
        self.assertEqual([x is None for x in items], [False, True, True])
        items.assign(2, other[0])
        self.assertEqual(tamble_use_count(other[0]), 5)  # other's element, two copies, the probe and its up-cast
        items[1:1] = items  # a list assigned into itself
        self.assertEqual(len(items), 4)
        del items[0:2]
        items.clear()
        self.assertTrue(items.empty())
        copy = V.Simulation_TorqueMotorInput_Vector(other)
        self.assertEqual(len(copy), 2)


def marks(items):
    return [None if x is None else x.getDynamic("mark").value() for x in items]


def marked_list(count):
    items = V.Simulation_Output_Vector()
    for mark in range(count):
        element = V.Output()
        element.setDynamic("mark", T.Any(mark))
        items.append(element)
    return items


BOUNDS = [None] + list(range(-8, 9))
STEPS = [None, -3, -2, -1, 0, 1, 2, 3]


def outcome(fn):
    """What fn() gives, or the class and text of what it raises."""
    try:
        return fn()
    except (ValueError, IndexError, TypeError) as error:
        return type(error), str(error)


class SliceTest(unittest.TestCase):
    """Slices against Python's own list, for every start, stop and step of a grid."""

    def test_the_cases_that_started_at_or_past_the_end(self):
        items = marked_list(5)
        cases = [
            (lambda: items[5:], []), (lambda: items[10:20], []), (lambda: items[10:20:2], []),
            (lambda: items.__getslice__(5, 7), []), (lambda: items[4:], [4]), (lambda: items[3:10:2], [3]),
            (lambda: items[2 ** 70:], []), (lambda: items[-2 ** 70:1], [0]), (lambda: items[::-2 ** 70], [4]),
        ]
        for index, (fn, expected) in enumerate(cases):
            with self.subTest(case=index):
                self.assertEqual(marks(fn()), expected)
        with self.assertRaises(TypeError):
            items[1.5:]

    def test_reading_and_deleting_every_slice(self):
        for size in range(6):
            for start in BOUNDS:
                for stop in BOUNDS:
                    for step in STEPS:
                        cut = slice(start, stop, step)
                        with self.subTest(size=size, slice=cut):
                            items, expected = marked_list(size), list(range(size))
                            self.assertEqual(outcome(lambda: marks(items[cut])), outcome(lambda: expected[cut]))

                            def delete(seq):
                                del seq[cut]
                                return seq

                            self.assertEqual(outcome(lambda: marks(delete(items))), outcome(lambda: delete(expected)))

    def test_assigning_every_slice(self):
        for size in (0, 3, 5):
            for start in BOUNDS:
                for stop in BOUNDS:
                    for step in STEPS:
                        for count in (0, 1, 2, 3):
                            cut = slice(start, stop, step)
                            with self.subTest(size=size, slice=cut, count=count):
                                items, expected = T.RealVector(range(size)), list(range(size))
                                values = [100.0 + k for k in range(count)]

                                def assign(seq):
                                    seq[cut] = values
                                    return list(seq)

                                self.assertEqual(outcome(lambda: assign(items)), outcome(lambda: assign(expected)))

    def test_the_two_index_forms_clip_to_the_list(self):
        for i in range(-7, 8):
            for j in range(-7, 8):
                with self.subTest(i=i, j=j):
                    ci, cj = (min(max(k, 0), 5) for k in (i, j))
                    self.assertEqual(marks(marked_list(5).__getslice__(i, j)), list(range(5))[ci:cj])
                    items, expected = T.RealVector(range(5)), list(range(5))
                    items.__setslice__(i, j, [9.0, 9.0])
                    expected[ci:max(ci, cj)] = [9.0, 9.0]
                    self.assertEqual(list(items), expected)
                    items, expected = T.RealVector(range(5)), list(range(5))
                    items.__delslice__(i, j)
                    del expected[ci:cj]
                    self.assertEqual(list(items), expected)
                    items = T.RealVector(range(5))
                    items.__setslice__(i, j)
                    self.assertEqual(list(items), expected)

    def test_a_bound_that_changes_the_list_is_read_before_its_size(self):
        items = marked_list(5)

        class Shrinking:
            def __index__(self):
                items.clear()
                return 1

        self.assertEqual(marks(items[Shrinking():]), [])


class NoneElementTest(unittest.TestCase):
    def test_none_in_a_sequence_is_an_empty_element(self):
        element = V.HingeAngleOutput()
        items = V.Simulation_HingeAngleOutput_Vector([None, element])
        self.assertEqual([x is None for x in items], [True, False])
        items[0:1] = [None, None]
        items.__setslice__(3, 3, (None,))
        self.assertEqual([x is None for x in items], [True, True, False, True])
        self.assertEqual(len(V.Simulation_Output_Vector([None, element])), 2)  # an up-cast next to None
        self.assertEqual(list(T.ObjectVector([None])), [None])
        for refused in ([1], [V.Output()], [None, "x"]):
            with self.subTest(refused=refused):
                with self.assertRaises(TypeError):
                    V.Simulation_HingeAngleOutput_Vector(refused)
                with self.assertRaises(TypeError):
                    items[0:0] = refused
        self.assertEqual(len(items), 4)


class FailedProxyTest(SignalTestCase):
    def test_every_element_result_raises_the_error_of_the_proxy_class(self):
        class Refusing(V.HingeAngleOutput):
            def __new__(cls, *args):
                raise KeyError("no instance")

        items = V.Simulation_HingeAngleOutput_Vector([V.HingeAngleOutput(), V.HingeAngleOutput()])
        W.HingeAngleOutput_swigregister(Refusing)
        try:
            for fn in (items.front, items.back, lambda: items[0], lambda: items[-1], items.pop,
                       lambda: items.begin().value(), lambda: next(iter(items))):
                with self.subTest(fn=fn):
                    self.assertFails(KeyError, "'no instance'", fn)
        finally:
            W.HingeAngleOutput_swigregister(V.HingeAngleOutput)
        self.assertIs(type(items.front()), V.HingeAngleOutput)


class IteratorTest(unittest.TestCase):
    def test_stepping_gives_back_the_receiver_which_keeps_the_iterator(self):
        items = marked_list(3)
        self.assertEqual(items.begin().incr().value().getDynamic("mark"), T.Any(1))
        self.assertEqual(items.begin().advance(2).value().getDynamic("mark"), T.Any(2))
        self.assertEqual(items.end().decr(2).value().getDynamic("mark"), T.Any(1))
        for step in ("__iadd__", "__isub__", "incr", "decr", "advance"):
            with self.subTest(step=step):
                it = items.begin() + 1
                result = getattr(W, f"SwigPyIterator_{step}")(it, 0) if step != "incr" else W.SwigPyIterator_incr(it)
                self.assertIs(result, it)
                self.assertTrue(it.thisown)
                del result
                self.assertIsNotNone(it.value())
        it = items.begin()
        it += 2
        it -= 1
        self.assertEqual(it.value().getDynamic("mark"), T.Any(1))
        copy = it.copy()
        self.assertIsNot(copy, it)
        self.assertTrue(copy.thisown)

    def test_loops_and_steps_stay_inside_the_list(self):
        items = make_list("Input", 3)
        self.assertEqual(len(list(items)), 3)
        forward, backward = items.begin(), items.rbegin()
        for _ in range(3):
            forward.next()
            backward.next()
        for it in (forward, backward, items.end(), items.rend()):
            with self.subTest(it=it):
                with self.assertRaisesRegex(IndexError, "^iterator out of range$"):
                    it.value()
                with self.assertRaisesRegex(IndexError, "^iterator out of range$"):
                    it.incr()
        with self.assertRaises(IndexError):
            items.begin().decr()
        with self.assertRaises(IndexError):
            items.begin().advance(4)
        with self.assertRaises(TypeError):  # the operator form answers NotImplemented
            items.begin() + 4
        self.assertEqual(items.end() - items.begin(), 3)
        loop = items.iterator()
        for _ in range(3):
            loop.next()
        with self.assertRaises(StopIteration):
            loop.next()

    def test_iterators_survive_changes_and_deletion_of_their_list(self):
        items = make_list("Input", 3)
        it = items.begin() + 2
        items.clear()
        with self.assertRaises(IndexError):
            it.value()
        for _ in range(100):
            items.append(None)  # reallocates; the iterator holds an index, not an address
        self.assertIsNone(it.value())
        W.delete_Simulation_Input_Vector(items)
        with self.assertRaisesRegex(ValueError, "deleted"):
            it.value()
        with self.assertRaises(TypeError):
            items.size()

    def test_iterators_of_a_list_chained_behind_another_pointer_object(self):
        items = make_list("Output", 2)
        items[0].setDynamic("mark", T.Any("first"))
        holder = V.HingeAngleOutput()  # its own pointer object first, the list behind it
        W.Simulation_Output_Vector_swiginit(holder, items.this)
        self.assertEqual(W.Simulation_Output_Vector_size(holder), 2)
        for it in (W.Simulation_Output_Vector_begin(holder), W.Simulation_Output_Vector_iterator(holder)):
            with self.subTest(it=it):
                self.assertEqual(it.value().getDynamic("mark"), T.Any("first"))
        self.assertEqual(W.Simulation_Output_Vector_rbegin(holder).value().getDynamic("mark"), T.Any())
        self.assertEqual(len(list(W.Simulation_Output_Vector_iterator(holder))), 2)
        W.Simulation_Output_Vector_erase(holder, W.Simulation_Output_Vector_begin(holder))
        self.assertEqual(len(items), 1)

    def test_argument_conversions_that_change_the_list_or_delete_the_receiver(self):
        items, keep = make_list("Output", 1), V.Output()
        end = items.end()

        class Changing:
            def __init__(self, change, result):
                self.change, self.result = change, result

            @property
            def this(self):
                self.change()
                return self.result.this

        def grow():
            for _ in range(1000):
                items.append(None)  # reallocates the list

        items.insert(items.begin(), Changing(grow, keep))  # the position is taken after every conversion
        self.assertEqual(T.Any(items[0]), T.Any(keep))
        with self.assertRaisesRegex(IndexError, "^iterator out of range$"):
            items.erase(items.begin(), Changing(items.clear, end))
        self.assertEqual(len(items), 0)

        refused = []

        def delete(fn, obj):
            def attempt():
                try:
                    fn(obj)
                except RuntimeError as error:
                    refused.append(str(error))
            return attempt

        first, second = items.begin(), items.begin()
        cases = [
            (lambda: items.append(Changing(delete(W.delete_Simulation_Output_Vector, items), keep)),
             "delete_Simulation_Output_Vector"),
            (lambda: first.distance(Changing(delete(W.delete_SwigPyIterator, first), second)), "delete_SwigPyIterator"),
        ]
        for call, function in cases:
            with self.subTest(function=function):
                refused.clear()
                call()
                self.assertEqual(refused, [f"in method '{function}', argument 1 is in use by a running call"])
        self.assertEqual(len(items), 1)
        W.delete_Simulation_Output_Vector(items)  # once the call has returned
        with self.assertRaises(TypeError):
            items.size()

    def test_erase_and_insert_take_positions_of_their_own_list_only(self):
        items, other = make_list("Output", 3), make_list("Output", 3)
        cases = [
            (IndexError, "iterator out of range", items.erase, (items.end(),)),
            (ValueError, "iterator of another list", items.erase, (other.begin(),)),
            (ValueError, "iterator of another list", items.insert, (other.begin(), None)),
            (ValueError, "a reverse iterator gives no position in a list", items.erase, (items.rbegin(),)),
            (ValueError, "in method 'Simulation_Output_Vector_erase', the range ends before it begins",
             items.erase, (items.end(), items.begin())),
        ]
        for error, message, fn, args in cases:
            with self.subTest(message=message):
                with self.assertRaises(error) as caught:
                    fn(*args)
                self.assertEqual(str(caught.exception), message)
        self.assertEqual(len(items), 3)
        items.insert(items.end(), None)
        items.insert(items.begin(), 2, None)
        self.assertEqual(len(items), 6)
        self.assertIsNone(items.erase(items.begin()).value())
        items.erase(items.begin(), items.end())
        self.assertEqual(len(items), 0)
        # SWIG's iterator functions raise their std::invalid_argument as a wrapped object.
        with self.assertRaises(RuntimeError):
            items.begin().equal(other.begin())
        self.assertFalse(items.begin() == other.begin())  # the operator form answers NotImplemented


if __name__ == "__main__":
    unittest.main()
