#include "WorkoutsProgressCard.h"

#include "Cells.h"
#include "CellsInterface.h"
#include "Device.h"

namespace {
// Counts on the left, the two times on the right, the last day below both, then the
// thumbnails four by two. The star and the edit button are taken off the card.
CellsInterface phoneInterface()
{
    CellsInterface i = CellsInterface::phone();
    i.cell = QSize(320, 200);
    i.titleName = QRect(14, 4, 292, 22);
    i.cycleNumbers = QRect(14, 26, 120, 15);
    i.difficulty = QRect(14, 41, 120, 15);
    i.performingTime = QRect(136, 26, 176, 15);
    i.workoutLength = QRect(136, 41, 176, 15);
    i.lastDate = QRect(14, 56, 292, 15);
    i.backGroundWithPics = QRect(8, 73, 304, 121);
    i.thumbnails = CellsInterface::grid(4, 2, QSize(71, 54), 4, 4);
    // Two whole lines of name: the picture gives up two points of 24, the code sits on the
    // thumbnail's bottom edge.
    i.thumbnailImage = QRect(24, 2, 22, 22);
    i.thumbnailName = QRect(1, 24, 69, 20);
    i.thumbnailNumber = QRect(1, 44, 69, 10);
    i.figuresFontSize = 11;
    i.thumbnailNameFontSize = 7.5;
    i.thumbnailNumberFontSize = 9;
    return i;
}

CellsInterface padInterface()
{
    CellsInterface i = CellsInterface::pad();
    i.cell = QSize(768, 400);
    i.titleName = QRect(20, 12, 728, 30);
    i.cycleNumbers = QRect(20, 48, 240, 22);
    i.difficulty = QRect(20, 72, 240, 22);
    i.performingTime = QRect(270, 48, 300, 22);
    i.workoutLength = QRect(270, 72, 300, 22);
    i.lastDate = QRect(20, 96, 728, 22);
    i.backGroundWithPics = QRect(12, 126, 744, 264);
    i.thumbnails = CellsInterface::grid(4, 2, QSize(176, 120), 8, 8);
    i.thumbnailImage = QRect(58, 4, 60, 60);
    i.thumbnailName = QRect(4, 64, 168, 36);
    i.thumbnailNumber = QRect(4, 100, 168, 16);
    i.figuresFontSize = 16;
    i.thumbnailNameFontSize = 13;
    i.thumbnailNumberFontSize = 14;
    return i;
}

CellsInterface currentInterface()
{
    return Device::isPad() ? padInterface() : phoneInterface();
}
} // namespace

Cells *WorkoutsProgressCard::make()
{
    return new Cells(currentInterface());
}

int WorkoutsProgressCard::height()
{
    return currentInterface().cell.height();
}
