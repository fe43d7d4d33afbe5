"""Failures from the controller: an ADS error with its code, and a controller that goes
away and comes back."""

import pytest

from conftest import wait_until

import orvmotion
from orvmotion import AxisComponents, System


def test_failing_symbol_raises_ads_error_with_its_code(controller):
    axis = AxisComponents(2)
    controller.fail_symbol("Main.machine.axisComponentsTargetPosition", 0x710)
    try:
        with pytest.raises(orvmotion.AdsError) as raised:
            axis.GetTargetPosition()
    finally:
        controller.clear_symbol_failures()
    assert raised.value.code == 0x710
    assert raised.value.name == "SymbolNotFound"
    assert "SymbolNotFound" in str(raised.value)
    assert axis.GetTargetPosition() == 0.0


def test_io_range_failure_raises_value_error(controller):
    with pytest.raises(ValueError, match="argument out of range"):
        orvmotion.IO().GetPortState(orvmotion.IO.DigitalInput, 99)


def test_lost_controller(controller):
    system = System.GetInstance()
    axis = AxisComponents(1)
    controller.go_offline()
    try:
        assert wait_until(lambda: not system.IsConnected(), timeout=30)
        assert system.GetCurrentErrorCode() == System.ConnectionLostError
        assert system.IsError()
        with pytest.raises(orvmotion.AdsError):
            axis.GetTargetPosition()
        assert isinstance(axis.MoveAbsolute(1.0), int)  # commands report no ADS failure
    finally:
        controller.go_online()
    assert orvmotion.Diagnostics.WaitUntilReady(30000)
    assert system.GetCurrentErrorCode() == System.NoError
