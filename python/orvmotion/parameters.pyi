"""Type stubs of orvmotion.parameters; python/generate_stubs.py writes them."""

import dataclasses

from . import Alignment, AngleAdjustment, Profile

def snake_case(name: str) -> str: ...

@dataclasses.dataclass
class AngleAdjust:
    """An angle adjustment: Z to contact, then the tilts.

The members of C++ `AngleAdjustment.AngleAdjustParameter` in snake_case, with their unit and rule:

    adjust_param_a: adjustParamA; in s
    analog_channel: analogChannel; from 1 to the analog input count
    analog_param: analogParam; in V; from -5 to 20
    digital_output_port: digitalOutputPort; at most the digital output count; 0 = none
    option_flag_a: optionFlagA
    option_flag_b: optionFlagB
    adjust_param_b: adjustParamB; in axis unit
    z_axis_id: zAxisID; from 1 to the axis count
    z_param_a: zParamA; in axis unit
    z_param_b: zParamB; in axis unit/s; above 0
    z_param_c: zParamC; at most 1000
    z_param_d: zParamD
    z_param_e: zParamE; in axis unit; 0 or more
    tx_axis_id: txAxisID; at most the axis count; 0 = not used
    ty_axis_id: tyAxisID; at most the axis count; 0 = not used
    tilt_param_a_tx: tiltParamATx; in axis unit; above 0 (while txAxisID is not 0)
    tilt_param_a_ty: tiltParamATy; in axis unit; above 0 (while tyAxisID is not 0)
    tilt_param_b_tx: tiltParamBTx; in axis unit; above 0 (while txAxisID is not 0)
    tilt_param_b_ty: tiltParamBTy; in axis unit; above 0 (while tyAxisID is not 0)
    tilt_param_c_tx: tiltParamCTx; at most 1000 (while txAxisID is not 0)
    tilt_param_c_ty: tiltParamCTy; at most 1000 (while tyAxisID is not 0)
    tilt_param_d_tx: tiltParamDTx; in axis unit/s
    tilt_param_d_ty: tiltParamDTy; in axis unit/s
    tilt_param_e_tx: tiltParamETx; from 1 to 99 (while txAxisID is not 0)
    tilt_param_e_ty: tiltParamETy; from 1 to 99 (while tyAxisID is not 0)
    tilt_param_f_tx: tiltParamFTx; in V; 0 or more (while txAxisID is not 0)
    tilt_param_f_ty: tiltParamFTy; in V; 0 or more (while tyAxisID is not 0)
    tilt_param_g: tiltParamG; from 1 to 99 (while txAxisID or tyAxisID is not 0)
    tilt_param_h: tiltParamH; in ms; from 1 to 99 (while txAxisID or tyAxisID is not 0)"""
    adjust_param_a: float = 10.0
    analog_channel: int = 0
    analog_param: float = 0.01
    digital_output_port: int = 0
    option_flag_a: bool = False
    option_flag_b: bool = False
    adjust_param_b: float = 0.0
    z_axis_id: int = 0
    z_param_a: float = 1000.0
    z_param_b: float = 500.0
    z_param_c: int = 50
    z_param_d: int = 50
    z_param_e: float = 100.0
    tx_axis_id: int = 4
    ty_axis_id: int = 5
    tilt_param_a_tx: float = 4.0
    tilt_param_a_ty: float = 4.0
    tilt_param_b_tx: float = 0.5
    tilt_param_b_ty: float = 0.5
    tilt_param_c_tx: int = 50
    tilt_param_c_ty: int = 50
    tilt_param_d_tx: int = 50
    tilt_param_d_ty: int = 50
    tilt_param_e_tx: int = 2
    tilt_param_e_ty: int = 2
    tilt_param_f_tx: float = 0.05
    tilt_param_f_ty: float = 0.05
    tilt_param_g: int = 2
    tilt_param_h: int = 5
    def to_cpp(self) -> AngleAdjustment.AngleAdjustParameter: ...
    @classmethod
    def from_cpp(cls, value: AngleAdjustment.AngleAdjustParameter) -> AngleAdjust: ...

