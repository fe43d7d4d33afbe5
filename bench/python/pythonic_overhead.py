#!/usr/bin/env python3
"""The Pythonic layer's cost over the C++-named binding, in one run, interleaved: a state
query (an axis' position) and a move command (whose 2 ms pause dominates).

    PYTHONPATH=build/test/python /usr/bin/python3 bench/python/pythonic_overhead.py
"""

import statistics
import time

import orvmotion
from orvmotion import AxisComponents
from orvmotion.sim import VirtualController

ROUNDS = 7


def per_call(function, calls):
    began = time.perf_counter()
    for _ in range(calls):
        function()
    return (time.perf_counter() - began) / calls


def compare(name, native, pythonic, calls):
    ratios, native_times, pythonic_times = [], [], []
    for _ in range(ROUNDS):
        n = per_call(native, calls)
        p = per_call(pythonic, calls)
        native_times.append(n)
        pythonic_times.append(p)
        ratios.append(p / n)
    print(f"{name:14} binding {statistics.median(native_times) * 1e6:9.2f} µs   "
          f"Pythonic {statistics.median(pythonic_times) * 1e6:9.2f} µs   "
          f"ratio {statistics.median(ratios):.3f} (min {min(ratios):.3f}, max {max(ratios):.3f})")


def main():
    with VirtualController() as vc, orvmotion.connect(vc.net_id, "127.0.0.1", vc.port) as ctl:
        axis = ctl.axis(1)
        axis.servo_on()
        native = AxisComponents(1)
        compare("state query", lambda: native.GetActualPosition(), lambda: axis.position, 20000)
        compare("move command", lambda: native.MoveRelative(0.0),
                lambda: axis.move_by(0.0, wait=False), 200)


if __name__ == "__main__":
    main()
