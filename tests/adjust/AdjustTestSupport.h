#pragma once

// Helpers of the angle-adjustment, profile and I/O tests: fields of journalled records,
// the message of a raised exception, standard output captured around a call, and waiting
// for the link to see an axis state.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "link/AdsConnection.h"
#include "support/ControllerFixture.h"
#include "support/LinkProbe.h"

namespace OrvTest {

template <class T>
T FieldAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Lengths of the handle requests for `symbol`: the name goes out with its NUL.
inline std::vector<std::uint32_t> HandleRequestLengths(Orvane::Sim::VirtualController& controller,
                                                       const std::string& symbol) {
    std::vector<std::uint32_t> lengths;
    for (const auto& entry : controller.Journal()) {
        if (entry.kind == Orvane::Sim::JournalEntry::Kind::HandleRequest &&
            entry.symbol == symbol) {
            lengths.push_back(entry.length);
        }
    }
    return lengths;
}

struct Refusal {
    bool raised = false;
    std::string message;  // what() of the exception
    std::string output;   // what reached standard output meanwhile
};

// Runs `call`, catching any std::exception, with standard output captured.
inline Refusal CaptureRefusal(const std::function<void()>& call) {
    Refusal refusal;
    testing::internal::CaptureStdout();
    try {
        call();
    } catch (const std::exception& raised) {
        refusal.raised = true;
        refusal.message = raised.what();
    }
    refusal.output = testing::internal::GetCapturedStdout();
    return refusal;
}

// Waits until the link's snapshot shows `holds` for the axis: a state changed on the
// controller reaches the snapshot with the next refresh.
template <class Holds>
bool LinkSeesAxis(std::uint64_t axisNumber, Holds holds) {
    return WaitUntil([&] { return holds(OrvTest::AxisStateOf(axisNumber)); });
}

}  // namespace OrvTest
