#pragma once

#include <QString>

#include <functional>

// The app's system-log lines. They go through the Qt logging category "trelvo.app":
// its info lines are off unless QT_LOGGING_RULES="trelvo.app.info=true" turns them on,
// while lines marked "[ERROR]" come as warnings and always show. Tests install a sink
// to read the exact texts instead.
class Log
{
public:
    using Sink = std::function<void(const QString &line)>;

    static void write(const QString &line);
    static void setSink(Sink sink);
};
