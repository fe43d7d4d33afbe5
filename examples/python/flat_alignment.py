#!/usr/bin/env python3
"""Flat search, then focus search, then the recorded profiles as a PNG.

    python3 flat_alignment.py --simulate                 # an in-process virtual controller
    python3 flat_alignment.py --net-id 192.168.0.10.1.1  # a real controller (route set up)

Connects, turns the servos of the X, Y and Z axes on, runs a flat search on X/Y and a focus
search on X/Y/Z with alignment unit 1, fetches the peak-search profiles and plots the power
against the position of each axis with matplotlib into a PNG, with the power meter's floor
marked.
"""

from __future__ import annotations

import argparse
import contextlib
import sys
from typing import Iterator, Optional

import matplotlib

matplotlib.use("Agg")  # files only: no display needed
import matplotlib.pyplot as plt  # noqa: E402

import orvmotion  # noqa: E402

# A fixed meter range R shows R - 50 to R + 3 dBm on the virtual controller; below that it
# reads its floor. A real meter's span is in its data sheet.
METER_SPAN_DB = 50
PEAK_SCANS = ("PeakSearchX", "PeakSearchY", "PeakSearchZ")


def align(ctl: orvmotion.Controller, axes: list[int], output: str) -> None:
    for number in axes:
        ctl.axis(number).servo_on()  # waits until the axis stands ready

    unit = ctl.alignment(1)
    x, y, z = axes
    before = unit.power(1)
    flat = orvmotion.FlatSearch(x_axis_id=x, y_axis_id=y, axis_param_ex=30, axis_param_ey=30)
    unit.flat(flat)  # raises InvalidParameterError (with .rules) or RunFailedError
    print(f"flat search done: {before:.2f} dBm -> {unit.power(1):.2f} dBm")

    focus = orvmotion.FocusSearch(x_axis_id=x, y_axis_id=y, z_axis_id=z, power_meter_range=0,
                                  axis_param_ex=30, axis_param_ey=30, axis_param_dz=100.0)
    unit.focus(focus)
    print(f"focus search done: {unit.power(1):.2f} dBm")

    floor = focus.power_meter_range - METER_SPAN_DB
    figure, plots = plt.subplots(1, 3, figsize=(12, 4), constrained_layout=True)
    for plot, kind in zip(plots, PEAK_SCANS):
        recording = unit.recording(kind)
        position = recording.columns["XYZ".index(kind[-1])]  # x_um, y_um or z_um
        print(f"{kind}: {len(recording)} points in {recording.packets} packets")
        plot.plot(recording[position], recording["power_dBm"], ".-", markersize=3)
        plot.axhline(floor, color="grey", linestyle="--", label=f"meter floor ({floor} dBm)")
        plot.set_title(kind)
        plot.set_xlabel(f"{position[0]} position (µm)")
        plot.set_ylabel("power (dBm)")
        plot.legend(loc="lower right")
        plot.grid(True)
    figure.savefig(output, dpi=100)
    print(f"wrote {output}")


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
                       help="run against a virtual controller in this process")
    place.add_argument("--net-id", help="AMS Net ID of the controller")
    parser.add_argument("--axes", type=int, nargs=3, default=[1, 2, 3], metavar=("X", "Y", "Z"))
    parser.add_argument("--output", default="flat_alignment.png", help="the PNG to write")
    arguments = parser.parse_args()
    try:
        with controller(arguments.net_id) as ctl:
            align(ctl, arguments.axes, arguments.output)
    except orvmotion.Error as error:
        sys.exit(f"{type(error).__name__}: {error}")


if __name__ == "__main__":
    main()
