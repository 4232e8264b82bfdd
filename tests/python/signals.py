"""What the tests know of the module _Veldrun_d: its classes in method-table
order, their fields, bases and create functions, and the list functions."""

import unittest

# (class, field, field type as the getter documents it), in method-table order.
CLASSES = [
    ("Output", None, None),
    ("HingeAngleOutput", "hinge", "std::shared_ptr< Physics3D::Hinge >"),
    ("HingeAngularVelocityOutput", "hinge", "std::shared_ptr< Physics3D::Hinge >"),
    ("Input", None, None),
    ("InputSignal", "target", "std::shared_ptr< Simulation::Input >"),
    ("LinearVelocityMotorVelocityInput", "motor", "std::shared_ptr< Physics3D::LinearVelocityMotor >"),
    ("OutputSignal", "source", "std::shared_ptr< Simulation::Output >"),
    ("PrismaticPositionOutput", "prismatic", "std::shared_ptr< Physics3D::Prismatic >"),
    ("PrismaticVelocityOutput", "prismatic", "std::shared_ptr< Physics3D::Prismatic >"),
    ("RealInputSignal", "value", "double"),
    ("RealOutputSignal", "value", "double"),
    ("RigidBodyPositionOutput", "rigid_body", "std::shared_ptr< Physics3D::RigidBody >"),
    ("RigidBodyVelocityOutput", "rigid_body", "std::shared_ptr< Physics3D::RigidBody >"),
    ("RotationalVelocityMotor1DVelocityInput", "motor", "std::shared_ptr< Physics1D::RotationalVelocityMotor >"),
    ("RotationalVelocityMotorVelocityInput", "motor", "std::shared_ptr< Physics3D::RotationalVelocityMotor >"),
    ("TorqueMotorInput", "motor", "std::shared_ptr< DriveTrain::TorqueMotor >"),
    ("TorsionSpringAngleInput", "spring", "std::shared_ptr< Physics3D::TorsionSpring >"),
    ("Vec3OutputSignal", "value", "std::shared_ptr< Math::Vec3 >"),
]
NAMES = [name for name, _, _ in CLASSES]
FIELDS = {name: field for name, field, _ in CLASSES}
BASE = {
    "HingeAngleOutput": "Output", "HingeAngularVelocityOutput": "Output", "PrismaticPositionOutput": "Output",
    "PrismaticVelocityOutput": "Output", "RigidBodyPositionOutput": "Output", "RigidBodyVelocityOutput": "Output",
    "LinearVelocityMotorVelocityInput": "Input", "RotationalVelocityMotor1DVelocityInput": "Input",
    "RotationalVelocityMotorVelocityInput": "Input", "TorqueMotorInput": "Input", "TorsionSpringAngleInput": "Input",
    "RealInputSignal": "InputSignal", "RealOutputSignal": "OutputSignal", "Vec3OutputSignal": "OutputSignal",
}
INPUTS = [n for n in NAMES if BASE.get(n) == "Input"]
OUTPUTS = [n for n in NAMES if BASE.get(n) == "Output"]
CREATE = ["RealInputSignal", "RealOutputSignal", "Vec3OutputSignal"]
# The model each object field takes, as the registry names it.
FIELD_MODELS = {
    "HingeAngleOutput": "Physics3D::Hinge", "HingeAngularVelocityOutput": "Physics3D::Hinge",
    "LinearVelocityMotorVelocityInput": "Physics3D::LinearVelocityMotor",
    "PrismaticPositionOutput": "Physics3D::Prismatic", "PrismaticVelocityOutput": "Physics3D::Prismatic",
    "RigidBodyPositionOutput": "Physics3D::RigidBody", "RigidBodyVelocityOutput": "Physics3D::RigidBody",
    "RotationalVelocityMotor1DVelocityInput": "Physics1D::RotationalVelocityMotor",
    "RotationalVelocityMotorVelocityInput": "Physics3D::RotationalVelocityMotor",
    "TorqueMotorInput": "DriveTrain::TorqueMotor", "TorsionSpringAngleInput": "Physics3D::TorsionSpring",
    "Vec3OutputSignal": "Math::Vec3", "InputSignal": "Simulation::TorqueMotorInput",
    "OutputSignal": "Simulation::HingeAngleOutput",
}

ITERATOR = [
    "delete_SwigPyIterator", "SwigPyIterator_value", "SwigPyIterator_incr", "SwigPyIterator_decr",
    "SwigPyIterator_distance", "SwigPyIterator_equal", "SwigPyIterator_copy", "SwigPyIterator_next",
    "SwigPyIterator___next__", "SwigPyIterator_previous", "SwigPyIterator_advance", "SwigPyIterator___eq__",
    "SwigPyIterator___ne__", "SwigPyIterator___iadd__", "SwigPyIterator___isub__", "SwigPyIterator___add__",
    "SwigPyIterator___sub__", "SwigPyIterator_swigregister",
]
# (suffix, takes one object) of each list function, in method-table order; new_ is marked by None.
LIST_FUNCTIONS = [
    ("iterator", True), ("__nonzero__", True), ("__bool__", True), ("__len__", True), ("__getslice__", False),
    ("__setslice__", False), ("__delslice__", False), ("__delitem__", False), ("__getitem__", False),
    ("__setitem__", False), ("pop", True), ("append", False), ("empty", True), ("size", True), ("swap", False),
    ("begin", True), ("end", True), ("rbegin", True), ("rend", True), ("clear", True), ("get_allocator", True),
    ("pop_back", True), ("erase", False), (None, False), ("push_back", False), ("front", True), ("back", True),
    ("assign", False), ("resize", False), ("insert", False), ("reserve", False), ("capacity", True),
    ("delete", True), ("swigregister", True), ("swiginit", False),
]


def list_type(name):
    return f"Simulation_{name}_Vector"


def list_function(name, suffix):
    if suffix is None:
        return "new_" + list_type(name)
    if suffix == "delete":
        return "delete_" + list_type(name)
    return f"{list_type(name)}_{suffix}"


def class_functions(name):
    """(function, flag) of one signal class, in method-table order."""
    entries = [(f"new_{name}", "NOARGS")]
    if FIELDS[name]:
        entries.append((f"{name}_{FIELDS[name]}", "O"))
    if name in CREATE:
        entries.append((f"{name}_create", "VARARGS"))
    entries += [(f"{name}_{op}", "VARARGS") for op in
                ("setDynamic", "getDynamic", "callDynamic", "extractObjectFieldsTo", "extractEntriesTo")]
    entries += [(f"{name}_triggerOnInit", "O"), (f"delete_{name}", "O"), (f"{name}_swigregister", "O"),
                (f"{name}_swiginit", "VARARGS")]
    return entries


def method_table():
    """Every function name of the module, in method-table order."""
    names = ["SWIG_PyInstanceMethod_New"] + ITERATOR
    for name in NAMES:
        names += [function for function, _ in class_functions(name)]
    for name in sorted(NAMES, key=str.encode):
        names += [list_function(name, suffix) for suffix, _ in LIST_FUNCTIONS]
    return names


class SignalTestCase(unittest.TestCase):
    def assertFails(self, error, message, fn, *args):
        """fn(*args) raises error with exactly that message."""
        with self.assertRaises(error) as caught:
            fn(*args)
        self.assertEqual(str(caught.exception), message)
