// The link and the controller: routes, timeouts, the address, the connection and what the
// controller reported. Process-wide, as the link is.

using System;
using System.Runtime.InteropServices;
using System.Threading;
using System.Threading.Tasks;

namespace Orvane.Motion
{
    /// <summary>The system error present.</summary>
    public enum SystemError
    {
        None = 0,
        ConnectionLost = 1,
        VersionCheck = 2,
    }

    /// <summary>Numbers of units, channels and ports of each kind.</summary>
    [StructLayout(LayoutKind.Sequential)]
    public struct ControllerCounts
    {
        public uint Axes;
        public uint AlignmentUnits;
        public uint PowerMeterChannels;
        public uint ProfileUnits;
        public uint AngleAdjustmentUnits;
        public uint DigitalInputs;
        public uint DigitalOutputs;
        public uint AnalogInputs;
        public uint AnalogOutputs;
    }

    public static class Controller
    {
        /// <summary>The ABI version of the loaded library (the binding is written for 1).</summary>
        public static int AbiVersion
        {
            get { return Native.orv_abi_version(); }
        }

        /// <summary>The loaded library's version, "MAJOR.MINOR.PATCH".</summary>
        public static string LibraryVersion
        {
            get { return Native.ReadText(Native.orv_library_version); }
        }

        /// <summary>Sends requests for the 6-byte Net ID to host:port.</summary>
        public static void AddRoute(byte[] netId, string host, ushort port = 48898)
        {
            Native.Check(Native.orv_add_route(NetIdOf(netId), host, port));
        }

        public static void SetTimeouts(TimeSpan request, TimeSpan connect)
        {
            Native.Check(Native.orv_set_timeouts(Waits.Milliseconds(request),
                                                 Waits.Milliseconds(connect)));
        }

        /// <summary>Connects to the controller in the background; returns at once.</summary>
        public static void SetAddress(byte[] netId)
        {
            Native.Check(Native.orv_set_address(NetIdOf(netId)));
        }

        /// <summary>True once connected, false when the timeout passed first.</summary>
        public static bool WaitUntilConnected(TimeSpan timeout)
        {
            int code = Native.orv_wait_until_connected(Waits.Milliseconds(timeout));
            if (code == (int)ResultCode.Timeout) return false;
            Native.Check(code);
            return true;
        }

        public static Task<bool> WaitUntilConnectedAsync(TimeSpan timeout)
        {
            return Task.Run(() => WaitUntilConnected(timeout));
        }

        public static bool IsConnected
        {
            get
            {
                int connected;
                Native.Check(Native.orv_is_connected(out connected));
                return connected != 0;
            }
        }

        public static SystemError SystemError
        {
            get
            {
                int error;
                Native.Check(Native.orv_system_error(out error));
                return (SystemError)error;
            }
        }

        public static bool IsEmergency
        {
            get
            {
                int emergency;
                Native.Check(Native.orv_is_emergency(out emergency));
                return emergency != 0;
            }
        }

        /// <summary>The controller's version text ("" before the first connection).</summary>
        public static string Version
        {
            get { return Native.ReadText(Native.orv_controller_version); }
        }

        /// <summary>What the controller reported at the last connection.</summary>
        public static ControllerCounts Counts
        {
            get
            {
                ControllerCounts reported, accepted;
                Native.Check(Native.orv_controller_counts(out reported, out accepted));
                return reported;
            }
        }

        private static byte[] NetIdOf(byte[] netId)
        {
            if (netId == null || netId.Length != 6)
            {
                throw new ArgumentException("an AMS Net ID has six bytes", "netId");
            }
            return netId;
        }
    }
}
