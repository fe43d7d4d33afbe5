"""Device notifications: the controller pushes a variable's value instead of being polled.

    def changed(time, data):
        print(time, data.hex())

    with orvmotion.subscribe("MAIN.machine.mAOutCurrentValue", 8, changed):
        ...

    with orvmotion.subscribe_value("MAIN.machine.mAOutCurrentValue", "d") as values:
        for sample in values:          # ends when the subscription is closed
            print(sample.time, sample.value)

Threads: a callback runs on the library's dispatcher thread, one callback at a time for
every subscription of the process, with the GIL taken for the call only; the library never
holds the GIL while it waits. A subscription may be closed from any thread, also from inside
its own callback; once `close()` returns no callback of it runs (from inside the callback,
that callback finishes and no other starts).

Queues: each subscription keeps at most `queue_limit` events. When the callback, or the
code iterating, is slower than the controller, the oldest waiting event is dropped for the
newest one and counted in `counts()["dropped"]`.

Gaps: when the connection is lost the values until the next sample are unknown. A gap is
passed to `on_gap(time)` in the callback form, and yielded as a sample with `gap=True` (and
no data) by the iterator; the library registers the subscription again once the controller
answers, and the first sample after it is the value at that time.
"""

from __future__ import annotations

import atexit
import datetime
import struct
import threading
import weakref
from typing import Any, Callable, Generic, Iterator, NamedTuple, Optional, TypeVar, Union

from . import _orvmotion as _b
from .errors import translated

Duration = Union[float, datetime.timedelta]
_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


class Sample(NamedTuple):
    """One event: the controller's stamp (UTC) and the value's bytes; a gap has
    `gap=True`, the time the loss was found and empty data."""

    time: datetime.datetime
    data: bytes
    gap: bool = False


class Value(NamedTuple):
    """One event of `subscribe_value`: the stamp and the decoded value (None for a gap)."""

    time: datetime.datetime
    value: Any
    gap: bool = False


T = TypeVar("T", Sample, Value)


def _micros(value: Duration, what: str) -> int:
    seconds = value.total_seconds() if isinstance(value, datetime.timedelta) else float(value)
    if not seconds >= 0 or seconds == float("inf"):
        raise ValueError(f"{what} must be a finite duration >= 0, not {value!r}")
    return int(round(seconds * 1_000_000))


def _time(micros: int) -> datetime.datetime:
    return _EPOCH + datetime.timedelta(microseconds=micros)


_open: "weakref.WeakSet[Subscription[Any]]" = weakref.WeakSet()
_open_lock = threading.Lock()


@atexit.register
def _close_all() -> None:
    # Before the interpreter goes, while the dispatcher can still take the GIL.
    with _open_lock:
        live = list(_open)
    for subscription in live:
        subscription.close()


