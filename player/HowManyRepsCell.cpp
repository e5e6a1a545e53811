#include "HowManyRepsCell.h"

#include "Label.h"

HowManyRepsCell::HowManyRepsCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_numberOfReps(new Label(this))
{
    m_numberOfReps->setTextColor(Qt::white);
    m_numberOfReps->setAlignment(Qt::AlignCenter);
}

void HowManyRepsCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_numberOfReps->setGeometry(rect());
}
