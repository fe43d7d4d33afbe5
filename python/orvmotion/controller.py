"""The Pythonic layer: one `Controller` per connection, snake_case, seconds, exceptions.

    with orvmotion.connect("192.168.0.10.1.1", "192.168.0.10") as ctl:
        ctl.axis(1).servo_on()
        ctl.axis(1).move_to(10.0)          # waits until it stands (30 s at most)
        print(ctl.axis(1).position)

Every time is in seconds (float). A refused command raises the `errors` class named like
its error code; a failed run raises `RunFailedError`; a wait that runs out raises
`WaitTimeoutError`; a lost link `LinkError`. The C++-named binding underneath stays
available (`orvmotion.AxisComponents` and so on); the link is one per process.
"""

from __future__ import annotations

import datetime
import math
from typing import TYPE_CHECKING, Any, Callable, Optional, Sequence, Union

from . import _orvmotion as _b
from .errors import (Error, InvalidArgumentError, InvalidParameterError, LinkError,
                     ConnectTimeoutError, RunFailedError, WaitTimeoutError, check, translated)
from .parameters import (AngleAdjust, FlatSearch, FocusSearch, LoopBackSearch,
                         MMFRotationSearch, ProfileScan, RotationCenter, SingleSearch,
                         TwoChRotationSearch, snake_case)
from .profiles import Recording, named_recording
from .secure import SecureWay, probe, secure_route

NetId = Union[str, bytes, Sequence[int]]
Progress = Callable[[float], None]


def _ms(seconds: float) -> int:
    if not math.isfinite(seconds) or seconds < 0:
        raise ValueError(f"a timeout must be a finite number of seconds >= 0, not {seconds}")
    return int(round(seconds * 1000))


def _progress(callback: Optional[Progress]) -> Optional[Callable[[int], None]]:
    if callback is None:
        return None
    return lambda waited_ms: callback(waited_ms / 1000.0)


def _ended(result: Any, what: str, timeout: float, failed: Callable[[], RunFailedError]) -> None:
    if result == _b.WaitResult.Done:
        return
    if result == _b.WaitResult.TimedOut:
        raise WaitTimeoutError(f"{what}: still going after {timeout:g} s")
    if result == _b.WaitResult.LinkLost:
        raise LinkError(f"{what}: the link was lost during the wait")
    raise failed()


