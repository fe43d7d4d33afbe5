// The parameter structures of the searches, the angle adjustment and the profile scan, laid
// out as the C interface lays them out (orvmotion/orvmotion_c.h). Members keep the C names,
// which are the C++ names; flags are bool, four bytes across the call. Start from Defaults().
// The reserved members keep the layout and are never read.
#pragma warning disable 169, 414

using System.Runtime.InteropServices;

namespace Orvane.Motion
{
    [StructLayout(LayoutKind.Sequential)]
    public struct RotationCenter
    {
        public uint stageAxisID1;
        public uint stageAxisID2;
        public uint stageAxisID3;
        public uint subStageAxisID1;  // 0 = none
        public uint subStageAxisID2;  // 0 = none
        public uint subStageAxisID3;  // 0 = none
        public double centerX;
        public double centerY;
        public double centerZ;

        /// <summary>The library's defaults.</summary>
        public static RotationCenter Defaults()
        {
            RotationCenter value;
            Native.Check(Native.orv_rotation_center_defaults(out value));
            return value;
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct SingleParameter
    {
        public uint subMode;
        public uint axisID;
        public uint auxiliaryAxisID;
        public uint powerMeterChannel;
        public uint analogChannel;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagA;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagB;
        public int powerMeterRange;
        public double angle;
        public double channelParamA;
        public double channelParamB;
        public double axisParamA;
        public double axisParamC;
        public double axisParamD;
        public double axisParamF;
        public double axisParamG;
        public uint axisParamE;
        public uint searchParamJ;
        public uint searchParamK;
        private uint reserved;

        /// <summary>The library's defaults.</summary>
        public static SingleParameter Defaults()
        {
            SingleParameter value;
            Native.Check(Native.orv_single_parameter_defaults(out value));
            return value;
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct FlatParameter
    {
        public uint xAxisID;
        public uint yAxisID;
        public uint auxiliaryAxisID;
        public uint powerMeterChannel;
        public uint analogChannel;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagA;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagB;
        public int powerMeterRange;
        public double angleX;
        public double angleY;
        public double channelParamA;
        public double channelParamB;
        public double axisParamAX;
        public double axisParamAY;
        public double axisParamBX;
        public double axisParamBY;
        public double searchParamI;
        public double axisParamCX;
        public double axisParamCY;
        public double axisParamDX;
        public double axisParamDY;
        public double axisParamFX;
        public double axisParamFY;
        public double axisParamGX;
        public double axisParamGY;
        public uint axisParamEX;
        public uint axisParamEY;
        public uint searchParamJ;
        public uint searchParamK;

        /// <summary>The library's defaults.</summary>
        public static FlatParameter Defaults()
        {
            FlatParameter value;
            Native.Check(Native.orv_flat_parameter_defaults(out value));
            return value;
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct FocusParameter
    {
        public uint subMode;
        public uint xAxisID;
        public uint yAxisID;
        public uint zAxisID;
        public uint auxiliaryAxisID;
        public uint powerMeterChannel;
        public uint analogChannel;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagA;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagB;
        public int powerMeterRange;
        public double angleX;
        public double angleY;
        public double channelParamA;
        public double channelParamB;
        public double searchParamH;
        public double axisParamAX;
        public double axisParamAY;
        public double axisParamAZ;
        public double axisParamBX;
        public double axisParamBY;
        public double axisParamBZ;
        public double searchParamI;
        public double axisParamCX;
        public double axisParamCY;
        public double axisParamCZ;
        public double axisParamDX;
        public double axisParamDY;
        public double axisParamDZ;
        public double axisParamFX;
        public double axisParamFY;
        public double axisParamFZ;
        public double axisParamGX;
        public double axisParamGY;
        public double axisParamGZ;
        public uint axisParamEX;
        public uint axisParamEY;
        public uint axisParamEZ;
        public uint searchParamJ;
        public uint searchParamK;
        private uint reserved;

        /// <summary>The library's defaults.</summary>
        public static FocusParameter Defaults()
        {
            FocusParameter value;
            Native.Check(Native.orv_focus_parameter_defaults(out value));
            return value;
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct RotationParameter
    {
        public uint xAxisID;
        public uint yAxisID;
        public uint auxiliaryAxisID;
        public uint rotationAxisID;
        public int rotationDirection;  // 1 or -1
        public uint mmfAxisID;
        public uint powerMeterChannel1;
        public uint powerMeterChannel2;
        public uint analogChannel1;
        public uint analogChannel2;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagA;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagB;
        public int powerMeterRange1;
        public int powerMeterRange2;
        public double angleX;
        public double angleY;
        public double rotationParamA;
        public double rotationParamB;
        public double mmfParamA;
        public double mmfParamB;
        public double channelParamA1;
        public double channelParamA2;
        public double channelParamB1;
        public double channelParamB2;
        public double axisParamAX;
        public double axisParamAY;
        public double axisParamBX;
        public double axisParamBY;
        public double searchParamI;
        public double axisParamCX;
        public double axisParamCY;
        public double axisParamDX;
        public double axisParamDY;
        public double axisParamFX;
        public double axisParamFY;
        public double axisParamGX;
        public double axisParamGY;
        public uint axisParamEX;
        public uint axisParamEY;
        public uint searchParamJ;
        public uint searchParamK;

        /// <summary>The library's defaults.</summary>
        public static RotationParameter Defaults()
        {
            RotationParameter value;
            Native.Check(Native.orv_rotation_parameter_defaults(out value));
            return value;
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct AngleAdjustParameter
    {
        public uint analogChannel;
        public uint digitalOutputPort;  // 0 = none
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagA;
        [MarshalAs(UnmanagedType.Bool)] public bool optionFlagB;
        public uint zAxisID;
        public uint txAxisID;  // 0 = not used
        public uint tyAxisID;  // 0 = not used
        public uint zParamC;
        public uint zParamD;
        public uint tiltParamCTx;
        public uint tiltParamCTy;
        public uint tiltParamDTx;
        public uint tiltParamDTy;
        public uint tiltParamETx;
        public uint tiltParamETy;
        public uint tiltParamG;
        public uint tiltParamH;
        private uint reserved;
        public double adjustParamA;
        public double analogParam;
        public double adjustParamB;
        public double zParamA;
        public double zParamB;
        public double zParamE;
        public double tiltParamATx;
        public double tiltParamATy;
        public double tiltParamBTx;
        public double tiltParamBTy;
        public double tiltParamFTx;
        public double tiltParamFTy;

        /// <summary>The library's defaults.</summary>
        public static AngleAdjustParameter Defaults()
        {
            AngleAdjustParameter value;
            Native.Check(Native.orv_angle_adjust_parameter_defaults(out value));
            return value;
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct ScanParameter
    {
        public uint axisID1;  // 0 = none
        public uint axisID2;  // 0 = not used
        public uint axisID3;  // 0 = not used
        public uint analogChannel1;  // 1 to the analog input count
        public uint analogChannel2;  // 0 = not used
        public uint profileParamG;
        public double profileParamA;
        public double profileParamB;
        public double profileParamC;
        public double profileParamD;
        public double profileParamE;
        public double profileParamF;

        /// <summary>The library's defaults.</summary>
        public static ScanParameter Defaults()
        {
            ScanParameter value;
            Native.Check(Native.orv_scan_parameter_defaults(out value));
            return value;
        }
    }
}
