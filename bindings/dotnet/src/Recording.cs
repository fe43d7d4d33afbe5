// Recorded profiles: the header and the five columns of every point, as arrays.

using System;
using System.Runtime.InteropServices;

namespace Orvane.Motion
{
    [StructLayout(LayoutKind.Sequential)]
    internal struct RecordingHeader
    {
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = 5)]
        public short[] headerValues;
        public ushort reserved;
        public uint totalPoints;
        public uint packets;
    }

    /// <summary>The kinds an alignment unit records.</summary>
    public enum AlignmentRecording
    {
        FieldSearch = 0,
        PeakSearchX = 1,
        PeakSearchY = 2,
        PeakSearchZ = 3,
        PeakSearchXCh2 = 4,
        PeakSearchYCh2 = 5,
    }

    /// <summary>The axes an angle-adjustment unit records along.</summary>
    public enum AngleAdjustmentRecording
    {
        Z = 0,
        Tx = 1,
        Ty = 2,
    }

    /// <summary>A whole recording: header values and the five values of every point.</summary>
    public class Recording
    {
        public short[] HeaderValues { get; private set; }
        public uint Packets { get; private set; }
        /// <summary>Column 1 (X for the searches) of every point, and so on.</summary>
        public double[] Column1 { get; private set; }
        public double[] Column2 { get; private set; }
        public double[] Column3 { get; private set; }
        public double[] Column4 { get; private set; }
        public double[] Column5 { get; private set; }

        public int Count
        {
            get { return Column1.Length; }
        }

        internal const int Alignment = 0;
        internal const int AngleAdjustment = 1;
        internal const int Scan = 2;

        // Asks the size, then fetches into a buffer of it; a recording that grew meanwhile is
        // fetched again at its new size.
        internal static Recording Fetch(int source, uint unit, int kind,
                                        IProgress<double> progress)
        {
            RecordingHeader header;
            Native.Check(Native.orv_recording_size(source, unit, kind, out header));
            uint capacity = header.totalPoints;
            RecordingProgress report = null;
            if (progress != null)
            {
                report = (read, packets, user) =>
                {
                    progress.Report(packets == 0 ? 1.0 : (double)read / packets);
                    return 0;
                };
            }
            while (true)
            {
                double[] columns = new double[5 * Math.Max(capacity, 1u)];
                uint points;
                int code = Native.orv_recording_fetch(source, unit, kind, out header, columns,
                                                      capacity, out points, report, IntPtr.Zero);
                GC.KeepAlive(report);
                if (code == (int)ResultCode.BufferTooSmall && points > capacity)
                {
                    capacity = points;
                    continue;
                }
                Native.Check(code);
                return new Recording(header, columns, capacity, points);
            }
        }

        private Recording(RecordingHeader header, double[] columns, uint capacity, uint points)
        {
            HeaderValues = header.headerValues;
            Packets = header.packets;
            Column1 = Slice(columns, 0, capacity, points);
            Column2 = Slice(columns, 1, capacity, points);
            Column3 = Slice(columns, 2, capacity, points);
            Column4 = Slice(columns, 3, capacity, points);
            Column5 = Slice(columns, 4, capacity, points);
        }

        private static double[] Slice(double[] columns, uint column, uint capacity, uint points)
        {
            double[] values = new double[points];
            Array.Copy(columns, column * capacity, values, 0, points);
            return values;
        }
    }
}