class Axis(_b.AxisComponents):
    """One motor axis (1-based). Positions are in the axis' unit: µm, or degrees for the
    angle axes. It is an `AxisComponents` with Pythonic names added, so the C++-named
    operations work on it too."""

    def __init__(self, number: int) -> None:
        with translated():
            super().__init__(number)
        self.number = number

    def __repr__(self) -> str:
        return f"Axis({self.number})"

    if TYPE_CHECKING:
        @property
        def position(self) -> float:
            """The actual position, from the status snapshot."""

        @property
        def is_moving(self) -> bool: ...

        @property
        def is_servo_on(self) -> bool: ...

        @property
        def is_homed(self) -> bool:
            """The last return to origin succeeded."""

        @property
        def status(self) -> _b.AxisComponents.Status:
            """`AxisComponents.Status` (or an int the library does not know)."""

        @property
        def error(self) -> _b.AxisComponents.ErrorCode: ...
    else:
        # straight to the binding, without a Python frame: a query costs what the binding's
        # does
        position = property(_b.AxisComponents.GetActualPosition,
                            doc="The actual position, from the status snapshot.")
        is_moving = property(_b.AxisComponents.IsMoving)
        is_servo_on = property(_b.AxisComponents.IsServoOn)
        is_homed = property(_b.AxisComponents.IsOriginReturnSucceeded,
                            doc="The last return to origin succeeded.")
        status = property(_b.AxisComponents.GetStatus,
                          doc="`AxisComponents.Status` (or an int the library does not know).")
        error = property(_b.AxisComponents.GetErrorCode,
                         doc="The axis' `AxisComponents.ErrorCode`.")

    @property
    def target(self) -> float:
        """The commanded target, read from the controller (raises ReadError)."""
        with translated():
            return float(self.GetTargetPosition())

    def _command(self, result: Any, what: str) -> None:
        check(result, f"axis {self.number}: {what}")

    def wait(self, timeout: float = 30.0, progress: Optional[Progress] = None) -> None:
        """Until the axis stands; raises RunFailedError when it stands in an error state."""
        result = _b.WaitUntilStopped(self, _ms(timeout), _progress(progress))
        _ended(result, f"axis {self.number}", timeout, lambda: RunFailedError(
            f"axis {self.number} stopped with status {_name(self.status)}, "
            f"error {_name(self.error)}", int(self.status)))

    def _then_wait(self, wait: bool, timeout: float) -> None:
        if wait:
            self.wait(timeout)

    def servo_on(self, wait: bool = True, timeout: float = 10.0) -> None:
        """Turns the servo on; by default waits until the axis stands ready."""
        self._command(self.TurnOnServo(), "servo on")
        self._then_wait(wait, timeout)

    def servo_off(self) -> None:
        self._command(self.TurnOffServo(), "servo off")

    def home(self, wait: bool = True, timeout: float = 60.0) -> None:
        """Returns to the origin; by default waits until it stands there."""
        self._command(self.ReturnOrigin(), "home")
        self._then_wait(wait, timeout)

    def move_to(self, position: float, wait: bool = True, timeout: float = 30.0) -> None:
        """Moves to `position`; by default waits until the axis stands."""
        self._command(self.MoveAbsolute(position), f"move to {position:g}")
        self._then_wait(wait, timeout)

    def move_by(self, distance: float, wait: bool = True, timeout: float = 30.0) -> None:
        """Moves by `distance`; by default waits until the axis stands."""
        self._command(self.MoveRelative(distance), f"move by {distance:g}")
        self._then_wait(wait, timeout)

    def stop(self) -> None:
        self._command(self.Stop(), "stop")

    def reset_error(self) -> None:
        self._command(self.ResetError(), "reset")

    def set_speed(self, max_speed: float) -> None:
        """The maximum speed, in the axis' unit per second."""
        self._command(self.SetMaxSpeed(max_speed), "speed")

    def set_accel_time(self, seconds: float) -> None:
        self._command(self.SetAccelTime(seconds), "acceleration time")

    def set_decel_time(self, seconds: float) -> None:
        self._command(self.SetDecelTime(seconds), "deceleration time")


class _Multi:
    """What a group of two and a stage of three axes share."""

    _native: Any
    axes: tuple

    def _command(self, result: Any, what: str) -> None:
        check(result, f"{self!r}: {what}")

    @property
    def position(self) -> tuple:
        """The actual positions, from the status snapshot."""
        return _point(self._native.GetActualPosition())

    @property
    def target(self) -> tuple:
        """The commanded targets, read from the controller (raises ReadError)."""
        with translated():
            return _point(self._native.GetTargetPosition())

    @property
    def is_moving(self) -> bool:
        return bool(self._native.IsMoving())

    @property
    def status(self) -> Any:
        return self._native.GetStatus()

    @property
    def error(self) -> Any:
        return self._native.GetErrorCode()

    def wait(self, timeout: float = 30.0, progress: Optional[Progress] = None) -> None:
        """Until every axis stands; raises RunFailedError when one stands in an error state."""
        result = _b.WaitUntilStopped(self._native, _ms(timeout), _progress(progress))
        _ended(result, repr(self), timeout, lambda: RunFailedError(
            f"{self!r} stopped with status {_name(self.status)}, error {_name(self.error)}",
            int(self.status)))

    def move_to(self, *position: float, wait: bool = True, timeout: float = 30.0) -> None:
        self._command(self._native.MoveAbsolute(*position), f"move to {position}")
        if wait:
            self.wait(timeout)

    def move_by(self, *distance: float, wait: bool = True, timeout: float = 30.0) -> None:
        self._command(self._native.MoveRelative(*distance), f"move by {distance}")
        if wait:
            self.wait(timeout)

    def stop(self) -> None:
        self._command(self._native.Stop(), "stop")

    def set_speed(self, speed: float) -> None:
        self._command(self._native.SetSpeed(speed), "speed")


def _point(value: Any) -> tuple:
    return tuple(getattr(value, name) for name in value._fields)


def _name(value: Any) -> str:
    return getattr(value, "name", str(value))


