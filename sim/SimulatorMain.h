#pragma once

// The virtual controller as a program: `orvmotion-sim` and `orvmotion sim`.
//   --listen HOST:PORT (127.0.0.1:48898; port 0 picks a free one), --net-id A.B.C.D.E.F,
//   --controller-version TEXT, --axes N, --alignment-units N, --power-meters N,
//   --profile-units N, --angle-adjustment-units N, --digital-inputs N, --digital-outputs N,
//   --analog-inputs N, --analog-outputs N, --strict-names, --record FILE, --udp HOST:PORT
//   (identify and add-route; off without it), --computer-name NAME, --route-user USER
//   (Administrator), --route-password-file FILE (without it add-route is refused),
//   --strict-routes (AMS requests only from Net IDs with a route).
// Prints "listening on HOST:PORT" once serving (then "udp on HOST:PORT" with --udp), runs the
// standard models until SIGINT or SIGTERM and returns 0; bad arguments print a message on stderr
// and return 2.

namespace Orvane::Sim {

int RunSimulatorMain(int argc, char** argv);

}  // namespace Orvane::Sim
