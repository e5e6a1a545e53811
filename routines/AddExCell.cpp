/*
 * Builds the chooser cell's picture, title, count badge and two round buttons once in the
 * constructor, and re-places them on every resize. A click on plus or minus goes to plusExercise
 * or minusAction, which pass this cell and indexPathOfCell to the delegate, or do nothing while
 * delegate is null. The data source sets both fields each time it hands the cell out.
 */
#include "AddExCell.h"

#include "AddExerciseDelegate.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"

namespace {
constexpr int buttonSide = 30;
constexpr int titleHeight = 32;
constexpr int badgeWidth = 34;
constexpr int badgeHeight = 20;
const QColor buttonColor(12, 155, 199);

// Half the side as corner radius makes the button a circle, since resizeEvent always gives it a
// buttonSide square; masking clips the colored background to that circle.
Button *roundButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setBackgroundColor(buttonColor);
    button->setTitleColor(Qt::white);
    button->layer()->setCornerRadius(buttonSide / 2.0);
    button->layer()->setMasksToBounds(true);
    button->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 18));
    return button;
}
} // namespace

AddExCell::AddExCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_pozaShape(new ImageView(this))
    , m_numeShape(new Label(this))
    , m_multiplicatorEx(new Label(this))
    , m_plusButton(roundButton(QStringLiteral("+"), this))
    , m_minusButton(roundButton(QStringLiteral("-"), this))
{
    setBackgroundColor(Qt::white);
    layer()->setCornerRadius(6);
    layer()->setBorderColor(QColor(220, 220, 220));
    layer()->setBorderWidth(1);
    m_pozaShape->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_numeShape->setAlignment(Qt::AlignCenter);
    m_numeShape->setNumberOfLines(2);
    m_numeShape->setFont(Font::named(QStringLiteral("HelveticaNeue"), 12));
    m_multiplicatorEx->setAlignment(Qt::AlignCenter);
    m_multiplicatorEx->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 12));
    connect(m_plusButton, &QAbstractButton::clicked, this, &AddExCell::plusExercise);
    connect(m_minusButton, &QAbstractButton::clicked, this, &AddExCell::minusAction);
}

void AddExCell::plusExercise()
{
    if (delegate)
        delegate->didpressedPlusatIndexPath(this, indexPathOfCell);
}

void AddExCell::minusAction()
{
    if (delegate)
        delegate->didpressedMinusatIndexPath(this, indexPathOfCell);
}

void AddExCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The picture gets what the title, the button row and 12 points of margin leave. A 150 by 180
    // cell gives 180 - 32 - 30 - 12 = 106, so the title spans 110 to 142 and the buttons 144 to
    // 174.
    const int pictureHeight = h - titleHeight - buttonSide - 12;
    m_pozaShape->setGeometry(4, 4, w - 8, pictureHeight);
    m_numeShape->setGeometry(4, 4 + pictureHeight, w - 8, titleHeight);
    m_minusButton->setGeometry(8, h - buttonSide - 6, buttonSide, buttonSide);
    m_plusButton->setGeometry(w - buttonSide - 8, h - buttonSide - 6, buttonSide, buttonSide);
    m_multiplicatorEx->setGeometry(w - badgeWidth - 4, 4, badgeWidth, badgeHeight);
}
