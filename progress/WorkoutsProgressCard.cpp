#include "WorkoutsProgressCard.h"

#include "Cells.h"
#include "CellsInterface.h"
#include "Device.h"
#include "Font.h"
#include "Label.h"
#include "View.h"

namespace {
struct CardLayout
{
    int width;
    QRect titleName;
    QRect cycleNumbers;
    QRect difficulty;
    QRect performingTime;
    QRect workoutLength;
    QRect lastDate;
    QPoint backGroundWithPics;
    int bottomMargin;
    double figuresFontSize;
};

CardLayout phoneLayout()
{
    // Counts on the left, the two times on the right, the last day below both.
    return {320,
            QRect(14, 8, 292, 24),
            QRect(14, 34, 120, 18),
            QRect(14, 52, 120, 18),
            QRect(136, 34, 176, 18),
            QRect(136, 52, 176, 18),
            QRect(14, 70, 292, 18),
            QPoint(8, 94),
            8,
            12};
}

CardLayout padLayout()
{
    return {768,
            QRect(20, 12, 728, 30),
            QRect(20, 48, 240, 22),
            QRect(20, 72, 240, 22),
            QRect(270, 48, 300, 22),
            QRect(270, 72, 300, 22),
            QRect(20, 96, 728, 22),
            QPoint(12, 126),
            10,
            16};
}

CardLayout currentLayout()
{
    return Device::isPad() ? padLayout() : phoneLayout();
}
} // namespace

Cells *WorkoutsProgressCard::make()
{
    auto *card = new Cells;
    const CardLayout layout = currentLayout();
    card->titleName()->setGeometry(layout.titleName);
    const QFont figures = Font::named(QStringLiteral("HelveticaNeue"), layout.figuresFontSize);
    const QList<QPair<Label *, QRect>> lines{{card->cycleNumbers(), layout.cycleNumbers},
                                             {card->difficulty(), layout.difficulty},
                                             {card->performingTime(), layout.performingTime},
                                             {card->workoutLength(), layout.workoutLength},
                                             {card->lastDate(), layout.lastDate}};
    for (const auto &[label, frame] : lines) {
        label->setGeometry(frame);
        label->setFont(figures);
    }
    card->backGroundWithPics()->move(layout.backGroundWithPics);
    card->resize(layout.width, height());
    return card;
}

int WorkoutsProgressCard::height()
{
    const CardLayout layout = currentLayout();
    return layout.backGroundWithPics.y() + CellsInterface::current().backGroundWithPics.height() + layout.bottomMargin;
}
