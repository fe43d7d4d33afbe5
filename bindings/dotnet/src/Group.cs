// Two axes moved together, and three-axis stages: made once (the library numbers them 1, 2, ...
// in the order made) and kept for the process.

using System;
using System.Runtime.InteropServices;
using System.Threading;
using System.Threading.Tasks;

namespace Orvane.Motion
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Point2
    {
        public double X;
        public double Y;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Point3
    {
        public double X;
        public double Y;
        public double Z;
    }

    /// <summary>Status, error, moving and actual position of a group from one snapshot.</summary>
    [StructLayout(LayoutKind.Sequential)]
    public struct GroupState
    {
        public readonly AxisStatus Status;
        public readonly ResultCode Error;  // Ok when none
        private readonly int moving;
        private readonly uint reserved;
        public readonly Point2 ActualPosition;

        public bool IsMoving
        {
            get { return moving != 0; }
        }
    }

    /// <summary>Status, error, moving and actual position of a stage from one snapshot.</summary>
    [StructLayout(LayoutKind.Sequential)]
    public struct StageState
    {
        public readonly AxisStatus Status;
        public readonly ResultCode Error;  // Ok when none
        private readonly int moving;
        private readonly uint reserved;
        public readonly Point3 ActualPosition;

        public bool IsMoving
        {
            get { return moving != 0; }
        }
    }

    public class Group
    {
        private Group(uint number)
        {
            Number = number;
        }

        /// <summary>Makes the group of two distinct axes.</summary>
        public static Group Create(uint mainAxis, uint subAxis)
        {
            uint number;
            Native.Check(Native.orv_group_create(mainAxis, subAxis, out number));
            return new Group(number);
        }

        public uint Number { get; private set; }

        public void MoveAbsolute(double x, double y)
        {
            Native.Check(Native.orv_group_move_absolute(Number, x, y));
        }

        public void MoveRelative(double dx, double dy)
        {
            Native.Check(Native.orv_group_move_relative(Number, dx, dy));
        }

        public void Stop()
        {
            Native.Check(Native.orv_group_stop(Number));
        }

        public void SetSpeed(double value)
        {
            Native.Check(Native.orv_group_set_speed(Number, value));
        }

        public AxisStatus Status
        {
            get
            {
                int status;
                Native.Check(Native.orv_group_status(Number, out status));
                return (AxisStatus)status;
            }
        }

        public Point2 ActualPosition
        {
            get
            {
                Point2 point;
                Native.Check(Native.orv_group_actual_position(Number, out point.X, out point.Y));
                return point;
            }
        }

        /// <summary>Status, error, moving and actual position together, from one snapshot.</summary>
        public GroupState State
        {
            get
            {
                GroupState state;
                Native.Check(Native.orv_group_get_state(Number, out state));
                return state;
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
                Native.orv_group_wait_stopped(Number, milliseconds, progress, IntPtr.Zero);
        }
    }

    public class Stage
    {
        private Stage(uint number)
        {
            Number = number;
        }

        /// <summary>Makes the stage of three distinct axes (X, Y, Z).</summary>
        public static Stage Create(uint xAxis, uint yAxis, uint zAxis)
        {
            uint number;
            Native.Check(Native.orv_stage_create(xAxis, yAxis, zAxis, out number));
            return new Stage(number);
        }

        public uint Number { get; private set; }

        public void MoveAbsolute(double x, double y, double z)
        {
            Native.Check(Native.orv_stage_move_absolute(Number, x, y, z));
        }

        public void MoveRelative(double dx, double dy, double dz)
        {
            Native.Check(Native.orv_stage_move_relative(Number, dx, dy, dz));
        }

        public void Stop()
        {
            Native.Check(Native.orv_stage_stop(Number));
        }

        public void SetSpeed(double value)
        {
            Native.Check(Native.orv_stage_set_speed(Number, value));
        }

        public AxisStatus Status
        {
            get
            {
                int status;
                Native.Check(Native.orv_stage_status(Number, out status));
                return (AxisStatus)status;
            }
        }

        public Point3 ActualPosition
        {
            get
            {
                double[] position = new double[3];
                Native.Check(Native.orv_stage_actual_position(Number, position));
                return new Point3 { X = position[0], Y = position[1], Z = position[2] };
            }
        }

        /// <summary>Status, error, moving and actual position together, from one snapshot.</summary>
        public StageState State
        {
            get
            {
                StageState state;
                Native.Check(Native.orv_stage_get_state(Number, out state));
                return state;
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
                Native.orv_stage_wait_stopped(Number, milliseconds, progress, IntPtr.Zero);
        }
    }
}
