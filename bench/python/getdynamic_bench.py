"""Cost of one RealInputSignal_getDynamic call from Python, next to a trivial
built-in function call of the interpreter and, when pybind11 was found at
build time, next to the same call on a pybind11-bound peer object
(getdynamic_peer: a RealInputSignal held by a shared pointer, whose getDynamic
returns the same owned copy of the Any wrapped in a Python object).

    PYTHONPATH=build/python python3 build/bench/python/getdynamic_bench.py

Each figure is the best of several timed runs, in nanoseconds per call; the
ratios ours/peer compare calls of the same shape measured in the same run.
"""

import timeit

import TambleCore as T
import Veldrun_d as V  # registers the Python classes of results
import _Veldrun_d as W

try:
    import getdynamic_peer as P
except ImportError:
    P = None

RUNS = 7
CALLS = 200_000


def per_call(statements, namespace):
    """Nanoseconds per call of each statement, the best of RUNS runs; the runs
    of the statements alternate, so that a burst of load on the machine
    touches them alike."""
    timers = [timeit.Timer(statement, globals=namespace) for statement in statements]
    best = [float("inf")] * len(timers)
    for _ in range(RUNS):
        for i, timer in enumerate(timers):
            best[i] = min(best[i], timer.timeit(number=CALLS))
    return [time / CALLS * 1e9 for time in best]


def main():
    signal = V.RealInputSignal.create(1.5, None)
    signal.setDynamic("value", T.Any(2.5))
    namespace = {"W": W, "signal": signal, "key": "value", "values": (1, 2, 3)}
    cases = [
        ("RealInputSignal_getDynamic(signal, 'value')", "W.RealInputSignal_getDynamic(signal, key)",
         "P.RealInputSignal_getDynamic(peer, key)"),
        ("RealInputSignal_getDynamic(signal, missing)", "W.RealInputSignal_getDynamic(signal, 'missing')",
         "P.RealInputSignal_getDynamic(peer, 'missing')"),
        ("signal.getDynamic('value')", "signal.getDynamic(key)", "peer.getDynamic(key)"),
    ]
    if P is not None:
        peer = P.RealInputSignal(1.5)
        peer.setDynamic("value", P.Any(2.5))
        assert signal.getDynamic("value").asReal() == peer.getDynamic("value").asReal() == 2.5
        namespace.update(P=P, peer=peer)
    [builtin] = per_call(["len(values)"], namespace)
    print(f"built-in len(tuple):                          {builtin:8.1f} ns")
    for label, ours, theirs in cases:
        if P is None:
            [time] = per_call([ours], namespace)
        else:
            time, peer_time = per_call([ours, theirs], namespace)
        line = f"{label + ':':45s} {time:8.1f} ns  ratio to len {time / builtin:5.1f}"
        if P is not None:
            line += f"  pybind11 peer {peer_time:8.1f} ns  ours/peer {time / peer_time:5.2f}"
        print(line)
    if P is None:
        print("(no pybind11 peer: pybind11 was not found at build time)")


if __name__ == "__main__":
    main()
