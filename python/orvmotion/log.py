"""The library's messages in Python's `logging`.

By default the library prints its refusal messages to standard output and writes its
system-error lines ("Connection lost.") to its error log file. After

    orvmotion.log.to_logging()

both go to the logger "orvmotion" instead of standard output: printed lines at WARNING,
error-log lines at ERROR (the error log file is still written). `stop()` restores printing.
A daemon thread hands the messages over, so they reach `logging` shortly after they
happen, in order.
"""

from __future__ import annotations

import logging
import threading
from typing import Optional

from . import _orvmotion

_LEVELS = {"printed": logging.WARNING, "logged": logging.ERROR}
_lock = threading.Lock()
_thread: Optional[threading.Thread] = None
_logger = logging.getLogger("orvmotion")
_stopping = threading.Event()


def _drain(logger: logging.Logger) -> None:
    while not _stopping.is_set():
        message = _orvmotion.NextMessage(0.1)
        if message is not None:
            kind, text = message
            logger.log(_LEVELS[kind], "%s", text)


def to_logging(logger: str = "orvmotion") -> logging.Logger:
    """Routes the library's messages to `logging.getLogger(logger)`; returns the logger."""
    global _thread, _logger
    target = logging.getLogger(logger)
    with _lock:
        _stop_locked()
        _logger = target
        _stopping.clear()
        _orvmotion.CaptureMessages(True)
        _thread = threading.Thread(target=_drain, args=(target,), name="orvmotion-log",
                                   daemon=True)
        _thread.start()
    return target


def _stop_locked() -> None:
    global _thread
    if _thread is None:
        return
    _orvmotion.CaptureMessages(False)
    _stopping.set()
    _thread.join()
    _thread = None
    # what came between the last take and the switch back still goes to the logger
    while (message := _orvmotion.NextMessage(0)) is not None:
        kind, text = message
        _logger.log(_LEVELS[kind], "%s", text)


def stop() -> None:
    """Prints the library's messages again."""
    with _lock:
        _stop_locked()


def dropped() -> int:
    """Messages lost because nothing took them for too long (the queue holds 10,000)."""
    return int(_orvmotion.DroppedMessages())
