// The waits: blocking, or as a Task on a pool thread; a CancellationToken ends either at the
// next poll (every 10 ms).

using System;
using System.Threading;
using System.Threading.Tasks;

namespace Orvane.Motion
{
    internal static class Waits
    {
        // `call` runs the C wait with the progress callback it is given.
        internal static WaitResult Run(Func<WaitProgress, int> call, CancellationToken token)
        {
            WaitProgress progress = null;
            if (token.CanBeCanceled)
            {
                progress = (waited, user) => token.IsCancellationRequested ? 1 : 0;
            }
            int code = call(progress);
            GC.KeepAlive(progress);
            if (code == (int)ResultCode.Cancelled) throw new OperationCanceledException(token);
            return Native.WaitResultOf(code);
        }

        internal static Task<WaitResult> Start(Func<WaitProgress, int> call,
                                               CancellationToken token)
        {
            return Task.Run(() => Run(call, token), token);
        }

        internal static int Milliseconds(TimeSpan timeout)
        {
            double milliseconds = Math.Ceiling(timeout.TotalMilliseconds);
            if (milliseconds < 0) throw new ArgumentOutOfRangeException("timeout");
            return milliseconds > int.MaxValue ? int.MaxValue : (int)milliseconds;
        }
    }
}
