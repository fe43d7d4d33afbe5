/*
 * Turns the raw bytes of an alignment command into a SearchParameters, reading each field as
 * little-endian from a fixed offset. Values are passed on as they come; SearchRun::Validate later
 * refuses those a run cannot work with.
 */
#include "sim/alignment/SearchParameters.h"

#include "sim/ByteOrder.h"

namespace Orvane::Sim {
namespace {

// Elements lie packed, so the stride is the size of the member's own type: `axis` at 12 is read
// from 12, 16 and 20. Changing an array's element type in the struct therefore also changes which
// bytes are read.
template <class T, std::size_t N>
void GetEach(std::span<const std::uint8_t> record, std::size_t offset, std::array<T, N>& values) {
    for (std::size_t i = 0; i < N; ++i) values[i] = GetLe<T>(record, offset + i * sizeof(T));
}

}  // namespace

// The offsets leave gaps, such as bytes 4 to 7, that are not read. The last byte used is 388,
// hence the record size of 389.
SearchParameters DecodeSearchParameters(std::span<const std::uint8_t> r) {
    SearchParameters p;
    p.command = GetLe<std::uint16_t>(r, 0);
    p.unit = GetLe<std::uint16_t>(r, 2);
    p.mode = GetLe<std::int16_t>(r, 8);
    p.subMode = GetLe<std::uint16_t>(r, 10);
    GetEach(r, 12, p.axis);
    p.auxiliaryAxis = GetLe<std::uint32_t>(r, 24);
    GetEach(r, 32, p.angle);
    p.rotationAxis = GetLe<std::uint32_t>(r, 48);
    p.rotationSpeed = GetLe<double>(r, 56);
    p.rotationDirection = GetLe<std::int32_t>(r, 64);
    p.coreSpacing = GetLe<double>(r, 72);
    p.mmfAxis = GetLe<std::uint32_t>(r, 80);
    p.mmfSpeed = GetLe<double>(r, 88);
    p.mmfWidth = GetLe<double>(r, 96);
    GetEach(r, 104, p.powerMeterChannel);
    GetEach(r, 112, p.analogChannel);
    p.sampleAnalog = GetLe<std::uint8_t>(r, 120) != 0;
    p.returnOnFailure = GetLe<std::uint8_t>(r, 121) != 0;
    GetEach(r, 124, p.powerMeterRange);
    GetEach(r, 136, p.threshold);
    GetEach(r, 152, p.peakLevel);
    p.depthPeakLevel = GetLe<double>(r, 168);
    GetEach(r, 176, p.fieldRange);
    GetEach(r, 200, p.fieldPitch);
    p.fieldDwell = GetLe<double>(r, 224);
    GetEach(r, 232, p.speed);
    GetEach(r, 256, p.peakWidth);
    GetEach(r, 280, p.peakPoints);
    GetEach(r, 296, p.earlyStop);
    GetEach(r, 320, p.tolerance);
    p.peakRounds = GetLe<std::uint32_t>(r, 344);
    p.rotationRounds = GetLe<std::uint32_t>(r, 348);
    GetEach(r, 352, p.rotationCenter);
    GetEach(r, 376, p.stageAxis);
    GetEach(r, 382, p.subStageAxis);
    p.rotationCenterEnabled = GetLe<std::uint8_t>(r, 388) != 0;
    return p;
}

}  // namespace Orvane::Sim
