"""The run log: each recorded search, angle adjustment and profile scan, kept in SQLite (the
station's own file) or PostgreSQL (one database for a line), through the library's
orvmotion/RunLog.h, the same records the tool's `--record` and `orvmotion runs` use.

    with orvmotion.runs.open() as log:              # or open("postgresql://...")
        flat = orvmotion.FlatSearch(x_axis_id=1, y_axis_id=2)
        run = log.record(ctl, ctl.alignment(1), flat, serial="A-17")   # runs and waits
        for past in log.list(unit=1, kind="flat", limit=10):
            print(past.id, past.started, past.status_name, past.power_after)
        profile = run.profiles[0]
        profile.columns["power_dBm"]                # a NumPy array per named column

Times are timezone-aware UTC datetimes. A failure of the database raises `RunLogError`
(its message never holds a connection string's password).
"""

from __future__ import annotations

import contextlib
import dataclasses
import datetime
import socket
from typing import Any, Callable, Dict, Iterator, List, Mapping, Optional, Tuple, Union

import numpy

from . import _orvmotion as _b
from .errors import Error, UnsupportedError

_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
Since = Union[datetime.datetime, datetime.timedelta]


class RunLogError(Error):
    """The run log's database failed or refused (a newer schema, a busy file, a refused
    connection); the message is the database's."""


def _time(micros: int) -> datetime.datetime:
    return _EPOCH + datetime.timedelta(microseconds=micros)


def _micros(time: datetime.datetime) -> int:
    if time.tzinfo is None:
        time = time.astimezone()  # a naive time is the local one, as datetime.now() gives
    return (time - _EPOCH) // datetime.timedelta(microseconds=1)


@dataclasses.dataclass(frozen=True)
class Parameter:
    """A parameter as it was sent: its C++ member name, value and unit ("" for counts and
    flags)."""

    name: str
    value: float
    unit: str


@dataclasses.dataclass(frozen=True)
class Position:
    """Where an axis stood at the run's end, in `unit` ("µm" or "deg")."""

    axis: int
    position: float
    unit: str


@dataclasses.dataclass
class RunProfile:
    """A recorded profile with its named columns (`x_um`, `power_dBm`, ...): `points` is the
    N x 5 float64 array, `columns` maps each column's name to its array (views of
    `points`), `header` the header values by name. Stored as float32: about 7 significant
    digits a value."""

    kind: str
    header: Dict[str, int]
    columns: Dict[str, numpy.ndarray]  # type: ignore[type-arg]
    points: numpy.ndarray  # type: ignore[type-arg]

    def to_pandas(self) -> Any:
        """The points as a pandas DataFrame with the column names (pandas is optional)."""
        import pandas  # only when asked: pandas is optional

        return pandas.DataFrame(self.points, columns=list(self.columns))


@dataclasses.dataclass
class Run:
    """One recorded run. `finished` stays False for a run whose process ended before it
    did; `profiles` is filled by `RunLog.get`, not by `list`."""

    id: int
    station: str
    net_id: str
    controller_version: str
    kind: str
    unit: int
    parameters: List[Parameter]
    started: datetime.datetime
    ended: Optional[datetime.datetime]
    finished: bool
    status: int
    status_name: str
    phase: int
    phase_name: str
    power_before: Optional[float]
    power_after: Optional[float]
    positions: List[Position]
    tags: Dict[str, str]
    profiles: List[RunProfile]

    @property
    def parameter_values(self) -> Dict[str, float]:
        """The parameters by member name."""
        return {parameter.name: parameter.value for parameter in self.parameters}


def _profile(kind: str, header_names: List[str], header_values: List[int],
             column_names: List[str], points: numpy.ndarray) -> RunProfile:  # type: ignore[type-arg]
    columns = {name: points[:, i] for i, name in enumerate(column_names)}
    return RunProfile(kind, dict(zip(header_names, header_values)), columns, points)


def _run(found: Dict[str, Any]) -> Run:
    found["parameters"] = [Parameter(*item) for item in found["parameters"]]
    found["positions"] = [Position(*item) for item in found["positions"]]
    found["profiles"] = [_profile(*item) for item in found["profiles"]]
    found["started"] = _time(found["started"])
    found["ended"] = None if found["ended"] is None else _time(found["ended"])
    return Run(**found)


def _filter(since: Optional[Since], unit: Optional[int], kind: Optional[str],
            serial: Optional[str], status: Optional[str]) -> Dict[str, Any]:
    if isinstance(since, datetime.timedelta):
        since = datetime.datetime.now(datetime.timezone.utc) - since
    return {"since": None if since is None else _micros(since), "unit": unit, "kind": kind,
            "serial": serial, "status": status}


@contextlib.contextmanager
def _translated() -> Iterator[None]:
    """Turns the binding's RunLogError into this module's."""
    try:
        yield
    except _b.RunLogError as error:
        raise RunLogError(str(error)) from error


def default_location() -> str:
    """The station's own file: $XDG_STATE_HOME/orvmotion/runs.sqlite."""
    _require()
    return str(_b.RunLog.DefaultLocation())


