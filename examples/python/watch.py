#!/usr/bin/env python3
"""Watch a controller: one line per period with the link, the axes and the power.

    python3 watch.py --simulate --duration 5
    python3 watch.py --net-id 192.168.0.10.1.1 --axes 1 2 3     # Ctrl-C ends it
"""

from __future__ import annotations

import argparse
import contextlib
import time
from typing import Iterator, Optional

import orvmotion


def watch(ctl: orvmotion.Controller, axes: list[int], period: float, duration: float) -> None:
    units = [ctl.axis(number) for number in axes]
    alignment = ctl.alignment(1)
    end = time.monotonic() + duration if duration else None
    while end is None or time.monotonic() < end:
        if not ctl.connected:
            line = "link: lost"
        else:
            parts = [f"axis {axis.number} {axis.position:9.3f} {getattr(axis.status, 'name', axis.status)!s:<13}"
                     for axis in units]
            parts.append(f"power {alignment.power(1):7.2f} dBm")
            parts.append("EMERGENCY" if ctl.emergency else "")
            line = "  ".join(parts).rstrip()
        print(line, flush=True)
        time.sleep(period)


@contextlib.contextmanager
def controller(net_id: Optional[str]) -> Iterator[orvmotion.Controller]:
    if net_id is not None:
        with orvmotion.connect(net_id, timeout=10.0) as ctl:
            yield ctl
        return
    with orvmotion.sim.VirtualController() as vc, \
            orvmotion.connect(vc.net_id, "127.0.0.1", vc.port, timeout=10.0) as ctl:
        yield ctl


def main() -> None:
    parser = argparse.ArgumentParser(description=(__doc__ or "").splitlines()[0])
    place = parser.add_mutually_exclusive_group(required=True)
    place.add_argument("--simulate", action="store_true",
                       help="watch a virtual controller in this process")
    place.add_argument("--net-id", help="AMS Net ID of the controller")
    parser.add_argument("--axes", type=int, nargs="+", default=[1, 2, 3])
    parser.add_argument("--period", type=float, default=0.5, help="seconds between lines")
    parser.add_argument("--duration", type=float, default=0.0,
                        help="seconds to watch (0: until Ctrl-C)")
    arguments = parser.parse_args()
    try:
        with controller(arguments.net_id) as ctl:
            watch(ctl, arguments.axes, arguments.period, arguments.duration)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
