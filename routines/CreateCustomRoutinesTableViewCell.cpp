#include "CreateCustomRoutinesTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

namespace {
constexpr int pictureSide = 34;
constexpr int codeWidth = 90;
const QColor separatorColor(255, 255, 255, 60);
} // namespace

CreateCustomRoutinesTableViewCell::CreateCustomRoutinesTableViewCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_imageView(new ImageView(this))
    , m_myImageView(new ImageView(this))
    , m_exName(new Label(this))
    , m_numberOfReps(new Label(this))
{
    m_imageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_imageView->setBackgroundColor(Qt::white);
    m_imageView->layer()->setCornerRadius(4);
    m_imageView->layer()->setMasksToBounds(true);
    m_myImageView->hide();
    m_exName->setTextColor(Qt::white);
    m_exName->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 14));
    m_numberOfReps->setTextColor(Qt::white);
    m_numberOfReps->setFont(Font::named(QStringLiteral("HelveticaNeue"), 14));
    m_numberOfReps->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layer()->setBorderColor(separatorColor);
    layer()->setBorderWidth(0.5);
}

void CreateCustomRoutinesTableViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    const int h = height();
    const int w = width();
    const int top = (h - pictureSide) / 2;
    m_imageView->setGeometry(8, top, pictureSide, pictureSide);
    m_myImageView->setGeometry(8, top, pictureSide, pictureSide);
    const int nameLeft = 8 + pictureSide + 10;
    m_numberOfReps->setGeometry(w - codeWidth - 12, 0, codeWidth, h);
    m_exName->setGeometry(nameLeft, 0, w - nameLeft - codeWidth - 16, h);
}
