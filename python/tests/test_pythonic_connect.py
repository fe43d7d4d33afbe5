"""Connecting through the Pythonic layer to a controller that never answers: a timeout
exception within the time given, and `python -m orvmotion` against a live one."""

import subprocess
import sys
import time

import pytest

import orvmotion
from orvmotion.sim import VirtualController


def test_a_controller_that_never_answers_times_out_in_the_time_given():
    with VirtualController() as vc:
        vc.set_stalled(True)
        began = time.monotonic()
        with pytest.raises(orvmotion.ConnectTimeoutError) as raised:
            orvmotion.connect(vc.net_id, "127.0.0.1", vc.port, timeout=1.0)
        waited = time.monotonic() - began
    assert isinstance(raised.value, TimeoutError) and isinstance(raised.value, orvmotion.Error)
    assert 1.0 <= waited < 10.0  # bounded, not a speed figure
    assert "within 1 s" in str(raised.value)


@pytest.mark.parametrize("args, status, output", [
    (["status"], 0, "controller 1.3.11, connected True"),
    (["--json", "move", "1", "5"], 1, "NotReadyError"),
    (["move", "1", "nan"], 2, "not a finite number"),
    (["align", "flat"], 1, "x_axis_id = 0: must be from 1 to 12"),
])
def test_python_m_orvmotion_shares_the_tools_exit_statuses(args, status, output):
    with VirtualController() as vc:
        run = subprocess.run([sys.executable, "-m", "orvmotion", "--net-id", vc.net_id,
                              "--route", f"127.0.0.1:{vc.port}", *args],
                             capture_output=True, text=True, timeout=60)
    assert run.returncode == status, run.stderr
    assert output in run.stdout + run.stderr
