// One alignment unit (1 or 2): the search parameters, start and stop, its state, signal
// channels, the waits and the recordings. A refused block raises OrvException with
// InvalidParameter; Explain names the broken rules.

using System;
using System.Threading;
using System.Threading.Tasks;

namespace Orvane.Motion
{
    /// <summary>The search modes.</summary>
    public enum SearchMode
    {
        Single = 0,
        Flat = 1,
        Focus = 2,
        TwoChRotation = 3,
        MmfRotation = 4,
        LoopBack = 5,
    }

    public class AlignmentUnit
    {
        public AlignmentUnit(uint number)
        {
            Number = number;
        }

        public uint Number { get; private set; }

        /// <summary>Stores and sends the block (also when it breaks a rule, which raises).</summary>
        public void SetSingle(SingleParameter parameter, RotationCenter? center = null)
        {
            Native.Check(Native.orv_alignment_set_single(Number, ref parameter, CenterOf(center)));
        }

        public void SetFlat(FlatParameter parameter, RotationCenter? center = null)
        {
            Native.Check(Native.orv_alignment_set_flat(Number, ref parameter, CenterOf(center)));
        }

        /// <summary>SearchMode.Focus or SearchMode.LoopBack.</summary>
        public void SetFocus(SearchMode mode, FocusParameter parameter,
                             RotationCenter? center = null)
        {
            Native.Check(Native.orv_alignment_set_focus(Number, (int)mode, ref parameter,
                                                        CenterOf(center)));
        }

        /// <summary>SearchMode.TwoChRotation or SearchMode.MmfRotation.</summary>
        public void SetRotation(SearchMode mode, RotationParameter parameter,
                                RotationCenter? center = null)
        {
            Native.Check(Native.orv_alignment_set_rotation(Number, (int)mode, ref parameter,
                                                           CenterOf(center)));
        }

        public void Start(SearchMode mode)
        {
            Native.Check(Native.orv_alignment_start(Number, (int)mode));
        }

        public void Stop()
        {
            Native.Check(Native.orv_alignment_stop(Number));
        }

        /// <summary>The controller's status (2 while a search runs), passed through.</summary>
        public int Status
        {
            get
            {
                int status;
                Native.Check(Native.orv_alignment_status(Number, out status));
                return status;
            }
        }

        /// <summary>The controller's phase of the search, passed through.</summary>
        public int Phase
        {
            get
            {
                int phase;
                Native.Check(Native.orv_alignment_phase(Number, out phase));
                return phase;
            }
        }

        public ResultCode Error
        {
            get
            {
                int error;
                Native.Check(Native.orv_alignment_error(Number, out error));
                return (ResultCode)error;
            }
        }

        /// <summary>Optical power of signal channel 1 or 2.</summary>
        public double Power(uint channel)
        {
            double power;
            Native.Check(Native.orv_alignment_power(Number, channel, out power));
            return power;
        }

        public WaitResult WaitUntilDone(TimeSpan timeout,
                                        CancellationToken token = default(CancellationToken))
        {
            return Waits.Run(Wait(timeout), token);
        }

        public Task<WaitResult> WaitUntilDoneAsync(
            TimeSpan timeout, CancellationToken token = default(CancellationToken))
        {
            return Waits.Start(Wait(timeout), token);
        }

        /// <summary>The whole recording of `kind`; `progress` gets the share fetched.</summary>
        public Recording FetchRecording(AlignmentRecording kind, IProgress<double> progress = null)
        {
            return Recording.Fetch(Recording.Alignment, Number, (int)kind, progress);
        }

        /// <summary>The rules the block breaks, one line each; empty when it would pass.</summary>
        public static string[] Explain(FlatParameter parameter, RotationCenter? center = null)
        {
            return Lines(Native.ReadText((byte[] text, int capacity, out int needed) =>
                Native.orv_explain_flat(ref parameter, CenterOf(center), text, capacity,
                                        out needed)));
        }

        internal static RotationCenter[] CenterOf(RotationCenter? center)
        {
            return center.HasValue ? new[] { center.Value } : null;
        }

        internal static string[] Lines(string text)
        {
            return text.Length == 0 ? new string[0] : text.Split('\n');
        }

        private Func<WaitProgress, int> Wait(TimeSpan timeout)
        {
            int milliseconds = Waits.Milliseconds(timeout);
            return progress =>
                Native.orv_alignment_wait_done(Number, milliseconds, progress, IntPtr.Zero);
        }
    }
}
