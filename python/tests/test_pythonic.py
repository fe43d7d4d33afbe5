"""The Pythonic layer against the in-process virtual controller: the `with` lifecycle,
moves and waits in seconds, an exception type for each kind of failure, named profile
columns equal to the C++-named fetch, progress and Ctrl-C during a fetch, and messages in
`logging`."""

import logging
import signal
import threading
import time

import numpy
import pytest

import orvmotion
from orvmotion import Alignment
from orvmotion.sim import RecordingKind, VirtualController


@pytest.fixture(scope="module")
def vc():
    with VirtualController(strict_names=True) as virtual:
        yield virtual


@pytest.fixture(scope="module")
def ctl(vc):
    with orvmotion.connect(vc.net_id, "127.0.0.1", vc.port, timeout=10.0) as controller:
        for number in (1, 2, 3):
            controller.axis(number).servo_on()
        yield controller


def test_the_readme_snippet_moves_and_reads_in_the_axis_unit(ctl, vc):
    vc.clear_journal()
    ctl.axis(1).move_to(10.0, wait=True)
    assert ctl.axis(1).position == pytest.approx(10.0)
    ctl.axis(1).move_by(-2.5)
    assert ctl.axis(1).position == pytest.approx(7.5)
    commands = vc.writes_to("Main.machine.axisCompCommand")
    assert len(commands) == 2, commands


def test_version_and_counts_use_python_names(ctl):
    assert ctl.version == "1.3.11"
    assert ctl.counts["axes"] == 12 and ctl.counts["alignment_units"] == 2


def test_a_wait_that_runs_out_raises_a_timeout(ctl):
    axis = ctl.axis(3)
    axis.set_speed(1.0)
    try:
        with pytest.raises(orvmotion.WaitTimeoutError) as raised:
            axis.move_to(500.0, timeout=0.2)
        assert isinstance(raised.value, TimeoutError)
    finally:
        axis.stop()
        axis.wait(10.0)
        axis.set_speed(10000.0)


@pytest.mark.parametrize("make, error", [
    (lambda ctl: ctl.axis(4).move_to(1.0), orvmotion.NotReadyError),
    (lambda ctl: ctl.alignment(1).flat(x_axis_id=1), orvmotion.InvalidParameterError),
    (lambda ctl: ctl.angle_adjustment(1).start(z_axis_id=3, analog_channel=1,
                                               digital_output_port=1),
     orvmotion.RunFailedError),
    (lambda ctl: ctl.io.set_analog_output(1, float("nan")), orvmotion.InvalidParameterError),
    (lambda ctl: ctl.axis(13), orvmotion.InvalidArgumentError),
    (lambda ctl: ctl.alignment(3), orvmotion.UnavailableError),
], ids=["servo off", "broken rule", "failed run", "nan", "no such axis", "no such unit"])
def test_each_failure_raises_its_type(ctl, make, error):
    with pytest.raises(error) as raised:
        make(ctl)
    assert isinstance(raised.value, orvmotion.Error)


def test_a_refusal_names_its_code_and_broken_rules(ctl, vc):
    vc.clear_journal()
    with pytest.raises(orvmotion.InvalidParameterError) as raised:
        ctl.alignment(1).flat(orvmotion.FlatSearch(x_axis_id=1, axis_param_ax=-1.0))
    assert raised.value.name == "InvalidParameterError" and raised.value.code == 3
    assert "y_axis_id = 0: must be from 1 to 12 (the axis count)" in raised.value.rules
    assert any(rule.startswith("axis_param_ax = -1") for rule in raised.value.rules)
    # the block is sent as it is refused; the start never follows
    assert len(vc.writes_to("Main.machine.alignmentCommand")) == 1


def test_a_failed_read_raises_read_error_with_the_ads_code(ctl, vc):
    vc.fail_symbol("Main.machine.axisComponentsTargetPosition", 0x710)
    try:
        with pytest.raises(orvmotion.ReadError) as raised:
            ctl.axis(2).target
    finally:
        vc.clear_symbol_failures()
    assert (raised.value.code, raised.value.name) == (0x710, "SymbolNotFound")


@pytest.fixture(scope="module")
def searched(ctl):
    unit = ctl.alignment(1)
    unit.flat(x_axis_id=1, y_axis_id=2, axis_param_ex=30, axis_param_ey=30, timeout=60.0)
    return unit


def test_named_columns_equal_the_cpp_fetch(searched):
    recording = searched.recording("PeakSearchX")
    native = Alignment(1).FetchProfileData(Alignment.PeakSearchX)
    assert recording.columns == ("x_um", "y_um", "z_um", "power_dBm", "analog_V")
    assert len(recording) == len(native) > 0
    for named, column in zip(recording.columns, native.points.dtype.names):
        numpy.testing.assert_array_equal(recording[named], native.points[column])
    assert list(recording.header.values()) == list(native.headerValues)
    frame = pytest.importorskip("pandas").DataFrame  # Debian's python3-pandas, optional
    table = recording.to_pandas()
    assert isinstance(table, frame) and list(table.columns) == list(recording.columns)
    assert table["power_dBm"].tolist() == recording["power_dBm"].tolist()


def test_progress_follows_each_packet_and_ctrl_c_stops_the_fetch(vc, searched):
    points = numpy.arange(4321 * 5, dtype=float).reshape(4321, 5)
    vc.set_recording(RecordingKind.PeakSearchXCh2, 1, (7, -2, 3, 0, 9), points)
    seen = []
    recording = searched.recording("PeakSearchXCh2", progress=lambda i, n: seen.append((i, n)))
    assert seen == [(i, 5) for i in range(1, 6)]
    numpy.testing.assert_array_equal(recording.points.view((float, 5)), points)

    vc.set_answer_delay(200)
    timer = threading.Timer(0.2, signal.raise_signal, args=(signal.SIGINT,))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            searched.recording("PeakSearchXCh2")
    finally:
        timer.cancel()
        vc.set_answer_delay(0)


def test_messages_arrive_in_logging(ctl, vc):
    records = []
    handler = logging.Handler()
    handler.emit = records.append
    logger = orvmotion.log.to_logging()
    logger.addHandler(handler)
    try:
        vc.go_offline()
        deadline = time.monotonic() + 20
        while not any("Connection lost." in r.getMessage() for r in records):
            assert time.monotonic() < deadline, [r.getMessage() for r in records]
            time.sleep(0.05)
    finally:
        vc.go_online()
        orvmotion.log.stop()
        logger.removeHandler(handler)
    lost = [r for r in records if r.getMessage() == "Connection lost."]
    assert lost[0].levelno == logging.ERROR and lost[0].name == "orvmotion"
    assert orvmotion.Diagnostics.WaitUntilReady(30000)


def test_leaving_the_with_block_closes_the_controller(vc):
    with orvmotion.connect(vc.net_id, "127.0.0.1", vc.port) as controller:
        assert controller.connected
    with pytest.raises(orvmotion.Error, match="closed"):
        controller.axis(1)