def _require() -> None:
    if not hasattr(_b, "RunLog"):
        raise UnsupportedError("the run log is not part of this build")


def open(location: Optional[str] = None) -> "RunLog":  # noqa: A001 - as io.open
    """Opens (and creates or migrates) the run log at `location`: a file path, "sqlite:PATH"
    or a "postgresql://..." connection string; None is the station's own file."""
    return RunLog(location)


class RunLog:
    """One run-log database; a context manager that closes it."""

    def __init__(self, location: Optional[str] = None) -> None:
        _require()
        with _translated():
            self._native = _b.RunLog(location if location is not None
                                     else _b.RunLog.DefaultLocation())

    def __enter__(self) -> "RunLog":
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def __repr__(self) -> str:
        return f"RunLog({self.location!r})"

    def close(self) -> None:
        self._native.Close()

    @property
    def location(self) -> str:
        """"sqlite:/path" or the connection string without its password."""
        return str(self._native.Location())

    @property
    def schema_version(self) -> int:
        with _translated():
            return int(self._native.SchemaVersion())

    def list(self, *, since: Optional[Since] = None, unit: Optional[int] = None,
             kind: Optional[str] = None, serial: Optional[str] = None,
             status: Optional[str] = None, limit: int = 100,
             offset: int = 0) -> List[Run]:
        """Matching runs without their profiles, newest first. `since` is a datetime or how
        long ago; `status` a status name ("Completed", "Failed", ...) or "unfinished";
        `serial` the tag "serial"."""
        chosen = _filter(since, unit, kind, serial, status)
        chosen.update(limit=limit, offset=offset)
        with _translated():
            return [_run(found) for found in self._native.List(chosen)]

    def count(self, *, since: Optional[Since] = None, unit: Optional[int] = None,
              kind: Optional[str] = None, serial: Optional[str] = None,
              status: Optional[str] = None) -> int:
        """How many runs match, as for `list`."""
        with _translated():
            return int(self._native.Count(_filter(since, unit, kind, serial, status)))

    def get(self, run_id: int) -> Optional[Run]:
        """One run with its profiles; None when there is none with that id."""
        with _translated():
            found = self._native.Get(run_id)
        return None if found is None else _run(found)

    def trend(self, unit: int, kind: Optional[str] = None,
              limit: int = 1000) -> List[Tuple[int, datetime.datetime, float]]:
        """(id, started, power after in dBm) of the finished runs of `unit`, oldest first."""
        with _translated():
            points = self._native.Trend(unit, kind, limit)
        return [(int(run_id), _time(started), float(power)) for run_id, started, power in points]

    def prune(self, *, keep: Optional[int] = None,
              older_than: Optional[datetime.timedelta] = None) -> int:
        """Deletes all but the newest `keep` runs and those started longer than `older_than`
        ago; returns how many went."""
        age = None if older_than is None else int(older_than.total_seconds())
        with _translated():
            return int(self._native.Prune(age, keep))

    def begin(self, run: Mapping[str, Any]) -> int:
        """Stores a run unfinished (the keys of `Run`: station, net_id, controller_version,
        kind, unit, parameters as (name, value, unit), started, tags); returns its id."""
        with _translated():
            return int(self._native.Begin(_native_run(run)))

    def finish(self, run: Mapping[str, Any]) -> None:
        """Completes run `run["id"]`: ended, status, status_name, phase, phase_name,
        power_before, power_after, positions as (axis, position, unit), profiles as
        `RunProfile`s."""
        with _translated():
            self._native.Finish(_native_run(run))

    def record(self, controller: Any, unit: Any, params: Any, *, center: Any = None,
               timeout: float = 120.0, serial: Optional[str] = None,
               tags: Optional[Mapping[str, str]] = None,
               station: Optional[str] = None) -> Run:
        """Runs `params` on `unit` (an alignment, angle-adjustment or profile unit of
        `controller`) and records it as the tool's `--record` does: the search, adjustment
        or scan is set and started (a refusal raises and records nothing), stored
        unfinished, waited for up to `timeout` seconds, and completed with its end; returns
        the stored run. A run that fails or outlasts the wait is recorded with its status
        before `RunFailedError` or `WaitTimeoutError` is raised, the record's id in the
        error's `run_id`; Ctrl-C during the wait leaves it unfinished, as a killed process
        does."""
        recorder = _Recorder(self, controller, unit, params, serial, tags, station)
        started = _START[type(params).__name__]
        power_before = recorder.power()
        started(unit, params, center)
        run_id = recorder.begin(power_before)
        try:
            unit.wait(timeout)
        except Error as error:
            recorder.finish()
            error.run_id = run_id
            raise
        recorder.finish()
        found = self.get(run_id)
        assert found is not None
        return found


