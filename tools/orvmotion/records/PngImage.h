#pragma once

// An RGB raster with the few drawing operations a chart needs, written as a PNG
// (8-bit truecolour, one IDAT chunk, zlib from the system).

#include <cstdint>
#include <string>
#include <vector>

namespace OrvTool {

struct Rgb {
    std::uint8_t r, g, b;
};

class PngImage {
  public:
    PngImage(int width, int height, Rgb background);
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Set(int x, int y, Rgb colour);
    void Line(double x0, double y0, double x1, double y1, Rgb colour);
    void Rectangle(int x0, int y0, int x1, int y1, Rgb colour);
    // Digits, '-', '+', '.' and 'e' in a 3x5 font scaled by `scale`; others are skipped.
    void Text(int x, int y, const std::string& text, Rgb colour, int scale = 2);
    static int TextWidth(const std::string& text, int scale = 2);

    // False when the file cannot be written.
    bool Write(const std::string& path) const;

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace OrvTool
