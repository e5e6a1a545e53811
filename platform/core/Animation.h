#pragma once

// Every animation's duration goes through here; tests set the scale to zero so
// slides and fades land at once.
class Animation
{
public:
    static int milliseconds(double seconds);
    static void setScale(double scale);
    static double scale();
};