class Group(_Multi):
    """Two axes moved together (`Axis2D`)."""

    def __init__(self, main: int, sub: int) -> None:
        with translated():
            self._native = _b.Axis2D(main, sub)
        self.axes = (main, sub)

    def __repr__(self) -> str:
        return f"Group{self.axes}"


class Stage(_Multi):
    """Three axes moved together (`Axis3D`)."""

    def __init__(self, x: int, y: int, z: int) -> None:
        with translated():
            self._native = _b.Axis3D(x, y, z)
        self.axes = (x, y, z)

    def __repr__(self) -> str:
        return f"Stage{self.axes}"


class _Run:
    """What alignment, angle adjustment and profile scan units share: the wait and stop."""

    _native: Any
    _label: str

    def _status(self) -> Any:
        return self._native.GetStatus()

    def _phase(self) -> int:
        return 0

    @property
    def status(self) -> Any:
        """The unit's status enumeration (or an int the library does not know)."""
        return self._status()

    @property
    def is_running(self) -> bool:
        return int(self._status()) == 2

    def stop(self) -> None:
        check(self._native.Stop(), f"{self._label}: stop")

    def wait(self, timeout: float = 120.0, progress: Optional[Progress] = None) -> None:
        """Until the run ends; raises RunFailedError unless it completed."""
        result = _b.WaitUntilDone(self._native, _ms(timeout), _progress(progress))
        _ended(result, self._label, timeout, lambda: RunFailedError(
            f"{self._label} ended with status {_name(self._status())}, phase {self._phase()}",
            int(self._status()), self._phase()))

    def _explained(self, result: Any, what: str, cpp: Any, center: Any) -> None:
        if int(result) == int(self._native.InvalidParameterError):
            with translated():
                broken = _b.ParameterRules.Explain(cpp, center) if center is not None \
                    else _b.ParameterRules.Explain(cpp)
            check(result, f"{self._label}: {what}", [_described(rule) for rule in broken])
        check(result, f"{self._label}: {what}")

    def _start(self, set_call: Callable[..., Any], start: Callable[[], Any], what: str,
               params: Any, center: Optional[Any], wait: bool,
               timeout: float) -> None:
        cpp = params.to_cpp()
        cpp_center = _center_for(self._native, center)
        with translated():
            result = set_call(cpp, cpp_center) if cpp_center is not None else set_call(cpp)
            self._explained(result, f"{what} parameters", cpp, cpp_center)
            check(start(), f"{self._label}: {what} start")
        if wait:
            self.wait(timeout)


def _described(rule: Any) -> str:
    """The library's line for a broken rule, with the member's snake_case name."""
    line = str(_b.ParameterRules.Describe(rule))
    if line.startswith(rule.member):
        line = snake_case(rule.member) + line[len(rule.member):]
    return line


def _center_for(native: Any, center: Optional[Any]) -> Any:
    if center is None:
        return None
    return type(native).RotationCenter(**{member: getattr(center, field)
                                          for field, member in center._members.items()})


def _given(cls: type, params: Any, fields: dict) -> Any:
    if params is None:
        return cls(**fields)
    if fields:
        raise TypeError("give either a parameter object or its fields, not both")
    if not isinstance(params, cls):
        raise TypeError(f"expected {cls.__name__}, not {type(params).__name__}")
    return params


