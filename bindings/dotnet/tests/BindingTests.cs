// The .NET binding against the virtual controller: a move and its wait, a flat search and its
// recording as arrays, refusals as exceptions with their codes, a lost controller, and the
// layout the structures must keep. Each test runs in its own process (one link per process).

using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using NUnit.Framework;

namespace Orvane.Motion.Tests
{
    [TestFixture]
    public class BindingTests
    {
        private static readonly TimeSpan Limit = TimeSpan.FromSeconds(20);

        private static void TurnOnServo(Axis axis)
        {
            axis.TurnOnServo();
            Assert.IsTrue(VirtualController.WaitFor(() => axis.IsServoOn, Limit));
        }

        [Test]
        public void MoveAndWait()
        {
            using (var controller = new VirtualController(true))
            {
                var axis = new Axis(1);
                TurnOnServo(axis);
                axis.MoveAbsolute(5.0);
                byte[] record = controller.LastWrite(VirtualController.AxisCommand);
                Assert.AreEqual(16, record.Length);
                Assert.AreEqual(1, BitConverter.ToUInt16(record, 0));
                Assert.AreEqual(1, BitConverter.ToUInt16(record, 2));
                Assert.AreEqual(5.0, BitConverter.ToDouble(record, 8));
                Assert.AreEqual(WaitResult.Done, axis.WaitUntilStoppedAsync(Limit).Result);
                Assert.AreEqual(5.0, axis.ActualPosition);
                Assert.AreEqual(5.0, axis.TargetPosition);
                Assert.AreEqual(5.0, controller.Position(1));
                Assert.AreEqual(ResultCode.Ok, axis.Error);
                AxisState state = axis.State;
                Assert.AreEqual(axis.Status, state.Status);
                Assert.AreEqual(ResultCode.Ok, state.Error);
                Assert.AreEqual(axis.Flags, state.Flags);
                Assert.IsTrue(state.IsServoOn);
                Assert.IsFalse(state.IsMoving);
                Assert.AreEqual(5.0, state.ActualPosition);

                var group = Group.Create(2, 3);
                new Axis(2).TurnOnServo();
                TurnOnServo(new Axis(3));
                Assert.IsTrue(VirtualController.WaitFor(() => new Axis(2).IsServoOn, Limit));
                group.MoveAbsolute(1.5, -2.5);
                Assert.AreEqual(WaitResult.Done, group.WaitUntilStopped(Limit));
                Assert.AreEqual(1.5, group.ActualPosition.X);
                Assert.AreEqual(-2.5, group.ActualPosition.Y);
                GroupState together = group.State;
                Assert.AreEqual(group.Status, together.Status);
                Assert.AreEqual(ResultCode.Ok, together.Error);
                Assert.IsFalse(together.IsMoving);
                Assert.AreEqual(1.5, together.ActualPosition.X);
                Assert.AreEqual(-2.5, together.ActualPosition.Y);
            }
        }

        [Test]
        public void FlatSearchWithItsProfileAsArrays()
        {
            using (var controller = new VirtualController(true))
            {
                controller.SetOptimum(6.0, -4.0, 20.0);
                controller.ServoOnAll();
                Assert.IsTrue(VirtualController.WaitFor(() => new Axis(2).IsServoOn, Limit));
                var unit = new AlignmentUnit(1);
                FlatParameter flat = FlatParameter.Defaults();
                flat.xAxisID = 1;
                flat.yAxisID = 2;
                flat.axisParamEX = 30;
                flat.axisParamEY = 30;
                Assert.IsEmpty(AlignmentUnit.Explain(flat));
                unit.SetFlat(flat);
                unit.Start(SearchMode.Flat);
                Assert.AreEqual(2, controller.Writes(VirtualController.AlignmentCommand));
                Assert.AreEqual(WaitResult.Done,
                                unit.WaitUntilDoneAsync(TimeSpan.FromSeconds(30)).Result);
                Assert.AreEqual(6.0, controller.Position(1), 0.3);
                Assert.AreEqual(-4.0, controller.Position(2), 0.3);

                double reported = 0.0;
                Recording recording =
                    unit.FetchRecording(AlignmentRecording.PeakSearchX,
                                        new SynchronousProgress(share => reported = share));
                int points = controller.RecordingPoints((int)AlignmentRecording.PeakSearchX);
                Assert.Greater(points, 0);
                Assert.AreEqual(points, recording.Count);
                Assert.AreEqual(1.0, reported);
                for (int i = 0; i < points; ++i)
                {
                    double[] held =
                        controller.RecordingPoint((int)AlignmentRecording.PeakSearchX, i);
                    Assert.AreEqual(held[0], recording.Column1[i]);
                    Assert.AreEqual(held[3], recording.Column4[i]);
                    Assert.AreEqual(held[4], recording.Column5[i]);
                }
            }
        }

