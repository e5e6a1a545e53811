#pragma once

#include <QFont>
#include <QString>

// Fonts as the phone names them ("HelveticaNeue", "HelveticaNeue-Bold", "Helvetica")
// with sizes in points, which are pixels here.
class Font
{
public:
    static QFont named(const QString &name, double size);
    static QFont system(double size);
    static QFont boldSystem(double size);

    // The font system's one-time setup (reading every installed font, then what the
    // first text needs) takes several milliseconds; this runs it on a worker while the
    // caller goes on with work that draws no text. Text waits for what it needs of it.
    // Needs the application object.
    static void setUpAhead();
};