@dataclasses.dataclass
class FlatSearch:
    """A flat search on two axes.

The members of C++ `Alignment.FlatParameter` in snake_case, with their unit and rule:

    x_axis_id: xAxisID; from 1 to the axis count
    y_axis_id: yAxisID; from 1 to the axis count
    auxiliary_axis_id: auxiliaryAxisID; at most the axis count; 0 = none, else not a search axis
    angle_x: angleX; in deg; from -45 to 45
    angle_y: angleY; in deg; from -45 to 45
    power_meter_channel: powerMeterChannel; from 1 to the power-meter channel count
    analog_channel: analogChannel; from 1 to the analog input count
    option_flag_a: optionFlagA
    option_flag_b: optionFlagB
    power_meter_range: powerMeterRange; in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
    channel_param_a: channelParamA; in µW; from 0 to 10
    channel_param_b: channelParamB; in %; from 0 to 99.99
    axis_param_ax: axisParamAX; in axis unit; above 0
    axis_param_ay: axisParamAY; in axis unit; above 0
    axis_param_bx: axisParamBX; in axis unit; above 0
    axis_param_by: axisParamBY; in axis unit; above 0
    search_param_i: searchParamI; in ms; 0 or more
    axis_param_cx: axisParamCX; in axis unit/s; above 0
    axis_param_cy: axisParamCY; in axis unit/s; above 0
    axis_param_dx: axisParamDX; in axis unit; above 0
    axis_param_dy: axisParamDY; in axis unit; above 0
    axis_param_ex: axisParamEX; at most 1000
    axis_param_ey: axisParamEY; at most 1000
    axis_param_fx: axisParamFX; in %; from 0 to 99.99
    axis_param_fy: axisParamFY; in %; from 0 to 99.99
    axis_param_gx: axisParamGX; in axis unit; 0 or more
    axis_param_gy: axisParamGY; in axis unit; 0 or more
    search_param_j: searchParamJ; from 1 to 99
    search_param_k: searchParamK; from 1 to 99"""
    x_axis_id: int = 0
    y_axis_id: int = 0
    auxiliary_axis_id: int = 0
    angle_x: float = 0.0
    angle_y: float = 0.0
    power_meter_channel: int = 1
    analog_channel: int = 1
    option_flag_a: bool = False
    option_flag_b: bool = False
    power_meter_range: int = -20
    channel_param_a: float = 0.1
    channel_param_b: float = 25.0
    axis_param_ax: float = 500.0
    axis_param_ay: float = 500.0
    axis_param_bx: float = 5.0
    axis_param_by: float = 5.0
    search_param_i: float = 0.0
    axis_param_cx: float = 500.0
    axis_param_cy: float = 500.0
    axis_param_dx: float = 25.0
    axis_param_dy: float = 25.0
    axis_param_ex: int = 50
    axis_param_ey: int = 50
    axis_param_fx: float = 0.0
    axis_param_fy: float = 0.0
    axis_param_gx: float = 0.5
    axis_param_gy: float = 0.5
    search_param_j: int = 2
    search_param_k: int = 10
    def to_cpp(self) -> Alignment.FlatParameter: ...
    @classmethod
    def from_cpp(cls, value: Alignment.FlatParameter) -> FlatSearch: ...

