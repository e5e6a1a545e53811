#pragma once

// How the start benchmark's children tell it they drew their first frame: a line on
// the standard output, "<what> <milliseconds since the application object was made>",
// once the event that painted the frame has ended (every widget in it painted and the
// frame handed to the screen). Shared by the app's child and the bare window program.
namespace FirstFrame {
// Called once the application object exists.
void startClock();
// Called while a frame paints; quits the event loop after the report when asked.
void report(const char *what, bool thenQuit);
} // namespace FirstFrame
