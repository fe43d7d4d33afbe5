/*
 * Draws one recorded profile as a chart and writes it as a PNG. The profile's kind picks the
 * column plotted across and the column names pick the one plotted up; two ranges then gather the
 * finite values and set the scale from data to pixels. Grid and labels are drawn first, then the
 * frame, the point markers and the joining lines, so the trace lies on top. A point with a plotted
 * value that is not finite is left out, and the line breaks there.
 */
#include "RunPlot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "../ToolError.h"
#include "PngImage.h"

namespace OrvTool {
namespace {

// The margins leave a plot area of 900 - 90 - 20 = 790 by 500 - 20 - 50 = 430 pixels. The tick
// labels stand in the left and bottom margins.
constexpr int kWidth = 900;
constexpr int kHeight = 500;
constexpr int kLeft = 90;
constexpr int kRight = 20;
constexpr int kTop = 20;
constexpr int kBottom = 50;
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kFrame{60, 60, 60};
constexpr Rgb kGrid{225, 225, 225};
constexpr Rgb kTrace{31, 119, 180};

bool EndsWith(const std::string& text, const char* suffix) {
    const std::string end(suffix);
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The scanned axis: Y or Z for those peak searches, else the first column.
std::size_t XColumn(const std::string& kind) {
    // A prefix test, so longer kinds that begin this way match as well, while the Z kind must
    // match in full.
    if (kind.rfind("PeakSearchY", 0) == 0) return 1;
    if (kind == "PeakSearchZ") return 2;
    return 0;
}

// Two passes, so that a power column wins even over a voltage column that comes before it. With
// neither, the second column is taken.
std::size_t YColumn(const std::array<std::string, 5>& names) {
    for (std::size_t c = 0; c < 5; ++c) {
        if (EndsWith(names[c], "_dBm")) return c;
    }
    for (std::size_t c = 0; c < 5; ++c) {
        if (EndsWith(names[c], "_V")) return c;
    }
    return 1;
}

// Starts inverted, so the first finite value sets both ends.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Add(double value) {
        if (!std::isfinite(value)) return;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Widens an empty or flat range, because the scaling divides by high - low. No finite values
    // give -1 to 1, and a constant 5 gives 4 to 6.
    void Settle() {
        if (!std::isfinite(low)) low = high = 0;
        if (high - low < 1e-12) {
            low -= 1;
            high += 1;
        }
    }
};

// Aims at about six intervals and rounds the step up to 1, 2, 5 or 10 times a power of ten: a span
// of 45 gives raw 7.5, power 1 and a step of 10. The span must be above zero for the logarithm,
// which Settle sees to.
double NiceStep(double span) {
    const double raw = span / 6;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= step * power) return step * power;
    }
    return 10 * power;
}

std::string TickText(double value, double step) {
    // Just enough decimals to tell ticks apart: a step of 0.05 gives 2, and a step of 1 or more
    // gives 0.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
    // Adding up steps can leave a tiny remainder where zero belongs, which could print as -0.00.
    return fmt::format("{:.{}f}", std::abs(value) < step / 2 ? 0.0 : value, decimals);
}

}  // namespace

PlotSummary WritePowerPlot(const Orvane::Motion::RunProfile& profile, const std::string& path) {
    const std::size_t xc = XColumn(profile.kind);
    const std::size_t yc = YColumn(profile.columnNames);
    Range xs;
    Range ys;
    for (const auto& point : profile.points) {
        xs.Add(point[xc]);
        ys.Add(point[yc]);
    }
    xs.Settle();
    ys.Settle();
    PngImage image(kWidth, kHeight, kWhite);
    const double plotWidth = kWidth - kLeft - kRight;
    const double plotHeight = kHeight - kTop - kBottom;
    const auto px = [&](double x) { return kLeft + (x - xs.low) / (xs.high - xs.low) * plotWidth; };
    const auto py = [&](double y) {
        // Pixel rows count downwards, so y is measured up from the bottom edge: the low end lands
        // on row 450, the high end on row 20.
        return kTop + plotHeight - (y - ys.low) / (ys.high - ys.low) * plotHeight;
    };

    const double xStep = NiceStep(xs.high - xs.low);
    // Begins at the first multiple of the step at or above the low end; 3 to 48 with step 10 gives
    // 10, 20, 30 and 40. The small allowance keeps a last tick that rounding has pushed just past
    // the high end.
    for (double x = std::ceil(xs.low / xStep) * xStep; x <= xs.high + xStep * 1e-9; x += xStep) {
        image.Line(px(x), kTop, px(x), kTop + plotHeight, kGrid);
        const std::string label = TickText(x, xStep);
        image.Text(static_cast<int>(px(x)) - PngImage::TextWidth(label) / 2, kHeight - kBottom + 10,
                   label, kFrame);
    }
    const double yStep = NiceStep(ys.high - ys.low);
    for (double y = std::ceil(ys.low / yStep) * yStep; y <= ys.high + yStep * 1e-9; y += yStep) {
        image.Line(kLeft, py(y), kLeft + plotWidth, py(y), kGrid);
        const std::string label = TickText(y, yStep);
        image.Text(kLeft - 8 - PngImage::TextWidth(label), static_cast<int>(py(y)) - 5, label,
                   kFrame);
    }
    image.Rectangle(kLeft, kTop, kLeft + static_cast<int>(plotWidth),
                    kTop + static_cast<int>(plotHeight), kFrame);
    for (const auto& point : profile.points) {
        // One sum tests both values, since adding a NaN or an infinity never gives a finite
        // result.
        if (!std::isfinite(point[xc] + point[yc])) continue;
        const int x = static_cast<int>(std::lround(px(point[xc])));
        const int y = static_cast<int>(std::lround(py(point[yc])));
        image.Rectangle(x - 1, y - 1, x + 1, y + 1, kTrace);
    }
    for (std::size_t i = 1; i < profile.points.size(); ++i) {
        const auto& a = profile.points[i - 1];
        const auto& b = profile.points[i];
        if (!std::isfinite(a[xc] + a[yc] + b[xc] + b[yc])) continue;
        image.Line(px(a[xc]), py(a[yc]), px(b[xc]), py(b[yc]), kTrace);
    }
    if (!image.Write(path)) throw UsageError(fmt::format("cannot write '{}'", path));
    return {profile.columnNames[xc], profile.columnNames[yc]};
}

}  // namespace OrvTool