        [Test]
        public void RefusalsRaiseWithTheirCodes()
        {
            using (var controller = new VirtualController(false))
            {
                var refused = Assert.Throws<OrvException>(() => new Axis(2).MoveAbsolute(1.0));
                Assert.AreEqual((int)ResultCode.NotReady, refused.Code);
                Assert.AreEqual(ResultCode.NotReady, refused.Result);
                Assert.AreEqual("ORV_E_NOT_READY", refused.Name);
                Assert.AreEqual(0, controller.Writes(VirtualController.AxisCommand));

                var missing = Assert.Throws<OrvException>(() => new Axis(13).TurnOnServo());
                Assert.AreEqual(ResultCode.OutOfRange, missing.Result);
                Assert.AreEqual(0, controller.Writes(VirtualController.AxisCommand));
                Assert.AreEqual(ResultCode.NotFinite,
                                Assert.Throws<OrvException>(
                                    () => new Axis(1).MoveAbsolute(double.NaN)).Result);

                FlatParameter flat = FlatParameter.Defaults();
                flat.xAxisID = 1;
                flat.yAxisID = 2;
                flat.axisParamAX = 0.0;
                var rule = Assert.Throws<OrvException>(() => new AlignmentUnit(1).SetFlat(flat));
                Assert.AreEqual(ResultCode.InvalidParameter, rule.Result);
                string[] broken = AlignmentUnit.Explain(flat);
                Assert.AreEqual(1, broken.Length);
                StringAssert.StartsWith("axisParamAX = 0", broken[0]);
            }
        }

        [Test]
        public void LostController()
        {
            using (var controller = new VirtualController(true))
            {
                Controller.SetTimeouts(TimeSpan.FromMilliseconds(500),
                                       TimeSpan.FromMilliseconds(200));
                controller.GoOffline();
                var failed = Assert.Throws<OrvException>(() => { var _ = new Axis(1).TargetPosition; });
                Assert.Greater(failed.Code, 0, "an ADS code");
                Assert.IsTrue(VirtualController.WaitFor(() => !Controller.IsConnected,
                                                        TimeSpan.FromSeconds(10)));
                Assert.AreEqual(SystemError.ConnectionLost, Controller.SystemError);
                var waited = Assert.Throws<AggregateException>(
                    () => new Axis(1).WaitUntilStoppedAsync(Limit).Wait());
                Assert.AreEqual(ResultCode.NotConnected,
                                ((OrvException)waited.InnerException).Result);
                Assert.IsFalse(Controller.WaitUntilConnected(TimeSpan.FromMilliseconds(100)));
            }
        }

        [Test]
        public void StructuresKeepTheLayoutOfTheHeader()
        {
            Assert.AreEqual(48, Marshal.SizeOf(typeof(RotationCenter)));
            Assert.AreEqual(112, Marshal.SizeOf(typeof(SingleParameter)));
            Assert.AreEqual(184, Marshal.SizeOf(typeof(FlatParameter)));
            Assert.AreEqual(256, Marshal.SizeOf(typeof(FocusParameter)));
            Assert.AreEqual(256, Marshal.SizeOf(typeof(RotationParameter)));
            Assert.AreEqual(168, Marshal.SizeOf(typeof(AngleAdjustParameter)));
            Assert.AreEqual(72, Marshal.SizeOf(typeof(ScanParameter)));
            Assert.AreEqual(36, Marshal.SizeOf(typeof(ControllerCounts)));
            Assert.AreEqual(24, Marshal.SizeOf(typeof(AxisState)));
            Assert.AreEqual(16, (int)Marshal.OffsetOf(typeof(AxisState), "ActualPosition"));
            Assert.AreEqual(32, Marshal.SizeOf(typeof(GroupState)));
            Assert.AreEqual(40, Marshal.SizeOf(typeof(StageState)));
            Assert.AreEqual(16, (int)Marshal.OffsetOf(typeof(StageState), "ActualPosition"));
            Assert.AreEqual(688, Marshal.SizeOf(typeof(SystemIdentity)));
            Assert.AreEqual(128, (int)Marshal.OffsetOf(typeof(FlatParameter), "axisParamDY"));
            Assert.AreEqual(216, (int)Marshal.OffsetOf(typeof(RotationParameter), "axisParamFY"));
            Assert.AreEqual(1, Controller.AbiVersion);
        }