@dataclasses.dataclass
class FocusSearch:
    """A focus search on three axes.

The members of C++ `Alignment.FocusParameter` in snake_case, with their unit and rule:

    sub_mode: subMode; at most 2
    x_axis_id: xAxisID; from 1 to the axis count
    y_axis_id: yAxisID; from 1 to the axis count
    z_axis_id: zAxisID; from 1 to the axis count
    auxiliary_axis_id: auxiliaryAxisID; at most the axis count; 0 = none, else not a search axis
    angle_x: angleX; in deg; from -45 to 45
    angle_y: angleY; in deg; from -45 to 45
    power_meter_channel: powerMeterChannel; from 1 to the power-meter channel count
    analog_channel: analogChannel; from 1 to the analog input count
    option_flag_a: optionFlagA
    option_flag_b: optionFlagB
    power_meter_range: powerMeterRange; in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
    channel_param_a: channelParamA; in µW; from 0 to 10
    channel_param_b: channelParamB; in %; from 0 to 99.99
    search_param_h: searchParamH; in %; from 0 to 99.99
    axis_param_ax: axisParamAX; in axis unit; above 0
    axis_param_ay: axisParamAY; in axis unit; above 0
    axis_param_az: axisParamAZ; in axis unit; above 0
    axis_param_bx: axisParamBX; in axis unit; above 0
    axis_param_by: axisParamBY; in axis unit; above 0
    axis_param_bz: axisParamBZ; in axis unit; above 0
    search_param_i: searchParamI; in ms; 0 or more
    axis_param_cx: axisParamCX; in axis unit/s; above 0
    axis_param_cy: axisParamCY; in axis unit/s; above 0
    axis_param_cz: axisParamCZ; in axis unit/s; above 0
    axis_param_dx: axisParamDX; in axis unit; above 0
    axis_param_dy: axisParamDY; in axis unit; above 0
    axis_param_dz: axisParamDZ; in axis unit; above 0
    axis_param_ex: axisParamEX; at most 1000
    axis_param_ey: axisParamEY; at most 1000
    axis_param_ez: axisParamEZ; at most 1000
    axis_param_fx: axisParamFX; in %; from 0 to 99.99
    axis_param_fy: axisParamFY; in %; from 0 to 99.99
    axis_param_fz: axisParamFZ; in %; from 0 to 99.99
    axis_param_gx: axisParamGX; in axis unit; 0 or more
    axis_param_gy: axisParamGY; in axis unit; 0 or more
    axis_param_gz: axisParamGZ; in axis unit; 0 or more
    search_param_j: searchParamJ; from 1 to 99
    search_param_k: searchParamK; from 1 to 99"""
    sub_mode: int = 0
    x_axis_id: int = 0
    y_axis_id: int = 0
    z_axis_id: int = 0
    auxiliary_axis_id: int = 0
    angle_x: float = 0.0
    angle_y: float = 0.0
    power_meter_channel: int = 1
    analog_channel: int = 1
    option_flag_a: bool = False
    option_flag_b: bool = False
    power_meter_range: int = -20
    channel_param_a: float = 0.1
    channel_param_b: float = 25.0
    search_param_h: float = 25.0
    axis_param_ax: float = 500.0
    axis_param_ay: float = 500.0
    axis_param_az: float = 500.0
    axis_param_bx: float = 5.0
    axis_param_by: float = 5.0
    axis_param_bz: float = 5.0
    search_param_i: float = 0.0
    axis_param_cx: float = 500.0
    axis_param_cy: float = 500.0
    axis_param_cz: float = 500.0
    axis_param_dx: float = 25.0
    axis_param_dy: float = 25.0
    axis_param_dz: float = 25.0
    axis_param_ex: int = 50
    axis_param_ey: int = 50
    axis_param_ez: int = 50
    axis_param_fx: float = 0.0
    axis_param_fy: float = 0.0
    axis_param_fz: float = 0.0
    axis_param_gx: float = 0.5
    axis_param_gy: float = 0.5
    axis_param_gz: float = 0.5
    search_param_j: int = 2
    search_param_k: int = 10
    def to_cpp(self) -> Alignment.FocusParameter: ...
    @classmethod
    def from_cpp(cls, value: Alignment.FocusParameter) -> FocusSearch: ...

