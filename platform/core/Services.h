#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens web addresses outside the app. Only http and https are handed on; the
// handler is the desktop's (set by the app) or a test's capture.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &)>;
    static bool canOpen(const QUrl &url);
    static bool openURL(const QUrl &url);
    static void setHandler(Handler handler);
};

// Keeps the screen awake while disabled (the player asks for it).
class IdleTimer
{
public:
    static bool isDisabled();
    static void setDisabled(bool disabled);
};

// Marks work that should be allowed to finish if the app leaves the foreground.
class BackgroundTask
{
public:
    static int begin(const QString &name);
    static void end(int identifier);
    static int runningCount();
};
