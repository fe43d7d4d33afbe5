// A controller that announces absurd sizes in its own records: the library must not take
// them as allocation sizes.
//
// OPEN FAULT (reported, not yet mended): below controller version 1.3.0 a profile request
// allocates the whole flat data list, total points x 64 bytes, with the total taken from the
// controller's header unchecked. These tests fail until the size is bounded.

#include <cstring>
#include <typeinfo>

#include "faults/FaultSupport.h"
#include "orvmotion/Alignment.h"

namespace OrvFault {
namespace {

constexpr std::size_t kLargeAllocationKiB = 64 * 1024;

class HostileHeaderTest : public FaultFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        FaultFixture::Configure(config);
        config.versionText = "1.2.0";  // the flat, whole-recording data list
    }

    // The 20-byte header of controllers below 1.3.0 with `total` points.
    void AnnounceFieldSearchPoints(std::uint32_t total) {
        std::vector<std::uint8_t> header(20, 0);
        std::memcpy(header.data() + 16, &total, sizeof total);
        Controller().WriteSymbol("Main.machine.mFieldSearchHeaderStruct", header);
    }
};

TEST_F(HostileHeaderTest, FlatProfileTotalIsNotTakenAsAnAllocationSize) {
    Orvane::Motion::Alignment unit(1);
    const std::size_t residentBefore = PeakResidentKiB();
    for (const std::uint32_t total : {0xFFFFFFFFu, 0x00800000u}) {
        AnnounceFieldSearchPoints(total);
        try {
            // Packet 1 of a flat list reads its first 1000 points, whatever the total says.
            const auto data = unit.RequestProfileData(Orvane::Motion::Alignment::FieldSearch, 1);
            EXPECT_EQ(data.dataCount, 1000u);
        } catch (const AdsException&) {
            // Refusing the answer as an ADS failure is sound too.
        } catch (const std::exception& error) {
            ADD_FAILURE() << "total " << total << " raised " << typeid(error).name() << ": "
                          << error.what();
        }
        EXPECT_LT(PeakResidentKiB(), residentBefore + kLargeAllocationKiB) << "total " << total;
    }
    // The last packet of such a recording lies beyond what one read can carry.
    AnnounceFieldSearchPoints(0xFFFFFFFFu);
    try {
        unit.RequestProfileData(Orvane::Motion::Alignment::FieldSearch, 4294968);
        ADD_FAILURE() << "a read of over 8 MiB was attempted";
    } catch (const AdsException& error) {
        EXPECT_EQ(error.GetAdsErrorCode(), 0x741);
        EXPECT_STREQ(error.what(), "AdsError : ");
    }
    EXPECT_LT(PeakResidentKiB(), residentBefore + kLargeAllocationKiB);
}

}  // namespace
}  // namespace OrvFault
