"""A flat search against the virtual controller; its profiles as NumPy arrays equal what
the controller recorded and what the packet calls return."""

import signal
import threading

import numpy
import pytest

from conftest import wait_until

import orvmotion
from orvmotion import Alignment, AxisComponents
from orvmotion.sim import RecordingKind

COLUMNS = ["column1", "column2", "column3", "column4", "column5"]


@pytest.fixture(scope="module")
def searched(controller):
    for number in (1, 2):
        assert AxisComponents(number).TurnOnServo() == AxisComponents.NoError
    assert wait_until(lambda: AxisComponents(2).IsServoOn())
    unit = Alignment(1)
    flat = Alignment.FlatParameter(xAxisID=1, yAxisID=2, axisParamEX=30, axisParamEY=30)
    assert unit.SetFlat(flat) == Alignment.NoError
    assert unit.StartFlat() == Alignment.NoError
    assert orvmotion.WaitUntilDone(unit, 60000) == orvmotion.WaitResult.Done
    assert unit.GetErrorCode() == Alignment.NoError
    return unit


@pytest.mark.parametrize(
    "kind",
    [Alignment.FieldSearch, Alignment.PeakSearchX, Alignment.PeakSearchY],
)
def test_fetched_profile_equals_the_recording(controller, searched, kind):
    header, points = controller.recording(RecordingKind[kind.name], 1)
    assert len(points) > 0
    recording = searched.FetchProfileData(kind)
    assert recording.headerValues == header
    assert recording.packetCount == (len(points) + 999) // 1000
    assert recording.points.dtype.names == tuple(COLUMNS)
    assert len(recording) == len(points)
    for index, name in enumerate(COLUMNS):
        numpy.testing.assert_array_equal(recording.points[name], points[:, index])
    numpy.testing.assert_array_equal(recording.column4, points[:, 3])


def test_fetched_profile_equals_the_packets(searched):
    recording = searched.FetchProfileData(Alignment.FieldSearch)
    packets = searched.GetProfilePacketSumIndex(Alignment.FieldSearch)
    seen = []
    for index in range(1, packets + 1):
        packet = searched.RequestProfileData(Alignment.FieldSearch, index)
        assert packet.packetIndex == index
        assert packet.column1.shape == (Alignment.ProfileData.kPointsPerPacket,)
        seen.append(numpy.stack([getattr(packet, name)[: packet.dataCount] for name in COLUMNS], 1))
    numpy.testing.assert_array_equal(numpy.concatenate(seen), recording.points.view((float, 5)))


def test_an_empty_profile_has_its_header_and_no_points(controller, searched):
    header, points = controller.recording(RecordingKind.PeakSearchZ, 1)
    assert len(points) == 0
    recording = searched.FetchProfileData(Alignment.PeakSearchZ)
    assert recording.headerValues == header
    assert recording.packetCount == 0 and len(recording) == 0
    assert recording.points.dtype.names == tuple(COLUMNS)


def reads_of(controller, prefix):
    entries = controller.journal()
    return [e["symbol"] for e in entries
            if e["kind"] in ("read", "read-by-name") and e["symbol"].startswith(prefix)]


@pytest.fixture
def long_recording(controller, searched):
    """5 packets of points in a recording no search of this module writes."""
    points = numpy.arange(4321 * 5, dtype=float).reshape(4321, 5)
    controller.set_recording(RecordingKind.PeakSearchXCh2, 1, (7, -2, 3, 0, 9), points)
    return points


def test_a_long_recording_arrives_whole(searched, long_recording):
    recording = searched.FetchProfileData(Alignment.PeakSearchXCh2)
    assert recording.headerValues == (7, -2, 3, 0, 9)
    assert recording.packetCount == 5
    numpy.testing.assert_array_equal(recording.points.view((float, 5)), long_recording)


@pytest.mark.parametrize("kind", [Alignment.PeakSearchXCh2, Alignment.PeakSearchZ])
def test_a_fetch_reads_the_header_once_and_each_packet_once(controller, searched, kind,
                                                             long_recording):
    controller.clear_journal()
    recording = searched.FetchProfileData(kind)
    machine = "Main.machine.m" + kind.name
    assert reads_of(controller, machine + "HeaderStruct") == [machine + "HeaderStruct"]
    packets = [f"{machine}DataStructList[1][{i}]" for i in range(1, recording.packetCount + 1)]
    assert reads_of(controller, machine + "DataStructList") == packets


def test_ctrl_c_interrupts_a_fetch_between_packets(controller, searched, long_recording):
    controller.clear_journal()
    controller.set_answer_delay(200)  # a round trip a packet: the fetch takes 1.6 s
    timer = threading.Timer(0.2, signal.raise_signal, args=(signal.SIGINT,))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            searched.FetchProfileData(Alignment.PeakSearchXCh2)
    finally:
        timer.cancel()
        controller.set_answer_delay(0)
    assert 1 <= len(reads_of(controller, "Main.machine.mPeakSearchXCh2DataStructList")) < 5
    assert searched.FetchProfileData(Alignment.PeakSearchXCh2).packetCount == 5


def test_search_refusals_are_results(searched):
    unit = Alignment(2)
    assert unit.StartFocus() == Alignment.InvalidParameterError  # no block set for the mode
    assert unit.SetFlat(Alignment.FlatParameter()) == Alignment.InvalidParameterError