@dataclasses.dataclass
class LoopBackSearch:
    """A loop-back search.

The members of C++ `Alignment.LoopBackParameter` in snake_case, with their unit and rule:

    x_axis_id: xAxisID; from 1 to the axis count
    y_axis_id: yAxisID; from 1 to the axis count
    z_axis_id: zAxisID; from 1 to the axis count
    auxiliary_axis_id: auxiliaryAxisID; at most the axis count; 0 = none, else not a search axis
    angle_x: angleX; in deg; from -45 to 45
    angle_y: angleY; in deg; from -45 to 45
    power_meter_channel: powerMeterChannel; from 1 to the power-meter channel count
    analog_channel: analogChannel; from 1 to the analog input count
    option_flag_a: optionFlagA
    option_flag_b: optionFlagB
    power_meter_range: powerMeterRange; in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
    channel_param_a: channelParamA; in µW; from 0 to 10
    channel_param_b: channelParamB; in %; from 0 to 99.99
    search_param_h: searchParamH; in %; from 0 to 99.99
    axis_param_ax: axisParamAX; in axis unit; above 0
    axis_param_ay: axisParamAY; in axis unit; above 0
    axis_param_az: axisParamAZ; in axis unit; above 0
    axis_param_bx: axisParamBX; in axis unit; above 0
    axis_param_by: axisParamBY; in axis unit; above 0
    axis_param_bz: axisParamBZ; in axis unit; above 0
    search_param_i: searchParamI; in ms; 0 or more
    axis_param_cx: axisParamCX; in axis unit/s; above 0
    axis_param_cy: axisParamCY; in axis unit/s; above 0
    axis_param_cz: axisParamCZ; in axis unit/s; above 0
    axis_param_dx: axisParamDX; in axis unit; above 0
    axis_param_dy: axisParamDY; in axis unit; above 0
    axis_param_dz: axisParamDZ; in axis unit; above 0
    axis_param_ex: axisParamEX; at most 1000
    axis_param_ey: axisParamEY; at most 1000
    axis_param_ez: axisParamEZ; at most 1000
    axis_param_fx: axisParamFX; in %; from 0 to 99.99
    axis_param_fy: axisParamFY; in %; from 0 to 99.99
    axis_param_fz: axisParamFZ; in %; from 0 to 99.99
    axis_param_gx: axisParamGX; in axis unit; 0 or more
    axis_param_gy: axisParamGY; in axis unit; 0 or more
    axis_param_gz: axisParamGZ; in axis unit; 0 or more
    search_param_j: searchParamJ; from 1 to 99
    search_param_k: searchParamK; from 1 to 99"""
    x_axis_id: int = 0
    y_axis_id: int = 0
    z_axis_id: int = 0
    auxiliary_axis_id: int = 0
    angle_x: float = 0.0
    angle_y: float = 0.0
    power_meter_channel: int = 1
    analog_channel: int = 1
    option_flag_a: bool = False
    option_flag_b: bool = False
    power_meter_range: int = -20
    channel_param_a: float = 0.1
    channel_param_b: float = 25.0
    search_param_h: float = 25.0
    axis_param_ax: float = 500.0
    axis_param_ay: float = 500.0
    axis_param_az: float = 500.0
    axis_param_bx: float = 5.0
    axis_param_by: float = 5.0
    axis_param_bz: float = 5.0
    search_param_i: float = 0.0
    axis_param_cx: float = 500.0
    axis_param_cy: float = 500.0
    axis_param_cz: float = 500.0
    axis_param_dx: float = 25.0
    axis_param_dy: float = 25.0
    axis_param_dz: float = 25.0
    axis_param_ex: int = 50
    axis_param_ey: int = 50
    axis_param_ez: int = 50
    axis_param_fx: float = 0.0
    axis_param_fy: float = 0.0
    axis_param_fz: float = 0.0
    axis_param_gx: float = 0.5
    axis_param_gy: float = 0.5
    axis_param_gz: float = 0.5
    search_param_j: int = 2
    search_param_k: int = 10
    def to_cpp(self) -> Alignment.LoopBackParameter: ...
    @classmethod
    def from_cpp(cls, value: Alignment.LoopBackParameter) -> LoopBackSearch: ...

