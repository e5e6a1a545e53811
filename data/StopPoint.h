#pragma once

// Named points of the launch where a test can have the app die on the spot, as a
// kill at that instant would: TRELVO_STOP_AT="name" stops at the first time the point
// is reached, "name:n" at the n-th. Without the variable a point does nothing.
class StopPoint
{
public:
    static void reached(const char *name);
};
