// The angle-adjustment units and the profile scan.

using System;
using System.Threading;
using System.Threading.Tasks;

namespace Orvane.Motion
{
    /// <summary>One angle-adjustment unit (controllers from 1.3.0).</summary>
    public class AngleAdjustmentUnit
    {
        public AngleAdjustmentUnit(uint number)
        {
            Number = number;
        }

        public uint Number { get; private set; }

        public void SetParameter(AngleAdjustParameter parameter, RotationCenter? center = null)
        {
            Native.Check(Native.orv_adjust_set(Number, ref parameter,
                                               AlignmentUnit.CenterOf(center)));
        }

        public void Start()
        {
            Native.Check(Native.orv_adjust_start(Number));
        }

        public void Stop()
        {
            Native.Check(Native.orv_adjust_stop(Number));
        }

        public int Status
        {
            get
            {
                int status;
                Native.Check(Native.orv_adjust_status(Number, out status));
                return status;
            }
        }

        public WaitResult WaitUntilDone(TimeSpan timeout,
                                        CancellationToken token = default(CancellationToken))
        {
            int milliseconds = Waits.Milliseconds(timeout);
            return Waits.Run(progress => Native.orv_adjust_wait_done(Number, milliseconds,
                                                                     progress, IntPtr.Zero),
                             token);
        }

        public Recording FetchRecording(AngleAdjustmentRecording kind,
                                        IProgress<double> progress = null)
        {
            return Recording.Fetch(Recording.AngleAdjustment, Number, (int)kind, progress);
        }
    }

    /// <summary>The controller's profile scan (one per controller).</summary>
    public static class Scan
    {
        public static void SetParameter(ScanParameter parameter, RotationCenter? center = null)
        {
            Native.Check(Native.orv_scan_set(ref parameter, AlignmentUnit.CenterOf(center)));
        }

        public static void Start()
        {
            Native.Check(Native.orv_scan_start());
        }

        public static void Stop()
        {
            Native.Check(Native.orv_scan_stop());
        }

        public static int Status
        {
            get
            {
                int status;
                Native.Check(Native.orv_scan_status(out status));
                return status;
            }
        }

        public static Task<WaitResult> WaitUntilDoneAsync(
            TimeSpan timeout, CancellationToken token = default(CancellationToken))
        {
            int milliseconds = Waits.Milliseconds(timeout);
            return Waits.Start(
                progress => Native.orv_scan_wait_done(milliseconds, progress, IntPtr.Zero), token);
        }

        public static Recording FetchRecording(IProgress<double> progress = null)
        {
            return Recording.Fetch(Recording.Scan, 1, 0, progress);
        }
    }

    /// <summary>Digital and analog I/O (controllers from 1.3.0; channels and ports from 1).</summary>
    public static class Io
    {
        public static double AnalogInput(uint channel)
        {
            double value;
            Native.Check(Native.orv_io_analog(0, channel, out value));
            return value;
        }

        public static bool DigitalInput(uint port)
        {
            int on;
            Native.Check(Native.orv_io_port(0, port, out on));
            return on != 0;
        }

        public static void SetAnalogOutput(uint channel, double value)
        {
            Native.Check(Native.orv_io_set_analog(channel, value));
        }

        public static void SetDigitalOutput(uint port, bool on)
        {
            Native.Check(Native.orv_io_set_port(port, on ? 1 : 0));
        }
    }

    /// <summary>Optical power-meter channels (controllers from 1.3.3; channels from 1).</summary>
    public static class PowerMeter
    {
        public static double Power(uint channel)
        {
            double power;
            Native.Check(Native.orv_power_meter_power(channel, out power));
            return power;
        }

        /// <summary>-60 to 20 in steps of 10.</summary>
        public static void SetRange(uint channel, int range)
        {
            Native.Check(Native.orv_power_meter_set_range(channel, range));
        }

        public static void SetWaveLength(uint channel, double waveLength)
        {
            Native.Check(Native.orv_power_meter_set_wavelength(channel, waveLength));
        }
    }
}
