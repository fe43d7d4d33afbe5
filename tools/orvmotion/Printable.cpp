/*
 * Rewrites text from front to back, taking one byte or one whole UTF-8 sequence per round and
 * either copying it or writing it as hex.
 */
#include "Printable.h"

#include <fmt/format.h>

namespace OrvTool {
namespace {

// Length of the valid UTF-8 sequence at the start of `text` for a code point of U+00A0 or
// above (C1 controls are U+0080 to U+009F); 0 when there is none.
std::size_t PrintableSequence(std::string_view text) {
    // Plain char may be signed, and bytes from 0x80 up would then be negative and miss the ranges
    // below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Indexed by length. Smaller code points are overlong, or for two bytes also C1 controls: C2
    // 9B is U+009B and is refused.
    const char32_t smallest[] = {0, 0, 0xA0, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string Printable(std::string_view text, bool keepLineEnds) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        std::size_t taken = 1;
        if (byte >= 0x20 && byte < 0x7F) {
            out += text.front();
        } else if (byte == '\n' && keepLineEnds) {
            out += '\n';
        } else if (const std::size_t sequence = byte >= 0x80 ? PrintableSequence(text) : 0) {
            out.append(text.substr(0, sequence));
            taken = sequence;
        } else {
            // Only one byte is consumed, so a truncated E2 82 comes out as \xE2\x82.
            out += fmt::format("\\x{:02X}", byte);
        }
        text.remove_prefix(taken);
    }
    return out;
}

}  // namespace OrvTool
