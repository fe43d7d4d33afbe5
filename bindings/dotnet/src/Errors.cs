// Results of the C interface as exceptions: a failing call raises OrvException with the code and
// its name; the waits give a WaitResult instead.

using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Orvane.Motion
{
    /// <summary>The library's result codes (the ADS codes are positive and not listed).</summary>
    public enum ResultCode
    {
        Ok = 0,
        NullPointer = -1,
        BufferTooSmall = -2,
        NotFinite = -3,
        OutOfRange = -4,
        InvalidArgument = -5,
        NoMoreUnits = -6,
        NotConnected = -7,
        UnsupportedVersion = -8,
        Timeout = -9,
        LinkLost = -10,
        WaitFailed = -11,
        Cancelled = -12,
        NoMemory = -13,
        TooLong = -14,
        Internal = -15,
        Alarm = -101,
        NotReady = -102,
        Busy = -103,
        Sensor = -104,
        Limit = -105,
        InvalidParameter = -107,
        TorqueLimit = -108,
        Axis = -201,
        InvalidChannel = -301,
        InvalidRange = -302,
    }

    /// <summary>A call the library refused or that failed: the code and its name.</summary>
    public class OrvException : Exception
    {
        public OrvException(int code)
            : base(Native.TextOf(code))
        {
            Code = code;
            Name = NameOf(code);
        }

        /// <summary>The library's code (a ResultCode) or an ADS code (positive).</summary>
        public int Code { get; private set; }

        /// <summary>"ORV_E_BUSY", or the ADS name such as "SymbolNotFound".</summary>
        public string Name { get; private set; }

        /// <summary>The code as a ResultCode (an ADS code keeps its number).</summary>
        public ResultCode Result
        {
            get { return (ResultCode)Code; }
        }

        // The text begins with the name: "ORV_E_BUSY: ..." or "SymbolNotFound (0x710): ...".
        private static string NameOf(int code)
        {
            string text = Native.TextOf(code);
            int end = text.IndexOfAny(new[] { ':', ' ' });
            return end > 0 ? text.Substring(0, end) : text;
        }
    }

    /// <summary>How a wait ended.</summary>
    public enum WaitResult
    {
        Done,
        Failed,
        TimedOut,
        LinkLost,
    }

    internal static partial class Native
    {
        internal static string TextOf(int code)
        {
            // Static text of the library: read, never freed.
            return Marshal.PtrToStringAnsi(orv_error_text(code));
        }

        // Inlined into every call; the throw stays out of line, where it does not keep the
        // JIT from inlining.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal static void Check(int code)
        {
            if (code != 0) Raise(code);
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        private static void Raise(int code)
        {
            throw new OrvException(code);
        }

        internal static WaitResult WaitResultOf(int code)
        {
            switch (code)
            {
                case 0:
                    return WaitResult.Done;
                case (int)ResultCode.WaitFailed:
                    return WaitResult.Failed;
                case (int)ResultCode.Timeout:
                    return WaitResult.TimedOut;
                case (int)ResultCode.LinkLost:
                    return WaitResult.LinkLost;
                case (int)ResultCode.Cancelled:
                    throw new OperationCanceledException();
                default:
                    throw new OrvException(code);
            }
        }

        // A text the library writes into a buffer: asked for its size first.
        internal delegate int TextCall(byte[] buffer, int capacity, out int needed);

        internal static string ReadText(TextCall call)
        {
            int needed;
            int code = call(null, 0, out needed);
            if (code != (int)ResultCode.BufferTooSmall) Check(code);
            byte[] buffer = new byte[needed];
            Check(call(buffer, buffer.Length, out needed));
            return System.Text.Encoding.UTF8.GetString(buffer, 0, needed - 1);
        }
    }
}
