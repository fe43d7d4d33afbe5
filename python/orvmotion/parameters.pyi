"""Type stubs of orvmotion.parameters; python/generate_stubs.py writes them."""

import dataclasses

from . import Alignment, AngleAdjustment, Profile

def snake_case(name: str) -> str: ...

@dataclasses.dataclass
class AngleAdjust:
    """An angle adjustment: Z to contact, then the tilts.

The members of C++ `AngleAdjustment.AngleAdjustParameter` in snake_case."""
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

The members of C++ `Alignment.FlatParameter` in snake_case."""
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

The members of C++ `Alignment.FocusParameter` in snake_case."""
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

The members of C++ `Alignment.LoopBackParameter` in snake_case."""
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

The members of C++ `Alignment.MMFRotationParameter` in snake_case."""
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

The members of C++ `Profile.ProfileParameter` in snake_case."""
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

The members of C++ `Alignment.RotationCenter` in snake_case."""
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

The members of C++ `Alignment.SingleParameter` in snake_case."""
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

The members of C++ `Alignment.TwoChRotationParameter` in snake_case."""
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
