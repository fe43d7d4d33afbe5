// The .NET binding's cost under mono, in one run, interleaved: a state query (an axis'
// status), an axis' whole state (Axis.State against the same twelve C++ queries in one
// StatusFrame) and a read triple (its target position read from the controller) through the
// binding's properties, through the C functions called directly by P/Invoke, and through the
// C++ API (loops timed natively in this process, one call per round: CppLoops.cpp). Also the
// bare cost of one P/Invoke transition (orv_abi_version, which returns a constant). The
// virtual controller runs in the process (tests/c_api/SimHost.h); the C and the C++ library
// each hold their own link to it.
//   mono bench/dotnet/BindingOverhead.exe [rounds]

using System;
using System.Diagnostics;
using System.Linq;
using System.Runtime.InteropServices;
using System.Security;
using Orvane.Motion;

[SuppressUnmanagedCodeSecurity]
public static class BindingOverhead
{
    [DllImport("orvmotion_c_test_sim")] private static extern int sim_start(string version, int withModels);
    [DllImport("orvmotion_c_test_sim")] private static extern void sim_stop();
    [DllImport("orvmotion_c_test_sim")] private static extern ushort sim_port();
    [DllImport("orvmotion_c_test_sim")] private static extern void sim_net_id([Out] byte[] netId);
    [DllImport("orvmotion_dotnet_bench_cpp")] private static extern int cpp_connect(byte[] netId, ushort port);
    [DllImport("orvmotion_dotnet_bench_cpp")] private static extern double cpp_state_query(int calls);
    [DllImport("orvmotion_dotnet_bench_cpp")] private static extern double cpp_axis_state(int calls);
    [DllImport("orvmotion_dotnet_bench_cpp")] private static extern double cpp_read_triple(int calls);
    [DllImport("orvmotion_c", CallingConvention = CallingConvention.Cdecl)]
    private static extern int orv_abi_version();
    [DllImport("orvmotion_c", CallingConvention = CallingConvention.Cdecl)]
    private static extern int orv_axis_status(uint axis, out int status);
    [DllImport("orvmotion_c", CallingConvention = CallingConvention.Cdecl)]
    private static extern int orv_axis_get_state(uint axis, out AxisState state);
    [DllImport("orvmotion_c", CallingConvention = CallingConvention.Cdecl)]
    private static extern int orv_axis_target_position(uint axis, out double position);

    private static double NanosPerCall(Action call, int calls)
    {
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < calls; ++i) call();
        return watch.Elapsed.TotalMilliseconds * 1e6 / calls;
    }

    private static double Median(double[] values)
    {
        double[] sorted = values.OrderBy(value => value).ToArray();
        return sorted[sorted.Length / 2];
    }

    private static string Ratios(double[] ratios)
    {
        return string.Format("{0:F3} ({1:F3}-{2:F3})", Median(ratios), ratios.Min(), ratios.Max());
    }

    // Rounds of `calls` calls of each of the three, the first of them turning each round; the
    // ratios are .NET/C++ and .NET/C.
    private static void Compare(string name, Func<int, double> cpp, Action c, Action binding,
                                int calls, int rounds)
    {
        Func<double>[] runs = {
            () => cpp(calls), () => NanosPerCall(c, calls), () => NanosPerCall(binding, calls)
        };
        var times = new double[3][];
        for (int run = 0; run < 3; ++run) times[run] = new double[rounds];
        for (int round = 0; round < rounds; ++round)
        {
            for (int step = 0; step < 3; ++step)
            {
                int run = (round + step) % 3;
                times[run][round] = runs[run]();
            }
        }
        var toCpp = new double[rounds];
        var toC = new double[rounds];
        for (int round = 0; round < rounds; ++round)
        {
            toCpp[round] = times[2][round] / times[0][round];
            toC[round] = times[2][round] / times[1][round];
        }
        Console.WriteLine("{0,-12} C++ {1,9:F1} ns  C {2,9:F1} ns  .NET {3,9:F1} ns  .NET/C++ {4}  .NET/C {5}",
                          name, Median(times[0]), Median(times[1]), Median(times[2]),
                          Ratios(toCpp), Ratios(toC));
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
        if (cpp_connect(netId, sim_port()) != 0) return 1;
        var axis = new Axis(1);
        int status;
        AxisState state;
        double target;
        AxisStatus seen = AxisStatus.Alarm;
        AxisState whole = axis.State;
        double read = 0.0;
        var transitions = new double[rounds];
        for (int round = 0; round < rounds; ++round)
            transitions[round] = NanosPerCall(() => orv_abi_version(), 1000000);
        Console.WriteLine("transition   {0:F1} ns (a P/Invoke call of orv_abi_version)",
                          Median(transitions));
        Compare("state query", cpp_state_query, () => orv_axis_status(1, out status),
                () => seen = axis.Status, 1000000, rounds);
        Compare("axis state", cpp_axis_state, () => orv_axis_get_state(1, out state),
                () => whole = axis.State, 200000, rounds);
        Compare("read triple", cpp_read_triple, () => orv_axis_target_position(1, out target),
                () => read = axis.TargetPosition, 2000, rounds);
        GC.KeepAlive(seen);
        GC.KeepAlive(whole);
        GC.KeepAlive(read);
        sim_stop();
        return 0;
    }
}
