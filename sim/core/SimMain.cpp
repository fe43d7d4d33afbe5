/*
 * Hands the command line to RunSimulatorMain and returns its exit code.
 */
#include "sim/SimulatorMain.h"

int main(int argc, char** argv) {
    return Orvane::Sim::RunSimulatorMain(argc, argv);
}