class Subscription(Generic[T]):
    """A registered notification; a context manager whose end (or `close()`) deletes it on
    the controller. Without a callback it is iterable: iteration yields its events and ends
    when it is closed."""

    def __init__(self, symbol: str, size: int, callback: Optional[Callable[..., None]],
                 on_gap: Optional[Callable[[datetime.datetime], None]], on_change: bool,
                 cycle: Duration, max_delay: Duration, queue_limit: int,
                 make: Callable[[datetime.datetime, bytes, bool], T]) -> None:
        self.symbol = symbol
        self._make: Callable[[datetime.datetime, bytes, bool], T] = make
        trampoline: Optional[Callable[[bool, int, bytes], None]] = None
        if callback is not None:
            call = callback

            def trampoline(gap: bool, micros: int, data: bytes) -> None:
                if not gap:
                    call(*make(_time(micros), data, False)[:2])
                elif on_gap is not None:
                    on_gap(_time(micros))
        elif on_gap is not None:
            raise ValueError("on_gap goes with a callback; the iterator yields gaps itself")
        with translated():
            self._native = _b.Subscription(symbol, size, on_change, _micros(cycle, "cycle"),
                                           _micros(max_delay, "max_delay"), queue_limit,
                                           trampoline)
        with _open_lock:
            _open.add(self)

    def __repr__(self) -> str:
        return f"Subscription({self.symbol!r}{'' if self.active else ', closed'})"

    def __enter__(self) -> "Subscription[T]":
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def close(self) -> None:
        """Deletes the notification on the controller; closing twice does nothing."""
        self._native.End()

    @property
    def active(self) -> bool:
        """True until it is closed."""
        return bool(self._native.Active())

    @property
    def registered(self) -> bool:
        """True while it is registered on an open connection (false after a loss until it
        is registered again)."""
        return bool(self._native.Registered())

    def counts(self) -> dict[str, int]:
        """delivered, dropped, malformed (samples of another size), gaps, failed_callbacks
        (callbacks that raised: the exception goes to `sys.unraisablehook`)."""
        return dict(self._native.Counts())

    @property
    def pending(self) -> int:
        """Events waiting to be taken by the iterator."""
        return int(self._native.Pending())

    def get(self, timeout: Optional[float] = None) -> Optional[T]:
        """The next event, waiting up to `timeout` seconds (None: until one comes); None when
        none came in time or the subscription is closed."""
        event: Optional[tuple[bool, int, bytes]] = self._native.Next(timeout)
        if event is None:
            return None
        gap, micros, data = event
        return self._make(_time(micros), data, gap)

    def __iter__(self) -> Iterator[T]:
        while True:
            event = self.get()
            if event is None:
                return
            yield event


def subscribe(symbol: str, size: int,
              callback: Optional[Callable[[datetime.datetime, bytes], None]] = None, *,
              on_gap: Optional[Callable[[datetime.datetime], None]] = None,
              on_change: bool = True, cycle: Duration = 0.01, max_delay: Duration = 0.0,
              queue_limit: int = 64) -> Subscription[Sample]:
    """Registers a notification of `size` bytes of `symbol` on the controller the link is set
    to: `callback(time, data)` for each sample (time a UTC datetime, data bytes), or, without
    a callback, an iterable subscription. `on_change` sends the value when it changed,
    otherwise every cycle; `cycle` (how often the controller looks) and `max_delay` (how long
    it may hold samples to send them together) in seconds or as timedelta. Raises ValueError
    for a size of 0 or a queue limit of 0 and ReadError (with the ADS code) when the
    controller refuses, e.g. 0x710 for an unknown symbol."""

    def sample(time: datetime.datetime, data: bytes, gap: bool) -> Sample:
        return Sample(time, data, gap)

    return Subscription(symbol, size, callback, on_gap, on_change, cycle, max_delay,
                        queue_limit, sample)


def subscribe_value(symbol: str, format: str,
                    callback: Optional[Callable[[datetime.datetime, Any], None]] = None, *,
                    on_gap: Optional[Callable[[datetime.datetime], None]] = None,
                    on_change: bool = True, cycle: Duration = 0.01, max_delay: Duration = 0.0,
                    queue_limit: int = 64) -> Subscription[Value]:
    """`subscribe` for one scalar in `struct` notation ("d" LREAL, "f" REAL, "i" DINT,
    "h" INT, "B" BYTE, "?" BOOL, ...), little-endian as the controller sends it: the callback
    gets `(time, value)`, the iterator `Value`s."""
    layout = struct.Struct("<" + format.lstrip("<>=!@"))
    if len(layout.unpack(bytes(layout.size))) != 1:
        raise ValueError(f"{format!r} is not one scalar")

    def value(time: datetime.datetime, data: bytes, gap: bool) -> Value:
        return Value(time, None if gap else layout.unpack(data)[0], gap)

    return Subscription(symbol, layout.size, callback, on_gap, on_change, cycle, max_delay,
                        queue_limit, value)
