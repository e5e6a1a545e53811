#pragma once

#include "Font.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

// The look of every navigation bar of the app (a process-wide style). A bar may
// override the tint of its own buttons.
struct NavigationBarAppearance
{
    QColor barTintColor = QColor(247, 247, 247);
    // Colour of the back button and of titled bar items.
    QColor tintColor = QColor(0, 122, 255);
    QColor titleColor = Qt::black;
    // The title's font by its name and size; the font itself is made when a bar shows
    // the title, so setting the look never waits for the font system's setup.
    QString titleFontName = QStringLiteral("HelveticaNeue-Bold");
    double titleFontSize = 17;
    QFont titleFont() const { return Font::named(titleFontName, titleFontSize); }
    // Moves the back button's title (not its arrow); titles moved off the bar are not seen.
    QPointF backButtonTitleOffset;
    // Appended to the names of the panel buttons' images: the bundle holds a white form
    // of each and a "_black" one for light bars.
    QString barButtonImageSuffix;
};
