#pragma once

// Named points of the launch where a test can have the app die on the spot, as a
// kill at that instant would: TRELVO_STOP_AT="name" stops at the first time the point
// is reached, "name:n" at the n-th. TRELVO_PAUSE_AT stops it there as a busy machine
// would (SIGSTOP), until the test lets it go on (SIGCONT). Without the variables a point
// does nothing.
class StopPoint
{
public:
    static void reached(const char *name);
};
