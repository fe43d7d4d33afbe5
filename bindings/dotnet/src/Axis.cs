// One axis by its number (1 to the controller's axis count). Commands raise OrvException when
// the library or the controller's state refuses them (nothing is sent then); queries answer
// from the status snapshot, the target position from the controller.

using System;
using System.Runtime.InteropServices;
using System.Threading;
using System.Threading.Tasks;

namespace Orvane.Motion
{
    /// <summary>The state of an axis, group or stage.</summary>
    public enum AxisStatus
    {
        Alarm = 0,
        ServoOff = 1,
        Stopped = 2,
        StoppedMarked = 3,
        Moving = 4,
        SensorFault = 5,
        CwLimit = 6,
        CcwLimit = 7,
        CwTorqueLimit = 8,
        CcwTorqueLimit = 9,
    }

    /// <summary>The signals of an axis.</summary>
    [Flags]
    public enum AxisFlags : uint
    {
        None = 0,
        ServoOn = 0x001,
        ServoAlarm = 0x002,
        Moving = 0x004,
        OriginSignal = 0x008,
        CwLimitSignal = 0x010,
        CcwLimitSignal = 0x020,
        CwTorqueLimit = 0x040,
        CcwTorqueLimit = 0x080,
        OriginReturned = 0x100,
    }

    /// <summary>
    /// Status, error, flags and actual position of an axis from one snapshot, in one call of
    /// the library: cheaper than the four properties when they are read together.
    /// </summary>
    [StructLayout(LayoutKind.Sequential)]
    public struct AxisState
    {
        public readonly AxisStatus Status;
        public readonly ResultCode Error;  // Ok when none
        public readonly AxisFlags Flags;
        private readonly uint reserved;
        public readonly double ActualPosition;

        public bool IsServoOn
        {
            get { return (Flags & AxisFlags.ServoOn) != 0; }
        }

        public bool IsMoving
        {
            get { return (Flags & AxisFlags.Moving) != 0; }
        }
    }

    public class Axis
    {
        public Axis(uint number)
        {
            Number = number;
        }

        public uint Number { get; private set; }

        public void MoveAbsolute(double target)
        {
            Native.Check(Native.orv_axis_move_absolute(Number, target));
        }

        public void MoveRelative(double distance)
        {
            Native.Check(Native.orv_axis_move_relative(Number, distance));
        }

        public void ReturnOrigin()
        {
            Native.Check(Native.orv_axis_return_origin(Number));
        }

        /// <summary>Always sent; raises for the state found (alarm, sensor fault, servo off).</summary>
        public void Stop()
        {
            Native.Check(Native.orv_axis_stop(Number));
        }

        public void TurnOnServo()
        {
            Native.Check(Native.orv_axis_servo_on(Number));
        }

        public void TurnOffServo()
        {
            Native.Check(Native.orv_axis_servo_off(Number));
        }

        public void ResetError()
        {
            Native.Check(Native.orv_axis_reset_error(Number));
        }

        public void SetSineMotion(bool on)
        {
            Native.Check(Native.orv_axis_set_sine_motion(Number, on ? 1 : 0));
        }

        public void SetMaxSpeed(double value)
        {
            Native.Check(Native.orv_axis_set_max_speed(Number, value));
        }

        public void SetAccelTime(double value)
        {
            Native.Check(Native.orv_axis_set_accel_time(Number, value));
        }

        public void SetDecelTime(double value)
        {
            Native.Check(Native.orv_axis_set_decel_time(Number, value));
        }

        public AxisStatus Status
        {
            get
            {
                int status;
                Native.Check(Native.orv_axis_status(Number, out status));
                return (AxisStatus)status;
            }
        }

        /// <summary>The axis's error as a result code (Ok when none).</summary>
        public ResultCode Error
        {
            get
            {
                int error;
                Native.Check(Native.orv_axis_error(Number, out error));
                return (ResultCode)error;
            }
        }

        public AxisFlags Flags
        {
            get
            {
                uint flags;
                Native.Check(Native.orv_axis_flags(Number, out flags));
                return (AxisFlags)flags;
            }
        }

        public bool IsServoOn
        {
            get { return (Flags & AxisFlags.ServoOn) != 0; }
        }

        public bool IsMoving
        {
            get { return (Flags & AxisFlags.Moving) != 0; }
        }

        public double ActualPosition
        {
            get
            {
                double position;
                Native.Check(Native.orv_axis_actual_position(Number, out position));
                return position;
            }
        }

        /// <summary>Status, Error, Flags and ActualPosition together, from one snapshot.</summary>
        public AxisState State
        {
            get
            {
                AxisState state;
                Native.Check(Native.orv_axis_get_state(Number, out state));
                return state;
            }
        }

        /// <summary>Read from the controller; an ADS failure raises with its code.</summary>
        public double TargetPosition
        {
            get
            {
                double position;
                Native.Check(Native.orv_axis_target_position(Number, out position));
                return position;
            }
        }

        public WaitResult WaitUntilStopped(TimeSpan timeout,
                                           CancellationToken token = default(CancellationToken))
        {
            return Waits.Run(Wait(timeout), token);
        }

        public Task<WaitResult> WaitUntilStoppedAsync(
            TimeSpan timeout, CancellationToken token = default(CancellationToken))
        {
            return Waits.Start(Wait(timeout), token);
        }

        private Func<WaitProgress, int> Wait(TimeSpan timeout)
        {
            int milliseconds = Waits.Milliseconds(timeout);
            return progress =>
                Native.orv_axis_wait_stopped(Number, milliseconds, progress, IntPtr.Zero);
        }
    }
}
