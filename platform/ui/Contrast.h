#pragma once

#include <QRgb>

// How far two colours stand apart for the eye, as WCAG measures it: what the status bar
// reads under its strip and what the screen checks hold every text and icon to.
namespace Contrast {
// The relative luminance of an 8-bit sRGB colour: 0 for black to 1 for white.
double luminance(QRgb rgb);
// Two luminances' ratio, from 1 (the same) to 21 (black on white).
double ratio(double a, double b);
} // namespace Contrast
