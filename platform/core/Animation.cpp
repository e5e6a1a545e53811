#include "Animation.h"

#include <cmath>

namespace {
double currentScale = 1.0;
}

int Animation::milliseconds(double seconds)
{
    // Seconds are scaled, then rounded half away from zero: 0.25 s at scale 2 gives 500.
    return int(std::lround(seconds * 1000.0 * currentScale));
}

void Animation::setScale(double scale)
{
    currentScale = scale;
}

double Animation::scale()
{
    return currentScale;
}
