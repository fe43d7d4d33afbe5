/*
 * Turns Python values into the C++ types the bindings work with, and Net IDs back into text.
 * ToNetId picks a route by the Python type, and its type, length and range checks end in BadNetId,
 * which quotes the caller's own value. A duration is first held as a double of milliseconds and
 * range-checked before it becomes an integer. Apart from FormatNetId, the functions here touch
 * Python objects and so need the GIL.
 */
#include "Common.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace OrvPy {
namespace {

[[noreturn]] void BadNetId(const py::handle& value) {
    throw py::value_error("an AMS Net ID is six numbers 0..255 such as \"192.168.0.10.1.1\", not " +
                          py::repr(value).cast<std::string>());
}

NetId ParseDotted(const std::string& text, const py::handle& value) {
    NetId netId{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < netId.size(); ++i) {
        // The first five parts end at a dot and the sixth takes the rest of the text. A seventh
        // number therefore lands in the last part: "1.2.3.4.5.6.7" leaves "6.7", which the check
        // below rejects.
        const std::size_t end = i + 1 < netId.size() ? text.find('.', start) : text.size();
        if (end == std::string::npos) BadNetId(value);
        const std::string_view part(text.data() + start, end - start);
        unsigned number = 0;
        const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // from_chars stops at the first character that is no digit, so the whole part must be
        // consumed: "12a" parses as 12 but leaves "a". Signs and spaces fail as well.
        if (part.empty() || error != std::errc{} || last != part.data() + part.size() ||
            number > 255) {
            BadNetId(value);
        }
        netId[i] = static_cast<unsigned char>(number);
        start = end + 1;
    }
    return netId;
}

}  // namespace

NetId ToNetId(const py::handle& value) {
    if (py::isinstance<py::str>(value)) return ParseDotted(value.cast<std::string>(), value);
    // The length is settled here, so the loops below can index six items without a check of their
    // own.
    if (!py::isinstance<py::sequence>(value) || py::len(value) != 6) BadNetId(value);
    NetId netId{};
    if (py::isinstance<py::bytes>(value) || py::isinstance<py::bytearray>(value)) {
        const std::string raw = py::bytes(py::reinterpret_borrow<py::object>(value));
        for (std::size_t i = 0; i < netId.size(); ++i)
            netId[i] = static_cast<unsigned char>(raw[i]);
        return netId;
    }
    const auto items = py::reinterpret_borrow<py::sequence>(value);
    for (std::size_t i = 0; i < netId.size(); ++i) {
        const py::handle item = items[i];
        if (!py::isinstance<py::int_>(item)) BadNetId(value);
        const long long number = item.cast<long long>();
        if (number < 0 || number > 255) BadNetId(value);
        netId[i] = static_cast<unsigned char>(number);
    }
    return netId;
}

std::string FormatNetId(const NetId& netId) {
    std::string text;
    for (std::size_t i = 0; i < netId.size(); ++i) {
        if (i > 0) text += '.';
        // to_string promotes the byte to int and so gives digits; appending the byte itself would
        // add a single character.
        text += std::to_string(netId[i]);
    }
    return text;
}

std::chrono::milliseconds ToMilliseconds(const py::handle& value) {
    double milliseconds = 0.0;
    const py::object timedelta = py::module_::import("datetime").attr("timedelta");
    if (py::isinstance(value, timedelta)) {
        milliseconds = value.attr("total_seconds")().cast<double>() * 1000.0;
    } else if (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value)) {
        milliseconds = value.cast<double>();
    } else {
        throw py::type_error("a duration is a number of milliseconds or a datetime.timedelta");
    }
    // NaN compares false with both bounds, so it needs the isfinite test. The upper bound is the
    // largest signed 32-bit value.
    if (!std::isfinite(milliseconds) || milliseconds < 0.0 || milliseconds > 2147483647.0) {
        throw py::value_error("a duration must be 0 to 2147483647 milliseconds");
    }
    // The cast drops the fraction: a timedelta of 1500 microseconds is 1.5 here and becomes 1 ms.
    return std::chrono::milliseconds(static_cast<long long>(milliseconds));
}

}  // namespace OrvPy