class AlignmentUnit(_Run):
    """One optical alignment unit (1 or 2): the six searches, power and recordings."""

    def __init__(self, unit: int) -> None:
        with translated():
            self._native = _b.Alignment(unit)
        self.unit = unit
        self._label = f"alignment {unit}"

    def __repr__(self) -> str:
        return f"AlignmentUnit({self.unit})"

    def _phase(self) -> int:
        return int(self._native.GetAligningStatus())

    @property
    def phase(self) -> int:
        """The search's phase (the controller's aligning status code)."""
        return self._phase()

    @property
    def error(self) -> Any:
        return self._native.GetErrorCode()

    def power(self, channel: int = 1) -> float:
        """Power of meter channel `channel`, in dBm."""
        with translated():
            return float(self._native.GetPower(channel))

    def voltage(self, channel: int = 1) -> float:
        """Voltage of signal channel 1 or 2, in V."""
        with translated():
            return float(self._native.GetVoltage(channel))

    def _search(self, cls: type, kind: str, params: Any, center: Optional[Any],
                wait: bool, timeout: float, fields: dict) -> None:
        chosen = _given(cls, params, fields)
        self._start(getattr(self._native, "Set" + kind), getattr(self._native, "Start" + kind),
                    kind, chosen, center, wait, timeout)

    def single(self, params: Optional[Any] = None, *, center: Optional[Any] = None,
               wait: bool = True, timeout: float = 120.0, **fields: Any) -> None:
        """Sets and starts a single search (`SingleSearch` or its fields as keywords)."""
        self._search(SingleSearch, "Single", params, center, wait, timeout, fields)

    def flat(self, params: Optional[Any] = None, *, center: Optional[Any] = None,
             wait: bool = True, timeout: float = 120.0, **fields: Any) -> None:
        """Sets and starts a flat search (`FlatSearch` or its fields as keywords)."""
        self._search(FlatSearch, "Flat", params, center, wait, timeout, fields)

    def focus(self, params: Optional[Any] = None, *, center: Optional[Any] = None,
              wait: bool = True, timeout: float = 120.0, **fields: Any) -> None:
        """Sets and starts a focus search (`FocusSearch` or its fields as keywords)."""
        self._search(FocusSearch, "Focus", params, center, wait, timeout, fields)

    def loop_back(self, params: Optional[Any] = None, *,
                  center: Optional[Any] = None, wait: bool = True,
                  timeout: float = 120.0, **fields: Any) -> None:
        """Sets and starts a loop-back search (`LoopBackSearch`)."""
        self._search(LoopBackSearch, "LoopBack", params, center, wait, timeout, fields)

    def two_ch_rotation(self, params: Optional[Any] = None, *,
                        center: Optional[Any] = None, wait: bool = True,
                        timeout: float = 120.0, **fields: Any) -> None:
        """Sets and starts a two-channel rotation search (`TwoChRotationSearch`)."""
        self._search(TwoChRotationSearch, "TwoChRotation", params, center, wait, timeout,
                     fields)

    def mmf_rotation(self, params: Optional[Any] = None, *,
                     center: Optional[Any] = None, wait: bool = True,
                     timeout: float = 120.0, **fields: Any) -> None:
        """Sets and starts a multi-mode-fibre rotation search (`MMFRotationSearch`)."""
        self._search(MMFRotationSearch, "MMFRotation", params, center, wait, timeout, fields)

    def recording(self, kind: Union[str, Any] = "PeakSearchX",
                  progress: Optional[Callable[[int, int], None]] = None) -> Recording:
        """A recorded profile (`"FieldSearch"`, `"PeakSearchX"` ...) with named columns;
        `progress(packets_read, packets)` after each packet; Ctrl-C stops the fetch."""
        kind = _b.Alignment.ProfileDataType[kind] if isinstance(kind, str) else kind
        with translated():
            return named_recording(self._native.FetchProfileData(kind, progress), kind.name)


class AngleAdjustmentUnit(_Run):
    """One angle-adjustment unit: Z to contact, then the tilts."""

    def __init__(self, unit: int) -> None:
        with translated():
            self._native = _b.AngleAdjustment(unit)
        self.unit = unit
        self._label = f"angle adjustment {unit}"

    def __repr__(self) -> str:
        return f"AngleAdjustmentUnit({self.unit})"

    def _phase(self) -> int:
        return int(self._native.GetAdjustingStatus())

    @property
    def phase(self) -> int:
        return self._phase()

    def start(self, params: Optional[Any] = None, *, center: Optional[Any] = None,
              wait: bool = True, timeout: float = 120.0, **fields: Any) -> None:
        """Sets and starts an adjustment (`AngleAdjust` or its fields as keywords)."""
        chosen = _given(AngleAdjust, params, fields)
        self._start(self._native.SetParameter, self._native.Start, "adjustment", chosen,
                    center, wait, timeout)

    def recording(self, kind: Union[str, Any] = "AngleAdjustmentZ",
                  progress: Optional[Callable[[int, int], None]] = None) -> Recording:
        """A recorded profile (`"AngleAdjustmentZ"`, `"AngleAdjustmentTx"`, `"...Ty"`)."""
        kind = _b.AngleAdjustment.ProfileDataType[kind] if isinstance(kind, str) else kind
        with translated():
            return named_recording(self._native.FetchProfileData(kind, progress), kind.name)


