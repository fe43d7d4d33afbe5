"""Status by push from Python: one call, after which the snapshot follows the controller
without status reads, a lost connection polls until the notification is registered again,
and a controller that refuses notifications is polled as before. Push stays on for the rest
of a process, so the refusing controller is the second one this module connects to."""

import time

import pytest

import orvmotion
from orvmotion import StatusMode
from orvmotion.sim import VirtualController
from conftest import wait_until

STATUS = "Main.machine.aggregateStatus"


def status_adds(controller):
    return [entry for entry in controller.journal()
            if entry["kind"] == "add-notification" and entry["declared"] == STATUS]


@pytest.fixture(scope="module")
def ctl(controller):
    with orvmotion.connect(controller.net_id, timeout=10.0) as connected:
        yield connected


def test_one_call_turns_push_on_and_the_snapshot_follows_without_status_reads(controller, ctl):
    assert ctl.status_push.mode == StatusMode.Polling and not ctl.status_push.enabled
    with pytest.raises(orvmotion.InvalidArgumentError):
        ctl.enable_status_push(-0.01)
    ctl.enable_status_push(0.01)
    assert wait_until(lambda: ctl.status_push.mode == StatusMode.Push)
    state = ctl.status_push
    assert state.enabled and state.refusal == 0 and state.cycle.total_seconds() == 0.01
    assert len(status_adds(controller)) == 1
    controller.clear_journal()
    began = time.monotonic()
    ctl.axis(1).servo_on()
    ctl.axis(1).move_to(7.5)
    assert ctl.axis(1).position == pytest.approx(7.5)
    # Only the link's look at the controller once a second reads the status.
    assert controller.read_count(STATUS) <= int(time.monotonic() - began) + 1


def test_a_lost_connection_polls_until_push_is_registered_again(controller, ctl):
    controller.go_offline()
    try:
        assert wait_until(lambda: ctl.status_push.mode == StatusMode.Polling)
    finally:
        controller.go_online()
    assert wait_until(lambda: ctl.status_push.mode == StatusMode.Push)
    assert ctl.connected


def test_a_controller_that_refuses_notifications_is_polled(ctl):
    with VirtualController(net_id="127.0.0.9.1.1", serves_notifications=False) as refusing:
        with orvmotion.connect(refusing.net_id, "127.0.0.1", refusing.port,
                               timeout=10.0) as other:
            assert wait_until(lambda: other.status_push.refusal == 0x701)
            assert other.status_push.mode == StatusMode.Polling
            other.axis(2).servo_on()
            other.axis(2).move_to(-3.0)
            assert other.axis(2).position == pytest.approx(-3.0)
            assert refusing.read_count(STATUS) >= 1
