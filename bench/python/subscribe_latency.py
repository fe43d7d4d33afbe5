#!/usr/bin/env python3
"""Device notifications in Python: the time from writing a value (through the link) to its
sample reaching Python, for the callback form and the iterator form, in alternating blocks
of one run against the in-process virtual controller (on change, 1 ms cycle; the write's
own round trip included).

    PYTHONPATH=build/test/python /usr/bin/python3 bench/python/subscribe_latency.py [ROUNDS]
"""

import statistics
import sys
import threading
import time

import orvmotion
from orvmotion.sim import VirtualController

OUTPUTS = "MAIN.machine.mAOutCurrentValue"
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 300


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def callback_block(ctl, first, count):
    arrived = threading.Event()
    seen = {}

    def changed(time_stamp, value):
        seen["at"] = time.perf_counter()
        arrived.set()

    with orvmotion.subscribe_value(OUTPUTS, "d", changed, cycle=0.001):
        return timed_changes(ctl, first, count, arrived, seen)


def iterator_block(ctl, first, count):
    # Another thread iterates, as an application's would: the write itself takes longer
    # than the sample to come.
    arrived = threading.Event()
    seen = {}
    with orvmotion.subscribe_value(OUTPUTS, "d", cycle=0.001) as samples:

        def consume():
            for _ in samples:
                seen["at"] = time.perf_counter()
                arrived.set()

        consumer = threading.Thread(target=consume)
        consumer.start()
        latencies = timed_changes(ctl, first, count, arrived, seen)
    consumer.join()
    return latencies


def timed_changes(ctl, first, count, arrived, seen):
    """Writes values first.. and times each until `arrived` says it came (at seen["at"])."""
    latencies = []
    arrived.wait(5)  # the value at subscribing
    for i in range(first, first + count):
        arrived.clear()
        began = time.perf_counter()
        ctl.io.set_analog_output(1, value_of(i))
        if not arrived.wait(5):
            raise SystemExit(f"change {i}: nothing arrived")
        latencies.append(seen["at"] - began)
    return latencies


def value_of(i):
    return (i % 100) / 10.0 + 0.05  # never the value before


def main():
    block = 50
    latencies = {"callback": [], "iterator": []}
    with VirtualController() as vc, \
            orvmotion.connect(vc.net_id, "127.0.0.1", vc.port, timeout=10.0) as ctl:
        for first in range(0, ROUNDS, block):
            latencies["callback"] += callback_block(ctl, first, block)
            latencies["iterator"] += iterator_block(ctl, first + block // 2, block)
    for form, values in latencies.items():
        print(f"{form:8s}  p50 {statistics.median(values) * 1e3:6.2f} ms  "
              f"p99 {percentile(values, 0.99) * 1e3:6.2f} ms  "
              f"max {max(values) * 1e3:6.2f} ms  ({len(values)} changes)")


if __name__ == "__main__":
    main()
