"""The module's shape without a controller: names, enumerations, structures, and refusals
that in C++ end the process raise here, in the test process itself."""

import datetime
import signal
import threading

import pytest

import orvmotion
from orvmotion import Alignment, AngleAdjustment, Axis2D, Axis3D, AxisComponents, Profile


def test_version_matches_the_library():
    assert orvmotion.__version__.count(".") == 2
    assert all(part.isdigit() for part in orvmotion.__version__.split("."))


def test_enumerations_are_int_enums_on_their_class_and_as_members():
    import enum

    assert issubclass(AxisComponents.ErrorCode, enum.IntEnum)
    assert AxisComponents.ErrorCode.InvalidParameterError == 7
    assert AxisComponents.InvalidParameterError is AxisComponents.ErrorCode.InvalidParameterError
    assert Alignment.PeakSearchYCh2 == 5
    assert orvmotion.PowerMeter.RangeUnknown == -32768
    assert orvmotion.System.ConnectionLostError == 1
    assert orvmotion.IO.RepetitionCountForever == -1
    assert repr(Axis3D.Status.Moving) == "<Status.Moving: 4>"


def test_parameter_structures_take_keywords_and_keep_the_cpp_defaults():
    flat = Alignment.FlatParameter(xAxisID=1, yAxisID=2, angleX=1.5)
    assert (flat.xAxisID, flat.yAxisID, flat.angleX) == (1, 2, 1.5)
    assert flat.axisParamAX == 500.0 and flat.searchParamK == 10
    assert flat == Alignment.FlatParameter(xAxisID=1, yAxisID=2, angleX=1.5)
    assert flat != Alignment.FlatParameter()
    assert repr(flat).startswith("Alignment.FlatParameter(xAxisID=1, yAxisID=2, auxiliaryAxisID=0,")
    assert "searchParamK=10)" in repr(flat)
    assert Axis2D.Point(1.0, 2.0) == Axis2D.Point(x=1.0, y=2.0)
    assert AngleAdjustment.AngleAdjustParameter().txAxisID == 4
    assert Profile.ProfileParameter._fields[0] == "axisID1"


@pytest.mark.parametrize(
    "make, error",
    [
        (lambda: Alignment.FlatParameter(nosuchMember=1), TypeError),
        (lambda: Alignment.FlatParameter(xAxisID=-1), TypeError),
        (lambda: Alignment.FlatParameter(xAxisID="1"), TypeError),
        (lambda: Axis2D.Point(1.0, 2.0, 3.0), TypeError),
        (lambda: Axis2D.Point(1.0, x=2.0), TypeError),
        (lambda: Profile.ProfileParameter(axisID1=70000), TypeError),
    ],
)
def test_bad_structure_arguments_raise(make, error):
    with pytest.raises(error):
        make()


@pytest.mark.parametrize(
    "make, error, message",
    [
        (lambda: AxisComponents(0), ValueError, "Exception : argument out of range"),
        (lambda: AxisComponents(13), ValueError, "Exception : argument out of range"),
        (lambda: Axis2D(0, 1), ValueError, "Exception : argument out of range"),
        (lambda: Axis2D(2, 2), ValueError, "Exception : invalid argument"),
        (lambda: Axis3D(1, 2, 13), ValueError, "Exception : argument out of range"),
        (lambda: Axis3D(1, 2, 1), ValueError, "Exception : invalid argument"),
        (lambda: Alignment(0), RuntimeError, "Exception : invalid operation"),
        (lambda: Alignment(3), RuntimeError, "Exception : invalid operation"),
        (lambda: AngleAdjustment(0), RuntimeError, "Exception : invalid operation"),
        (lambda: AngleAdjustment(2), RuntimeError, "Exception : invalid operation"),
    ],
)
def test_refused_constructions_raise_instead_of_ending_the_process(make, error, message):
    with pytest.raises(error, match=message):
        make()


def test_counted_constructions_refuse_once_the_numbers_run_out():
    first, second = Alignment(), Alignment()
    with pytest.raises(RuntimeError, match="invalid operation"):
        Alignment()
    assert first is not second
    Profile()
    with pytest.raises(RuntimeError, match="invalid operation"):
        Profile()
    groups = [Axis2D(1, 2) for _ in range(12)]  # as many groups as the 12 default axes
    with pytest.raises(RuntimeError, match="invalid operation"):
        Axis2D(1, 2)
    assert len(groups) == 12


@pytest.mark.parametrize(
    "net_id",
    ["1.2.3.4.5", "1.2.3.4.5.256", "a.b.c.d.e.f", "1.2.3.4.5.6.7", b"12345", [1, 2, 3, 4, 5, -1]],
)
def test_bad_net_ids_raise_value_error(net_id):
    with pytest.raises(ValueError, match="AMS Net ID"):
        orvmotion.Ads.AddRoute(net_id, "127.0.0.1")


def test_timeouts_take_milliseconds_or_timedelta():
    orvmotion.Ads.SetTimeouts(5000, datetime.timedelta(seconds=1))
    with pytest.raises(ValueError):
        orvmotion.Ads.SetTimeouts(-1, 1000)
    with pytest.raises(TypeError):
        orvmotion.Ads.SetTimeouts("5000", 1000)


def test_ads_error_is_a_runtime_error_with_code_and_name():
    assert issubclass(orvmotion.AdsError, RuntimeError)
    assert orvmotion.Diagnostics.AdsErrorName(0x710) == "SymbolNotFound"


@pytest.mark.parametrize("wait", [orvmotion.WaitUntilConnected, orvmotion.Diagnostics.WaitUntilReady])
def test_ctrl_c_interrupts_a_wait(wait):
    # Nothing is connected in this process, so the wait would last the whole minute.
    timer = threading.Timer(0.2, signal.raise_signal, args=(signal.SIGINT,))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            wait(60000)
    finally:
        timer.cancel()


def test_parameter_rules_name_the_broken_member():
    broken = orvmotion.ParameterRules.Explain(Alignment.FlatParameter(xAxisID=1, yAxisID=2,
                                                                      powerMeterRange=-25))
    assert [(rule.structure, rule.member, rule.value) for rule in broken] == [
        ("FlatParameter", "powerMeterRange", "-25")
    ]
    assert orvmotion.ParameterRules.Describe(broken[0]).startswith("powerMeterRange = -25: ")
    assert orvmotion.ParameterRules.Explain(Alignment.FlatParameter(xAxisID=1, yAxisID=2)) == []
    center = Alignment.RotationCenter(stageAxisID1=1, stageAxisID2=1, stageAxisID3=2)
    explained = orvmotion.ParameterRules.Explain(Alignment.FlatParameter(xAxisID=1, yAxisID=2), center)
    assert explained and explained[0].structure == "RotationCenter"
    assert orvmotion.ParameterRules.Explain(Profile.ProfileParameter())  # analogChannel1 0


def test_identify_without_an_answer_reports_the_timeout():
    answer = orvmotion.Ads.Identify("127.0.0.1", port=9, timeout=200)
    assert answer.result == orvmotion.Ads.kDiscoveryTimeout
    with pytest.raises(ValueError, match="AMS Net ID"):
        orvmotion.Ads.AddRemoteRoute("127.0.0.1", "", "1.2.3", "", "user", "secret")
