#pragma once

// Screen readers reach the app through the accessibility bridge, which Qt sets up when
// the first widget changes and which first connects to the session bus. That
// connection takes milliseconds, several where no bus runs (the bus library first
// tries to start one), and the main thread waits for it. This makes it on a worker
// while the caller goes on, so the bridge finds it made. Needs the application object.
class Accessibility
{
public:
    static void connectAhead();
};
