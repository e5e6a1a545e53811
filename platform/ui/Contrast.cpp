#include "Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Each 8-bit channel made linear once: the status bar reads thousands of pixels a paint.
const std::array<double, 256> &linearChannels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> channels{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            channels[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return channels;
    }();
    return table;
}
} // namespace

double Contrast::luminance(QRgb rgb)
{
    const std::array<double, 256> &linear = linearChannels();
    return 0.2126 * linear[qRed(rgb)] + 0.7152 * linear[qGreen(rgb)] + 0.0722 * linear[qBlue(rgb)];
}

double Contrast::ratio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
