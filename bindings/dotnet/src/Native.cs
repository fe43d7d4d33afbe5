// Every call of the C interface (orvmotion/orvmotion_c.h), in one place. Generated from the
// header once and kept by hand since; the tests check that they are the exports of the library.

using System;
using System.Runtime.InteropServices;
using System.Security;

namespace Orvane.Motion
{
    [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
    internal delegate int WaitProgress(int waitedMs, IntPtr user);

    [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
    internal delegate int RecordingProgress(uint packetsRead, uint packets, IntPtr user);

    // Every declaration is blittable (no SetLastError, no string or bool conversion on the
    // queries), and the .NET Framework's security walk is skipped for each call.
    [SuppressUnmanagedCodeSecurity]
    internal static partial class Native
    {
        // liborvmotion_c.so (Orvane.Motion.dll.config maps it to the versioned name),
        // orvmotion_c.dll on Windows.
        internal const string Library = "orvmotion_c";

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr orv_error_text(int code);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_abi_version();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_library_version([Out] byte[] text, int capacity, out int needed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_add_route(byte[] net_id, [MarshalAs(UnmanagedType.LPStr)] string host, ushort tcp_port);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_remove_route(byte[] net_id);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_set_local_net_id(byte[] net_id);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_set_timeouts(int request_ms, int connect_ms);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_set_error_log_path([MarshalAs(UnmanagedType.LPStr)] string path);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_set_address(byte[] net_id);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_wait_until_connected(int timeout_ms);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_is_connected(out int connected);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_system_error(out int system_error);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_is_emergency(out int emergency);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_last_ads_error(out int ads_code);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_controller_version([Out] byte[] text, int capacity, out int needed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_controller_counts(out ControllerCounts reported, out ControllerCounts accepted);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_move_absolute(uint axis, double target);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_move_relative(uint axis, double distance);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_return_origin(uint axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_stop(uint axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_servo_on(uint axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_servo_off(uint axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_reset_error(uint axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_set_sine_motion(uint axis, int on);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_set_max_speed(uint axis, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_set_accel_time(uint axis, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_set_decel_time(uint axis, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_set_fulcrum_span(uint axis, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_set_encoder_step_length(uint axis, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_set_cw_torque_limit(uint axis, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_set_ccw_torque_limit(uint axis, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_status(uint axis, out int status);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_error(uint axis, out int error);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_flags(uint axis, out uint flags);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_actual_position(uint axis, out double position);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_get_state(uint axis, out AxisState state);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_target_position(uint axis, out double position);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_axis_wait_stopped(uint axis, int timeout_ms, WaitProgress progress, IntPtr user);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_create(uint main_axis, uint sub_axis, out uint group);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_set_axes(uint group, uint main_axis, uint sub_axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_axes(uint group, out uint main_axis, out uint sub_axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_move_absolute(uint group, double x, double y);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_move_relative(uint group, double dx, double dy);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_move_absolute_angle(uint group, double first, double second);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_move_relative_angle(uint group, double first, double second);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_stop(uint group);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_set_speed(uint group, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_set_accel_rate(uint group, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_set_decel_rate(uint group, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_status(uint group, out int status);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_error(uint group, out int error);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_is_moving(uint group, out int moving);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_actual_position(uint group, out double x, out double y);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_get_state(uint group, out GroupState state);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_target_position(uint group, out double x, out double y);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_group_wait_stopped(uint group, int timeout_ms, WaitProgress progress, IntPtr user);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_create(uint x_axis, uint y_axis, uint z_axis, out uint stage);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_set_axes(uint stage, uint x_axis, uint y_axis, uint z_axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_set_sub_axes(uint stage, uint x_axis, uint y_axis, uint z_axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_axes(uint stage, [Out] uint[] axes);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_set_rotation_center(uint stage, double x, double y, double z);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_set_speed(uint stage, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_set_accel_rate(uint stage, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_set_decel_rate(uint stage, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_move_absolute(uint stage, double x, double y, double z);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_move_relative(uint stage, double dx, double dy, double dz);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_move_absolute_with(uint stage, double x, double y, double z, ushort motion_param1, short motion_param2, short motion_param3);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_move_relative_with(uint stage, double dx, double dy, double dz, ushort motion_param1, short motion_param2, short motion_param3);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_stop(uint stage);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_status(uint stage, out int status);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_error(uint stage, out int error);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_is_moving(uint stage, out int moving);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_actual_position(uint stage, [Out] double[] position);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_get_state(uint stage, out StageState state);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_target_position(uint stage, [Out] double[] position);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_stage_wait_stopped(uint stage, int timeout_ms, WaitProgress progress, IntPtr user);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_single_parameter_defaults(out SingleParameter parameter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_flat_parameter_defaults(out FlatParameter parameter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_focus_parameter_defaults(out FocusParameter parameter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_rotation_parameter_defaults(out RotationParameter parameter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_rotation_center_defaults(out RotationCenter center);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_set_single(uint unit, ref SingleParameter parameter, [In] RotationCenter[] center);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_set_flat(uint unit, ref FlatParameter parameter, [In] RotationCenter[] center);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_set_focus(uint unit, int mode, ref FocusParameter parameter, [In] RotationCenter[] center);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_set_rotation(uint unit, int mode, ref RotationParameter parameter, [In] RotationCenter[] center);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_start(uint unit, int mode);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_stop(uint unit);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_status(uint unit, out int status);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_phase(uint unit, out int phase);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_error(uint unit, out int error);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_error_axis(uint unit, out uint axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_power(uint unit, uint channel, out double power);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_voltage(uint unit, uint channel, out double voltage);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_wavelength(uint unit, uint channel, out double wavelength);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_set_wavelength(uint unit, uint channel, double wavelength);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_alignment_wait_done(uint unit, int timeout_ms, WaitProgress progress, IntPtr user);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_explain_single(ref SingleParameter parameter, [In] RotationCenter[] center, [Out] byte[] text, int capacity, out int needed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_explain_flat(ref FlatParameter parameter, [In] RotationCenter[] center, [Out] byte[] text, int capacity, out int needed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_explain_focus(int mode, ref FocusParameter parameter, [In] RotationCenter[] center, [Out] byte[] text, int capacity, out int needed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_explain_rotation(int mode, ref RotationParameter parameter, [In] RotationCenter[] center, [Out] byte[] text, int capacity, out int needed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_angle_adjust_parameter_defaults(out AngleAdjustParameter parameter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_adjust_set(uint unit, ref AngleAdjustParameter parameter, [In] RotationCenter[] center);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_adjust_start(uint unit);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_adjust_stop(uint unit);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_adjust_status(uint unit, out int status);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_adjust_phase(uint unit, out int phase);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_adjust_error_axis(uint unit, out uint axis);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_adjust_wait_done(uint unit, int timeout_ms, WaitProgress progress, IntPtr user);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_explain_adjust(ref AngleAdjustParameter parameter, [In] RotationCenter[] center, [Out] byte[] text, int capacity, out int needed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_scan_parameter_defaults(out ScanParameter parameter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_scan_set(ref ScanParameter parameter, [In] RotationCenter[] center);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_scan_start();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_scan_stop();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_scan_status(out int status);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_scan_wait_done(int timeout_ms, WaitProgress progress, IntPtr user);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_explain_scan(ref ScanParameter parameter, [In] RotationCenter[] center, [Out] byte[] text, int capacity, out int needed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_recording_size(int source, uint unit, int kind, out RecordingHeader header);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_recording_fetch(int source, uint unit, int kind, out RecordingHeader header, [Out] double[] columns, uint capacity, out uint points, RecordingProgress progress, IntPtr user);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_io_analog(int type, uint channel, out double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_io_port(int type, uint port, out int on);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_io_set_analog(uint channel, double value);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_io_set_port(uint port, int on);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_io_set_pulse(uint port, ushort pulse_param1, ushort pulse_param2, ushort pulse_param3, short repetitions);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_power_meter_power(uint channel, out double power);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_power_meter_range(uint channel, out int range);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_power_meter_wavelength(uint channel, out double wavelength);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_power_meter_set_range(uint channel, int range);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_power_meter_set_wavelength(uint channel, double wavelength);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_power_meter_pause(uint channel, int pause);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_identify([MarshalAs(UnmanagedType.LPStr)] string host, ushort port, int timeout_ms, out SystemIdentity system);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_discover([MarshalAs(UnmanagedType.LPStr)] string address, ushort port, int timeout_ms, [Out] SystemIdentity[] systems, int capacity, out int count);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int orv_add_remote_route([MarshalAs(UnmanagedType.LPStr)] string host, ushort port, [MarshalAs(UnmanagedType.LPStr)] string route_name, byte[] net_id, [MarshalAs(UnmanagedType.LPStr)] string host_address, [MarshalAs(UnmanagedType.LPStr)] string user, [MarshalAs(UnmanagedType.LPStr)] string password, int temporary, int timeout_ms, out int answered);
    }
}
