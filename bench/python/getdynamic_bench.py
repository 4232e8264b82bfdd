"""Cost of one RealInputSignal_getDynamic call from Python, next to a trivial
built-in function call of the interpreter, as a ratio.

    PYTHONPATH=build/python python3 build/bench/python/getdynamic_bench.py

Each figure is the best of several timed runs, in nanoseconds per call.
"""

import timeit

import TambleCore as T
import Veldrun_d as V  # registers the Python classes of results
import _Veldrun_d as W

RUNS = 7
CALLS = 200_000


def per_call(statement, namespace):
    timer = timeit.Timer(statement, globals=namespace)
    return min(timer.repeat(repeat=RUNS, number=CALLS)) / CALLS * 1e9


def main():
    signal = V.RealInputSignal.create(1.5, None)
    signal.setDynamic("value", T.Any(2.5))
    namespace = {"W": W, "signal": signal, "key": "value", "values": (1, 2, 3)}
    builtin = per_call("len(values)", namespace)
    get = per_call("W.RealInputSignal_getDynamic(signal, key)", namespace)
    get_undeclared = per_call("W.RealInputSignal_getDynamic(signal, 'missing')", namespace)
    print(f"built-in len(tuple):                         {builtin:8.1f} ns")
    print(f"RealInputSignal_getDynamic(signal, 'value'): {get:8.1f} ns  ratio {get / builtin:6.1f}")
    print(f"RealInputSignal_getDynamic(signal, missing): {get_undeclared:8.1f} ns  ratio {get_undeclared / builtin:6.1f}")


if __name__ == "__main__":
    main()
