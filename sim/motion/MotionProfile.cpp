/*
 * Computes speed profiles for travel along a path. Travel and Braking fix the peak speed and phase
 * times once, and the query methods derive distance and speed at time t from them without changing
 * anything. Both ramp shapes cover half of peak times duration, so one Distance formula serves
 * linear and sine motion.
 */
#include "sim/motion/MotionProfile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orvane::Sim {

MotionProfile MotionProfile::Travel(double distance, const MotionLimits& limits) {
    MotionProfile profile;
    profile.sine_ = limits.sine;
    // Written as a negation so that NaN is caught along with zero and negative distances;
    // returning here also avoids dividing by a zero peak below.
    if (!(distance > 0.0)) return profile;
    // Accelerating to v and braking from it takes v²/2a + v²/2d; the ramps alone must fit.
    const double rampFactor = 0.5 / limits.accel + 0.5 / limits.decel;
    // With speed 50 and both rates 1000, distance 10 would allow a peak of 100, capped to 50: the
    // ramps take 0.05 s each and cover 2.5, leaving 0.15 s of cruise. Distance 1 peaks near 31.6
    // with no cruise.
    profile.peak_ = std::min(limits.speed, std::sqrt(distance / rampFactor));
    profile.accelTime_ = profile.peak_ / limits.accel;
    profile.decelTime_ = profile.peak_ / limits.decel;
    const double rampDistance = profile.peak_ * (profile.accelTime_ + profile.decelTime_) / 2.0;
    profile.cruiseTime_ = std::max(0.0, (distance - rampDistance) / profile.peak_);
    return profile;
}

MotionProfile MotionProfile::Braking(double speed, double decel, bool sine) {
    MotionProfile profile;
    profile.sine_ = sine;
    profile.peak_ = std::max(0.0, speed);
    profile.decelTime_ = profile.peak_ / decel;
    return profile;
}

double MotionProfile::Distance() const {
    return peak_ * (accelTime_ / 2.0 + cruiseTime_ + decelTime_ / 2.0);
}

// Distance covered `t` into an acceleration ramp of `duration` from 0 to the peak.
double MotionProfile::RampDistance(double duration, double t) const {
    if (sine_) {
        const double w = std::numbers::pi / duration;
        return peak_ / 2.0 * (t - std::sin(w * t) / w);
    }
    return peak_ * t * t / (2.0 * duration);
}

double MotionProfile::RampSpeed(double duration, double t) const {
    if (sine_) return peak_ / 2.0 * (1.0 - std::cos(std::numbers::pi * t / duration));
    return peak_ * t / duration;
}

double MotionProfile::DistanceAt(double t) const {
    if (t <= 0.0) return 0.0;
    if (t < accelTime_) return RampDistance(accelTime_, t);
    const double afterAccel = peak_ * accelTime_ / 2.0;
    if (t < accelTime_ + cruiseTime_) return afterAccel + peak_ * (t - accelTime_);
    // Testing for the end before the braking ramp keeps a zero decelTime_ out of its division.
    if (t >= Duration()) return Distance();
    // The braking ramp mirrors the acceleration ramp in time.
    const double remaining = Duration() - t;
    return Distance() - RampDistance(decelTime_, remaining);
}

double MotionProfile::SpeedAt(double t) const {
    if (t < 0.0 || t >= Duration()) return 0.0;
    if (t < accelTime_) return RampSpeed(accelTime_, t);
    if (t < accelTime_ + cruiseTime_) return peak_;
    return RampSpeed(decelTime_, Duration() - t);
}

}  // namespace Orvane::Sim
