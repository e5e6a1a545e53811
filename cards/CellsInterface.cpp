/*
 * Builds the two fixed layouts of a routine card, one for tablets and one for phones, and picks
 * one at run time. Each factory sets every frame and font size by hand and lays out the eight
 * thumbnail frames with grid. The panel size, grid padding, gap and frame size must therefore
 * agree, or the last column or row spills past the panel. current builds a fresh value on each
 * call.
 */
#include "CellsInterface.h"

#include "Device.h"

// Frames come row by row, left to right, all the same size. Column c, row r starts at (padding +
// c·(width+gap), padding + r·(height+gap)). On the phone (68×87, padding 7, gap 6) the last frame
// starts at (229, 100) and ends at (297, 187), leaving exactly 7 to the panel's 304×194 edges.
// Zero or negative counts give an empty list.
QList<QRect> CellsInterface::grid(int columns, int rows, const QSize &frame, int padding, int gap)
{
    QList<QRect> frames;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            frames.append(QRect(QPoint(padding + column * (frame.width() + gap),
                                       padding + row * (frame.height() + gap)),
                                frame));
    }
    return frames;
}

CellsInterface CellsInterface::phone()
{
    CellsInterface i;
    i.cell = QSize(320, 262);
    i.titleName = QRect(14, 10, 226, 24);
    i.cycleNumbers = QRect(14, 36, 106, 16);
    i.difficulty = QRect(120, 36, 150, 16);
    i.favorite = QRect(248, 8, 28, 28);
    i.edit = QRect(284, 8, 28, 28);
    i.backGroundWithPics = QRect(8, 60, 304, 194);
    // Four by two.
    i.thumbnails = grid(4, 2, QSize(68, 87), 7, 6);
    i.thumbnailImage = QRect(14, 3, 40, 40);
    // Room for three lines: the longest exercise names need them.
    i.thumbnailName = QRect(1, 43, 66, 31);
    i.thumbnailNumber = QRect(1, 74, 66, 12);
    i.workoutLength = QRect(14, 264, 96, 18);
    i.performingTime = QRect(112, 264, 96, 18);
    i.lastDate = QRect(210, 264, 96, 18);
    i.titleFontSize = 17;
    i.figuresFontSize = 13;
    i.thumbnailNameFontSize = 8.5;
    i.thumbnailNumberFontSize = 10;
    return i;
}

CellsInterface CellsInterface::pad()
{
    CellsInterface i;
    i.cell = QSize(768, 214);
    i.titleName = QRect(20, 12, 560, 30);
    i.cycleNumbers = QRect(20, 44, 190, 20);
    i.difficulty = QRect(210, 44, 240, 20);
    i.favorite = QRect(664, 10, 36, 36);
    i.edit = QRect(716, 10, 36, 36);
    i.backGroundWithPics = QRect(12, 72, 744, 132);
    // All eight in one row.
    i.thumbnails = grid(8, 1, QSize(84, 116), 8, 8);
    i.thumbnailImage = QRect(14, 4, 56, 56);
    i.thumbnailName = QRect(2, 60, 80, 40);
    i.thumbnailNumber = QRect(2, 99, 80, 15);
    i.workoutLength = QRect(20, 216, 200, 22);
    i.performingTime = QRect(230, 216, 200, 22);
    i.lastDate = QRect(440, 216, 200, 22);
    i.titleFontSize = 22;
    i.figuresFontSize = 16;
    i.thumbnailNameFontSize = 10.5;
    i.thumbnailNumberFontSize = 12;
    return i;
}

CellsInterface CellsInterface::current()
{
    return Device::isPad() ? pad() : phone();
}
