"""Type stubs of orvmotion.sim; python/generate_stubs.py writes them."""

import enum
from typing import List, Optional

import numpy

class Misbehaviour(enum.IntEnum):
    MalformedFrame = 0
    HugeLength = 1
    WrongInvokeId = 2
    WrongSender = 3
    ShortData = 4
    DropConnection = 5

class RecordingKind(enum.IntEnum):
    FieldSearch = 0
    PeakSearchX = 1
    PeakSearchY = 2
    PeakSearchZ = 3
    PeakSearchXCh2 = 4
    PeakSearchYCh2 = 5
    AngleAdjustmentZ = 6
    AngleAdjustmentTx = 7
    AngleAdjustmentTy = 8
    Profile = 9

class VirtualController:
    """A virtual controller served from this process on a loopback port. Keyword arguments are the options of orvmotion-sim; port 0 picks a free port. `with` stops it."""
    def __init__(self: VirtualController, host: str = '127.0.0.1', port: int = 0, net_id: object = '127.0.0.1.1.1', controller_version: str = '1.3.11', axes: int = 12, alignment_units: int = 2, power_meters: int = 4, profile_units: int = 1, angle_adjustment_units: int = 1, digital_inputs: int = 2, digital_outputs: int = 2, analog_inputs: int = 4, analog_outputs: int = 4, strict_names: bool = False, record: Optional[str] = None, profile_packets_per_unit: int = 10, noise_amplitude: float = 0.0, noise_seed: int = 1, models: bool = True, start: bool = True, secure_listen: Optional[str] = None, psk_identity: str = '', psk_key_file: Optional[str] = None, psk_password_file: Optional[str] = None, cert: Optional[str] = None, key: Optional[str] = None, ca: Optional[str] = None, trust_fingerprint: List[str] = [], route_user: str = 'Administrator', route_password_file: Optional[str] = None, strict_routes: bool = False, serves_notifications: bool = True) -> None:
        """Starts serving unless start=False; RuntimeError when the address cannot be bound. secure_listen="HOST:PORT" also serves Secure ADS there, with psk_identity and psk_key_file or psk_password_file, or cert and key (with ca, or the client certificates' SHA-256 in trust_fingerprint); the secret files are read here, as orvmotion-sim reads them (a regular file of mode 600). serves_notifications=False refuses every device notification with 0x701."""
    def start(self: VirtualController) -> None:
        """Binds and starts serving."""
    def stop(self: VirtualController) -> None:
        """Closes every connection and stops."""
    running: bool
    port: int
    secure_port: int  # The Secure ADS port; 0 without secure_listen.
    host: str
    net_id: str  # The controller's AMS Net ID, dotted.
    def connect(self: VirtualController, timeout: object = 5000) -> bool:
        """Routes the process's link here, gives System its Net ID and waits up to `timeout` ms until the link is ready; False when it was not."""
    def __enter__(self: VirtualController) -> VirtualController: ...
    def __exit__(self: VirtualController, *args) -> None:
        """Stops the controller."""
    def journal(self: VirtualController) -> list:
        """What clients asked: dicts with kind, symbol, declared, bytes, length, result."""
    def writes_to(self: VirtualController, name: str) -> list:
        """The writes whose declared symbol is `name`."""
    def read_count(self: VirtualController, name: str) -> int: ...
    def clear_journal(self: VirtualController) -> None: ...
    def go_offline(self: VirtualController) -> None:
        """Drops every connection and refuses new ones."""
    def go_online(self: VirtualController) -> None: ...
    def set_answer_delay(self: VirtualController, delay: object) -> None:
        """Answers late by `delay` ms."""
    def set_stalled(self: VirtualController, stalled: bool) -> None:
        """Accepts and reads, never answers."""
    def fail_symbol(self: VirtualController, name: str, code: int) -> None:
        """Handle requests for the symbol fail with the ADS code (0 clears)."""
    def clear_symbol_failures(self: VirtualController) -> None: ...
    def misbehave_once(self: VirtualController, what: Misbehaviour) -> None:
        """The next answer goes wrong as `what` says."""
    def connection_count(self: VirtualController) -> int: ...
    def notification_count(self: VirtualController) -> int:
        """Device notifications the controller holds for its clients."""
    def axis_position(self: VirtualController, axis: int) -> float:
        """The position the controller holds for the 1-based axis."""
    def set_emergency(self: VirtualController, asserted: bool) -> None: ...
    def set_optimum(self: VirtualController, x: float, y: float, z: float) -> None:
        """Where the optical model couples best (stage axes 1, 2, 3)."""
    def recording(self: VirtualController, kind: RecordingKind, unit: int) -> tuple:
        """What the controller recorded: (header values, points as an N x 5 float64 array)."""
    def set_recording(self: VirtualController, kind: RecordingKind, unit: int, header: List[int], points: numpy.ndarray) -> None:
        """Replaces a recording: 5 header values and an N x 5 array of points."""
