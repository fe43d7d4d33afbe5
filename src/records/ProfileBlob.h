#pragma once

// A recorded profile's points as stored: five float32 columns one after the other,
// little-endian, compressed with zlib.
//   bytes 0 .. 4n-1: column 1 of the n points, then columns 2 to 5 likewise (before zlib)

#include <array>
#include <vector>

#include "records/SqlConnection.h"

namespace OrvRecords {

Blob PackPoints(const std::vector<std::array<double, 5>>& points);
// Raises RunLogError when the blob does not inflate to exactly `count` points.
std::vector<std::array<double, 5>> UnpackPoints(const Blob& blob, std::size_t count);

}  // namespace OrvRecords
