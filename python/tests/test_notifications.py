"""Device notifications from Python against the in-process virtual controller: callbacks in
order with their stamps, closing from inside a callback and from another thread, the
iterator with its bounded queue, and the gap of a lost connection."""

import datetime
import struct
import sys
import threading

import pytest

import orvmotion
from conftest import wait_until

OUTPUTS = "MAIN.machine.mAOutCurrentValue"  # analog outputs, LREAL each


@pytest.fixture(scope="module")
def ctl(controller):
    with orvmotion.connect(controller.net_id, timeout=10.0) as connected:
        yield connected


def set_output(ctl, volts):
    ctl.io.set_analog_output(1, volts)


def journal_kinds(controller, kind):
    return [entry for entry in controller.journal() if entry["kind"] == kind]


class Collector:
    def __init__(self):
        self.items = []
        self.changed = threading.Condition()

    def __call__(self, *item):
        with self.changed:
            self.items.append(item)
            self.changed.notify_all()

    def wait_for(self, count, timeout=10.0):
        with self.changed:
            return self.changed.wait_for(lambda: len(self.items) >= count, timeout)


def test_callbacks_come_in_order_with_utc_stamps_and_the_controller_gets_add_and_delete(
        controller, ctl):
    set_output(ctl, 0.5)
    controller.clear_journal()
    before = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(seconds=1)
    values = Collector()
    with orvmotion.subscribe_value(OUTPUTS, "d", values, cycle=0.002) as subscription:
        assert subscription.registered
        assert values.wait_for(1)
        for count, volts in enumerate((1.25, -2.5, 3.75), start=2):
            set_output(ctl, volts)
            assert values.wait_for(count)
        assert subscription.counts()["delivered"] == 4
    assert not subscription.active
    assert [value for _, value in values.items] == [0.5, 1.25, -2.5, 3.75]
    times = [time for time, _ in values.items]
    assert times == sorted(times)
    assert all(time.tzinfo is datetime.timezone.utc and time >= before for time in times)
    added = journal_kinds(controller, "add-notification")
    assert len(added) == 1 and added[0]["symbol"] == OUTPUTS
    # on change (4), no max delay, a cycle of 2 ms in 100 ns units
    assert struct.unpack_from("<6I", added[0]["bytes"])[2:] == (8, 4, 0, 20_000)
    assert len(journal_kinds(controller, "delete-notification")) == 1


def test_raw_bytes_reach_the_callback():
    seen = Collector()
    with orvmotion.subscribe(OUTPUTS, 16, seen) as subscription:
        assert seen.wait_for(1)
    time, data = seen.items[0]
    assert isinstance(time, datetime.datetime) and isinstance(data, bytes) and len(data) == 16
    assert subscription.counts()["malformed"] == 0


def test_closing_from_inside_the_callback_ends_it_there(controller, ctl):
    calls = []
    holder = {}
    made = threading.Event()

    def first_only(time, value):
        calls.append(value)
        made.wait(10)  # the first sample may come before subscribe returns
        holder["subscription"].close()

    controller.clear_journal()
    holder["subscription"] = orvmotion.subscribe_value(OUTPUTS, "d", first_only)
    made.set()
    assert wait_until(lambda: not holder["subscription"].active)
    assert wait_until(lambda: journal_kinds(controller, "delete-notification"))
    set_output(ctl, 4.5)
    set_output(ctl, 4.75)
    # A later change would be a second call; the controller has no notification left.
    assert controller.notification_count() == 0
    assert len(calls) == 1


def test_closing_from_another_thread_waits_for_a_running_callback():
    entered, release = threading.Event(), threading.Event()
    calls = []

    def blocking(time, value):
        calls.append(value)
        entered.set()
        release.wait(10)

    subscription = orvmotion.subscribe_value(OUTPUTS, "d", blocking)
    assert entered.wait(10)
    closer = threading.Thread(target=subscription.close)
    closer.start()
    closer.join(0.2)
    assert closer.is_alive(), "close returned while its callback was still running"
    release.set()
    closer.join(10)
    assert not closer.is_alive() and not subscription.active
    assert len(calls) == 1


