"""Moves against the virtual controller: the record the controller received, the wait, and
a second Python thread that runs while a call blocks."""

import signal
import struct
import threading

import pytest

from conftest import wait_until

import orvmotion
from orvmotion import AxisComponents


def test_move_and_wait(controller):
    axis = AxisComponents(3)
    assert axis.TurnOnServo() == AxisComponents.NoError
    assert wait_until(axis.IsServoOn)
    controller.clear_journal()
    assert axis.MoveAbsolute(4.25) == AxisComponents.ErrorCode.NoError
    assert orvmotion.WaitUntilStopped(axis, 10000) == orvmotion.WaitResult.Done
    assert axis.GetActualPosition() == 4.25
    assert axis.GetStatus() in (AxisComponents.Stopped, AxisComponents.StoppedMarked)
    assert axis.GetTargetPosition() == 4.25
    records = [entry["bytes"] for entry in controller.writes_to("Main.machine.axisCompCommand")]
    assert len(records) == 1
    code, number = struct.unpack_from("<HH", records[0])
    assert (code, number, struct.unpack_from("<d", records[0], 8)[0]) == (1, 3, 4.25)


def test_wait_progress_is_called_and_its_exception_ends_the_wait(controller):
    axis = AxisComponents(4)
    assert axis.TurnOnServo() == AxisComponents.NoError
    assert orvmotion.WaitUntilStopped(axis, 10000) == orvmotion.WaitResult.Done
    assert axis.MoveAbsolute(500.0) == AxisComponents.NoError
    waited = []

    def progress(milliseconds):
        waited.append(milliseconds)
        if len(waited) == 3:
            raise LookupError("enough")

    with pytest.raises(LookupError, match="enough"):
        orvmotion.WaitUntilStopped(axis, 60000, progress)
    assert waited == sorted(waited) and len(waited) == 3
    axis.Stop()
    assert orvmotion.WaitUntilStopped(axis, 60000) == orvmotion.WaitResult.Done


def test_ctrl_c_interrupts_a_wait_for_motion(controller):
    axis = AxisComponents(4)
    assert axis.MoveRelative(-1000.0) == AxisComponents.NoError
    timer = threading.Timer(0.3, signal.raise_signal, args=(signal.SIGINT,))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            orvmotion.WaitUntilStopped(axis, 60000)
    finally:
        timer.cancel()
        axis.Stop()
    assert orvmotion.WaitUntilStopped(axis, 60000) == orvmotion.WaitResult.Done


def test_refused_move_sends_nothing(controller):
    axis = AxisComponents(5)  # servo off
    controller.clear_journal()
    assert axis.MoveRelative(1.0) == AxisComponents.NotReadyError
    assert axis.SetMaxSpeed(0.0) == AxisComponents.InvalidParameterError
    assert controller.writes_to("Main.machine.axisCompCommand") == []


def test_stage_points(controller):
    stage = orvmotion.Axis3D(1, 2, 6)
    assert stage.GetAxisNumber() == (1, 2, 6)
    position = stage.GetActualPosition()
    assert isinstance(position, orvmotion.Axis3D.Point3D)


def test_another_thread_runs_while_a_read_blocks(controller):
    symbol = "Main.machine.axisComponentsTargetPosition"
    axis = AxisComponents(1)
    outcome = {}

    def blocked_read():
        try:
            outcome["value"] = axis.GetTargetPosition()
        except orvmotion.AdsError as error:
            outcome["error"] = error

    def asked_for_target():
        return any(entry["symbol"] == symbol for entry in controller.journal())

    controller.clear_journal()
    controller.set_answer_delay(2000)  # each answer comes 2 s late: the read takes seconds
    worker = threading.Thread(target=blocked_read)
    try:
        worker.start()
        # This thread polls only while the worker has let go of the GIL inside the read.
        assert wait_until(lambda: asked_for_target() or not worker.is_alive(), timeout=30)
        assert worker.is_alive() and not outcome, "the read was over before this thread ran"
    finally:
        controller.set_answer_delay(0)
        worker.join(60)
    assert outcome.get("value") == axis.GetTargetPosition()


@pytest.mark.parametrize("value", [float("nan"), float("inf"), float("-inf")])
def test_io_and_power_meters_refuse_non_finite_values(controller, value):
    controller.clear_journal()
    with pytest.raises(ValueError, match="argument out of range"):
        orvmotion.IO().SetAnalogValue(1, value)
    meter = orvmotion.PowerMeter()
    assert meter.SetWaveLength(1, value) == orvmotion.PowerMeter.InvalidParameterError
    assert controller.writes_to("MAIN.machine.mAnalogOutputControlCommand") == []
    assert controller.writes_to("MAIN.machine.mPowerMeterControlCommand") == []
