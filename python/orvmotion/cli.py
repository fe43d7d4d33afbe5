"""The everyday commands of the `orvmotion` tool, in Python: `python -m orvmotion ...`.

    python -m orvmotion --net-id 192.168.0.10.1.1 status
    python -m orvmotion --net-id 127.0.0.1.1.1 --route 127.0.0.1:48898 move 1 10 --wait

Options, command names and exit statuses follow the tool: 0 success; 1 refused, or a run
that ended in failure; 2 bad command line or parameter file; 3 no connection or a failed
read; 4 a wait that ran out of time; 130 Ctrl-C.
"""

from __future__ import annotations

import argparse
import csv
import json
import math
import os
import sys
import time
from typing import Any, Callable, Optional, Sequence

from . import _orvmotion as _b
from .controller import Controller, connect
from .errors import (CommandRefused, ConnectTimeoutError, Error, LinkError, ReadError,
                     RunFailedError, WaitTimeoutError)
from .parameters import (FlatSearch, FocusSearch, LoopBackSearch, MMFRotationSearch,
                         SingleSearch, TwoChRotationSearch, snake_case)

SEARCHES = {
    "single": SingleSearch,
    "flat": FlatSearch,
    "focus": FocusSearch,
    "two-ch-rotation": TwoChRotationSearch,
    "mmf-rotation": MMFRotationSearch,
    "loop-back": LoopBackSearch,
}
KINDS = [kind.name for kind in _b.Alignment.ProfileDataType] + \
    [kind.name for kind in _b.AngleAdjustment.ProfileDataType] + ["Profile"]


class UsageError(Exception):
    """A bad command line or parameter file: exit status 2."""


def _number(text: str) -> float:
    value = float(text)
    if not math.isfinite(value):
        raise argparse.ArgumentTypeError(f"{text} is not a finite number")
    return value


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(prog="python -m orvmotion",
                                     description="Drive the alignment motion controller.")
    parser.add_argument("--net-id", default=os.environ.get("ORVMOTION_NET_ID"),
                        help="AMS Net ID of the controller (also ORVMOTION_NET_ID)")
    parser.add_argument("--route", default=os.environ.get("ORVMOTION_ROUTE"),
                        help="HOST[:PORT] where the Net ID is reached (also ORVMOTION_ROUTE)")
    parser.add_argument("--timeout", type=int, default=5000, metavar="MS",
                        help="how long to wait for the connection (default 5000)")
    parser.add_argument("--json", action="store_true", help="one JSON document per command")
    commands = parser.add_subparsers(dest="command", required=True)

    commands.add_parser("status", help="every axis and unit in one view")
    watch = commands.add_parser("watch", help="the status view, refreshed")
    watch.add_argument("--interval", type=int, default=250, metavar="MS")
    watch.add_argument("--count", type=int, default=0, help="frames (default: until Ctrl-C)")

    move = commands.add_parser("move", help="move an axis to a position, or by a distance")
    move.add_argument("axis", type=int)
    move.add_argument("position", type=_number)
    move.add_argument("--relative", action="store_true")
    move.add_argument("--wait", action="store_true")

    align = commands.add_parser("align", help="set and start a search")
    align.add_argument("mode", choices=sorted(SEARCHES) + ["stop"])
    align.add_argument("--unit", type=int, default=1)
    align.add_argument("--params", metavar="FILE.json",
                       help="the parameters (C++ or snake_case names); defaults otherwise")
    align.add_argument("--wait", action="store_true")

    profile = commands.add_parser("profile", help="recorded profiles")
    fetch = profile.add_subparsers(dest="action", required=True).add_parser(
        "fetch", help="every point of a recording")
    fetch.add_argument("kind", choices=KINDS)
    fetch.add_argument("--unit", type=int, default=1)
    fetch.add_argument("--out", metavar="FILE")
    fetch.add_argument("--format", choices=["csv", "json"], default="csv")

    discover = commands.add_parser("discover", help="controllers answering on the network")
    discover.add_argument("--broadcast", default="255.255.255.255")
    discover.add_argument("--timeout", dest="discover_timeout", type=int, default=2000,
                          metavar="MS")
    return parser


def _route(text: Optional[str]) -> tuple:
    if not text:
        return None, 48898
    host, _, port = text.partition(":")
    return host, int(port) if port else 48898


def _connect(options: argparse.Namespace) -> Controller:
    if not options.net_id:
        raise UsageError("--net-id is required (or ORVMOTION_NET_ID)")
    host, port = _route(options.route)
    return connect(options.net_id, host, port, options.timeout / 1000.0)


def _status(ctl: Controller) -> dict:
    counts = ctl.counts
    axes = []
    for number in range(1, counts["axes"] + 1):
        axis = ctl.axis(number)
        axes.append({"axis": number, "position": axis.position, "servo": axis.is_servo_on,
                     "moving": axis.is_moving, "status": _name(axis.status)})
    return {"version": ctl.version, "connected": ctl.connected, "emergency": ctl.emergency,
            "axes": axes}


def _name(value: Any) -> str:
    return getattr(value, "name", str(value))


def _print_status(report: dict, as_json: bool) -> None:
    if as_json:
        print(json.dumps(report))
        return
    print(f"controller {report['version']}, connected {report['connected']}, "
          f"emergency {report['emergency']}")
    for axis in report["axes"]:
        print(f"axis {axis['axis']:2}: {axis['position']:12.4f}  servo "
              f"{'on ' if axis['servo'] else 'off'}  {axis['status']}")