@dataclasses.dataclass
class MMFRotationSearch:
    """A multi-mode-fibre rotation search.

The members of C++ `Alignment.MMFRotationParameter` in snake_case, with their unit and rule:

    x_axis_id: xAxisID; from 1 to the axis count
    y_axis_id: yAxisID; from 1 to the axis count
    auxiliary_axis_id: auxiliaryAxisID; at most the axis count; 0 = none, else not a search axis
    angle_x: angleX; in deg; from -45 to 45
    angle_y: angleY; in deg; from -45 to 45
    rotation_axis_id: rotationAxisID; from 1 to the axis count
    rotation_param_a: rotationParamA; in deg/s; above 0
    rotation_direction: rotationDirection; one of 1, -1
    rotation_param_b: rotationParamB; in axis unit; above 0
    mmf_axis_id: mmfAxisID; from 1 to the axis count
    mmf_param_a: mmfParamA; in axis unit/s; above 0
    mmf_param_b: mmfParamB; in 1/1000 axis unit
    power_meter_channel1: powerMeterChannel1; from 1 to the power-meter channel count
    power_meter_channel2: powerMeterChannel2; from 1 to the power-meter channel count; not powerMeterChannel1
    analog_channel1: analogChannel1; from 1 to the analog input count
    analog_channel2: analogChannel2; from 1 to the analog input count
    option_flag_a: optionFlagA
    option_flag_b: optionFlagB
    power_meter_range1: powerMeterRange1; in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
    power_meter_range2: powerMeterRange2; in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
    channel_param_a1: channelParamA1; in µW; from 0 to 10
    channel_param_a2: channelParamA2; in µW; from 0 to 10
    channel_param_b1: channelParamB1; in %; from 0 to 99.99
    channel_param_b2: channelParamB2; in %; from 0 to 99.99
    axis_param_ax: axisParamAX; in axis unit; above 0
    axis_param_ay: axisParamAY; in axis unit; above 0
    axis_param_bx: axisParamBX; in axis unit; above 0
    axis_param_by: axisParamBY; in axis unit; above 0
    search_param_i: searchParamI; in ms; 0 or more
    axis_param_cx: axisParamCX; in axis unit/s; above 0
    axis_param_cy: axisParamCY; in axis unit/s; above 0
    axis_param_dx: axisParamDX; in axis unit; above 0
    axis_param_dy: axisParamDY; in axis unit; above 0
    axis_param_ex: axisParamEX; at most 1000
    axis_param_ey: axisParamEY; at most 1000
    axis_param_fx: axisParamFX; in %; from 0 to 99.99
    axis_param_fy: axisParamFY; in %; from 0 to 99.99
    axis_param_gx: axisParamGX; in axis unit; 0 or more
    axis_param_gy: axisParamGY; in axis unit; 0 or more
    search_param_j: searchParamJ; from 1 to 99
    search_param_k: searchParamK; from 1 to 99"""
    x_axis_id: int = 0
    y_axis_id: int = 0
    auxiliary_axis_id: int = 0
    angle_x: float = 0.0
    angle_y: float = 0.0
    rotation_axis_id: int = 4
    rotation_param_a: float = 1.0
    rotation_direction: int = 1
    rotation_param_b: float = 875.0
    mmf_axis_id: int = 5
    mmf_param_a: float = 500.0
    mmf_param_b: float = 1000.0
    power_meter_channel1: int = 1
    power_meter_channel2: int = 2
    analog_channel1: int = 1
    analog_channel2: int = 2
    option_flag_a: bool = False
    option_flag_b: bool = False
    power_meter_range1: int = -20
    power_meter_range2: int = -20
    channel_param_a1: float = 0.1
    channel_param_a2: float = 0.1
    channel_param_b1: float = 25.0
    channel_param_b2: float = 25.0
    axis_param_ax: float = 500.0
    axis_param_ay: float = 500.0
    axis_param_bx: float = 5.0
    axis_param_by: float = 5.0
    search_param_i: float = 0.0
    axis_param_cx: float = 500.0
    axis_param_cy: float = 500.0
    axis_param_dx: float = 25.0
    axis_param_dy: float = 25.0
    axis_param_ex: int = 50
    axis_param_ey: int = 50
    axis_param_fx: float = 0.0
    axis_param_fy: float = 0.0
    axis_param_gx: float = 0.5
    axis_param_gy: float = 0.5
    search_param_j: int = 2
    search_param_k: int = 10
    def to_cpp(self) -> Alignment.MMFRotationParameter: ...
    @classmethod
    def from_cpp(cls, value: Alignment.MMFRotationParameter) -> MMFRotationSearch: ...

@dataclasses.dataclass
class ProfileScan:
    """A profile scan.

The members of C++ `Profile.ProfileParameter` in snake_case, with their unit and rule:

    axis_id1: axisID1; at most the axis count; 0 = none
    axis_id2: axisID2; at most the axis count; 0 = not used
    axis_id3: axisID3; at most the axis count; 0 = not used
    analog_channel1: analogChannel1; from 1 to the analog input count
    analog_channel2: analogChannel2; at most the analog input count; 0 = not used
    profile_param_a: profileParamA; in axis unit; 0 or more
    profile_param_b: profileParamB; in axis unit; 0 or more
    profile_param_c: profileParamC; in ms; 0 or more
    profile_param_d: profileParamD; in axis unit; above 0
    profile_param_e: profileParamE; in axis unit/s; above 0
    profile_param_f: profileParamF; in axis unit/s; above 0
    profile_param_g: profileParamG"""
    axis_id1: int = 0
    axis_id2: int = 0
    axis_id3: int = 0
    analog_channel1: int = 0
    analog_channel2: int = 0
    profile_param_a: float = 0.0
    profile_param_b: float = 0.0
    profile_param_c: float = 0.0
    profile_param_d: float = 0.0
    profile_param_e: float = 0.0
    profile_param_f: float = 0.0
    profile_param_g: int = 0
    def to_cpp(self) -> Profile.ProfileParameter: ...
    @classmethod
    def from_cpp(cls, value: Profile.ProfileParameter) -> ProfileScan: ...

