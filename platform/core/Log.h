#pragma once

#include <QString>

#include <functional>

// The app's system-log lines. Every line also goes through Qt's logging; tests
// install a sink to read the exact texts.
class Log
{
public:
    using Sink = std::function<void(const QString &line)>;

    static void write(const QString &line);
    static void setSink(Sink sink);
};
