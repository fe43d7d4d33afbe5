"""A correct script over both layers: mypy --strict must find nothing in it (the test
command checks), so the stubs type what a user touches."""

import datetime
import pathlib
from typing import Optional

import numpy
import numpy.typing

import orvmotion
from orvmotion import Alignment, AxisComponents, System


def pythonic() -> float:
    with orvmotion.sim.VirtualController() as vc, \
            orvmotion.connect(vc.net_id, "127.0.0.1", vc.port, timeout=5.0) as ctl:
        ctl.axis(1).servo_on()
        ctl.axis(1).move_to(10.0, wait=True)
        flat = orvmotion.FlatSearch(x_axis_id=1, y_axis_id=2, axis_param_ex=30)
        try:
            ctl.alignment(1).flat(flat, timeout=60.0)
        except orvmotion.InvalidParameterError as refused:
            print("\n".join(refused.rules))
        recording = ctl.alignment(1).recording("PeakSearchX")
        power: numpy.typing.NDArray[numpy.float64] = recording["power_dBm"]
        print(len(power), recording.columns)
        return ctl.axis(1).position


def cpp_named() -> bool:
    system: System = System.GetInstance()
    axis = AxisComponents(1)
    result: AxisComponents.ErrorCode = axis.MoveAbsolute(1.0)
    parameter = Alignment.FlatParameter(xAxisID=1, yAxisID=2)
    recording = Alignment(1).FetchProfileData(Alignment.PeakSearchX)
    column: numpy.ndarray = recording.column1  # type: ignore[type-arg]
    print(result, parameter.xAxisID, column.shape)
    return bool(system.IsConnected())


def pushed() -> list[float]:
    values: list[float] = []

    def changed(time: datetime.datetime, value: float) -> None:
        values.append(value)

    with orvmotion.subscribe_value("MAIN.machine.mAOutCurrentValue", "d", changed,
                                   cycle=datetime.timedelta(milliseconds=5)):
        pass
    with orvmotion.subscribe("MAIN.machine.mAOutCurrentValue", 8) as raw:
        sample = raw.get(timeout=1.0)
        if sample is not None and not sample.gap:
            print(sample.time.isoformat(), sample.data.hex(), raw.counts()["dropped"])
    return values


def secured(key_file: pathlib.Path) -> bool:
    with orvmotion.sim.VirtualController(secure_listen="127.0.0.1:0", psk_identity="A",
                                         psk_key_file=str(key_file)) as vc:
        way = orvmotion.PresharedKey("A", key_file=key_file)
        try:
            with orvmotion.connect(vc.net_id, "127.0.0.1", vc.secure_port, secure=way) as ctl:
                return ctl.connected
        except orvmotion.SecureLinkError as refused:
            print(refused.code, refused.step)
            return False


def recorded(ctl: orvmotion.Controller, location: str) -> Optional[float]:
    flat = orvmotion.FlatSearch(x_axis_id=1, y_axis_id=2)
    with orvmotion.runs.open(location) as log:
        try:
            run = log.record(ctl, ctl.alignment(1), flat, timeout=60.0, serial="A-1")
        except orvmotion.RunFailedError as failed:
            print("recorded as", failed.run_id)
            return None
        for past in log.list(since=datetime.timedelta(days=1), kind="flat", limit=5):
            print(past.id, past.started.isoformat(), past.status_name)
        power: numpy.ndarray = run.profiles[0].columns["power_dBm"]  # type: ignore[type-arg]
        print(power.max(), log.count(unit=1), log.trend(1)[-1][2])
        return run.power_after


def pushed_status(ctl: orvmotion.Controller) -> bool:
    ctl.enable_status_push(datetime.timedelta(milliseconds=10))
    state: orvmotion.StatusPushState = ctl.status_push
    print(state.refusal, state.cycle.total_seconds())
    return state.mode == orvmotion.StatusMode.Push
