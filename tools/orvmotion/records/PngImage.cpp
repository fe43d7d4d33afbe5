/*
 * Draws into an RGB raster in memory and writes it as a PNG, building the file format by hand and
 * leaving compression and checksums to zlib. Lines, rectangles and text all end in Set, which
 * clips to the image, so shapes may run over the edges. Pixels lie row by row from the top, three
 * bytes each, and later drawing overwrites earlier. Write compresses the rows into one block,
 * wraps it in chunks and sends the whole file out at once.
 */
#include "PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace OrvTool {
namespace {

// 3x5 glyphs, one row a line of three bits (left bit first).
const std::array<std::uint8_t, 5>* Glyph(char c) {
    static const std::array<std::uint8_t, 5> kDigits[10] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
    static const std::array<std::uint8_t, 5> kMinus{0, 0, 7, 0, 0};
    static const std::array<std::uint8_t, 5> kPlus{0, 2, 7, 2, 0};
    static const std::array<std::uint8_t, 5> kDot{0, 0, 0, 0, 2};
    static const std::array<std::uint8_t, 5> kE{0, 7, 7, 4, 7};
    if (c >= '0' && c <= '9') return &kDigits[c - '0'];
    if (c == '-') return &kMinus;
    if (c == '+') return &kPlus;
    if (c == '.') return &kDot;
    if (c == 'e') return &kE;
    // Tells Text to draw nothing for this character.
    return nullptr;
}

// Most significant byte first, as PNG requires: 900 goes out as 0, 0, 3, 132.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    PutBig(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because a chunk's checksum covers its type and data but
    // not its length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBig(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

PngImage::PngImage(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 3)) {
    for (std::size_t i = 0; i < pixels_.size(); i += 3) {
        pixels_[i] = background.r;
        pixels_[i + 1] = background.g;
        pixels_[i + 2] = background.b;
    }
}

void PngImage::Set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // In an image 900 wide, x 10 and y 2 give (2 * 900 + 10) * 3 = 5430.
    const std::size_t at = static_cast<std::size_t>((y * width_ + x) * 3);
    pixels_[at] = colour.r;
    pixels_[at + 1] = colour.g;
    pixels_[at + 2] = colour.b;
}

void PngImage::Line(double x0, double y0, double x1, double y1, Rgb colour) {
    // The longer side sets the number of steps, so neighbouring points are at most a pixel apart
    // and the line has no gaps: (0, 0) to (4, 2) takes 4 steps and 5 points. The minimum of 1.0
    // keeps a line of no length from dividing by zero.
    const double steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1.0});
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
        const double t = i / steps;
        Set(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
            static_cast<int>(std::lround(y0 + (y1 - y0) * t)), colour);
    }
}

void PngImage::Rectangle(int x0, int y0, int x1, int y1, Rgb colour) {
    Line(x0, y0, x1, y0, colour);
    Line(x1, y0, x1, y1, colour);
    Line(x1, y1, x0, y1, colour);
    Line(x0, y1, x0, y0, colour);
}

void PngImage::Text(int x, int y, const std::string& text, Rgb colour, int scale) {
    for (const char c : text) {
        if (const auto* glyph = Glyph(c)) {
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // The left pixel is the highest bit, so column 0 shifts by 2 and column 2 by
                    // 0. A set bit becomes a block of scale by scale pixels.
                    if (((*glyph)[row] >> (2 - column) & 1) == 0) continue;
                    for (int dy = 0; dy < scale; ++dy) {
                        for (int dx = 0; dx < scale; ++dx) {
                            Set(x + column * scale + dx, y + row * scale + dy, colour);
                        }
                    }
                }
            }
        }
        // Three columns and one of spacing. A skipped character moves on as well and leaves a gap,
        // which keeps the drawn text in step with TextWidth.
        x += 4 * scale;
    }
}

int PngImage::TextWidth(const std::string& text, int scale) {
    // Takes off the spacing after the last character: 3 characters at scale 2 are 24 - 2 = 22
    // pixels wide.
    return static_cast<int>(text.size()) * 4 * scale - scale;
}

bool PngImage::Write(const std::string& path) const {
    std::vector<std::uint8_t> raw;
    // The extra height_ bytes are for the filter byte that PNG puts before each row.
    raw.reserve(pixels_.size() + static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0);  // no filter
        const auto row = pixels_.begin() + y * width_ * 3;
        raw.insert(raw.end(), row, row + width_ * 3);
    }
    // compressBound gives the worst case for the buffer. compress2 then puts the real length in
    // size, and the resize below cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        return false;
    }
    packed.resize(size);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig(header, static_cast<std::uint32_t>(width_));
    PutBig(header, static_cast<std::uint32_t>(height_));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    // PNG wants IHDR first and the empty IEND last.
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing before the test brings out write errors that buffering would still hide, such as a
    // full disk. A file that could not be opened also ends here as false.
    return static_cast<bool>(file.flush());
}

}  // namespace OrvTool
