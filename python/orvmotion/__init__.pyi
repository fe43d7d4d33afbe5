"""Type stubs of orvmotion; python/generate_stubs.py writes them."""

import datetime
import enum
from typing import List, Optional, overload

import numpy

from . import sim

__version__: str

def ProfileColumnsOf(kind: str) -> tuple:
    """The names (with their unit) of a recording kind's five header values and five columns, as the tool's CSV uses them: (header, columns)."""

from .errors import AlarmError as AlarmError
from .controller import AlignmentUnit as AlignmentUnit
from .parameters import AngleAdjust as AngleAdjust
from .controller import AngleAdjustmentUnit as AngleAdjustmentUnit
from .controller import Axis as Axis
from .errors import AxisError as AxisError
from .errors import BusyError as BusyError
from .errors import CommandRefused as CommandRefused
from .errors import ConnectTimeoutError as ConnectTimeoutError
from .controller import Controller as Controller
from .errors import Error as Error
from .errors import InvalidArgumentError as InvalidArgumentError
from .parameters import FlatSearch as FlatSearch
from .parameters import FocusSearch as FocusSearch
from .controller import Group as Group
from .controller import IOPorts as IOPorts
from .errors import InvalidChannelError as InvalidChannelError
from .errors import InvalidParameterError as InvalidParameterError
from .errors import InvalidRangeError as InvalidRangeError
from .errors import LimitError as LimitError
from .errors import LinkError as LinkError
from .parameters import LoopBackSearch as LoopBackSearch
from .parameters import MMFRotationSearch as MMFRotationSearch
from .errors import NotReadyError as NotReadyError
from .controller import PowerMeterChannel as PowerMeterChannel
from .parameters import ProfileScan as ProfileScan
from .controller import ProfileUnit as ProfileUnit
from .secure import PresharedKey as PresharedKey
from .errors import ReadError as ReadError
from .profiles import Recording as Recording
from .parameters import RotationCenter as RotationCenter
from .errors import RunFailedError as RunFailedError
from .notifications import Sample as Sample
from .secure import SecureLinkError as SecureLinkError
from .secure import SelfSigned as SelfSigned
from .secure import SharedCa as SharedCa
from .errors import SensorError as SensorError
from .parameters import SingleSearch as SingleSearch
from .controller import Stage as Stage
from .notifications import Subscription as Subscription
from .errors import TorqueLimitError as TorqueLimitError
from .parameters import TwoChRotationSearch as TwoChRotationSearch
from .errors import UnavailableError as UnavailableError
from .errors import UnsupportedError as UnsupportedError
from .notifications import Value as Value
from .errors import WaitTimeoutError as WaitTimeoutError
from .controller import connect as connect
from .notifications import subscribe as subscribe
from .notifications import subscribe_value as subscribe_value
class AdsError(RuntimeError):
    code: int
    name: str