class ProfileUnit(_Run):
    """The profile scan (one per process)."""

    def __init__(self) -> None:
        with translated():
            self._native = _b.Profile()
        self._label = "profile scan"

    def __repr__(self) -> str:
        return "ProfileUnit()"

    def _status(self) -> Any:
        return self._native.GetProfileStatus()

    def scan(self, params: Optional[Any] = None, *, center: Optional[Any] = None,
             wait: bool = True, timeout: float = 120.0, **fields: Any) -> None:
        """Sets and starts a scan (`ProfileScan` or its fields as keywords)."""
        chosen = _given(ProfileScan, params, fields)
        self._start(self._native.SetProfile, self._native.Start, "scan", chosen, center, wait,
                    timeout)

    def recording(self, progress: Optional[Callable[[int, int], None]] = None) -> Recording:
        with translated():
            return named_recording(self._native.FetchProfileData(progress), "Profile")


def _finite(value: float, what: str) -> float:
    if not math.isfinite(value):
        raise InvalidParameterError(f"{what}: {value} is not a finite number")
    return value


class IOPorts:
    """Digital and analog I/O; channels and ports are 1-based, analog values in V."""

    def __init__(self) -> None:
        with translated():
            self._io = _b.IO()

    def analog_input(self, channel: int) -> float:
        return float(self._io.GetAnalogValue(_b.IO.AnalogInput, channel))

    def analog_output(self, channel: int) -> float:
        with translated():
            return float(self._io.GetAnalogValue(_b.IO.AnalogOutput, channel))

    def set_analog_output(self, channel: int, volts: float) -> None:
        _finite(volts, f"analog output {channel}")
        with translated():
            self._io.SetAnalogValue(channel, volts)

    def digital_input(self, port: int) -> bool:
        with translated():
            return bool(self._io.GetPortState(_b.IO.DigitalInput, port))

    def digital_output(self, port: int) -> bool:
        with translated():
            return bool(self._io.GetPortState(_b.IO.DigitalOutput, port))

    def set_digital_output(self, port: int, on: bool) -> None:
        with translated():
            self._io.SetPortState(port, on)


class PowerMeterChannel:
    """One optical power-meter channel (1-based); power in dBm, wavelength in nm."""

    def __init__(self, channel: int) -> None:
        with translated():
            self._meter = _b.PowerMeter()
        self.channel = channel

    def __repr__(self) -> str:
        return f"PowerMeterChannel({self.channel})"

    @property
    def power(self) -> float:
        return float(self._meter.GetPower(self.channel))

    @property
    def wavelength(self) -> float:
        with translated():
            return float(self._meter.GetWaveLength(self.channel))

    @wavelength.setter
    def wavelength(self, nanometres: float) -> None:
        _finite(nanometres, f"power meter {self.channel} wavelength")
        with translated():
            check(self._meter.SetWaveLength(self.channel, nanometres),
                  f"power meter {self.channel}: wavelength")

    @property
    def range(self) -> Any:
        """`PowerMeter.AllowedRange`, read from the controller."""
        with translated():
            return self._meter.GetRange(self.channel)

    @range.setter
    def range(self, value: Any) -> None:
        with translated():
            check(self._meter.SetRange(self.channel, value),
                  f"power meter {self.channel}: range")


def _net_id_text(net_id: NetId) -> str:
    if isinstance(net_id, str):
        return net_id
    return ".".join(str(part) for part in bytes(net_id))


