"""The run log from Python through the library: a flat search recorded on the in-process
virtual controller (what the tool's `runs show` reads back), the filters, paging, trend and
retention, a run left unfinished, and the errors. On SQLite files; on PostgreSQL too when
ORVMOTION_TEST_POSTGRES names a server (tests/records/with-postgres.sh starts one)."""

import datetime
import json
import os
import signal
import subprocess
import threading

import numpy
import pytest

import orvmotion
import orvmotion.runs
from orvmotion.sim import RecordingKind

if not hasattr(orvmotion._orvmotion, "RunLog"):
    pytest.skip("this build has no run log", allow_module_level=True)

POSTGRES = os.environ.get("ORVMOTION_TEST_POSTGRES")
LOCATIONS = ["sqlite"] + (["postgres"] if POSTGRES else [])
UTC = datetime.timezone.utc


@pytest.fixture(params=LOCATIONS)
def log(request, tmp_path):
    location = POSTGRES if request.param == "postgres" else str(tmp_path / "runs.sqlite")
    with orvmotion.runs.open(location) as opened:
        opened.prune(keep=0)  # a shared server keeps the runs of the cases before
        yield opened


@pytest.fixture(scope="module")
def ctl(controller):
    with orvmotion.connect(controller.net_id, timeout=10.0) as connected:
        for axis in (1, 2):
            connected.axis(axis).servo_on()
        yield connected


def run_fields(**given):
    fields = {"station": "bench-3", "net_id": "127.0.0.1.1.1", "controller_version": "1.3.11",
              "kind": "flat", "unit": 1, "parameters": [("xAxisID", 1.0, "")],
              "started": datetime.datetime.now(UTC), "tags": {}}
    fields.update(given)
    return fields


def finished(log, **given):
    fields = run_fields(**given)
    fields["id"] = log.begin(fields)
    fields.update(ended=fields["started"] + datetime.timedelta(seconds=2), finished=True,
                  status=1, status_name=given.get("status_name", "Completed"),
                  power_after=given.get("power_after", -3.0))
    log.finish(fields)
    return fields["id"]


def test_a_recorded_search_keeps_parameters_end_positions_and_profiles(log, ctl, controller):
    flat = orvmotion.FlatSearch(x_axis_id=1, y_axis_id=2, axis_param_ex=30, axis_param_ey=30)
    run = log.record(ctl, ctl.alignment(1), flat, timeout=60.0, serial="A-17",
                     tags={"operator": "kim"}, station="bench-3")
    assert log.count() == 1 and log.list()[0].id == run.id
    assert (run.kind, run.unit, run.station, run.net_id) == ("flat", 1, "bench-3",
                                                             controller.net_id)
    assert run.finished and (run.status_name, run.phase_name) == ("Completed", "None")
    assert run.tags == {"serial": "A-17", "operator": "kim"}
    assert run.controller_version == "1.3.11"
    values = run.parameter_values
    assert values["xAxisID"] == 1 and values["axisParamEX"] == 30
    assert {(p.name, p.unit) for p in run.parameters} >= {("axisParamCX", "axis unit/s"),
                                                          ("searchParamI", "ms")}
    assert run.started <= run.ended and run.started.tzinfo is not None
    assert run.power_before is not None and run.power_after > run.power_before
    assert [(p.axis, p.unit) for p in run.positions] == [(1, "µm"), (2, "µm")]
    assert run.positions[0].position == pytest.approx(controller.axis_position(1))
    by_kind = {profile.kind: profile for profile in run.profiles}
    _, points = controller.recording(RecordingKind.PeakSearchX, 1)
    profile = by_kind["PeakSearchX"]
    assert list(profile.columns) == ["x_um", "y_um", "z_um", "power_dBm", "analog_V"]
    numpy.testing.assert_allclose(profile.columns["power_dBm"], points[:, 3], rtol=1e-6)
    assert profile.points.shape == points.shape
    assert list(profile.to_pandas().columns) == list(profile.columns)
    assert log.list(serial="A-17")[0].profiles == []  # list leaves the profiles out

    tool = os.environ.get("ORVMOTION_TOOL")
    if tool and log.location.startswith("sqlite:"):
        shown = subprocess.run([tool, "--records", log.location, "runs", "show",
                                str(run.id), "--json"], capture_output=True, text=True,
                               timeout=60, check=True)
        assert json.loads(shown.stdout)["tags"] == {"operator": "kim", "serial": "A-17"}


