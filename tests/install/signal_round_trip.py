"""Run by the install test in a clean environment: the Python modules load
from the folder on PYTHONPATH, with the libtamble beside them, and carry a
value through a signal."""

import os
import sys

import TambleCore as T
import Veldrun_d as V

root = os.path.realpath(sys.argv[1])
registry = T.Registry()
motor = registry.make("Physics3D::RotationalVelocityMotor")
target = V.RotationalVelocityMotorVelocityInput()
target.setDynamic("motor", T.Any(motor))
signal = V.RealInputSignal.create(1.5, target)
before = signal.value()
signal.setDynamic("value", T.Any(2.0))
after = signal.getDynamic("value").value()
assert (before, after, signal.value()) == (1.5, 2.0, 2.0), (before, after, signal.value())
assert signal.target().getDynamic("motor") == T.Any(motor)

# Every module and the library it loaded come from the folder under test.
with open("/proc/self/maps") as maps:
    libraries = {line.split()[-1] for line in maps if "libtamble" in line or "_Veldrun_d" in line or "_TambleCore" in line}
for path in [T.__file__, V.__file__, *libraries]:
    assert os.path.realpath(path).startswith(root + os.sep), path
assert any("libtamble" in path for path in libraries), libraries
print("python ok", before, after)