@dataclasses.dataclass
class RotationCenter:
    """The stage axes and the centre a rotation turns about.

The members of C++ `Alignment.RotationCenter` in snake_case, with their unit and rule:

    stage_axis_id1: stageAxisID1; from 1 to the axis count; each a different axis
    stage_axis_id2: stageAxisID2; from 1 to the axis count; each a different axis
    stage_axis_id3: stageAxisID3; from 1 to the axis count; each a different axis
    sub_stage_axis_id1: subStageAxisID1; at most the axis count; 0 = none, else an axis not named elsewhere in the centre
    sub_stage_axis_id2: subStageAxisID2; at most the axis count; 0 = none, else an axis not named elsewhere in the centre
    sub_stage_axis_id3: subStageAxisID3; at most the axis count; 0 = none, else an axis not named elsewhere in the centre
    center_x: centerX; in axis unit
    center_y: centerY; in axis unit
    center_z: centerZ; in axis unit"""
    stage_axis_id1: int = 0
    stage_axis_id2: int = 0
    stage_axis_id3: int = 0
    sub_stage_axis_id1: int = 0
    sub_stage_axis_id2: int = 0
    sub_stage_axis_id3: int = 0
    center_x: float = 0.0
    center_y: float = 0.0
    center_z: float = 0.0
    def to_cpp(self) -> Alignment.RotationCenter: ...
    @classmethod
    def from_cpp(cls, value: Alignment.RotationCenter) -> RotationCenter: ...

@dataclasses.dataclass
class SingleSearch:
    """A single search: one search axis.

The members of C++ `Alignment.SingleParameter` in snake_case, with their unit and rule:

    sub_mode: subMode; at most 2
    axis_id: axisID; from 1 to the axis count
    auxiliary_axis_id: auxiliaryAxisID; at most the axis count; 0 = none
    angle: angle; in deg; from -45 to 45
    power_meter_channel: powerMeterChannel; from 1 to the power-meter channel count
    analog_channel: analogChannel; from 1 to the analog input count
    option_flag_a: optionFlagA
    option_flag_b: optionFlagB
    power_meter_range: powerMeterRange; in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
    channel_param_a: channelParamA; in µW; from 0 to 10
    channel_param_b: channelParamB; in %; from 0 to 99.99
    axis_param_a: axisParamA; in axis unit; above 0
    axis_param_c: axisParamC; in axis unit/s; above 0
    axis_param_d: axisParamD; in axis unit; above 0
    axis_param_e: axisParamE; at most 1000
    axis_param_f: axisParamF; in %; from 0 to 99.99
    axis_param_g: axisParamG; in axis unit; 0 or more
    search_param_j: searchParamJ; from 1 to 99
    search_param_k: searchParamK; from 1 to 99"""
    sub_mode: int = 0
    axis_id: int = 0
    auxiliary_axis_id: int = 0
    angle: float = 0.0
    power_meter_channel: int = 1
    analog_channel: int = 1
    option_flag_a: bool = False
    option_flag_b: bool = False
    power_meter_range: int = -20
    channel_param_a: float = 0.1
    channel_param_b: float = 25.0
    axis_param_a: float = 500.0
    axis_param_c: float = 500.0
    axis_param_d: float = 25.0
    axis_param_e: int = 50
    axis_param_f: float = 0.0
    axis_param_g: float = 0.5
    search_param_j: int = 2
    search_param_k: int = 10
    def to_cpp(self) -> Alignment.SingleParameter: ...
    @classmethod
    def from_cpp(cls, value: Alignment.SingleParameter) -> SingleSearch: ...

