#pragma once

// The decoded value of "Main.machine.aggregateStatus": the layout of the record for one
// controller, its decoder, and the board that publishes each decoded snapshot to readers.
//
// A snapshot is immutable once published: every list and its count come from one read.
// Readers never wait for the link: SnapshotBoard::Current() costs one atomic load while the
// snapshot is unchanged, and one short lock the first time a thread sees a new one.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "wire/AxisStateRecord.h"
#include "wire/PowerMeterInfo.h"
#include "wire/SystemInfoRecord.h"
#include "wire/UnitStatusRecord.h"

// Layout of "Main.machine.aggregateStatus" for the connected controller.
struct StatusLayout {
    std::int32_t totalSize = 0;
    std::array<std::int32_t, 13> sectionSizes{};
    std::int32_t padding1 = 0;
    std::int32_t padding2 = 0;
};

// Which read a snapshot comes from: the connection it was made on (numbered from 1 as
// connections succeed; 0 before the first read) and when it was sent.
struct SnapshotStamp {
    std::uint64_t connection = 0;
    std::chrono::steady_clock::time_point readSentAt{};
};

struct StatusSnapshot {
    std::vector<AxisState> axisStates;
    std::vector<std::uint16_t> axisComponentsCodes;
    std::vector<std::uint16_t> axis2DCodes;
    std::vector<std::uint16_t> axis3DCodes;
    std::vector<AlignmentStatusEntry> alignmentStatuses;
    std::vector<std::uint16_t> aligningStatuses;
    std::vector<std::uint16_t> profileStatuses;
    std::vector<AngleAdjustmentStatusEntry> angleAdjustmentStatuses;
    std::vector<std::uint16_t> adjustingStatuses;
    std::vector<double> analogInputValues;
    std::vector<PowerMeterInfo> powerMeterInfos;
    std::vector<double> opticalPowers;
    bool emergencyAsserted = false;
    SnapshotStamp stamp;
};

// The layout of the record for these counts; the code sections exist from 1.3.0, the
// optical powers from 1.3.3.
StatusLayout ComputeStatusLayout(const SystemInfo& counts, bool hasCodes, bool hasOpticalPower);

// `previous` with every list sized to `counts`: elements kept where a list was longer, new
// ones zero.
StatusSnapshot SizedSnapshot(const StatusSnapshot& previous, const SystemInfo& counts);

// Decodes `image` (the record as read, `layout.totalSize` bytes) into the lists of `into`,
// which keep their sizes; a section the image lacks leaves its elements unchanged.
void DecodeStatusImage(const StatusLayout& layout, std::span<const std::uint8_t> image,
                       StatusSnapshot& into);

class SnapshotBoard {
  public:
    SnapshotBoard();

    // The latest snapshot. The reference stays valid until the calling thread's next call.
    const StatusSnapshot& Current() const;
    // The latest snapshot, kept alive by the caller.
    std::shared_ptr<const StatusSnapshot> Share() const;
    void Publish(std::shared_ptr<const StatusSnapshot> snapshot);

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const StatusSnapshot> current_;
    std::atomic<std::uint64_t> version_{1};
};
