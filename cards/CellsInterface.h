#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the routine card's interface file puts its parts, for the phone and for the
// tablet. Frames are in the card's coordinates except those of one thumbnail's parts,
// which are in the thumbnail's frame. The three statistics labels lie below the height
// the main screen gives the card; a screen that shows them makes the card taller.
struct CellsInterface
{
    QSize cell;
    QRect titleName;
    QRect cycleNumbers;
    QRect difficulty;
    QRect favorite;
    QRect edit;
    QRect backGroundWithPics;
    QList<QRect> thumbnails; // eight, in backGroundWithPics
    QRect thumbnailImage;
    QRect thumbnailName;
    QRect thumbnailNumber;
    QRect workoutLength;
    QRect performingTime;
    QRect lastDate;

    double titleFontSize = 0;
    double figuresFontSize = 0;
    double thumbnailNameFontSize = 0;
    double thumbnailNumberFontSize = 0;

    // Thumbnail frames in rows, inside the panel's padding.
    static QList<QRect> grid(int columns, int rows, const QSize &frame, int padding, int gap);

    static CellsInterface phone();
    static CellsInterface pad();
    // By the device's idiom; a device that does not tell counts as a phone.
    static CellsInterface current();
};