@dataclasses.dataclass
class TwoChRotationSearch:
    """A two-channel rotation search.

The members of C++ `Alignment.TwoChRotationParameter` in snake_case, with their unit and rule:

    x_axis_id: xAxisID; from 1 to the axis count
    y_axis_id: yAxisID; from 1 to the axis count
    auxiliary_axis_id: auxiliaryAxisID; at most the axis count; 0 = none, else not a search axis
    angle_x: angleX; in deg; from -45 to 45
    angle_y: angleY; in deg; from -45 to 45
    rotation_axis_id: rotationAxisID; from 1 to the axis count
    rotation_param_a: rotationParamA; in deg/s; above 0
    rotation_direction: rotationDirection; one of 1, -1
    rotation_param_b: rotationParamB; in axis unit; above 0
    power_meter_channel1: powerMeterChannel1; from 1 to the power-meter channel count
    power_meter_channel2: powerMeterChannel2; from 1 to the power-meter channel count; not powerMeterChannel1
    analog_channel1: analogChannel1; from 1 to the analog input count
    analog_channel2: analogChannel2; from 1 to the analog input count
    option_flag_a: optionFlagA
    option_flag_b: optionFlagB
    power_meter_range1: powerMeterRange1; in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
    power_meter_range2: powerMeterRange2; in dBm; one of -60, -50, -40, -30, -20, -10, 0, 10, 20
    channel_param_a1: channelParamA1; in µW; from 0 to 10
    channel_param_a2: channelParamA2; in µW; from 0 to 10
    channel_param_b1: channelParamB1; in %; from 0 to 99.99
    channel_param_b2: channelParamB2; in %; from 0 to 99.99
    axis_param_ax: axisParamAX; in axis unit; above 0
    axis_param_ay: axisParamAY; in axis unit; above 0
    axis_param_bx: axisParamBX; in axis unit; above 0
    axis_param_by: axisParamBY; in axis unit; above 0
    search_param_i: searchParamI; in ms; 0 or more
    axis_param_cx: axisParamCX; in axis unit/s; above 0
    axis_param_cy: axisParamCY; in axis unit/s; above 0
    axis_param_dx: axisParamDX; in axis unit; above 0
    axis_param_dy: axisParamDY; in axis unit; above 0
    axis_param_ex: axisParamEX; at most 1000
    axis_param_ey: axisParamEY; at most 1000
    axis_param_fx: axisParamFX; in %; from 0 to 99.99
    axis_param_fy: axisParamFY; in %; from 0 to 99.99
    axis_param_gx: axisParamGX; in axis unit; 0 or more
    axis_param_gy: axisParamGY; in axis unit; 0 or more
    search_param_j: searchParamJ; from 1 to 99
    search_param_k: searchParamK; from 1 to 99"""
    x_axis_id: int = 0
    y_axis_id: int = 0
    auxiliary_axis_id: int = 0
    angle_x: float = 0.0
    angle_y: float = 0.0
    rotation_axis_id: int = 4
    rotation_param_a: float = 1.0
    rotation_direction: int = 1
    rotation_param_b: float = 875.0
    power_meter_channel1: int = 1
    power_meter_channel2: int = 2
    analog_channel1: int = 1
    analog_channel2: int = 2
    option_flag_a: bool = False
    option_flag_b: bool = False
    power_meter_range1: int = -20
    power_meter_range2: int = -20
    channel_param_a1: float = 0.1
    channel_param_a2: float = 0.1
    channel_param_b1: float = 25.0
    channel_param_b2: float = 25.0
    axis_param_ax: float = 500.0
    axis_param_ay: float = 500.0
    axis_param_bx: float = 5.0
    axis_param_by: float = 5.0
    search_param_i: float = 0.0
    axis_param_cx: float = 500.0
    axis_param_cy: float = 500.0
    axis_param_dx: float = 25.0
    axis_param_dy: float = 25.0
    axis_param_ex: int = 50
    axis_param_ey: int = 50
    axis_param_fx: float = 0.0
    axis_param_fy: float = 0.0
    axis_param_gx: float = 0.5
    axis_param_gy: float = 0.5
    search_param_j: int = 2
    search_param_k: int = 10
    def to_cpp(self) -> Alignment.TwoChRotationParameter: ...
    @classmethod
    def from_cpp(cls, value: Alignment.TwoChRotationParameter) -> TwoChRotationSearch: ...
