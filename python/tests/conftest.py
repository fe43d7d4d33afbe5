"""Shared fixtures: the package as installed (never the source tree) and a virtual
controller in this process with the link connected to it. ctest runs each test module in
its own process, because the link is one per process."""

import pathlib
import time

import pytest

import orvmotion
import orvmotion.sim

SOURCE_PACKAGE = pathlib.Path(__file__).resolve().parents[1] / "orvmotion"


def pytest_sessionstart(session):
    installed = pathlib.Path(orvmotion.__file__).resolve()
    if SOURCE_PACKAGE in installed.parents or "site-packages" not in installed.parts:
        raise pytest.UsageError(f"orvmotion was not imported from an installation: {installed}")


def wait_until(condition, timeout=10.0):
    """Polls `condition` until it holds or `timeout` seconds pass; returns its last value."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() >= deadline:
            return condition()
        time.sleep(0.005)
    return True


@pytest.fixture(scope="module")
def controller():
    with orvmotion.sim.VirtualController(strict_names=True) as virtual:
        assert virtual.connect(timeout=10000), "the link did not connect"
        yield virtual