class Alignment:
    """One optical alignment unit (1 or 2): set a search's parameters, start and stop it, follow its state and fetch its recorded profiles."""
    @overload
    def __init__(self: Alignment, unitNumber: int) -> None: ...
    @overload
    def __init__(self: Alignment) -> None: ...
    class ErrorCode(enum.IntEnum):
        NoError = 0
        AxisError = 1
        BusyError = 2
        InvalidParameterError = 3
    NoError: ErrorCode
    AxisError: ErrorCode
    BusyError: ErrorCode
    InvalidParameterError: ErrorCode
    class Status(enum.IntEnum):
        Aligning = 2
    Aligning: Status
    class AligningStatusCode(enum.IntEnum):
        """The phase of the search, passed through as an int."""
    class ProfileDataType(enum.IntEnum):
        FieldSearch = 0
        PeakSearchX = 1
        PeakSearchY = 2
        PeakSearchZ = 3
        PeakSearchXCh2 = 4
        PeakSearchYCh2 = 5
    FieldSearch: ProfileDataType
    PeakSearchX: ProfileDataType
    PeakSearchY: ProfileDataType
    PeakSearchZ: ProfileDataType
    PeakSearchXCh2: ProfileDataType
    PeakSearchYCh2: ProfileDataType
    class SingleParameter:
        """The single search: one search axis."""
        def __init__(self, subMode: int = ..., axisID: int = ..., auxiliaryAxisID: int = ..., angle: float = ..., powerMeterChannel: int = ..., analogChannel: int = ..., optionFlagA: bool = ..., optionFlagB: bool = ..., powerMeterRange: int = ..., channelParamA: float = ..., channelParamB: float = ..., axisParamA: float = ..., axisParamC: float = ..., axisParamD: float = ..., axisParamE: int = ..., axisParamF: float = ..., axisParamG: float = ..., searchParamJ: int = ..., searchParamK: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        subMode: int  # at most 2
        axisID: int  # from 1 to the axis count
        auxiliaryAxisID: int  # at most the axis count; 0 = none
        angle: float  # in deg; from -45 to 45
        powerMeterChannel: int  # from 1 to the power-meter channel count
        analogChannel: int  # from 1 to the analog input count
        optionFlagA: bool
        optionFlagB: bool
        powerMeterRange: int  # in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
        channelParamA: float  # in µW; from 0 to 10
        channelParamB: float  # in %; from 0 to 99.99
        axisParamA: float  # in axis unit; above 0
        axisParamC: float  # in axis unit/s; above 0
        axisParamD: float  # in axis unit; above 0
        axisParamE: int  # at most 1000
        axisParamF: float  # in %; from 0 to 99.99
        axisParamG: float  # in axis unit; 0 or more
        searchParamJ: int  # from 1 to 99
        searchParamK: int  # from 1 to 99
        _fields: tuple[str, ...]
    class FlatParameter:
        """The flat search: X and Y search axes, one signal channel."""
        def __init__(self, xAxisID: int = ..., yAxisID: int = ..., auxiliaryAxisID: int = ..., angleX: float = ..., angleY: float = ..., powerMeterChannel: int = ..., analogChannel: int = ..., optionFlagA: bool = ..., optionFlagB: bool = ..., powerMeterRange: int = ..., channelParamA: float = ..., channelParamB: float = ..., axisParamAX: float = ..., axisParamAY: float = ..., axisParamBX: float = ..., axisParamBY: float = ..., searchParamI: float = ..., axisParamCX: float = ..., axisParamCY: float = ..., axisParamDX: float = ..., axisParamDY: float = ..., axisParamEX: int = ..., axisParamEY: int = ..., axisParamFX: float = ..., axisParamFY: float = ..., axisParamGX: float = ..., axisParamGY: float = ..., searchParamJ: int = ..., searchParamK: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        xAxisID: int  # from 1 to the axis count
        yAxisID: int  # from 1 to the axis count
        auxiliaryAxisID: int  # at most the axis count; 0 = none, else not a search axis
        angleX: float  # in deg; from -45 to 45
        angleY: float  # in deg; from -45 to 45
        powerMeterChannel: int  # from 1 to the power-meter channel count
        analogChannel: int  # from 1 to the analog input count
        optionFlagA: bool
        optionFlagB: bool
        powerMeterRange: int  # in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
        channelParamA: float  # in µW; from 0 to 10
        channelParamB: float  # in %; from 0 to 99.99
        axisParamAX: float  # in axis unit; above 0
        axisParamAY: float  # in axis unit; above 0
        axisParamBX: float  # in axis unit; above 0
        axisParamBY: float  # in axis unit; above 0
        searchParamI: float  # in ms; 0 or more
        axisParamCX: float  # in axis unit/s; above 0
        axisParamCY: float  # in axis unit/s; above 0
        axisParamDX: float  # in axis unit; above 0
        axisParamDY: float  # in axis unit; above 0
        axisParamEX: int  # at most 1000
        axisParamEY: int  # at most 1000
        axisParamFX: float  # in %; from 0 to 99.99
        axisParamFY: float  # in %; from 0 to 99.99
        axisParamGX: float  # in axis unit; 0 or more
        axisParamGY: float  # in axis unit; 0 or more
        searchParamJ: int  # from 1 to 99
        searchParamK: int  # from 1 to 99
        _fields: tuple[str, ...]
    class FocusParameter:
        """The focus search: X, Y and Z search axes, one signal channel."""
        def __init__(self, subMode: int = ..., xAxisID: int = ..., yAxisID: int = ..., zAxisID: int = ..., auxiliaryAxisID: int = ..., angleX: float = ..., angleY: float = ..., powerMeterChannel: int = ..., analogChannel: int = ..., optionFlagA: bool = ..., optionFlagB: bool = ..., powerMeterRange: int = ..., channelParamA: float = ..., channelParamB: float = ..., searchParamH: float = ..., axisParamAX: float = ..., axisParamAY: float = ..., axisParamAZ: float = ..., axisParamBX: float = ..., axisParamBY: float = ..., axisParamBZ: float = ..., searchParamI: float = ..., axisParamCX: float = ..., axisParamCY: float = ..., axisParamCZ: float = ..., axisParamDX: float = ..., axisParamDY: float = ..., axisParamDZ: float = ..., axisParamEX: int = ..., axisParamEY: int = ..., axisParamEZ: int = ..., axisParamFX: float = ..., axisParamFY: float = ..., axisParamFZ: float = ..., axisParamGX: float = ..., axisParamGY: float = ..., axisParamGZ: float = ..., searchParamJ: int = ..., searchParamK: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        subMode: int  # at most 2
        xAxisID: int  # from 1 to the axis count
        yAxisID: int  # from 1 to the axis count
        zAxisID: int  # from 1 to the axis count
        auxiliaryAxisID: int  # at most the axis count; 0 = none, else not a search axis
        angleX: float  # in deg; from -45 to 45
        angleY: float  # in deg; from -45 to 45
        powerMeterChannel: int  # from 1 to the power-meter channel count
        analogChannel: int  # from 1 to the analog input count
        optionFlagA: bool
        optionFlagB: bool
        powerMeterRange: int  # in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
        channelParamA: float  # in µW; from 0 to 10
        channelParamB: float  # in %; from 0 to 99.99
        searchParamH: float  # in %; from 0 to 99.99
        axisParamAX: float  # in axis unit; above 0
        axisParamAY: float  # in axis unit; above 0
        axisParamAZ: float  # in axis unit; above 0
        axisParamBX: float  # in axis unit; above 0
        axisParamBY: float  # in axis unit; above 0
        axisParamBZ: float  # in axis unit; above 0
        searchParamI: float  # in ms; 0 or more
        axisParamCX: float  # in axis unit/s; above 0
        axisParamCY: float  # in axis unit/s; above 0
        axisParamCZ: float  # in axis unit/s; above 0
        axisParamDX: float  # in axis unit; above 0
        axisParamDY: float  # in axis unit; above 0
        axisParamDZ: float  # in axis unit; above 0
        axisParamEX: int  # at most 1000
        axisParamEY: int  # at most 1000
        axisParamEZ: int  # at most 1000
        axisParamFX: float  # in %; from 0 to 99.99
        axisParamFY: float  # in %; from 0 to 99.99
        axisParamFZ: float  # in %; from 0 to 99.99
        axisParamGX: float  # in axis unit; 0 or more
        axisParamGY: float  # in axis unit; 0 or more
        axisParamGZ: float  # in axis unit; 0 or more
        searchParamJ: int  # from 1 to 99
        searchParamK: int  # from 1 to 99
        _fields: tuple[str, ...]
    class LoopBackParameter:
        """The loop-back search: as the focus search without its sub-mode."""
        def __init__(self, xAxisID: int = ..., yAxisID: int = ..., zAxisID: int = ..., auxiliaryAxisID: int = ..., angleX: float = ..., angleY: float = ..., powerMeterChannel: int = ..., analogChannel: int = ..., optionFlagA: bool = ..., optionFlagB: bool = ..., powerMeterRange: int = ..., channelParamA: float = ..., channelParamB: float = ..., searchParamH: float = ..., axisParamAX: float = ..., axisParamAY: float = ..., axisParamAZ: float = ..., axisParamBX: float = ..., axisParamBY: float = ..., axisParamBZ: float = ..., searchParamI: float = ..., axisParamCX: float = ..., axisParamCY: float = ..., axisParamCZ: float = ..., axisParamDX: float = ..., axisParamDY: float = ..., axisParamDZ: float = ..., axisParamEX: int = ..., axisParamEY: int = ..., axisParamEZ: int = ..., axisParamFX: float = ..., axisParamFY: float = ..., axisParamFZ: float = ..., axisParamGX: float = ..., axisParamGY: float = ..., axisParamGZ: float = ..., searchParamJ: int = ..., searchParamK: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        xAxisID: int  # from 1 to the axis count
        yAxisID: int  # from 1 to the axis count
        zAxisID: int  # from 1 to the axis count
        auxiliaryAxisID: int  # at most the axis count; 0 = none, else not a search axis
        angleX: float  # in deg; from -45 to 45
        angleY: float  # in deg; from -45 to 45
        powerMeterChannel: int  # from 1 to the power-meter channel count
        analogChannel: int  # from 1 to the analog input count
        optionFlagA: bool
        optionFlagB: bool
        powerMeterRange: int  # in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
        channelParamA: float  # in µW; from 0 to 10
        channelParamB: float  # in %; from 0 to 99.99
        searchParamH: float  # in %; from 0 to 99.99
        axisParamAX: float  # in axis unit; above 0
        axisParamAY: float  # in axis unit; above 0
        axisParamAZ: float  # in axis unit; above 0
        axisParamBX: float  # in axis unit; above 0
        axisParamBY: float  # in axis unit; above 0
        axisParamBZ: float  # in axis unit; above 0
        searchParamI: float  # in ms; 0 or more
        axisParamCX: float  # in axis unit/s; above 0
        axisParamCY: float  # in axis unit/s; above 0
        axisParamCZ: float  # in axis unit/s; above 0
        axisParamDX: float  # in axis unit; above 0
        axisParamDY: float  # in axis unit; above 0
        axisParamDZ: float  # in axis unit; above 0
        axisParamEX: int  # at most 1000
        axisParamEY: int  # at most 1000
        axisParamEZ: int  # at most 1000
        axisParamFX: float  # in %; from 0 to 99.99
        axisParamFY: float  # in %; from 0 to 99.99
        axisParamFZ: float  # in %; from 0 to 99.99
        axisParamGX: float  # in axis unit; 0 or more
        axisParamGY: float  # in axis unit; 0 or more
        axisParamGZ: float  # in axis unit; 0 or more
        searchParamJ: int  # from 1 to 99
        searchParamK: int  # from 1 to 99
        _fields: tuple[str, ...]
    class TwoChRotationParameter:
        """The two-channel rotation: X and Y search axes, a rotation axis, two signal channels."""
        def __init__(self, xAxisID: int = ..., yAxisID: int = ..., auxiliaryAxisID: int = ..., angleX: float = ..., angleY: float = ..., rotationAxisID: int = ..., rotationParamA: float = ..., rotationDirection: int = ..., rotationParamB: float = ..., powerMeterChannel1: int = ..., powerMeterChannel2: int = ..., analogChannel1: int = ..., analogChannel2: int = ..., optionFlagA: bool = ..., optionFlagB: bool = ..., powerMeterRange1: int = ..., powerMeterRange2: int = ..., channelParamA1: float = ..., channelParamA2: float = ..., channelParamB1: float = ..., channelParamB2: float = ..., axisParamAX: float = ..., axisParamAY: float = ..., axisParamBX: float = ..., axisParamBY: float = ..., searchParamI: float = ..., axisParamCX: float = ..., axisParamCY: float = ..., axisParamDX: float = ..., axisParamDY: float = ..., axisParamEX: int = ..., axisParamEY: int = ..., axisParamFX: float = ..., axisParamFY: float = ..., axisParamGX: float = ..., axisParamGY: float = ..., searchParamJ: int = ..., searchParamK: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        xAxisID: int  # from 1 to the axis count
        yAxisID: int  # from 1 to the axis count
        auxiliaryAxisID: int  # at most the axis count; 0 = none, else not a search axis
        angleX: float  # in deg; from -45 to 45
        angleY: float  # in deg; from -45 to 45
        rotationAxisID: int  # from 1 to the axis count
        rotationParamA: float  # in deg/s; above 0
        rotationDirection: int  # one of 1, -1
        rotationParamB: float  # in axis unit; above 0
        powerMeterChannel1: int  # from 1 to the power-meter channel count
        powerMeterChannel2: int  # from 1 to the power-meter channel count; not powerMeterChannel1
        analogChannel1: int  # from 1 to the analog input count
        analogChannel2: int  # from 1 to the analog input count
        optionFlagA: bool
        optionFlagB: bool
        powerMeterRange1: int  # in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
        powerMeterRange2: int  # in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
        channelParamA1: float  # in µW; from 0 to 10
        channelParamA2: float  # in µW; from 0 to 10
        channelParamB1: float  # in %; from 0 to 99.99
        channelParamB2: float  # in %; from 0 to 99.99
        axisParamAX: float  # in axis unit; above 0
        axisParamAY: float  # in axis unit; above 0
        axisParamBX: float  # in axis unit; above 0
        axisParamBY: float  # in axis unit; above 0
        searchParamI: float  # in ms; 0 or more
        axisParamCX: float  # in axis unit/s; above 0
        axisParamCY: float  # in axis unit/s; above 0
        axisParamDX: float  # in axis unit; above 0
        axisParamDY: float  # in axis unit; above 0
        axisParamEX: int  # at most 1000
        axisParamEY: int  # at most 1000
        axisParamFX: float  # in %; from 0 to 99.99
        axisParamFY: float  # in %; from 0 to 99.99
        axisParamGX: float  # in axis unit; 0 or more
        axisParamGY: float  # in axis unit; 0 or more
        searchParamJ: int  # from 1 to 99
        searchParamK: int  # from 1 to 99
        _fields: tuple[str, ...]
    class MMFRotationParameter:
        """The MMF rotation: the two-channel rotation with a second (MMF) axis."""
        def __init__(self, xAxisID: int = ..., yAxisID: int = ..., auxiliaryAxisID: int = ..., angleX: float = ..., angleY: float = ..., rotationAxisID: int = ..., rotationParamA: float = ..., rotationDirection: int = ..., rotationParamB: float = ..., mmfAxisID: int = ..., mmfParamA: float = ..., mmfParamB: float = ..., powerMeterChannel1: int = ..., powerMeterChannel2: int = ..., analogChannel1: int = ..., analogChannel2: int = ..., optionFlagA: bool = ..., optionFlagB: bool = ..., powerMeterRange1: int = ..., powerMeterRange2: int = ..., channelParamA1: float = ..., channelParamA2: float = ..., channelParamB1: float = ..., channelParamB2: float = ..., axisParamAX: float = ..., axisParamAY: float = ..., axisParamBX: float = ..., axisParamBY: float = ..., searchParamI: float = ..., axisParamCX: float = ..., axisParamCY: float = ..., axisParamDX: float = ..., axisParamDY: float = ..., axisParamEX: int = ..., axisParamEY: int = ..., axisParamFX: float = ..., axisParamFY: float = ..., axisParamGX: float = ..., axisParamGY: float = ..., searchParamJ: int = ..., searchParamK: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        xAxisID: int  # from 1 to the axis count
        yAxisID: int  # from 1 to the axis count
        auxiliaryAxisID: int  # at most the axis count; 0 = none, else not a search axis
        angleX: float  # in deg; from -45 to 45
        angleY: float  # in deg; from -45 to 45
        rotationAxisID: int  # from 1 to the axis count
        rotationParamA: float  # in deg/s; above 0
        rotationDirection: int  # one of 1, -1
        rotationParamB: float  # in axis unit; above 0
        mmfAxisID: int  # from 1 to the axis count
        mmfParamA: float  # in axis unit/s; above 0
        mmfParamB: float  # in 1/1000 axis unit
        powerMeterChannel1: int  # from 1 to the power-meter channel count
        powerMeterChannel2: int  # from 1 to the power-meter channel count; not powerMeterChannel1
        analogChannel1: int  # from 1 to the analog input count
        analogChannel2: int  # from 1 to the analog input count
        optionFlagA: bool
        optionFlagB: bool
        powerMeterRange1: int  # in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
        powerMeterRange2: int  # in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
        channelParamA1: float  # in µW; from 0 to 10
        channelParamA2: float  # in µW; from 0 to 10
        channelParamB1: float  # in %; from 0 to 99.99
        channelParamB2: float  # in %; from 0 to 99.99
        axisParamAX: float  # in axis unit; above 0
        axisParamAY: float  # in axis unit; above 0
        axisParamBX: float  # in axis unit; above 0
        axisParamBY: float  # in axis unit; above 0
        searchParamI: float  # in ms; 0 or more
        axisParamCX: float  # in axis unit/s; above 0
        axisParamCY: float  # in axis unit/s; above 0
        axisParamDX: float  # in axis unit; above 0
        axisParamDY: float  # in axis unit; above 0
        axisParamEX: int  # at most 1000
        axisParamEY: int  # at most 1000
        axisParamFX: float  # in %; from 0 to 99.99
        axisParamFY: float  # in %; from 0 to 99.99
        axisParamGX: float  # in axis unit; 0 or more
        axisParamGY: float  # in axis unit; 0 or more
        searchParamJ: int  # from 1 to 99
        searchParamK: int  # from 1 to 99
        _fields: tuple[str, ...]
    class RotationCenter:
        """Stage axes and centre of the rotation."""
        def __init__(self, stageAxisID1: int = ..., stageAxisID2: int = ..., stageAxisID3: int = ..., subStageAxisID1: int = ..., subStageAxisID2: int = ..., subStageAxisID3: int = ..., centerX: float = ..., centerY: float = ..., centerZ: float = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        stageAxisID1: int  # from 1 to the axis count; each a different axis
        stageAxisID2: int  # from 1 to the axis count; each a different axis
        stageAxisID3: int  # from 1 to the axis count; each a different axis
        subStageAxisID1: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        subStageAxisID2: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        subStageAxisID3: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        centerX: float  # in axis unit
        centerY: float  # in axis unit
        centerZ: float  # in axis unit
        _fields: tuple[str, ...]
    ProfileData = ProfileData
    @overload
    def SetSingle(self: Alignment, parameter: Alignment.SingleParameter) -> Alignment.ErrorCode: ...
    @overload
    def SetSingle(self: Alignment, parameter: Alignment.SingleParameter, center: Alignment.RotationCenter) -> Alignment.ErrorCode: ...
    @overload
    def SetFlat(self: Alignment, parameter: Alignment.FlatParameter) -> Alignment.ErrorCode: ...
    @overload
    def SetFlat(self: Alignment, parameter: Alignment.FlatParameter, center: Alignment.RotationCenter) -> Alignment.ErrorCode: ...
    @overload
    def SetFocus(self: Alignment, parameter: Alignment.FocusParameter) -> Alignment.ErrorCode: ...
    @overload
    def SetFocus(self: Alignment, parameter: Alignment.FocusParameter, center: Alignment.RotationCenter) -> Alignment.ErrorCode: ...
    @overload
    def SetTwoChRotation(self: Alignment, parameter: Alignment.TwoChRotationParameter) -> Alignment.ErrorCode: ...
    @overload
    def SetTwoChRotation(self: Alignment, parameter: Alignment.TwoChRotationParameter, center: Alignment.RotationCenter) -> Alignment.ErrorCode: ...
    @overload
    def SetMMFRotation(self: Alignment, parameter: Alignment.MMFRotationParameter) -> Alignment.ErrorCode: ...
    @overload
    def SetMMFRotation(self: Alignment, parameter: Alignment.MMFRotationParameter, center: Alignment.RotationCenter) -> Alignment.ErrorCode: ...
    @overload
    def SetLoopBack(self: Alignment, parameter: Alignment.LoopBackParameter) -> Alignment.ErrorCode: ...
    @overload
    def SetLoopBack(self: Alignment, parameter: Alignment.LoopBackParameter, center: Alignment.RotationCenter) -> Alignment.ErrorCode: ...
    def StartSingle(self: Alignment) -> Alignment.ErrorCode:
        """Sends the start when the last block set for the mode passes and the unit is idle."""
    def StartFlat(self: Alignment) -> Alignment.ErrorCode:
        """Starts the flat search set last; refused (nothing sent) when it breaks a rule or an axis is not ready."""
    def StartFocus(self: Alignment) -> Alignment.ErrorCode:
        """Starts the focus search set last; refused as StartFlat."""
    def StartTwoChRotation(self: Alignment) -> Alignment.ErrorCode:
        """Starts the two-channel rotation search set last; refused as StartFlat."""
    def StartMMFRotation(self: Alignment) -> Alignment.ErrorCode:
        """Starts the multi-mode-fibre rotation search set last; refused as StartFlat."""
    def StartLoopBack(self: Alignment) -> Alignment.ErrorCode:
        """Controllers from 1.3.0."""
    def Stop(self: Alignment) -> Alignment.ErrorCode:
        """Always sends the stop with the last set block."""
    def GetStatus(self: Alignment) -> Alignment.Status:
        """The unit's status from the snapshot."""
    def GetErrorCode(self: Alignment) -> Alignment.ErrorCode:
        """The status mapped to ErrorCode."""
    def GetAligningStatus(self: Alignment) -> Alignment.AligningStatusCode:
        """The search's phase, from the status snapshot."""
    def GetErrorAxisID(self: Alignment) -> int:
        """The axis the controller blames for a failed search (0: none)."""
    def GetPower(self: Alignment, channel: int) -> float:
        """Optical power of signal channel 1 or 2."""
    def GetVoltage(self: Alignment, channel: int) -> float:
        """Voltage of signal channel 1 or 2."""
    def GetMeasurementWaveLength(self: Alignment, channel: int) -> float:
        """Raises AdsError when the read fails."""
    def SetMeasurementWaveLength(self: Alignment, channel: int, waveLength: float) -> Alignment.ErrorCode:
        """The wavelength (nm) a signal channel measures at; sends it."""
    @overload
    def RequestProfileData(self: Alignment, type: Alignment.ProfileDataType, packetIndex: int) -> ProfileData: ...
    @overload
    def RequestProfileData(self: Alignment, type: Alignment.ProfileDataType, packetIndex: int, flag: bool) -> ProfileData: ...
    def GetProfilePacketSumIndex(self: Alignment, type: Alignment.ProfileDataType) -> int:
        """Number of packets of the profile of `type`; raises AdsError."""
    def FetchProfileData(self: Alignment, type: Alignment.ProfileDataType, progress: object = None) -> ProfileRecording:
        """The whole recording of `type` as a ProfileRecording (one header read, then every packet); raises AdsError. `progress(packetsRead, packets)` is called after each packet."""

class AngleAdjustment:
    """One angle-adjustment unit: a Z axis and up to two tilt axes, each recording a profile. Controllers from 1.3.0."""
    def __init__(self: AngleAdjustment, unitNumber: int) -> None:
        """RuntimeError for unit 0, a unit the controller lacks or a controller without digital outputs. No traffic."""
    class ErrorCode(enum.IntEnum):
        NoError = 0
        AxisError = 1
        BusyError = 2
        InvalidParameterError = 3
    NoError: ErrorCode
    AxisError: ErrorCode
    BusyError: ErrorCode
    InvalidParameterError: ErrorCode
    class Status(enum.IntEnum):
        Adjusting = 2
    Adjusting: Status
    class AdjustingStatusCode(enum.IntEnum):
        """The adjusting status code, passed through as an int."""
    class ProfileDataType(enum.IntEnum):
        AngleAdjustmentZ = 0
        AngleAdjustmentTx = 1
        AngleAdjustmentTy = 2
    AngleAdjustmentZ: ProfileDataType
    AngleAdjustmentTx: ProfileDataType
    AngleAdjustmentTy: ProfileDataType
    class AngleAdjustParameter:
        """The controller's adjustment values; members start at the library's defaults."""
        def __init__(self, adjustParamA: float = ..., analogChannel: int = ..., analogParam: float = ..., digitalOutputPort: int = ..., optionFlagA: bool = ..., optionFlagB: bool = ..., adjustParamB: float = ..., zAxisID: int = ..., zParamA: float = ..., zParamB: float = ..., zParamC: int = ..., zParamD: int = ..., zParamE: float = ..., txAxisID: int = ..., tyAxisID: int = ..., tiltParamATx: float = ..., tiltParamATy: float = ..., tiltParamBTx: float = ..., tiltParamBTy: float = ..., tiltParamCTx: int = ..., tiltParamCTy: int = ..., tiltParamDTx: int = ..., tiltParamDTy: int = ..., tiltParamETx: int = ..., tiltParamETy: int = ..., tiltParamFTx: float = ..., tiltParamFTy: float = ..., tiltParamG: int = ..., tiltParamH: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        adjustParamA: float  # in s
        analogChannel: int  # from 1 to the analog input count
        analogParam: float  # in V; from -5 to 20
        digitalOutputPort: int  # at most the digital output count; 0 = none
        optionFlagA: bool
        optionFlagB: bool
        adjustParamB: float  # in axis unit
        zAxisID: int  # from 1 to the axis count
        zParamA: float  # in axis unit
        zParamB: float  # in axis unit/s; above 0
        zParamC: int  # at most 1000
        zParamD: int
        zParamE: float  # in axis unit; 0 or more
        txAxisID: int  # at most the axis count; 0 = not used
        tyAxisID: int  # at most the axis count; 0 = not used
        tiltParamATx: float  # in axis unit; above 0 (while txAxisID is not 0)
        tiltParamATy: float  # in axis unit; above 0 (while tyAxisID is not 0)
        tiltParamBTx: float  # in axis unit; above 0 (while txAxisID is not 0)
        tiltParamBTy: float  # in axis unit; above 0 (while tyAxisID is not 0)
        tiltParamCTx: int  # at most 1000 (while txAxisID is not 0)
        tiltParamCTy: int  # at most 1000 (while tyAxisID is not 0)
        tiltParamDTx: int  # in axis unit/s
        tiltParamDTy: int  # in axis unit/s
        tiltParamETx: int  # from 1 to 99 (while txAxisID is not 0)
        tiltParamETy: int  # from 1 to 99 (while tyAxisID is not 0)
        tiltParamFTx: float  # in V; 0 or more (while txAxisID is not 0)
        tiltParamFTy: float  # in V; 0 or more (while tyAxisID is not 0)
        tiltParamG: int  # from 1 to 99 (while txAxisID or tyAxisID is not 0)
        tiltParamH: int  # in ms; from 1 to 99 (while txAxisID or tyAxisID is not 0)
        _fields: tuple[str, ...]
    class RotationCenter:
        """Stage axes and centre of the rotation."""
        def __init__(self, stageAxisID1: int = ..., stageAxisID2: int = ..., stageAxisID3: int = ..., subStageAxisID1: int = ..., subStageAxisID2: int = ..., subStageAxisID3: int = ..., centerX: float = ..., centerY: float = ..., centerZ: float = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        stageAxisID1: int  # from 1 to the axis count; each a different axis
        stageAxisID2: int  # from 1 to the axis count; each a different axis
        stageAxisID3: int  # from 1 to the axis count; each a different axis
        subStageAxisID1: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        subStageAxisID2: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        subStageAxisID3: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        centerX: float  # in axis unit
        centerY: float  # in axis unit
        centerZ: float  # in axis unit
        _fields: tuple[str, ...]
    ProfileData = ProfileData
    @overload
    def SetParameter(self: AngleAdjustment, parameter: AngleAdjustment.AngleAdjustParameter) -> AngleAdjustment.ErrorCode: ...
    @overload
    def SetParameter(self: AngleAdjustment, parameter: AngleAdjustment.AngleAdjustParameter, rotationCenter: AngleAdjustment.RotationCenter) -> AngleAdjustment.ErrorCode: ...
    def Start(self: AngleAdjustment) -> AngleAdjustment.ErrorCode:
        """Starts the adjustment set last; refused (nothing sent) when it breaks a rule or an axis is not ready."""
    def Stop(self: AngleAdjustment) -> AngleAdjustment.ErrorCode:
        """Always sends the stop."""
    def GetStatus(self: AngleAdjustment) -> AngleAdjustment.Status:
        """The unit's status, from the status snapshot."""
    def GetAdjustingStatus(self: AngleAdjustment) -> AngleAdjustment.AdjustingStatusCode:
        """The adjustment's phase, from the status snapshot."""
    def GetErrorAxisID(self: AngleAdjustment) -> int:
        """The axis the controller blames for a failed adjustment (0: none)."""
    def RequestProfileData(self: AngleAdjustment, type: AngleAdjustment.ProfileDataType, packetIndex: int) -> ProfileData:
        """One packet (1-based); raises AdsError."""
    def GetProfilePacketSumIndex(self: AngleAdjustment, type: AngleAdjustment.ProfileDataType) -> int:
        """Number of packets of the recording of `type`; raises AdsError."""
    def FetchProfileData(self: AngleAdjustment, type: AngleAdjustment.ProfileDataType, progress: object = None) -> ProfileRecording:
        """The whole recording of `type` as a ProfileRecording; `progress(packetsRead, packets)` is called after each packet."""

class Axis2D:
    """Two axes (main, sub) moved together as one group; each construction takes the next group number."""
    def __init__(self: Axis2D, mainAxis: int, subAxis: int) -> None:
        """ValueError for an axis out of range or equal axes, RuntimeError once as many groups as axes were made. No traffic."""
    class ErrorCode(enum.IntEnum):
        NoError = 0
        AlarmError = 1
        NotReadyError = 2
        BusyError = 3
        SensorError = 4
        LimitError = 5
        InvalidParameterError = 7
        TorqueLimitError = 8
    NoError: ErrorCode
    AlarmError: ErrorCode
    NotReadyError: ErrorCode
    BusyError: ErrorCode
    SensorError: ErrorCode
    LimitError: ErrorCode
    InvalidParameterError: ErrorCode
    TorqueLimitError: ErrorCode
    class Status(enum.IntEnum):
        Alarm = 0
        ServoOff = 1
        Stopped = 2
        StoppedMarked = 3
        Moving = 4
        SensorFault = 5
        CwLimit = 6
        CcwLimit = 7
        CwTorqueLimit = 8
        CcwTorqueLimit = 9
    Alarm: Status
    ServoOff: Status
    Stopped: Status
    StoppedMarked: Status
    Moving: Status
    SensorFault: Status
    CwLimit: Status
    CcwLimit: Status
    CwTorqueLimit: Status
    CcwTorqueLimit: Status
    class Point:
        """A position or distance of the group."""
        def __init__(self, x: float = ..., y: float = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        x: float
        y: float
        _fields: tuple[str, ...]
    def SetAxisNumber(self: Axis2D, mainAxis: int, subAxis: int) -> Axis2D.ErrorCode:
        """Stores both axes; InvalidParameterError for one out of range."""
    def GetAxisNumber(self: Axis2D) -> tuple:
        """Main and sub axis number."""
    @overload
    def MoveAbsolute(self: Axis2D, x: float, y: float) -> Axis2D.ErrorCode: ...
    @overload
    def MoveAbsolute(self: Axis2D, target: Axis2D.Point) -> Axis2D.ErrorCode: ...
    @overload
    def MoveRelative(self: Axis2D, dx: float, dy: float) -> Axis2D.ErrorCode: ...
    @overload
    def MoveRelative(self: Axis2D, distance: Axis2D.Point) -> Axis2D.ErrorCode: ...
    def MoveAbosoluteAngle(self: Axis2D, first: float, second: float) -> Axis2D.ErrorCode:
        """Checks and sends the values unchanged (the spelling is the C++ one)."""
    def MoveRelativeAngle(self: Axis2D, first: float, second: float) -> Axis2D.ErrorCode:
        """Angle move of the group by the two angles; checks the state first."""
    def Stop(self: Axis2D) -> Axis2D.ErrorCode:
        """Always sends the stop."""
    def SetSpeed(self: Axis2D, speed: float) -> Axis2D.ErrorCode:
        """The group's speed (axis unit/s); refused (nothing sent) unless above 0."""
    def SetAccelRate(self: Axis2D, accelRate: float) -> Axis2D.ErrorCode:
        """The group's acceleration; refused (nothing sent) unless above 0."""
    def SetDecelRate(self: Axis2D, decelRate: float) -> Axis2D.ErrorCode:
        """The group's deceleration; refused (nothing sent) unless above 0."""
    def GetErrorCode(self: Axis2D) -> Axis2D.ErrorCode:
        """The group's error code, from the status snapshot."""
    def GetStatus(self: Axis2D) -> Axis2D.Status:
        """The group's status, from the status snapshot."""
    def IsMoving(self: Axis2D) -> bool:
        """Either axis moving, from the status snapshot."""
    def GetActualPosition(self: Axis2D) -> Axis2D.Point:
        """Both axes' positions (snapshot) as a Point."""
    def GetTargetPosition(self: Axis2D) -> Axis2D.Point:
        """The commanded targets read from the controller; raises AdsError."""

class Axis3D:
    """A three-axis stage (X, Y, Z) with an optional sub-stage and rotation centre; each construction takes the next stage index."""
    def __init__(self: Axis3D, xAxis: int, yAxis: int, zAxis: int) -> None:
        """ValueError for an axis out of range or two equal axes, RuntimeError once as many stages as axes were made. No traffic."""
    class ErrorCode(enum.IntEnum):
        NoError = 0
        AlarmError = 1
        NotReadyError = 2
        BusyError = 3
        SensorError = 4
        LimitError = 5
        InvalidParameterError = 7
        TorqueLimitError = 8
    NoError: ErrorCode
    AlarmError: ErrorCode
    NotReadyError: ErrorCode
    BusyError: ErrorCode
    SensorError: ErrorCode
    LimitError: ErrorCode
    InvalidParameterError: ErrorCode
    TorqueLimitError: ErrorCode
    class Status(enum.IntEnum):
        Alarm = 0
        ServoOff = 1
        Stopped = 2
        StoppedMarked = 3
        Moving = 4
        SensorFault = 5
        CwLimit = 6
        CcwLimit = 7
        CwTorqueLimit = 8
        CcwTorqueLimit = 9
    Alarm: Status
    ServoOff: Status
    Stopped: Status
    StoppedMarked: Status
    Moving: Status
    SensorFault: Status
    CwLimit: Status
    CcwLimit: Status
    CwTorqueLimit: Status
    CcwTorqueLimit: Status
    class Point3D:
        """A position or distance of the stage."""
        def __init__(self, x: float = ..., y: float = ..., z: float = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        x: float
        y: float
        z: float
        _fields: tuple[str, ...]
    def GetAxisNumber(self: Axis3D) -> tuple:
        """The X, Y, Z axis numbers."""
    def SetStageNumber(self: Axis3D, xAxis: int, yAxis: int, zAxis: int) -> Axis3D.ErrorCode:
        """The stage's three axes; sends them, kept ones when refused."""
    def SetSubStageNumber(self: Axis3D, xAxis: int, yAxis: int, zAxis: int) -> Axis3D.ErrorCode:
        """The sub-stage's three axes (0 for none); sends them."""
    def SetRotationCenter(self: Axis3D, x: float, y: float, z: float) -> Axis3D.ErrorCode:
        """The centre the stage rotates about; sends it."""
    def SetSpeed(self: Axis3D, speed: float) -> Axis3D.ErrorCode:
        """The stage's speed (axis unit/s); refused (nothing sent) unless above 0."""
    def SetAccelRate(self: Axis3D, accelRate: float) -> Axis3D.ErrorCode:
        """The stage's acceleration; refused (nothing sent) unless above 0."""
    def SetDecelRate(self: Axis3D, decelRate: float) -> Axis3D.ErrorCode:
        """The stage's deceleration; refused (nothing sent) unless above 0."""
    @overload
    def MoveAbsolute(self: Axis3D, x: float, y: float, z: float) -> Axis3D.ErrorCode: ...
    @overload
    def MoveAbsolute(self: Axis3D, target: Axis3D.Point3D) -> Axis3D.ErrorCode: ...
    @overload
    def MoveAbsolute(self: Axis3D, x: float, y: float, z: float, motionParam1: int, motionParam2: int, motionParam3: int) -> Axis3D.ErrorCode: ...
    @overload
    def MoveAbsolute(self: Axis3D, target: Axis3D.Point3D, motionParam1: int, motionParam2: int, motionParam3: int) -> Axis3D.ErrorCode: ...
    @overload
    def MoveRelative(self: Axis3D, dx: float, dy: float, dz: float) -> Axis3D.ErrorCode: ...
    @overload
    def MoveRelative(self: Axis3D, distance: Axis3D.Point3D) -> Axis3D.ErrorCode: ...
    @overload
    def MoveRelative(self: Axis3D, dx: float, dy: float, dz: float, motionParam1: int, motionParam2: int, motionParam3: int) -> Axis3D.ErrorCode: ...
    @overload
    def MoveRelative(self: Axis3D, distance: Axis3D.Point3D, motionParam1: int, motionParam2: int, motionParam3: int) -> Axis3D.ErrorCode: ...
    def Stop(self: Axis3D) -> Axis3D.ErrorCode:
        """Always sends the stop."""
    def GetErrorCode(self: Axis3D) -> Axis3D.ErrorCode:
        """The stage's error code, from the status snapshot."""
    def GetStatus(self: Axis3D) -> Axis3D.Status:
        """The stage's status, from the status snapshot."""
    def IsMoving(self: Axis3D) -> bool:
        """Any of the three axes moving, from the status snapshot."""
    def GetActualPosition(self: Axis3D) -> Axis3D.Point3D:
        """The three axes' positions (snapshot) as a Point3D."""
    def GetTargetPosition(self: Axis3D) -> Axis3D.Point3D:
        """The commanded targets read from the controller; raises AdsError."""

class AxisComponents:
    """One motor axis (1-based). Commands check the axis state first and send nothing when refused; queries come from the status snapshot."""
    def __init__(self: AxisComponents, axisNumber: int) -> None:
        """Raises ValueError for axis 0 or above the controller's axis count. No traffic."""
    class ErrorCode(enum.IntEnum):
        NoError = 0
        AlarmError = 1
        NotReadyError = 2
        BusyError = 3
        SensorError = 4
        LimitError = 5
        InvalidParameterError = 7
        TorqueLimitError = 8
    NoError: ErrorCode
    AlarmError: ErrorCode
    NotReadyError: ErrorCode
    BusyError: ErrorCode
    SensorError: ErrorCode
    LimitError: ErrorCode
    InvalidParameterError: ErrorCode
    TorqueLimitError: ErrorCode
    class Status(enum.IntEnum):
        Alarm = 0
        ServoOff = 1
        Stopped = 2
        StoppedMarked = 3
        Moving = 4
        SensorFault = 5
        CwLimit = 6
        CcwLimit = 7
        CwTorqueLimit = 8
        CcwTorqueLimit = 9
    Alarm: Status
    ServoOff: Status
    Stopped: Status
    StoppedMarked: Status
    Moving: Status
    SensorFault: Status
    CwLimit: Status
    CcwLimit: Status
    CwTorqueLimit: Status
    CcwTorqueLimit: Status
    def MoveAbsolute(self: AxisComponents, target: float) -> AxisComponents.ErrorCode:
        """Sends the move to `target` when the move check passes; returns the check's result."""
    def MoveRelative(self: AxisComponents, distance: float) -> AxisComponents.ErrorCode:
        """Sends the move by `distance` when the check of its target passes."""
    def ReturnOrigin(self: AxisComponents) -> AxisComponents.ErrorCode:
        """Sends the origin return."""
    def Stop(self: AxisComponents) -> AxisComponents.ErrorCode:
        """Always sends the stop; returns the state found."""
    def TurnOnServo(self: AxisComponents) -> AxisComponents.ErrorCode:
        """Sends servo on unless refused."""
    def TurnOffServo(self: AxisComponents) -> AxisComponents.ErrorCode:
        """Always sends servo off."""
    def ResetError(self: AxisComponents) -> AxisComponents.ErrorCode:
        """Always sends the error reset."""
    def SetSineMotion(self: AxisComponents, on: bool) -> AxisComponents.ErrorCode:
        """Always sends sine motion on or off."""
    def SetMaxSpeed(self: AxisComponents, maxSpeed: float) -> AxisComponents.ErrorCode:
        """Sends the value; InvalidParameterError for a value not greater than 0."""
    def SetAccelTime(self: AxisComponents, accelTime: float) -> AxisComponents.ErrorCode:
        """As SetMaxSpeed."""
    def SetDecelTime(self: AxisComponents, decelTime: float) -> AxisComponents.ErrorCode:
        """As SetMaxSpeed."""
    def SetFulcrumSpan(self: AxisComponents, fulcrumSpan: float) -> AxisComponents.ErrorCode:
        """As SetMaxSpeed."""
    def SetEncoderStepLength(self: AxisComponents, stepLength: float) -> AxisComponents.ErrorCode:
        """As SetMaxSpeed."""
    def SetCWTorqueLimit(self: AxisComponents, torqueLimit: float) -> AxisComponents.ErrorCode:
        """Sends the value; InvalidParameterError outside 0 to 6553.5."""
    def SetCCWTorqueLimit(self: AxisComponents, torqueLimit: float) -> AxisComponents.ErrorCode:
        """As SetCWTorqueLimit."""
    def GetErrorCode(self: AxisComponents) -> AxisComponents.ErrorCode:
        """The axis error. Sends nothing."""
    def GetStatus(self: AxisComponents) -> AxisComponents.Status:
        """The axis state. Sends nothing."""
    def GetActualPosition(self: AxisComponents) -> float:
        """The actual position from the snapshot."""
    def GetTargetPosition(self: AxisComponents) -> float:
        """The commanded target read from the controller; raises AdsError."""
    def IsServoOn(self: AxisComponents) -> bool:
        """Servo on, from the status snapshot."""
    def IsServoAlarm(self: AxisComponents) -> bool:
        """Servo alarm, from the status snapshot."""
    def IsMoving(self: AxisComponents) -> bool:
        """Moving, from the status snapshot."""
    def IsOriginSignalOn(self: AxisComponents) -> bool:
        """The origin sensor is on (snapshot)."""
    def IsCwLimitSignalOn(self: AxisComponents) -> bool:
        """The clockwise limit switch is on (snapshot)."""
    def IsCcwLimitSignalOn(self: AxisComponents) -> bool:
        """The counter-clockwise limit switch is on (snapshot)."""
    def IsCwTorqueLimitOn(self: AxisComponents) -> bool:
        """The clockwise torque limit is reached (snapshot)."""
    def IsCcwTorqueLimitOn(self: AxisComponents) -> bool:
        """The counter-clockwise torque limit is reached (snapshot)."""
    def IsOriginReturnSucceeded(self: AxisComponents) -> bool:
        """The last origin return succeeded (snapshot)."""
    def IsOriginReturnSucceed(self: AxisComponents) -> bool:
        """The same as IsOriginReturnSucceeded."""

def EnableStatusPush(cycle: object = 10) -> None:
    """Has the controller push the status record on change, looked at every `cycle` (ms or timedelta), for the rest of the process; the link polls while it is refused or lost. Never raises a refusal (GetStatusPushState().refusal)."""

def GetStatusPushState() -> StatusPushState:
    """Whether push is on and what the snapshot comes from now. No traffic."""

class IO:
    """The controller's digital and analog I/O (controllers from 1.3.0); channels and ports are 1-based."""
    def __init__(self: IO) -> None:
        """No traffic."""
    class AnalogIOType(enum.IntEnum):
        AnalogInput = 0
        AnalogOutput = 1
    AnalogInput: AnalogIOType
    AnalogOutput: AnalogIOType
    class DigitalIOType(enum.IntEnum):
        DigitalInput = 0
        DigitalOutput = 1
    DigitalInput: DigitalIOType
    DigitalOutput: DigitalIOType
    RepetitionCountForever: int
    def GetAnalogValue(self: IO, type: IO.AnalogIOType, channel: int) -> float:
        """An analog input (snapshot) or output (read; raises AdsError)."""
    def GetPortState(self: IO, type: IO.DigitalIOType, port: int) -> bool:
        """A digital port read from the controller; raises AdsError."""
    def SetAnalogValue(self: IO, channel: int, value: float) -> None:
        """Sets an analog output (V); NaN, infinity and a channel outside the count raise ValueError (nothing sent)."""
    def SetPortState(self: IO, port: int, on: bool) -> None:
        """Switches a digital output; a port outside the count raises ValueError (nothing sent)."""
    def SetPulseOutput(self: IO, port: int, pulseParam1: int, pulseParam2: int, pulseParam3: int, repetitionCount: int) -> None:
        """A pulse train; RepetitionCountForever repeats."""

class PowerMeter:
    """The optical power-meter channels (1-based); controllers from 1.3.3."""
    def __init__(self: PowerMeter) -> None:
        """RuntimeError on a controller below 1.3.3. No traffic."""
    class AllowedRange(enum.IntEnum):
        RangeMinus60 = -60
        RangeMinus50 = -50
        RangeMinus40 = -40
        RangeMinus30 = -30
        RangeMinus20 = -20
        RangeMinus10 = -10
        Range0 = 0
        Range10 = 10
        Range20 = 20
        Range32767 = 32767
        RangeUnknown = -32768
    RangeMinus60: AllowedRange
    RangeMinus50: AllowedRange
    RangeMinus40: AllowedRange
    RangeMinus30: AllowedRange
    RangeMinus20: AllowedRange
    RangeMinus10: AllowedRange
    Range0: AllowedRange
    Range10: AllowedRange
    Range20: AllowedRange
    Range32767: AllowedRange
    RangeUnknown: AllowedRange
    class ErrorCode(enum.IntEnum):
        NoError = 0
        InvalidChannelError = 1
        InvalidRangeError = 2
        InvalidParameterError = 3
    NoError: ErrorCode
    InvalidChannelError: ErrorCode
    InvalidRangeError: ErrorCode
    InvalidParameterError: ErrorCode
    def GetPower(self: PowerMeter, channel: int) -> float:
        """Power of a channel (dBm), from the status snapshot."""
    def GetRange(self: PowerMeter, channel: int) -> PowerMeter.AllowedRange:
        """The current range (one read); raises AdsError."""
    def GetWaveLength(self: PowerMeter, channel: int) -> float:
        """The current wavelength (one read); raises AdsError."""
    def SetRange(self: PowerMeter, channel: int, range: PowerMeter.AllowedRange) -> PowerMeter.ErrorCode:
        """A channel's range; refused (nothing sent) for a channel or range the meter lacks."""
    def SetWaveLength(self: PowerMeter, channel: int, waveLength: float) -> PowerMeter.ErrorCode:
        """A channel's wavelength (nm); refused (nothing sent) for NaN, infinity or a channel the meter lacks."""
    def PauseCommunication(self: PowerMeter, channel: int, pause: bool) -> PowerMeter.ErrorCode:
        """Controllers from 1.3.11."""

class Profile:
    """The controller's profile scan (one per process): set, start, stop, follow and fetch the recording."""
    def __init__(self: Profile) -> None:
        """RuntimeError for a second Profile of the process. No traffic."""
    class ErrorCode(enum.IntEnum):
        NoError = 0
        AxisError = 1
        BusyError = 2
        InvalidParameterError = 3
    NoError: ErrorCode
    AxisError: ErrorCode
    BusyError: ErrorCode
    InvalidParameterError: ErrorCode
    class Status(enum.IntEnum):
        Scanning = 2
    Scanning: Status
    class ProfileParameter:
        """The controller's scan values; every member starts at 0."""
        def __init__(self, axisID1: int = ..., axisID2: int = ..., axisID3: int = ..., analogChannel1: int = ..., analogChannel2: int = ..., profileParamA: float = ..., profileParamB: float = ..., profileParamC: float = ..., profileParamD: float = ..., profileParamE: float = ..., profileParamF: float = ..., profileParamG: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        axisID1: int  # at most the axis count; 0 = none
        axisID2: int  # at most the axis count; 0 = not used
        axisID3: int  # at most the axis count; 0 = not used
        analogChannel1: int  # from 1 to the analog input count
        analogChannel2: int  # at most the analog input count; 0 = not used
        profileParamA: float  # in axis unit; 0 or more
        profileParamB: float  # in axis unit; 0 or more
        profileParamC: float  # in ms; 0 or more
        profileParamD: float  # in axis unit; above 0
        profileParamE: float  # in axis unit/s; above 0
        profileParamF: float  # in axis unit/s; above 0
        profileParamG: int
        _fields: tuple[str, ...]
    class RotationCenter:
        """Stage axes and centre of the rotation."""
        def __init__(self, stageAxisID1: int = ..., stageAxisID2: int = ..., stageAxisID3: int = ..., subStageAxisID1: int = ..., subStageAxisID2: int = ..., subStageAxisID3: int = ..., centerX: float = ..., centerY: float = ..., centerZ: float = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        stageAxisID1: int  # from 1 to the axis count; each a different axis
        stageAxisID2: int  # from 1 to the axis count; each a different axis
        stageAxisID3: int  # from 1 to the axis count; each a different axis
        subStageAxisID1: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        subStageAxisID2: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        subStageAxisID3: int  # at most the axis count; 0 = none, else an axis not named elsewhere in the centre
        centerX: float  # in axis unit
        centerY: float  # in axis unit
        centerZ: float  # in axis unit
        _fields: tuple[str, ...]
    ProfileData = ProfileData
    @overload
    def SetProfile(self: Profile, parameter: Profile.ProfileParameter) -> Profile.ErrorCode: ...
    @overload
    def SetProfile(self: Profile, parameter: Profile.ProfileParameter, rotationCenter: Profile.RotationCenter) -> Profile.ErrorCode: ...
    def Start(self: Profile) -> Profile.ErrorCode:
        """Starts the scan set last; refused (nothing sent) when it breaks a rule."""
    def Stop(self: Profile) -> Profile.ErrorCode:
        """Always sends the stop."""
    def GetProfileStatus(self: Profile) -> Profile.Status:
        """The scan's status, from the status snapshot."""
    def GetProfilePacketSumIndex(self: Profile) -> int:
        """Number of packets recorded; raises AdsError."""
    @overload
    def RequestProfileData(self: Profile, packetIndex: int) -> ProfileData: ...
    @overload
    def RequestProfileData(self: Profile, packetIndex: int, flag: bool) -> ProfileData: ...
    def FetchProfileData(self: Profile, progress: object = None) -> ProfileRecording:
        """The whole recording as a ProfileRecording; `progress(packetsRead, packets)` is called after each packet."""

class ProfileData:
    """One packet of a recorded profile: header values, packet index, point count and five columns of 1000 float64 (from dataCount on 0)."""
    def __init__(self: ProfileData) -> None: ...
    kPointsPerPacket: int
    headerValue1: int
    headerValue2: int
    headerValue3: int
    headerValue4: int
    headerValue5: int
    reserved1: int
    packetIndex: int
    dataCount: int
    reserved2: int
    column1: numpy.ndarray
    column2: numpy.ndarray
    column3: numpy.ndarray
    column4: numpy.ndarray
    column5: numpy.ndarray

class ProfileRecording:
    """A whole recorded profile: the header values, the packet count and every point as a structured NumPy array."""
    headerValues: tuple  # The five header values of the recording.
    packetCount: int  # Packets the recording was fetched in.
    points: numpy.ndarray  # Every point: a structured float64 array with fields column1 .. column5.
    column1: numpy.ndarray  # points['column1'].
    column2: numpy.ndarray  # points['column2'].
    column3: numpy.ndarray  # points['column3'].
    column4: numpy.ndarray  # points['column4'].
    column5: numpy.ndarray  # points['column5'].
    def __len__(self: ProfileRecording) -> int: ...

class StatusMode(enum.IntEnum):
    Polling = 0
    Push = 1

class StatusPushState:
    """Whether status by push is on, the mode in use, the cycle asked for and the controller's refusal code (0 when it did not refuse)."""
    def __init__(self, enabled: bool = ..., mode: StatusMode = ..., cycle: object = ..., refusal: int = ...) -> None:
        """Members start at the C++ defaults; any may be given by name."""
    enabled: bool
    mode: StatusMode
    cycle: datetime.timedelta
    refusal: int
    _fields: tuple[str, ...]

class System:
    """The connection as a whole; one instance per process (System.GetInstance()). Every call is thread-safe and none raises."""
    class ErrorCode(enum.IntEnum):
        NoError = 0
        ConnectionLostError = 1
        VersionCheckError = 2
    NoError: ErrorCode
    ConnectionLostError: ErrorCode
    VersionCheckError: ErrorCode
    @staticmethod
    def GetInstance() -> System:
        """The one instance of the process. No traffic."""
    def SetAddress(self: System, address: object) -> None:
        """Takes the controller's AMS Net ID ("A.B.C.D.E.F", 6 bytes or 6 ints) and starts connecting in the background; returns at once."""
    def GetCurrentErrorCode(self: System) -> System.ErrorCode:
        """ConnectionLostError while the link is lost, else VersionCheckError after a version error, else NoError. No traffic."""
    def IsConnected(self: System) -> bool:
        """The link's connected flag."""
    def IsEmergencyAsserted(self: System) -> bool:
        """The emergency flag from a fresh status."""
    def IsError(self: System) -> bool:
        """True when any system error is set."""

def ToString(result: WaitResult) -> str:
    """"Done", "Failed", "TimedOut" or "LinkLost"."""

class WaitResult(enum.IntEnum):
    Done = 0
    Failed = 1
    TimedOut = 2
    LinkLost = 3

def WaitUntilConnected(timeout: object) -> bool:
    """True as soon as queries answer from a snapshot of the current connection; False when `timeout` (ms or timedelta) passed first. Ctrl-C interrupts it."""

@overload
def WaitUntilDone(target: Alignment, timeout: object, progress: Optional[function] = None) -> WaitResult: ...
@overload
def WaitUntilDone(target: AngleAdjustment, timeout: object, progress: Optional[function] = None) -> WaitResult: ...
@overload
def WaitUntilDone(target: Profile, timeout: object, progress: Optional[function] = None) -> WaitResult: ...

@overload
def WaitUntilStopped(target: AxisComponents, timeout: object, progress: Optional[function] = None) -> WaitResult: ...
@overload
def WaitUntilStopped(target: Axis2D, timeout: object, progress: Optional[function] = None) -> WaitResult: ...
@overload
def WaitUntilStopped(target: Axis3D, timeout: object, progress: Optional[function] = None) -> WaitResult: ...

kWaitStartGrace: int

from . import log as log
from . import notifications as notifications
from . import runs as runs
from . import secure as secure
class Ads:
    """Configuration of the built-in ADS transport; process-wide and thread-safe."""
    @staticmethod
    def AddRemoteRoute(host: str, routeName: str, netIdToAdd: object, hostAddressForTheController: str, user: str, password: str, temporary: bool = False, timeout: object = 5000, port: int = 48899) -> Ads.RouteResult:
        """Asks the controller to add a route for `netIdToAdd`; the password is sent once and never kept."""

    @staticmethod
    def AddRoute(netId: object, host: str, tcpPort: int = 48898) -> None:
        """Sends requests for `netId` to host:tcpPort; replaces an earlier route for it."""

    @staticmethod
    def AddSecureRoute(netId: object, route: Ads.SecureRoute) -> None:
        """Sends requests for `netId` over Secure ADS as `route` says, replacing its route; ValueError naming the field for a route that cannot work. Reads no file."""

    @staticmethod
    def Discover(broadcastAddress: str = '255.255.255.255', timeout: object = 2000, port: int = 48899) -> Ads.DiscoverResult:
        """Collects every answer to one identify request until `timeout` ms have passed."""

    class DiscoverResult:
        """The answers of Discover."""
        def __init__(self, result: int = ..., systems: object = ..., truncated: bool = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        result: int
        systems: List[Ads.SystemIdentity]
        truncated: bool
        _fields: tuple[str, ...]

    @staticmethod
    def Identify(host: str, port: int = 48899, timeout: object = 2000) -> Ads.IdentifyResult:
        """Asks one host who it is; waits up to `timeout` ms. Never raises: see .result."""

    class IdentifyResult:
        """The answer of Identify."""
        def __init__(self, result: int = ..., system: object = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        result: int
        system: Ads.SystemIdentity
        _fields: tuple[str, ...]

    @staticmethod
    def LocalAddressToward(host: str) -> str:
        """The IPv4 address this computer sends from to reach `host` ("" when none)."""

    @staticmethod
    def ProbeSecureRoute(netId: object, timeout: object) -> Ads.SecureProbe:
        """One connection attempt to the secure route of `netId` within `timeout` (ms or timedelta), each step reported; sends no AMS frame and never raises."""

    @staticmethod
    def RemoveRoute(netId: object) -> None:
        """Forgets the route for `netId`."""

    class RouteResult:
        """The outcome of AddRemoteRoute."""
        def __init__(self, result: int = ..., answered: bool = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        result: int
        answered: bool
        _fields: tuple[str, ...]

    @staticmethod
    def SecureAdsAvailable() -> bool:
        """True when this build can make secure connections."""

    class SecureAuth(enum.IntEnum):
        PresharedKey = 0
        SelfSigned = 1
        SharedCa = 2

    class SecureProbe:
        """What one secure connection attempt found."""
        def __init__(self, result: int = ..., failedStep: str = ..., detail: str = ..., protocol: str = ..., cipher: str = ..., peerSubject: str = ..., peerFingerprint: str = ..., peerHostName: str = ..., answerFlags: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        result: int
        failedStep: str
        detail: str
        protocol: str
        cipher: str
        peerSubject: str
        peerFingerprint: str
        peerHostName: str
        answerFlags: int
        _fields: tuple[str, ...]

    class SecureRoute:
        """A controller reached over Secure ADS: file names for keys and passwords, never the secrets (orvmotion/AdsSecure.h)."""
        def __init__(self, host: str = ..., tcpPort: int = ..., auth: SecureAuth = ..., pskIdentity: str = ..., pskKeyFile: str = ..., pskPasswordFile: str = ..., pskIdentityCaseSensitive: bool = ..., certificateFile: str = ..., keyFile: str = ..., fingerprint: str = ..., caFile: str = ..., checkCommonName: bool = ..., commonName: str = ..., hostName: str = ..., addRemote: bool = ..., routeUser: str = ..., routePasswordFile: str = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        host: str
        tcpPort: int
        auth: SecureAuth
        pskIdentity: str
        pskKeyFile: str
        pskPasswordFile: str
        pskIdentityCaseSensitive: bool
        certificateFile: str
        keyFile: str
        fingerprint: str
        caFile: str
        checkCommonName: bool
        commonName: str
        hostName: str
        addRemote: bool
        routeUser: str
        routePasswordFile: str
        _fields: tuple[str, ...]

    @staticmethod
    def SetLocalNetId(netId: object) -> None:
        """The source Net ID this process presents."""

    @staticmethod
    def SetTimeouts(request: object, connect: object) -> None:
        """Request and connect timeouts, in milliseconds or as datetime.timedelta."""

    class SystemIdentity:
        """What one system says about itself."""
        def __init__(self, address: str = ..., netId: object = ..., computerName: str = ..., hasVersion: bool = ..., versionMajor: int = ..., versionMinor: int = ..., versionBuild: int = ..., hasOsVersion: bool = ..., osMajor: int = ..., osMinor: int = ..., osBuild: int = ..., osPlatform: int = ..., osServicePack: str = ..., fingerprint: str = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        address: str
        netId: List[int[6]]
        computerName: str
        hasVersion: bool
        versionMajor: int
        versionMinor: int
        versionBuild: int
        hasOsVersion: bool
        osMajor: int
        osMinor: int
        osBuild: int
        osPlatform: int
        osServicePack: str
        fingerprint: str
        _fields: tuple[str, ...]

    kDiscoveryBadAnswer: int

    kDiscoveryBadArgument: int

    kDiscoveryDefaultTimeout: int

    kDiscoveryMaxSystems: int

    kDiscoveryMaxText: int

    kDiscoveryPort: int

    kDiscoveryTimeout: int

    kDiscoveryUnreachable: int

    kSecureAdsPort: int


class Capabilities:
    """What the connected controller offers, and the constructors' checks as answers."""
    @staticmethod
    def CheckAlignmentUnit(unitNumber: int) -> Capabilities.Refusal:
        """Alignment(unitNumber)."""

    @staticmethod
    def CheckAngleAdjustmentUnit(unitNumber: int) -> Capabilities.Refusal:
        """AngleAdjustment(unitNumber)."""

    @staticmethod
    def CheckAxis(axis: int) -> Capabilities.Refusal:
        """AxisComponents(axis)."""

    @staticmethod
    def CheckGroup(mainAxis: int, subAxis: int) -> Capabilities.Refusal:
        """Axis2D(mainAxis, subAxis), including the group count."""

    @staticmethod
    def CheckNextAlignment() -> Capabilities.Refusal:
        """Alignment(): whether a unit is left for the next default construction."""

    @staticmethod
    def CheckNextProfile() -> Capabilities.Refusal:
        """Profile(): whether the process may still construct one."""

    @staticmethod
    def CheckStage(xAxis: int, yAxis: int, zAxis: int) -> Capabilities.Refusal:
        """Axis3D(xAxis, yAxis, zAxis), including the stage count."""

    class Controller:
        """The controller as the link knows it now."""
        versionText: str
        reported: Diagnostics.ControllerCounts
        bounds: Diagnostics.ControllerCounts
        profilePacketSize: int
        def Has(self: Capabilities.Controller, feature: Capabilities.Feature) -> bool:
            """Whether the controller's version has `feature`."""

    @staticmethod
    def Current() -> Capabilities.Controller:
        """The controller as the link knows it now."""

    class Feature(enum.IntEnum):
        StatusCodes = 0
        Io = 1
        AngleAdjustment = 2
        LoopBack = 3
        AnalogInfo = 4
        MotionParameters = 5
        PowerMeters = 6
        PowerMeterPause = 7

    @staticmethod
    def MessageOf(refusal: Capabilities.Refusal) -> str:
        """The message the constructor would end the process with."""

    class Refusal(enum.IntEnum):
        NoRefusal = 0
        ArgumentOutOfRange = 1
        InvalidArgument = 2
        InvalidOperation = 3

    @staticmethod
    def VersionNeeded(feature: Capabilities.Feature) -> str:
        """The lowest controller version with `feature`, e.g. "1.3.0"."""


class Diagnostics:
    """Link-level facts and probes for tools and troubleshooting."""
    @staticmethod
    def AdsErrorName(code: int) -> str:
        """The name of an ADS result code ("" when it has none)."""

    @staticmethod
    def AdsStateName(adsState: int) -> str:
        """The name of an ADS state ("Run" for 5)."""

    class ControllerCounts:
        """Numbers of units, channels and ports."""
        def __init__(self, axes: int = ..., alignmentUnits: int = ..., powerMeterChannels: int = ..., profileUnits: int = ..., angleAdjustmentUnits: int = ..., digitalInputs: int = ..., digitalOutputs: int = ..., analogInputs: int = ..., analogOutputs: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        axes: int
        alignmentUnits: int
        powerMeterChannels: int
        profileUnits: int
        angleAdjustmentUnits: int
        digitalInputs: int
        digitalOutputs: int
        analogInputs: int
        analogOutputs: int
        _fields: tuple[str, ...]

    class ControllerInfo:
        """The controller as the link saw it at its last connection."""
        def __init__(self, versionText: str = ..., reported: object = ..., bounds: object = ..., profilePacketSize: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        versionText: str
        reported: Diagnostics.ControllerCounts
        bounds: Diagnostics.ControllerCounts
        profilePacketSize: int
        _fields: tuple[str, ...]

    @staticmethod
    def DescribeAdsError(code: int) -> str:
        """One line for people about an ADS result code."""

    @staticmethod
    def GetControllerInfo() -> Diagnostics.ControllerInfo:
        """The controller information of the last connection. No traffic."""

    @staticmethod
    def GetLinkState() -> Diagnostics.LinkState:
        """Connected flag, system error and last ADS result of the link. No traffic."""

    @staticmethod
    def IsVersionAtLeast(major: int, minor: int, patch: int) -> bool:
        """The link's version test against the controller of the last connection."""

    class LinkState:
        """Connected flag, system error and last ADS result."""
        def __init__(self, connected: bool = ..., systemError: int = ..., lastAdsError: int = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        connected: bool
        systemError: int
        lastAdsError: int
        _fields: tuple[str, ...]

    @staticmethod
    def ParseVersion(versionText: str) -> List[int]:
        """The numbers of the first version run of a text."""

    @staticmethod
    def WaitUntilReady(limit: object) -> bool:
        """Waits up to `limit` (ms or timedelta) until the link is connected and holds a status read of this connection; False when the limit passed. Ctrl-C interrupts it."""


class ParameterRules:
    """Why a parameter block is refused: the very rules the sets apply."""
    class BrokenRule:
        """One broken rule."""
        def __init__(self, structure: str = ..., member: str = ..., value: str = ..., allowed: str = ..., condition: str = ...) -> None:
            """Members start at the C++ defaults; any may be given by name."""
        structure: str
        member: str
        value: str
        allowed: str
        condition: str
        _fields: tuple[str, ...]

    @staticmethod
    def Describe(rule: ParameterRules.BrokenRule) -> str:
        """One line: "powerMeterRange = -25: must be one of ..."."""

    @overload
    @staticmethod
    def Explain(parameter: Alignment.SingleParameter, center: Optional[Alignment.RotationCenter] = None) -> List[ParameterRules.BrokenRule]: ...
    @overload
    @staticmethod
    def Explain(parameter: Alignment.FlatParameter, center: Optional[Alignment.RotationCenter] = None) -> List[ParameterRules.BrokenRule]: ...
    @overload
    @staticmethod
    def Explain(parameter: Alignment.FocusParameter, center: Optional[Alignment.RotationCenter] = None) -> List[ParameterRules.BrokenRule]: ...
    @overload
    @staticmethod
    def Explain(parameter: Alignment.LoopBackParameter, center: Optional[Alignment.RotationCenter] = None) -> List[ParameterRules.BrokenRule]: ...
    @overload
    @staticmethod
    def Explain(parameter: Alignment.TwoChRotationParameter, center: Optional[Alignment.RotationCenter] = None) -> List[ParameterRules.BrokenRule]: ...
    @overload
    @staticmethod
    def Explain(parameter: Alignment.MMFRotationParameter, center: Optional[Alignment.RotationCenter] = None) -> List[ParameterRules.BrokenRule]: ...
    @overload
    @staticmethod
    def Explain(parameter: AngleAdjustment.AngleAdjustParameter, center: Optional[AngleAdjustment.RotationCenter] = None) -> List[ParameterRules.BrokenRule]: ...
    @overload
    @staticmethod
    def Explain(parameter: Profile.ProfileParameter, center: Optional[Profile.RotationCenter] = None) -> List[ParameterRules.BrokenRule]: ...
