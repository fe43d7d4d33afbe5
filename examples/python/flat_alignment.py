#!/usr/bin/env python3
"""Flat search, then focus search, then the recorded profiles as a PNG.

    python3 flat_alignment.py --simulate                 # an in-process virtual controller
    python3 flat_alignment.py --net-id 192.168.0.10.1.1  # a real controller (route set up)

Connects, turns the servos of the X, Y and Z axes on, runs a flat search on X/Y and a focus
search on X/Y/Z with alignment unit 1, fetches the peak-search profiles and plots the power
against the position of each axis with matplotlib into a PNG.
"""

import argparse
import sys

import matplotlib

matplotlib.use("Agg")  # files only: no display needed
import matplotlib.pyplot as plt  # noqa: E402

import orvmotion  # noqa: E402
from orvmotion import Alignment, AxisComponents, System  # noqa: E402

# The columns as the virtual controller records them: X, Y and Z position, power (dBm),
# voltage. A real controller's PLC program defines its own.
POSITION_COLUMN = {
    Alignment.PeakSearchX: "column1",
    Alignment.PeakSearchY: "column2",
    Alignment.PeakSearchZ: "column3",
}
POWER_COLUMN = "column4"


def run_search(unit, start, name):
    result = start()
    if result != Alignment.NoError:
        sys.exit(f"{name} search refused: {Alignment.ErrorCode(result).name}")
    ended = orvmotion.WaitUntilDone(unit, 120000)
    if ended != orvmotion.WaitResult.Done:
        sys.exit(f"the {name} search ended: {orvmotion.ToString(ended)}")
    print(f"{name} search ended with status {int(unit.GetStatus())}, "
          f"power {unit.GetPower(1):.2f} dBm")


def align(axes, output):
    for number in axes:
        result = AxisComponents(number).TurnOnServo()
        if result != AxisComponents.NoError:
            sys.exit(f"servo on of axis {number} refused: {AxisComponents.ErrorCode(result).name}")
    for number in axes:
        if orvmotion.WaitUntilStopped(AxisComponents(number), 10000) != orvmotion.WaitResult.Done:
            sys.exit(f"axis {number} is not ready")

    unit = Alignment(1)
    x, y, z = axes
    flat = Alignment.FlatParameter(xAxisID=x, yAxisID=y, axisParamEX=30, axisParamEY=30)
    if unit.SetFlat(flat) != Alignment.NoError:
        sys.exit("the flat parameters break a rule")
    run_search(unit, unit.StartFlat, "flat")

    focus = Alignment.FocusParameter(xAxisID=x, yAxisID=y, zAxisID=z, powerMeterRange=0,
                                     axisParamEX=30, axisParamEY=30, axisParamDZ=100.0)
    if unit.SetFocus(focus) != Alignment.NoError:
        sys.exit("the focus parameters break a rule")
    run_search(unit, unit.StartFocus, "focus")

    figure, plots = plt.subplots(1, 3, figsize=(12, 4), constrained_layout=True)
    for plot, axis, (kind, column) in zip(plots, axes, POSITION_COLUMN.items()):
        recording = unit.FetchProfileData(kind)
        print(f"{kind.name}: {len(recording)} points in {recording.packetCount} packets")
        plot.plot(recording.points[column], recording.points[POWER_COLUMN], ".-", markersize=3)
        plot.set_title(kind.name)
        plot.set_xlabel(f"axis {axis} position")
        plot.set_ylabel("power (dBm)")
        plot.grid(True)
    figure.savefig(output, dpi=100)
    print(f"wrote {output}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    place = parser.add_mutually_exclusive_group(required=True)
    place.add_argument("--simulate", action="store_true",
                       help="run against a virtual controller in this process")
    place.add_argument("--net-id", help="AMS Net ID of the controller")
    parser.add_argument("--axes", type=int, nargs=3, default=[1, 2, 3], metavar=("X", "Y", "Z"))
    parser.add_argument("--output", default="flat_alignment.png", help="the PNG to write")
    arguments = parser.parse_args()

    if arguments.simulate:
        with orvmotion.sim.VirtualController() as controller:
            if not controller.connect(timeout=10000):
                sys.exit("the virtual controller did not answer")
            align(arguments.axes, arguments.output)
        return
    System.GetInstance().SetAddress(arguments.net_id)
    if not orvmotion.WaitUntilConnected(10000):
        sys.exit(f"no connection to {arguments.net_id}")
    align(arguments.axes, arguments.output)


if __name__ == "__main__":
    main()
