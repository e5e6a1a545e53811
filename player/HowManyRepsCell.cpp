#include "HowManyRepsCell.h"

#include "Label.h"

namespace {
// Room between the numbers of neighbouring cells.
constexpr int numberInset = 5;
// Large enough for three digits in the narrowest cell.
constexpr double smallestNumberScale = 0.5;
} // namespace

HowManyRepsCell::HowManyRepsCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_numberOfReps(new Label(this))
{
    m_numberOfReps->setTextColor(Qt::white);
    m_numberOfReps->setAlignment(Qt::AlignCenter);
    m_numberOfReps->setAdjustsFontSizeToFitWidth(true);
    m_numberOfReps->setMinimumScaleFactor(smallestNumberScale);
}

void HowManyRepsCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_numberOfReps->setGeometry(rect().adjusted(numberInset, 0, -numberInset, 0));
}
