"""A flat search against the virtual controller; its profiles as NumPy arrays equal what
the controller recorded and what the packet calls return."""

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


def test_an_empty_profile_has_its_header_and_no_points(searched):
    recording = searched.FetchProfileData(Alignment.PeakSearchZ)
    assert recording.packetCount == 0 and len(recording) == 0
    assert recording.points.dtype.names == tuple(COLUMNS)


def test_search_refusals_are_results(searched):
    unit = Alignment(2)
    assert unit.StartFocus() == Alignment.InvalidParameterError  # no block set for the mode
    assert unit.SetFlat(Alignment.FlatParameter()) == Alignment.InvalidParameterError
