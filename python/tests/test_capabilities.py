"""What the connected controller offers and the constructors' checks, answered by the library
so that Python needs no copy of them; the constructors raise what the checks say."""

import pytest

import orvmotion

Caps = orvmotion.Capabilities


def test_the_connected_controller_has_every_feature_of_its_version(controller):
    current = Caps.Current()
    assert current.versionText == "1.3.11"
    for feature in Caps.Feature:
        # The pause needs 1.3.11, which the virtual controller's default version is.
        assert current.Has(feature), feature
    assert Caps.VersionNeeded(Caps.Feature.LoopBack) == "1.3.0"
    assert current.bounds.axes == orvmotion.Diagnostics.GetControllerInfo().bounds.axes


def test_checks_answer_what_the_constructors_do(controller):
    axes = Caps.Current().bounds.axes
    assert Caps.CheckAxis(1) == Caps.Refusal.NoRefusal
    assert Caps.CheckAxis(axes + 1) == Caps.Refusal.ArgumentOutOfRange
    assert Caps.CheckGroup(2, 2) == Caps.Refusal.InvalidArgument
    assert Caps.CheckAlignmentUnit(3) == Caps.Refusal.InvalidOperation
    assert Caps.MessageOf(Caps.Refusal.InvalidArgument) == "Exception : invalid argument"
    with pytest.raises(ValueError, match="argument out of range"):
        orvmotion.AxisComponents(axes + 1)
    with pytest.raises(ValueError, match="invalid argument"):
        orvmotion.Axis2D(2, 2)
    with pytest.raises(RuntimeError, match="invalid operation"):
        orvmotion.Alignment(3)


def test_counted_checks_follow_the_constructions(controller):
    assert Caps.CheckNextProfile() == Caps.Refusal.NoRefusal
    orvmotion.Profile()
    assert Caps.CheckNextProfile() == Caps.Refusal.InvalidOperation
    with pytest.raises(RuntimeError, match="invalid operation"):
        orvmotion.Profile()