def test_a_refused_run_records_nothing_and_a_failed_one_its_end(log, ctl):
    with pytest.raises(orvmotion.InvalidParameterError):
        log.record(ctl, ctl.alignment(1), orvmotion.FlatSearch(x_axis_id=1))
    assert log.count() == 0
    adjust = orvmotion.AngleAdjust(z_axis_id=3, analog_channel=1, digital_output_port=1)
    with pytest.raises(orvmotion.RunFailedError) as failed:
        log.record(ctl, ctl.angle_adjustment(1), adjust, timeout=60.0)
    run = log.get(failed.value.run_id)
    assert (run.kind, run.finished, run.status_name) == ("angle-adjust", True, "Failed")
    assert run.phase_name and run.power_before is None
    assert [(p.axis, p.unit) for p in run.positions] == [(3, "µm"), (4, "deg"), (5, "deg")]


def test_a_run_interrupted_by_ctrl_c_stays_unfinished(log, ctl):
    flat = orvmotion.FlatSearch(x_axis_id=1, y_axis_id=2, axis_param_ex=30, axis_param_ey=30)
    timer = threading.Timer(0.3, signal.raise_signal, args=(signal.SIGINT,))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            log.record(ctl, ctl.alignment(1), flat, timeout=60.0)
    finally:
        timer.cancel()
        ctl.alignment(1).stop()
    with pytest.raises(orvmotion.RunFailedError, match="Stopped|status 8"):
        ctl.alignment(1).wait(timeout=30.0)
    (run,) = log.list()
    assert (run.kind, run.finished, run.status_name) == ("flat", False, "")
    assert log.count(status="unfinished") == 1


def test_filters_paging_and_count(log):
    now = datetime.datetime.now(UTC)
    old = finished(log, started=now - datetime.timedelta(days=3), kind="focus")
    failed = finished(log, unit=2, status_name="Failed", tags={"serial": "B-2"})
    newest = finished(log, started=now + datetime.timedelta(seconds=1), tags={"serial": "C-3"})
    unfinished = log.begin(run_fields(started=now + datetime.timedelta(seconds=2)))
    assert [run.id for run in log.list()] == [unfinished, newest, failed, old]
    cases = [
        ({"unit": 2}, [failed]),
        ({"kind": "focus"}, [old]),
        ({"serial": "C-3"}, [newest]),
        ({"status": "Failed"}, [failed]),
        ({"status": "unfinished"}, [unfinished]),
        ({"since": datetime.timedelta(days=1)}, [unfinished, newest, failed]),
        ({"since": now - datetime.timedelta(days=4), "unit": 1, "kind": "flat"},
         [unfinished, newest]),
    ]
    for filters, ids in cases:
        assert [run.id for run in log.list(**filters)] == ids, filters
        assert log.count(**filters) == len(ids), filters
    assert [run.id for run in log.list(limit=2, offset=1)] == [newest, failed]
    left = log.get(unfinished)
    assert left.finished is False and left.ended is None


def test_trend_and_retention(log):
    now = datetime.datetime.now(UTC)
    ids = [finished(log, started=now - datetime.timedelta(days=10 - i), power_after=-3.0 + i)
           for i in range(4)]
    trend = log.trend(1, "flat")
    assert [(run_id, power) for run_id, _, power in trend] == list(zip(ids, [-3.0, -2.0, -1.0,
                                                                            0.0]))
    assert trend[0][1] == pytest.approx(now - datetime.timedelta(days=10),
                                        abs=datetime.timedelta(seconds=1))
    assert log.prune(older_than=datetime.timedelta(days=8.5)) == 2
    assert log.prune(keep=1) == 1
    assert [run.id for run in log.list()] == [ids[3]]


def test_errors_name_the_cause_without_a_password(tmp_path):
    with pytest.raises(orvmotion.runs.RunLogError) as refused:
        orvmotion.runs.open("postgresql://kim:hunter2secret@127.0.0.1:1/runs?connect_timeout=5")
    assert "hunter2secret" not in str(refused.value)
    with pytest.raises(orvmotion.runs.RunLogError):
        orvmotion.runs.open(str(tmp_path))  # a folder is no database
    log = orvmotion.runs.open(str(tmp_path / "a.sqlite"))
    assert log.schema_version >= 2 and log.location.startswith("sqlite:")
    log.close()
    with pytest.raises(ValueError):
        log.list()
    with pytest.raises(TypeError):
        orvmotion.runs.open(str(tmp_path / "b.sqlite")).record(None, None, object())


def test_the_default_location_is_the_state_folder():
    assert orvmotion.runs.default_location().endswith(os.path.join("orvmotion", "runs.sqlite"))
