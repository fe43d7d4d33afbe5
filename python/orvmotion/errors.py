"""The exceptions of the Pythonic layer: one `Error` at the root, a type per reason.

A refused command raises the class named like the C++ error code it returned
(`BusyError` for `BusyError`), carrying `.code` (the number) and `.name`; a refused
parameter block raises `InvalidParameterError` with `.rules`, the broken rules as text.
"""

from __future__ import annotations

import builtins
import contextlib
from typing import Iterator, Optional, Sequence

from . import _orvmotion


class Error(Exception):
    """Everything the Pythonic layer raises of its own. `.code` and `.name` say which
    result the library or the controller gave (0 and "" where none applies)."""

    # The run record's id when a run recorded by `orvmotion.runs.RunLog.record` failed.
    run_id: Optional[int] = None

    def __init__(self, message: str, code: int = 0, name: str = "") -> None:
        super().__init__(message)
        self.code = code
        self.name = name


class LinkError(Error, builtins.ConnectionError):
    """The controller cannot be reached: no connection, or the link was lost."""


class ConnectTimeoutError(LinkError, builtins.TimeoutError):
    """No connection within the time given to `connect`."""


class WaitTimeoutError(Error, builtins.TimeoutError):
    """Motion or a run still going when the wait's timeout passed."""


class InvalidArgumentError(Error, builtins.ValueError):
    """An argument the library refuses before sending anything (a unit that does not
    exist, a value out of range)."""


class ReadError(Error):
    """A read from the controller failed; `.code` is the ADS result code."""


class UnsupportedError(Error):
    """The controller's version lacks the operation."""


class UnavailableError(Error):
    """The unit cannot be made: the controller lacks it, or the process has all it may."""


class RunFailedError(Error):
    """A search, angle adjustment, profile scan or motion ended in failure; `.status` and
    `.phase` (where known) say how."""

    def __init__(self, message: str, status: int = 0, phase: int = 0) -> None:
        super().__init__(message)
        self.status = status
        self.phase = phase


class CommandRefused(Error):
    """A command that was refused: the library or the controller returned an error code."""


class AlarmError(CommandRefused):
    """The axis is in alarm."""


class NotReadyError(CommandRefused):
    """The axis is not ready (servo off)."""


class BusyError(CommandRefused):
    """The axis or unit is busy with motion or a run."""


class SensorError(CommandRefused):
    """A sensor fault."""


class LimitError(CommandRefused):
    """A limit switch is on."""


class TorqueLimitError(LimitError):
    """A torque limit is on."""


class AxisError(CommandRefused):
    """An axis the command needs is not usable."""


class InvalidParameterError(CommandRefused, builtins.ValueError):
    """A value breaks a rule; `.rules` lists the broken rules, one line each."""

    def __init__(self, message: str, code: int = 0, name: str = "",
                 rules: Sequence[str] = ()) -> None:
        super().__init__(message, code, name)
        self.rules = list(rules)


class InvalidChannelError(InvalidParameterError):
    """No such power-meter channel."""


class InvalidRangeError(InvalidParameterError):
    """A range the power meter does not have."""


_REFUSALS: dict[str, type[CommandRefused]] = {
    cls.__name__: cls
    for cls in (AlarmError, NotReadyError, BusyError, SensorError, LimitError,
                TorqueLimitError, AxisError, InvalidParameterError, InvalidChannelError,
                InvalidRangeError)
}


def check(result: int, what: str, rules: Sequence[str] = ()) -> None:
    """Raises the refusal named by `result` (an ErrorCode enumerator) unless it is NoError."""
    if int(result) == 0:
        return
    name = getattr(result, "name", str(int(result)))
    cls = _REFUSALS.get(name, CommandRefused)
    message = f"{what}: {name}"
    if rules:
        message += " because:\n" + "\n".join(f"  - {rule}" for rule in rules)
    if issubclass(cls, InvalidParameterError):
        raise cls(message, int(result), name, rules)
    raise cls(message, int(result), name)


@contextlib.contextmanager
def translated() -> Iterator[None]:
    """Turns the C++-named binding's exceptions into this layer's."""
    try:
        yield
    except _orvmotion.AdsError as error:
        raise ReadError(str(error), int(error.code), str(error.name)) from error
    except InvalidParameterError:
        raise
    except builtins.ValueError as error:
        raise InvalidArgumentError(str(error)) from error
    except builtins.RuntimeError as error:
        text = str(error)
        if text.startswith("System Ver."):
            raise UnsupportedError(text.strip()) from error
        if "invalid operation" in text:
            raise UnavailableError(text) from error
        raise Error(text) from error
