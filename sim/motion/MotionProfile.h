#pragma once

// The travel of one path from rest to rest (or from a speed to rest): accelerate, cruise,
// decelerate. Linear ramps give the trapezoidal profile; sine ramps (raised cosine) cover the
// same distance in the same time with a smooth start and end.

namespace Orvane::Sim {

struct MotionLimits {
    double speed = 0.0;  // units/s, > 0
    double accel = 0.0;  // units/s², > 0
    double decel = 0.0;  // units/s², > 0
    bool sine = false;
};

class MotionProfile {
  public:
    // The fastest travel over `distance` (>= 0) within `limits`; short distances never reach
    // the speed limit (triangular profile).
    static MotionProfile Travel(double distance, const MotionLimits& limits);
    // From `speed` to rest at `decel`.
    static MotionProfile Braking(double speed, double decel, bool sine);

    double Duration() const { return accelTime_ + cruiseTime_ + decelTime_; }
    double Distance() const;
    double DistanceAt(double t) const;
    double SpeedAt(double t) const;

  private:
    double RampDistance(double duration, double t) const;
    double RampSpeed(double duration, double t) const;

    double peak_ = 0.0;
    double accelTime_ = 0.0;
    double cruiseTime_ = 0.0;
    double decelTime_ = 0.0;
    bool sine_ = false;
};

}  // namespace Orvane::Sim
