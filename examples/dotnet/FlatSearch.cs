// Connects, moves an axis and runs a flat search through the .NET binding, then reads the
// field search's recording as arrays.
//   mono FlatSearch.exe NET-ID HOST[:PORT]

using System;
using System.Linq;
using Orvane.Motion;

public static class FlatSearch
{
    public static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: FlatSearch.exe NET-ID HOST[:PORT]");
            return 2;
        }
        byte[] netId = args[0].Split('.').Select(byte.Parse).ToArray();
        string[] route = args[1].Split(':');
        Controller.AddRoute(netId, route[0], route.Length > 1 ? ushort.Parse(route[1]) : (ushort)48898);
        Controller.SetAddress(netId);
        if (!Controller.WaitUntilConnectedAsync(TimeSpan.FromSeconds(7)).Result)
        {
            Console.Error.WriteLine("not connected");
            return 3;
        }
        Console.WriteLine("connected to controller {0}", Controller.Version);

        try
        {
            var x = new Axis(1);
            var y = new Axis(2);
            x.TurnOnServo();
            y.TurnOnServo();
            while (!x.IsServoOn || !y.IsServoOn) System.Threading.Thread.Sleep(10);
            x.MoveAbsolute(1.0);
            Console.WriteLine("move: {0}, axis 1 at {1:F4}",
                              x.WaitUntilStoppedAsync(TimeSpan.FromSeconds(30)).Result,
                              x.ActualPosition);

            var unit = new AlignmentUnit(1);
            FlatParameter flat = FlatParameter.Defaults();
            flat.xAxisID = 1;
            flat.yAxisID = 2;
            unit.SetFlat(flat);
            unit.Start(SearchMode.Flat);
            WaitResult searched = unit.WaitUntilDoneAsync(TimeSpan.FromSeconds(60)).Result;
            Console.WriteLine("flat search: {0}, power {1:F2} dBm", searched, unit.Power(1));

            Recording field = unit.FetchRecording(AlignmentRecording.FieldSearch);
            int best = field.Count == 0 ? 0 : Array.IndexOf(field.Column4, field.Column4.Max());
            Console.WriteLine("field search: {0} points, strongest at ({1:F4}, {2:F4})",
                              field.Count, field.Count == 0 ? 0.0 : field.Column1[best],
                              field.Count == 0 ? 0.0 : field.Column2[best]);
            return searched == WaitResult.Done ? 0 : 1;
        }
        catch (OrvException error)
        {
            Console.Error.WriteLine("{0} ({1}): {2}", error.Name, error.Code, error.Message);
            return 1;
        }
    }
}
