"""The virtual controller in this process, for tests and notebooks.

    with orvmotion.sim.VirtualController(axes=6) as controller:
        controller.connect()
        ...
"""

from ._orvmotion.sim import Misbehaviour, RecordingKind, VirtualController

__all__ = ["Misbehaviour", "RecordingKind", "VirtualController"]
