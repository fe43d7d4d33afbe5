/*
 * Turns one axis element of the status snapshot into an AxisState, reading each field at its fixed
 * wire offset, so the struct's layout in memory plays no part.
 */
#include "wire/AxisStateRecord.h"

#include "ads/ByteOrder.h"

using Orvane::Motion::Ads::CopyBounded;
using Orvane::Motion::Ads::ReadLittleEndian;

AxisState DecodeAxisState(std::span<const std::uint8_t> bytes) {
    AxisState state;
    state.actualPosition = ReadLittleEndian<double>(bytes, 0);
    // The flags stay raw bytes: test them against 0, not against 1.
    state.servoOn = ReadLittleEndian<std::uint8_t>(bytes, 8);
    state.servoAlarm = ReadLittleEndian<std::uint8_t>(bytes, 9);
    state.moving = ReadLittleEndian<std::uint8_t>(bytes, 10);
    state.originSignal = ReadLittleEndian<std::uint8_t>(bytes, 11);
    state.cwLimitSignal = ReadLittleEndian<std::uint8_t>(bytes, 12);
    state.ccwLimitSignal = ReadLittleEndian<std::uint8_t>(bytes, 13);
    state.stopMark = ReadLittleEndian<std::uint8_t>(bytes, 14);
    state.cwTorqueLimit = ReadLittleEndian<std::uint8_t>(bytes, 15);
    state.ccwTorqueLimit = ReadLittleEndian<std::uint8_t>(bytes, 16);
    state.originReturnSucceeded = ReadLittleEndian<std::uint8_t>(bytes, 17);
    // Eight bytes of f64 and ten flags end at 18; the six bytes from there end at 24, kWireSize.
    CopyBounded(bytes, 18, state.reserved.data(), state.reserved.size());
    return state;
}
