/*
 * Names, declares and fills the controller variables that hold recordings. The kind and the
 * controller version select one of two byte layouts, and the configuration gives the number of
 * units and packets. DeclareRecordingVariables has to run first; LayRecording then writes into the
 * declared bytes and must get the same configuration and version, because it works out its offsets
 * from them and not from the symbol table.
 */
#include "sim/core/RecordingLayout.h"

#include <algorithm>
#include <stdexcept>

#include "sim/ByteOrder.h"
#include "sim/core/ControllerVersion.h"
#include "sim/core/SymbolTable.h"

namespace Orvane::Sim {
namespace {

std::string Stem(RecordingKind kind) {
    switch (kind) {
        case RecordingKind::FieldSearch:
            return "Main.machine.mFieldSearch";
        case RecordingKind::PeakSearchX:
            return "Main.machine.mPeakSearchX";
        case RecordingKind::PeakSearchY:
            return "Main.machine.mPeakSearchY";
        case RecordingKind::PeakSearchZ:
            return "Main.machine.mPeakSearchZ";
        case RecordingKind::PeakSearchXCh2:
            return "Main.machine.mPeakSearchXCh2";
        case RecordingKind::PeakSearchYCh2:
            return "Main.machine.mPeakSearchYCh2";
        case RecordingKind::AngleAdjustmentZ:
            return "MAIN.machine.mAngleAdjustmentZ";
        case RecordingKind::AngleAdjustmentTx:
            return "MAIN.machine.mAngleAdjustmentTx";
        case RecordingKind::AngleAdjustmentTy:
            return "MAIN.machine.mAngleAdjustmentTy";
        case RecordingKind::Profile:
            return "Main.machine.mProfile";
    }
    // Reached only for a value outside the enumeration, as each kind returns above.
    throw std::invalid_argument("unknown recording kind");
}

std::size_t PacketsPerUnit(const ControllerConfig& config) {
    return config.profilePacketsPerUnit;
}

}  // namespace

std::string HeaderVariable(RecordingKind kind) {
    return Stem(kind) + "HeaderStruct";
}
std::string DataListVariable(RecordingKind kind) {
    return Stem(kind) + "DataStructList";
}

bool IsAngleAdjustmentKind(RecordingKind kind) {
    return kind == RecordingKind::AngleAdjustmentZ || kind == RecordingKind::AngleAdjustmentTx ||
           kind == RecordingKind::AngleAdjustmentTy;
}

bool UsesUnitFormat(RecordingKind kind, const ControllerVersion& version) {
    // Version 1.2.9 gives a profile the flat format but an angle adjustment the per-unit one; from
    // 1.3.0 on both are per unit.
    return IsAngleAdjustmentKind(kind) || version.IsAtLeast(1, 3, 0);
}

std::size_t UnitsOf(RecordingKind kind, const ControllerConfig& config) {
    if (IsAngleAdjustmentKind(kind)) return config.angleAdjustmentUnits;
    if (kind == RecordingKind::Profile) return config.profileUnits;
    return config.alignmentUnits;
}

std::size_t RecordingCapacity(const ControllerConfig& config) {
    // Counted per unit: 3 packets hold 3 * 1000 = 3000 points. The flat list is sized with the
    // same figure.
    return PacketsPerUnit(config) * kPointsPerPacket;
}

void DeclareRecordingVariables(SymbolTable& symbols, const ControllerConfig& config,
                               const ControllerVersion& version) {
    for (const RecordingKind kind : kAllRecordingKinds) {
        const auto units = static_cast<std::uint32_t>(UnitsOf(kind, config));
        if (UsesUnitFormat(kind, version)) {
            symbols.DeclareArray(HeaderVariable(kind), kUnitHeaderSize, {{1, units}});
            symbols.DeclareArray(
                DataListVariable(kind), kPacketSize,
                {{1, units}, {1, static_cast<std::uint32_t>(PacketsPerUnit(config))}});
        } else {
            symbols.Declare(HeaderVariable(kind), kFlatHeaderSize);
            symbols.DeclareArray(DataListVariable(kind), kFlatPointSize,
                                 {{1, static_cast<std::uint32_t>(RecordingCapacity(config))}});
            // Slots 3 to 5 are filled here once, since LayRecording never writes them. For point
            // 2, slot 3 starts at byte 2 * 64 + 3 * 8 = 152.
            auto list = symbols.Bytes(DataListVariable(kind));
            for (std::size_t point = 0; point < RecordingCapacity(config); ++point) {
                for (std::size_t value = 3; value <= 5; ++value) {
                    PutLe<double>(list, point * kFlatPointSize + value * 8, kUnusedPointValue);
                }
            }
        }
    }
}

void LayRecording(SymbolTable& symbols, const ControllerConfig& config,
                  const ControllerVersion& version, RecordingKind kind, std::uint16_t unit,
                  const Recording& recording) {
    const std::size_t units = UnitsOf(kind, config);
    // Both checks come before the first write, so a rejected recording leaves the variables
    // untouched. They also keep the offsets below inside the unit's range; unit 0 would make unit
    // - 1 negative.
    if (unit == 0 || unit > units) {
        throw std::invalid_argument("recording unit " + std::to_string(unit) + " out of range 1.." +
                                    std::to_string(units));
    }
    const std::size_t capacity = RecordingCapacity(config);
    if (recording.points.size() > capacity) {
        throw std::invalid_argument("recording of " + std::to_string(recording.points.size()) +
                                    " points exceeds the capacity of " + std::to_string(capacity));
    }
    const auto total = static_cast<std::uint32_t>(recording.points.size());
    auto header = symbols.Bytes(HeaderVariable(kind));
    auto list = symbols.Bytes(DataListVariable(kind));
    const auto& values = recording.headerValues;

    if (UsesUnitFormat(kind, version)) {
        // Units count from 1, so unit 2 owns header bytes 16 to 31. Clearing them first leaves the
        // two bytes between the last value and the total at zero.
        auto element = header.subspan((unit - 1) * kUnitHeaderSize, kUnitHeaderSize);
        std::fill(element.begin(), element.end(), 0);
        for (std::size_t v = 0; v < 5; ++v) PutLe<std::int16_t>(element, v * 2, values[v]);
        PutLe<std::uint32_t>(element, 12, total);
        // A point takes five doubles, 40 bytes. With 3 packets a unit spans 3000 * 40 = 120000
        // bytes, so unit 2 starts at byte 120000. Packets lie back to back, which puts the point
        // with index 1000 at the start of the second packet. The clearing removes what a longer
        // earlier recording left.
        auto unitData = list.subspan((unit - 1) * capacity * 40, capacity * 40);
        std::fill(unitData.begin(), unitData.end(), 0);
        for (std::size_t p = 0; p < recording.points.size(); ++p) {
            for (std::size_t c = 0; c < 5; ++c) {
                PutLe<double>(unitData, p * 40 + c * 8, recording.points[p][c]);
            }
        }
        return;
    }

    // The flat format has one header and one list per kind, so the unit only passes the range
    // check and a later recording replaces the earlier one whichever unit it names.
    std::fill(header.begin(), header.end(), 0);
    PutLe<std::int16_t>(header, 0, values[0]);
    PutLe<std::int16_t>(header, 2, values[1]);
    PutLe<std::int16_t>(header, 4, values[2]);
    PutLe<std::int16_t>(header, 12, values[3]);
    PutLe<std::int16_t>(header, 14, values[4]);
    PutLe<std::uint32_t>(header, 16, total);
    constexpr std::size_t kColumnSlots[5] = {0, 1, 2, 6, 7};
    // Runs over the whole capacity and writes zeros past the last point, so no columns of a longer
    // earlier recording remain. Column 3 goes to slot 6: for point 1 that is byte 64 + 48 = 112.
    for (std::size_t p = 0; p < capacity; ++p) {
        for (std::size_t c = 0; c < 5; ++c) {
            const double value = p < recording.points.size() ? recording.points[p][c] : 0.0;
            PutLe<double>(list, p * kFlatPointSize + kColumnSlots[c] * 8, value);
        }
    }
}

}  // namespace Orvane::Sim
