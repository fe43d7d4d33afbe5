// The virtual controller of the tests in this process (tests/c_api/SimHost.h), with the link
// connected to it. Disposing it stops the controller.

using System;
using System.Runtime.InteropServices;
using System.Threading;

namespace Orvane.Motion.Tests
{
    internal sealed class VirtualController : IDisposable
    {
        private const string Library = "orvmotion_c_test_sim";

        [DllImport(Library)] private static extern int sim_start(string version, int withModels);
        [DllImport(Library)] private static extern void sim_stop();
        [DllImport(Library)] private static extern ushort sim_port();
        [DllImport(Library)] private static extern void sim_net_id([Out] byte[] netId);
        [DllImport(Library)] private static extern void sim_go_offline();
        [DllImport(Library)] private static extern void sim_servo_on_all();
        [DllImport(Library)] private static extern void sim_set_optimum(double x, double y, double z);
        [DllImport(Library)] private static extern double sim_axis_position(uint axis);
        [DllImport(Library)] private static extern UIntPtr sim_write_count(string name);
        [DllImport(Library)]
        private static extern UIntPtr sim_last_write(string name, [Out] byte[] bytes,
                                                     UIntPtr capacity);
        [DllImport(Library)] private static extern UIntPtr sim_recording_points(int kind);
        [DllImport(Library)]
        private static extern int sim_recording_point(int kind, UIntPtr index,
                                                      [Out] double[] values);

        internal const string AxisCommand = "Main.machine.axisCompCommand";
        internal const string AlignmentCommand = "Main.machine.alignmentCommand";

        internal VirtualController(bool withModels)
        {
            if (sim_start(null, withModels ? 1 : 0) != 0) throw new Exception("no controller");
            var netId = new byte[6];
            sim_net_id(netId);
            Controller.AddRoute(netId, "127.0.0.1", sim_port());
            Controller.SetAddress(netId);
            if (!Controller.WaitUntilConnected(TimeSpan.FromSeconds(5)))
            {
                throw new Exception("the link did not connect");
            }
        }

        public void Dispose()
        {
            sim_stop();
        }

        internal void GoOffline()
        {
            sim_go_offline();
        }

        internal void ServoOnAll()
        {
            sim_servo_on_all();
        }

        internal void SetOptimum(double x, double y, double z)
        {
            sim_set_optimum(x, y, z);
        }

        internal double Position(uint axis)
        {
            return sim_axis_position(axis);
        }

        internal int Writes(string name)
        {
            return (int)sim_write_count(name);
        }

        internal byte[] LastWrite(string name)
        {
            var bytes = new byte[256];
            int length = (int)sim_last_write(name, bytes, (UIntPtr)bytes.Length);
            Array.Resize(ref bytes, length);
            return bytes;
        }

        internal int RecordingPoints(int kind)
        {
            return (int)sim_recording_points(kind);
        }

        internal double[] RecordingPoint(int kind, int index)
        {
            var values = new double[5];
            if (sim_recording_point(kind, (UIntPtr)index, values) != 0)
            {
                throw new Exception("no such point");
            }
            return values;
        }

        // Polls `condition` every 5 ms for up to `limit`.
        internal static bool WaitFor(Func<bool> condition, TimeSpan limit)
        {
            DateTime end = DateTime.UtcNow + limit;
            while (!condition())
            {
                if (DateTime.UtcNow >= end) return condition();
                Thread.Sleep(5);
            }
            return true;
        }
    }
}