def test_a_raising_callback_is_counted_and_the_subscription_goes_on(ctl, monkeypatch):
    raised = []
    monkeypatch.setattr(sys, "unraisablehook", lambda report: raised.append(report.exc_value))
    set_output(ctl, 0.25)
    seen = Collector()

    def failing(time, value):
        seen(value)
        raise RuntimeError("a fault in the application's callback")

    with orvmotion.subscribe_value(OUTPUTS, "d", failing) as subscription:
        assert seen.wait_for(1)
        set_output(ctl, 0.75)
        assert seen.wait_for(2)
        assert wait_until(lambda: subscription.counts()["failed_callbacks"] == 2)
    assert seen.items == [(0.25,), (0.75,)]
    assert [str(error) for error in raised] == ["a fault in the application's callback"] * 2


def test_the_iterator_yields_samples_and_ends_when_closed_from_another_thread(ctl):
    set_output(ctl, 0.0)
    with orvmotion.subscribe_value(OUTPUTS, "d") as subscription:
        got = []
        for sample in subscription:
            got.append(sample.value)
            if len(got) < 3:
                set_output(ctl, float(len(got)))
            else:
                threading.Thread(target=subscription.close).start()
        assert got == [0.0, 1.0, 2.0]
        assert subscription.get(timeout=0.05) is None
    assert not subscription.active


def test_a_full_queue_drops_the_oldest_and_counts_it(ctl):
    set_output(ctl, 0.0)
    with orvmotion.subscribe_value(OUTPUTS, "d", queue_limit=2) as subscription:
        assert wait_until(lambda: subscription.pending == 1)
        for volts in (1.0, 2.0, 3.0, 4.0, 5.0):
            set_output(ctl, volts)
            assert wait_until(lambda: subscription.counts()["dropped"] + subscription.pending
                              == volts + 1)
        assert [subscription.get(1.0).value, subscription.get(1.0).value] == [4.0, 5.0]
        counts = subscription.counts()
        assert counts["dropped"] == 4 and counts["delivered"] == 2


def test_a_lost_connection_is_a_gap_and_the_value_after_it_comes_again(controller, ctl):
    gaps = []
    values = Collector()
    with orvmotion.subscribe_value(OUTPUTS, "d", values, on_gap=gaps.append) as callback_form, \
            orvmotion.subscribe_value(OUTPUTS, "d") as iterated:
        assert values.wait_for(1)
        first = iterated.get(10)
        assert first is not None and not first.gap
        controller.go_offline()
        try:
            gap = iterated.get(10)
        finally:
            controller.go_online()
        assert gap is not None and gap.gap and gap.value is None
        assert wait_until(lambda: len(gaps) == 1)
        again = iterated.get(10)
        assert again is not None and not again.gap and again.value == first.value
        assert values.wait_for(2)
        assert callback_form.counts()["gaps"] == 1 and iterated.counts()["gaps"] == 1
        assert wait_until(lambda: iterated.registered)


@pytest.mark.parametrize("call, error", [
    (lambda: orvmotion.subscribe(OUTPUTS, 0), ValueError),
    (lambda: orvmotion.subscribe(OUTPUTS, 8, queue_limit=0), ValueError),
    (lambda: orvmotion.subscribe(OUTPUTS, 8, cycle=-1.0), ValueError),
    (lambda: orvmotion.subscribe_value(OUTPUTS, "dd"), ValueError),
    (lambda: orvmotion.subscribe(OUTPUTS, 8, on_gap=print), ValueError),
])
def test_bad_arguments_are_refused(call, error):
    with pytest.raises(error):
        call()


def test_an_unknown_symbol_is_refused_with_its_code(controller):
    with pytest.raises(orvmotion.ReadError) as refused:
        orvmotion.subscribe("MAIN.noSuchThing", 4)
    assert refused.value.code == 0x710
    assert controller.notification_count() == 0


def test_mode_cycle_and_max_delay_reach_the_controller_in_its_units(controller):
    controller.clear_journal()
    with orvmotion.subscribe(OUTPUTS, 8, on_change=False,
                             cycle=datetime.timedelta(milliseconds=5), max_delay=0.02) as cyclic:
        assert cyclic.get(5) is not None and cyclic.get(5) is not None
    added = journal_kinds(controller, "add-notification")[0]["bytes"]
    # index group, offset, length, mode, max delay and cycle in 100 ns units
    _, _, length, mode, max_delay, cycle = struct.unpack_from("<6I", added)
    assert (length, mode, max_delay, cycle) == (8, 3, 200_000, 50_000)
