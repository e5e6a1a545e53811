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
};
