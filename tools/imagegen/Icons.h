#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The small pictures of the screens: the two panel buttons in white (dark bar) and
// black (white bar), the favourite star on and off, the card's edit pencil, the side
// menus' row arrows and lit and dim group icons, and the profile header's default
// avatar. Each is drawn at twice its size in points and saved as name@2x.png.
struct Icon
{
    QString name;
    QImage image;
};

QList<Icon> drawIcons();
