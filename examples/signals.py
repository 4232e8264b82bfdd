"""Drives Simulation signals from Python through the extension module _Veldrun_d.

Builds a small model through the registry (a system holding a hinge and a
rotational velocity motor), ties signals to them, writes the motor's input,
reads the hinge's output and prints what it did. Run with the built modules
on the path:

    PYTHONPATH=build/python python3 examples/signals.py
"""

import TambleCore as T
import Veldrun_d as V


def show(label, value):
    print(f"  {label:<38} {value!r}")


registry = T.Registry()

# The model: a system with a hinge and the motor that turns it.
system = registry.make("Physics3D::System")
hinge = registry.make("Physics3D::Hinge")
motor = registry.make("Physics3D::RotationalVelocityMotor")
hinge.setDynamic("initial_angle", T.Any(0.25))
motor.setDynamic("desired_speed", T.Any(0.0))
system.setDynamic("hinge", T.Any(hinge))
system.setDynamic("motor", T.Any(motor))
print("Model made through the registry:")
show("system", list(system.getTypeList())[-1])
show("hinge initial_angle", hinge.getDynamic("initial_angle").value())

# Inputs: the motor's speed, driven by a value signal made with create.
speed_input = V.RotationalVelocityMotorVelocityInput()
speed_input.setDynamic("motor", T.Any(motor))
speed = V.RealInputSignal.create(1.5, speed_input)
print("Input signal made with RealInputSignal.create:")
show("value()", speed.value())
show("target() is the motor input", speed.target().getDynamic("motor") == T.Any(motor))

# Outputs: the hinge's angle, carried by a value signal.
angle_output = V.HingeAngleOutput()
angle_output.setDynamic("hinge", T.Any(hinge))
angle = V.RealOutputSignal.create(0.0, angle_output)
print("Output signal made with RealOutputSignal.create:")
show("source() type list", list(angle.source().getTypeList()))

# One step of outside code: write the input to the motor, report the hinge.
speed.setDynamic("value", T.Any(2.0))
driven = speed.target().getDynamic("motor").value()
driven.setDynamic("desired_speed", speed.getDynamic("value"))
reported = angle.source().getDynamic("hinge").value()
angle.setDynamic("value", reported.getDynamic("initial_angle"))
print("After one step:")
show("motor desired_speed", motor.getDynamic("desired_speed").value())
show("angle signal value()", angle.value())

# The reflective operations on a signal.
entries = T.EntryVector()
angle.extractEntriesTo(entries)
objects = T.ObjectVector()
angle.extractObjectFieldsTo(objects)
angle.setDynamic("unit", T.Any("rad"))
print("Reflective operations on the angle signal:")
show("extractEntriesTo", [(key, value.value() if not value.isObject() else "<object>") for key, value in entries])
show("extractObjectFieldsTo", len(objects))
show("getDynamic('unit')", angle.getDynamic("unit").value())
# Signals have no member methods: a call answers Undefined, and the library
# logs the unknown name at error level. Said first, so that the log line reads
# as what it is; flushed, since the log is written past Python's buffer.
print("Calling a method no signal has; the library's log of an unknown method follows (expected):", flush=True)
show("callDynamic('reset', []) is Undefined", angle.callDynamic("reset", []).isUndefined())
angle.triggerOnInit()

# Lists of signals.
inputs = V.Simulation_InputSignal_Vector([speed])
print("A list of input signals:")
show("len", len(inputs))
show("first element's value", inputs[0].getDynamic("value").value())
