/*
 * Turns a profile's rows of five doubles into the compressed blob the database stores, and back.
 * PackPoints lays the values out column by column and deflates them; UnpackPoints inflates the
 * bytes and rebuilds the rows. The blob does not carry its own point count, so the caller has to
 * store that number beside it and pass it back. Values are narrowed to float on the way in, so a
 * round trip keeps only float precision.
 */
#include "records/ProfileBlob.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "orvmotion/RunLog.h"

namespace OrvRecords {
namespace {

void PutFloat(unsigned char* out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting fixes the byte order whatever the host's is: 1.0f has the bits 0x3F800000 and is
    // written as 00 00 80 3F.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

float GetFloat(const unsigned char* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

Blob PackPoints(const std::vector<std::array<double, 5>>& points) {
    const std::size_t n = points.size();
    std::vector<unsigned char> raw(n * 5 * 4);
    for (std::size_t column = 0; column < 5; ++column) {
        for (std::size_t i = 0; i < n; ++i) {
            // With n = 3, the last point of the second column goes to (1 * 3 + 2) * 4 = byte 20.
            // UnpackPoints uses the same formula, so the two must change together.
            PutFloat(&raw[(column * n + i) * 4], static_cast<float>(points[i][column]));
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Blob blob;
    blob.bytes.resize(size);
    if (compress2(blob.bytes.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        throw Orvane::Motion::RunLogError("cannot compress a profile");
    }
    // compress2 has replaced the upper bound in size with the length it really wrote; this cuts
    // off the unused tail.
    blob.bytes.resize(size);
    return blob;
}

std::vector<std::array<double, 5>> UnpackPoints(const Blob& blob, std::size_t count) {
    std::vector<unsigned char> raw(count * 5 * 4);
    uLongf size = static_cast<uLongf>(raw.size());
    const int result =
        uncompress(raw.data(), &size, blob.bytes.data(), static_cast<uLong>(blob.bytes.size()));
    // A stream that is too long fails in uncompress, but one that is too short still returns Z_OK,
    // so the size is compared as well.
    if (result != Z_OK || size != raw.size()) {
        throw Orvane::Motion::RunLogError("a stored profile is damaged: it does not inflate to " +
                                          std::to_string(count) + " points");
    }
    std::vector<std::array<double, 5>> points(count);
    for (std::size_t column = 0; column < 5; ++column) {
        for (std::size_t i = 0; i < count; ++i) {
            points[i][column] = GetFloat(&raw[(column * count + i) * 4]);
        }
    }
    return points;
}

}  // namespace OrvRecords