def _native_run(run: Mapping[str, Any]) -> Dict[str, Any]:
    native = dict(run)
    for key in ("started", "ended"):
        if isinstance(native.get(key), datetime.datetime):
            native[key] = _micros(native[key])
    native["parameters"] = [dataclasses.astuple(p) if isinstance(p, Parameter) else tuple(p)
                            for p in native.get("parameters", [])]
    native["positions"] = [dataclasses.astuple(p) if isinstance(p, Position) else tuple(p)
                           for p in native.get("positions", [])]
    native["profiles"] = [
        (p.kind, list(p.header), list(p.header.values()), list(p.columns), p.points)
        for p in native.get("profiles", [])]
    return native


_KINDS = {
    "SingleSearch": "single", "FlatSearch": "flat", "FocusSearch": "focus",
    "LoopBackSearch": "loop-back", "TwoChRotationSearch": "two-ch-rotation",
    "MMFRotationSearch": "mmf-rotation", "AngleAdjust": "angle-adjust",
    "ProfileScan": "profile-scan",
}

# How each parameter block is set and started on its unit, without waiting.
_START: Dict[str, Callable[[Any, Any, Any], None]] = {
    "SingleSearch": lambda unit, p, center: unit.single(p, center=center, wait=False),
    "FlatSearch": lambda unit, p, center: unit.flat(p, center=center, wait=False),
    "FocusSearch": lambda unit, p, center: unit.focus(p, center=center, wait=False),
    "LoopBackSearch": lambda unit, p, center: unit.loop_back(p, center=center, wait=False),
    "TwoChRotationSearch":
        lambda unit, p, center: unit.two_ch_rotation(p, center=center, wait=False),
    "MMFRotationSearch":
        lambda unit, p, center: unit.mmf_rotation(p, center=center, wait=False),
    "AngleAdjust": lambda unit, p, center: unit.start(p, center=center, wait=False),
    "ProfileScan": lambda unit, p, center: unit.scan(p, center=center, wait=False),
}


def _axis_unit(axis: int) -> str:
    return "deg" if 4 <= axis <= 6 else "µm"


class _Recorder:
    """One run's record: what is known when it starts, then its end."""

    def __init__(self, log: RunLog, controller: Any, unit: Any, params: Any,
                 serial: Optional[str], tags: Optional[Mapping[str, str]],
                 station: Optional[str]) -> None:
        kind = _KINDS.get(type(params).__name__)
        if kind is None:
            raise TypeError(f"{type(params).__name__} is not a search, adjustment or scan")
        self._log, self._unit, self._params = log, unit, params
        run_tags = dict(tags or {})
        if serial is not None:
            run_tags["serial"] = serial
        self._run: Dict[str, Any] = {
            "station": station if station is not None else socket.gethostname(),
            "net_id": controller.net_id, "controller_version": controller.version,
            "kind": kind, "unit": getattr(unit, "unit", 1),
            "parameters": [tuple(p) for p in _b.RunParametersOf(params.to_cpp())],
            "tags": run_tags,
        }

    def power(self) -> Optional[float]:
        """Signal channel 1 of a search's unit, when the controller has power meters."""
        if not hasattr(self._unit, "power") or not _b.Diagnostics.GetControllerInfo() \
                .reported.powerMeterChannels:
            return None
        return float(self._unit.power(1))

    def begin(self, power_before: Optional[float]) -> int:
        self._run.update(started=datetime.datetime.now(datetime.timezone.utc),
                         power_before=power_before)
        self._run["id"] = self._log.begin(self._run)
        return int(self._run["id"])

    def finish(self) -> None:
        unit = self._unit
        status = int(unit.status)
        phase = int(getattr(unit, "phase", 0))
        if self._run["kind"] == "angle-adjust":
            names = (_b.RunStatusName(status, "Adjusting"), _b.AdjustingPhaseName(phase))
        elif self._run["kind"] == "profile-scan":
            names = (_b.RunStatusName(status, "Scanning"), "")
        else:
            names = (_b.AlignmentStatusName(status), _b.AligningPhaseName(phase))
        axes = [int(value) for name, value in dataclasses.asdict(self._params).items()
                if name.endswith("axis_id") and value >= 1]
        end = dict(self._run, ended=datetime.datetime.now(datetime.timezone.utc),
                   finished=True, status=status, status_name=names[0], phase=phase,
                   phase_name=names[1], power_after=self.power())
        end["positions"] = [(axis, float(_b.AxisComponents(axis).GetActualPosition()),
                             _axis_unit(axis)) for axis in axes]
        end["profiles"] = self._profiles()
        self._log.finish(end)

    def _profiles(self) -> List[RunProfile]:
        unit = self._unit
        kinds: List[Any] = [None]
        if isinstance(unit._native, _b.Alignment):
            kinds = list(_b.Alignment.ProfileDataType)
        elif isinstance(unit._native, _b.AngleAdjustment):
            kinds = list(_b.AngleAdjustment.ProfileDataType)
        profiles = []
        for kind in kinds:
            recording = unit.recording() if kind is None else unit.recording(kind)
            if len(recording.points) == 0:
                continue
            points = recording.points.view("<f8").reshape(-1, 5)
            profiles.append(_profile(recording.kind, list(recording.header),
                                     list(recording.header.values()),
                                     list(recording.columns), points))
        return profiles
