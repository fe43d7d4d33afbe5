// Asking a controller who it is over its UDP service.

using System;
using System.Runtime.InteropServices;

namespace Orvane.Motion
{
    /// <summary>What one system says about itself.</summary>
    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Ansi)]
    public struct SystemIdentity
    {
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 64)]
        public string Address;
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 256)]
        public string ComputerName;
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 256)]
        public string OsServicePack;
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 68)]
        public string Fingerprint;
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = 6)]
        public byte[] NetId;
        private ushort reserved;
        [MarshalAs(UnmanagedType.Bool)]
        public bool HasVersion;
        public uint VersionMajor;
        public uint VersionMinor;
        public uint VersionBuild;
        [MarshalAs(UnmanagedType.Bool)]
        public bool HasOsVersion;
        public uint OsMajor;
        public uint OsMinor;
        public uint OsBuild;
        public uint OsPlatform;
    }

    public static class Discovery
    {
        public const ushort Port = 48899;

        /// <summary>Asks one host; raises OrvException with the ADS code when none answered.</summary>
        public static SystemIdentity Identify(string host, ushort port, TimeSpan timeout)
        {
            SystemIdentity identity;
            Native.Check(Native.orv_identify(host, port, Waits.Milliseconds(timeout),
                                             out identity));
            return identity;
        }
    }
}