class Controller:
    """One controller reached through the process's link; a context manager.

    Leaving the `with` block stops nothing on the controller; the Controller is closed and
    refuses further use, and the process's link stays (it is one per process)."""

    def __init__(self, net_id: NetId, host: Optional[str] = None, port: Optional[int] = None,
                 timeout: float = 5.0, secure: Optional[SecureWay] = None) -> None:
        self.net_id = _net_id_text(net_id)
        self._closed = False
        if port is None:
            port = _b.Ads.kSecureAdsPort if secure is not None else 48898
        if secure is not None and host is None:
            raise InvalidArgumentError("a secure route needs the controller's host")
        with translated():
            if secure is not None:
                _b.Ads.AddSecureRoute(net_id, secure_route(str(host), port, secure))
            elif host is not None:
                _b.Ads.AddRoute(net_id, host, port)
        if secure is not None:
            probe(net_id, timeout)
        with translated():
            _b.System.GetInstance().SetAddress(net_id)
        if not _b.WaitUntilConnected(_ms(timeout)):
            where = f" at {host}:{port}" if host is not None else ""
            raise ConnectTimeoutError(f"no connection to {self.net_id}{where} within "
                                      f"{timeout:g} s")
        self._profile: Optional[ProfileUnit] = None
        self._io: Optional[IOPorts] = None

    def __enter__(self) -> "Controller":
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def __repr__(self) -> str:
        return f"Controller({self.net_id!r}{', closed' if self._closed else ''})"

    def close(self) -> None:
        """Marks the controller closed; sends nothing."""
        self._closed = True

    def _open(self) -> None:
        if self._closed:
            raise Error(f"{self!r} is closed")

    @property
    def connected(self) -> bool:
        return bool(_b.System.GetInstance().IsConnected())

    @property
    def version(self) -> str:
        """The controller's version text ("1.3.11")."""
        return str(_b.Diagnostics.GetControllerInfo().versionText)

    @property
    def counts(self) -> dict:
        """How many axes, units, channels and ports the controller has."""
        reported = _b.Diagnostics.GetControllerInfo().bounds
        return {snake_case(name): getattr(reported, name) for name in reported._fields}

    def enable_status_push(self, cycle: Union[float, datetime.timedelta] = 0.01) -> None:
        """Has the controller push its status record when it changes (looked at every
        `cycle` seconds) instead of the link reading it every poll period, for the rest of
        the process; nothing else changes. The link polls while the controller refuses it
        (`status_push.refusal`) and after a loss until it is registered again."""
        if isinstance(cycle, datetime.timedelta):
            cycle = cycle.total_seconds()
        with translated():
            _b.EnableStatusPush(_ms(cycle))

    @property
    def status_push(self) -> _b.StatusPushState:
        """`enabled`, `mode` (`StatusMode.Push` or `.Polling`), `cycle`, `refusal`."""
        return _b.GetStatusPushState()

    @property
    def emergency(self) -> bool:
        """The emergency-stop flag."""
        return bool(_b.System.GetInstance().IsEmergencyAsserted())

    def axis(self, number: int) -> Axis:
        self._open()
        return Axis(number)

    def group(self, main: int, sub: int) -> Group:
        self._open()
        return Group(main, sub)

    def stage(self, x: int, y: int, z: int) -> Stage:
        self._open()
        return Stage(x, y, z)

    def alignment(self, unit: int = 1) -> AlignmentUnit:
        self._open()
        return AlignmentUnit(unit)

    def angle_adjustment(self, unit: int = 1) -> AngleAdjustmentUnit:
        self._open()
        return AngleAdjustmentUnit(unit)

    def profile(self) -> ProfileUnit:
        """The profile scan; the same object every time (one per process)."""
        self._open()
        if self._profile is None:
            self._profile = ProfileUnit()
        return self._profile

    @property
    def io(self) -> IOPorts:
        self._open()
        if self._io is None:
            self._io = IOPorts()
        return self._io

    def power_meter(self, channel: int) -> PowerMeterChannel:
        self._open()
        return PowerMeterChannel(channel)


def connect(net_id: NetId, host: Optional[str] = None, port: Optional[int] = None,
            timeout: float = 5.0, secure: Optional[SecureWay] = None) -> Controller:
    """Routes `net_id` to host:port (when `host` is given; port 48898, or 8016 with
    `secure`), connects and waits up to `timeout` seconds; raises ConnectTimeoutError when
    no connection came in time. With `secure` (a `PresharedKey`, `SelfSigned` or `SharedCa`)
    the route is Secure ADS: a refused attempt raises `SecureLinkError` with its code at
    once, without a fallback to plain ADS."""
    return Controller(net_id, host, port, timeout, secure)