        [Test]
        public void StructuresCarryEveryFieldOfTheLibrary()
        {
            // Owner.Name kind:member ... per line, from the library's field tables.
            var tables = File.ReadAllLines(Environment.GetEnvironmentVariable("ORVMOTION_PARAMETER_FIELDS"))
                             .Select(line => line.Split(' '))
                             .ToDictionary(words => words[0], words => words.Skip(1).ToArray());
            var rows = new[] {
                Carries(typeof(SingleParameter), "Alignment.SingleParameter"),
                Carries(typeof(FlatParameter), "Alignment.FlatParameter"),
                Carries(typeof(FocusParameter), "Alignment.FocusParameter", "Alignment.LoopBackParameter"),
                Carries(typeof(RotationParameter), "Alignment.TwoChRotationParameter",
                        "Alignment.MMFRotationParameter"),
                Carries(typeof(RotationCenter), "Alignment.RotationCenter"),
                Carries(typeof(AngleAdjustParameter), "AngleAdjustment.AngleAdjustParameter"),
                Carries(typeof(RotationCenter), "AngleAdjustment.RotationCenter"),
                Carries(typeof(ScanParameter), "Profile.ProfileParameter"),
                Carries(typeof(RotationCenter), "Profile.RotationCenter"),
            };
            CollectionAssert.AreEquivalent(tables.Keys.ToArray(), rows.SelectMany(row => row.Value).ToArray());
            foreach (var row in rows)
            {
                var fields = row.Value.SelectMany(table => tables[table]).Distinct().ToArray();
                var declared = row.Key.GetFields(BindingFlags.Instance | BindingFlags.Public)
                                   .Select(field => KindOf(field.FieldType) + ":" + field.Name).ToArray();
                CollectionAssert.AreEquivalent(fields, declared, string.Join(" and ", row.Value));
            }
        }

        private static KeyValuePair<Type, string[]> Carries(
            Type structure, params string[] tables)
        {
            return new KeyValuePair<Type, string[]>(structure, tables);
        }

        // As the field tables name the member types: bool, double or an integer.
        private static string KindOf(Type type)
        {
            if (type == typeof(bool)) return "b";
            if (type == typeof(double)) return "d";
            return type == typeof(int) || type == typeof(uint) ? "i" : type.Name;
        }

        [Test]
        public void EveryExportIsDeclared()
        {
            string def = Environment.GetEnvironmentVariable("ORVMOTION_C_DEF");
            var exports = File.ReadAllLines(def).SkipWhile(line => line != "EXPORTS").Skip(1)
                              .Select(line => line.Trim()).Where(line => line.Length > 0);
            var declared = typeof(Controller).Assembly.GetType("Orvane.Motion.Native")
                               .GetMethods(BindingFlags.Static | BindingFlags.NonPublic)
                               .Where(method => method.Name.StartsWith("orv_"))
                               .Select(method => method.Name);
            CollectionAssert.AreEquivalent(exports.ToArray(), declared.ToArray());
        }
    }

    // Reports on the calling thread (Progress<T> would post to the thread pool).
    internal sealed class SynchronousProgress : IProgress<double>
    {
        private readonly Action<double> report;

        internal SynchronousProgress(Action<double> report)
        {
            this.report = report;
        }

        public void Report(double value)
        {
            report(value);
        }
    }
}
