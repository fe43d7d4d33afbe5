// The .NET binding's cost under mono, in one run, interleaved: a state query (an axis' status)
// and a read triple (its target position read from the controller) through the binding's
// properties against the same C functions called directly by P/Invoke. The virtual controller
// runs in the process (tests/c_api/SimHost.h).
//   mono bench/dotnet/BindingOverhead.exe [rounds]

using System;
using System.Diagnostics;
using System.Linq;
using System.Runtime.InteropServices;
using Orvane.Motion;

public static class BindingOverhead
{
    [DllImport("orvmotion_c_test_sim")] private static extern int sim_start(string version, int withModels);
    [DllImport("orvmotion_c_test_sim")] private static extern void sim_stop();
    [DllImport("orvmotion_c_test_sim")] private static extern ushort sim_port();
    [DllImport("orvmotion_c_test_sim")] private static extern void sim_net_id([Out] byte[] netId);
    [DllImport("orvmotion_c", CallingConvention = CallingConvention.Cdecl)]
    private static extern int orv_axis_status(uint axis, out int status);
    [DllImport("orvmotion_c", CallingConvention = CallingConvention.Cdecl)]
    private static extern int orv_axis_target_position(uint axis, out double position);

    private static double MicrosPerCall(Action call, int calls)
    {
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < calls; ++i) call();
        return watch.Elapsed.TotalMilliseconds * 1000.0 / calls;
    }

    private static double Median(double[] values)
    {
        double[] sorted = values.OrderBy(value => value).ToArray();
        return sorted[sorted.Length / 2];
    }

    // Rounds of `calls` calls of each, alternating which goes first; the ratio is binding/C.
    private static void Compare(string name, Action c, Action binding, int calls, int rounds)
    {
        var cTimes = new double[rounds];
        var bindingTimes = new double[rounds];
        var ratios = new double[rounds];
        for (int round = 0; round < rounds; ++round)
        {
            if (round % 2 == 0)
            {
                cTimes[round] = MicrosPerCall(c, calls);
                bindingTimes[round] = MicrosPerCall(binding, calls);
            }
            else
            {
                bindingTimes[round] = MicrosPerCall(binding, calls);
                cTimes[round] = MicrosPerCall(c, calls);
            }
            ratios[round] = bindingTimes[round] / cTimes[round];
        }
        Console.WriteLine("{0,-12} C {1,9:F3} us   .NET {2,9:F3} us   ratio {3:F3} (min {4:F3}, max {5:F3})",
                          name, Median(cTimes), Median(bindingTimes), Median(ratios), ratios.Min(),
                          ratios.Max());
    }

    public static int Main(string[] args)
    {
        int rounds = args.Length > 0 ? int.Parse(args[0]) : 9;
        if (sim_start(null, 0) != 0) return 1;
        var netId = new byte[6];
        sim_net_id(netId);
        Controller.AddRoute(netId, "127.0.0.1", sim_port());
        Controller.SetAddress(netId);
        if (!Controller.WaitUntilConnected(TimeSpan.FromSeconds(5))) return 1;
        var axis = new Axis(1);
        int status;
        double target;
        AxisStatus seen = AxisStatus.Alarm;
        double read = 0.0;
        Compare("state query", () => orv_axis_status(1, out status), () => seen = axis.Status,
                1000000, rounds);
        Compare("read triple", () => orv_axis_target_position(1, out target),
                () => read = axis.TargetPosition, 2000, rounds);
        GC.KeepAlive(seen);
        GC.KeepAlive(read);
        sim_stop();
        return 0;
    }
}
