"""orvmotion: drive the alignment motion controller over ADS from Python.

Classes, operations and enumerations carry the names of the C++ library, so its
documentation applies. Enumerations are IntEnum classes, parameter structures take
keyword arguments, recorded profiles come back as NumPy arrays, failed controller
exchanges raise AdsError, and every call that may wait releases the GIL.
"""

from ._orvmotion import (
    IO,
    Ads,
    AdsError,
    Alignment,
    AngleAdjustment,
    Axis2D,
    Axis3D,
    AxisComponents,
    Diagnostics,
    ParameterRules,
    PowerMeter,
    Profile,
    ProfileData,
    ProfileRecording,
    System,
    ToString,
    WaitResult,
    WaitUntilConnected,
    WaitUntilDone,
    WaitUntilStopped,
    __version__,
    kWaitStartGrace,
)
from . import sim

__all__ = [
    "Ads",
    "AdsError",
    "Alignment",
    "AngleAdjustment",
    "Axis2D",
    "Axis3D",
    "AxisComponents",
    "Diagnostics",
    "IO",
    "ParameterRules",
    "PowerMeter",
    "Profile",
    "ProfileData",
    "ProfileRecording",
    "System",
    "ToString",
    "WaitResult",
    "WaitUntilConnected",
    "WaitUntilDone",
    "WaitUntilStopped",
    "kWaitStartGrace",
    "sim",
]
