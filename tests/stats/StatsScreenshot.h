#pragma once

#include "Window.h"

#include <QDir>
#include <QWidget>

// Writes the window to <dir>/<name>.png when TRELVO_SCREENSHOTS names a folder, so a
// person can look at the screens a test built.
inline void saveScreenshot(Window *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("TRELVO_SCREENSHOTS");
    if (dir.isEmpty() || !window)
        return;
    QDir().mkpath(dir);
    window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
