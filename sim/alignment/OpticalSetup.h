#pragma once

// Where the light is: the optics that the virtual controller's optical model simulates.
// Positions are in the axes' own units (read as micrometres), angles in degrees. The setup
// belongs to one live ControllerState; a state that never had one set uses the defaults.
// SetOpticalSetup and GetOpticalSetup are thread-safe; call them under the controller's lock
// (VirtualController::Modify or a model hook) so that a tick never sees half a change.

#include <array>
#include <cstdint>

#include "sim/ControllerState.h"

namespace Orvane::Sim {

struct OpticalSetup {
    // 1-based axis numbers of the stage's X, Y, Z; 0 leaves that coordinate at 0.
    std::array<std::uint16_t, 3> linearAxes{1, 2, 3};
    // Rotation about the beam (rolls core 2 around core 1), about X and about Y.
    std::uint16_t rollAxis = 4;
    std::uint16_t pitchAxis = 5;
    std::uint16_t yawAxis = 6;

    // Stage position of best coupling into channel 1 (Z: the focus).
    std::array<double, 3> optimum{1.2, -0.8, 2.5};
    double rollOptimum = 0.3;
    // +1: a positive roll turns core 2 one way; -1: the roll axis is mounted the other way
    // round (a search must then be run with rotationDirection -1).
    double rollSign = 1.0;
    double pitchOptimum = -0.2;
    double yawOptimum = 0.15;

    double waist = 4.0;                  // 1/e^2 radius of the beam at focus
    double rayleighRange = 40.0;         // distance along Z at which the radius grows by sqrt(2)
    double angularWidth = 2.0;           // 1/e half-width of the angular term, degrees
    double coreSpacing = 875.0;          // core 2 (even channels) lies this far from core 1 along X
    double sourcePowerMilliwatt = 0.01;  // -20 dBm at best coupling
    double sourceWaveLength = 1550.0;    // nm; a meter set elsewhere reads less
    double voltPerMilliwatt = 500.0;     // analog inputs (5 V at best coupling), clipped to 0..10 V
};

void SetOpticalSetup(const ControllerState& state, const OpticalSetup& setup);
OpticalSetup GetOpticalSetup(const ControllerState& state);
// Forgets the setup of a state that goes away (the alignment model calls it).
void ForgetOpticalSetup(const ControllerState& state);

}  // namespace Orvane::Sim
