#!/usr/bin/env python3
"""Watch a controller: one line per period with the link, the axes and the power.

    python3 watch.py --simulate --duration 5
    python3 watch.py --net-id 192.168.0.10.1.1 --axes 1 2 3     # Ctrl-C ends it
"""

import argparse
import sys
import time

import orvmotion
from orvmotion import Alignment, AxisComponents, System


def watch(axes, period, duration):
    system = System.GetInstance()
    units = [AxisComponents(number) for number in axes]
    alignment = Alignment(1)
    end = time.monotonic() + duration if duration else None
    while end is None or time.monotonic() < end:
        if not system.IsConnected():
            line = f"link: {System.ErrorCode(system.GetCurrentErrorCode()).name}"
        else:
            parts = []
            for number, axis in zip(axes, units):
                status = axis.GetStatus()
                name = status.name if isinstance(status, AxisComponents.Status) else str(status)
                parts.append(f"axis {number} {axis.GetActualPosition():9.3f} {name:<13}")
            parts.append(f"power {alignment.GetPower(1):7.2f} dBm")
            parts.append("EMERGENCY" if system.IsEmergencyAsserted() else "")
            line = "  ".join(parts).rstrip()
        print(line, flush=True)
        time.sleep(period)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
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
        if arguments.simulate:
            with orvmotion.sim.VirtualController() as controller:
                if not controller.connect(timeout=10000):
                    sys.exit("the virtual controller did not answer")
                watch(arguments.axes, arguments.period, arguments.duration)
            return
        System.GetInstance().SetAddress(arguments.net_id)
        if not orvmotion.WaitUntilConnected(10000):
            print(f"no connection to {arguments.net_id} yet; watching anyway", file=sys.stderr)
        watch(arguments.axes, arguments.period, arguments.duration)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