def _params(cls: type, path: Optional[str]) -> Any:
    if path is None:
        return cls()
    try:
        with open(path, encoding="utf-8") as file:
            given = json.load(file)
    except (OSError, ValueError) as error:
        raise UsageError(f"{path}: {error}") from error
    if not isinstance(given, dict):
        raise UsageError(f"{path}: expected a JSON object")
    fields = {}
    known = {field.name for field in cls.__dataclass_fields__.values()}  # type: ignore
    for key, value in given.items():
        field = snake_case(key) if key not in known else key
        if field not in known:
            raise UsageError(f"{path}: unknown key '{key}' for {cls.__name__}")
        if isinstance(value, float) and not math.isfinite(value):
            raise UsageError(f"{path}: {key}: not a finite number")
        fields[field] = value
    return cls(**fields)


def _write_profile(recording: Any, out: Optional[str], form: str) -> None:
    stream = open(out, "w", encoding="utf-8", newline="") if out else sys.stdout
    try:
        if form == "json":
            json.dump({"kind": recording.kind, "header": recording.header,
                       "columns": {name: recording[name].tolist()
                                   for name in recording.columns}}, stream)
            stream.write("\n")
        else:
            stream.write("# " + ", ".join(f"{k}={v}" for k, v in recording.header.items())
                         + "\n")
            writer = csv.writer(stream)
            writer.writerow(["point", *recording.columns])
            for index, point in enumerate(recording.points):
                writer.writerow([index + 1, *(f"{value:.4f}" for value in point)])
    finally:
        if out:
            stream.close()


def _recording(ctl: Controller, kind: str, unit: int) -> Any:
    if kind == "Profile":
        return ctl.profile().recording()
    if kind in _b.AngleAdjustment.ProfileDataType.__members__:
        return ctl.angle_adjustment(unit).recording(kind)
    return ctl.alignment(unit).recording(kind)


def _run(options: argparse.Namespace) -> int:
    if options.command == "discover":
        found = _b.Ads.Discover(options.broadcast, options.discover_timeout)
        systems = [{"address": s.address, "netId": ".".join(map(str, s.netId)),
                    "name": s.computerName} for s in found.systems]
        if options.json:
            print(json.dumps({"result": found.result, "systems": systems}))
        else:
            for system in systems:
                print(f"{system['address']:15} {system['netId']:20} {system['name']}")
        return 0 if found.result == 0 else 3
    with _connect(options) as ctl:
        return _command(ctl, options)


def _command(ctl: Controller, options: argparse.Namespace) -> int:
    if options.command == "status":
        _print_status(_status(ctl), options.json)
    elif options.command == "watch":
        frame = 0
        while options.count == 0 or frame < options.count:
            _print_status(_status(ctl), options.json)
            frame += 1
            time.sleep(options.interval / 1000.0)
    elif options.command == "move":
        axis = ctl.axis(options.axis)
        move: Callable[..., None] = axis.move_by if options.relative else axis.move_to
        move(options.position, wait=options.wait)
        _say(options, {"axis": options.axis, "position": axis.position},
             f"axis {options.axis}: at {axis.position:.4f}" if options.wait
             else f"axis {options.axis}: move sent")
    elif options.command == "align":
        unit = ctl.alignment(options.unit)
        if options.mode == "stop":
            unit.stop()
            _say(options, {"unit": options.unit, "stopped": True},
                 f"alignment {options.unit}: stop sent")
            return 0
        cls = SEARCHES[options.mode]
        method = getattr(unit, snake_case(cls.__name__[:-len("Search")]))
        method(_params(cls, options.params), wait=options.wait)
        _say(options, {"unit": options.unit, "status": int(unit.status), "phase": unit.phase,
                       "power_dBm": unit.power(1)},
             f"alignment {options.unit}: {options.mode} "
             + (f"done, power {unit.power(1):.2f} dBm" if options.wait else "started"))
    elif options.command == "profile":
        _write_profile(_recording(ctl, options.kind, options.unit), options.out,
                       options.format)
    return 0


def _say(options: argparse.Namespace, document: dict, text: str) -> None:
    print(json.dumps(document) if options.json else text)


def main(argv: Optional[Sequence[str]] = None) -> int:
    try:
        options = _parser().parse_args(argv)
    except SystemExit as leaving:  # argparse's own exit for a bad command line is 2
        return int(leaving.code or 0)
    try:
        return _run(options)
    except UsageError as error:
        return _fail("UsageError", str(error), 2)
    except (CommandRefused, RunFailedError) as error:
        return _fail(error.name or type(error).__name__, str(error), 1)
    except (ValueError, TypeError) as error:
        return _fail("OutOfRange", str(error), 2)
    except WaitTimeoutError as error:
        return _fail("TimedOut", str(error), 4)
    except (ConnectTimeoutError, LinkError, ReadError) as error:
        return _fail(error.name or type(error).__name__, str(error), 3)
    except Error as error:
        return _fail(type(error).__name__, str(error), 1)
    except KeyboardInterrupt:
        return 130


def _fail(name: str, text: str, status: int) -> int:
    print(f"orvmotion: {name}: {text}", file=sys.stderr)
    return status
