/*
 * Builds the list cell's picture and two labels once, with fixed colours and fonts, and places
 * them again on every resize. The picture is a square on the left, with the title above the total
 * to its right. The three subviews are exposed so the list controller can fill them.
 */
#include "ExerciseProgressCellsCollectionViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

namespace {
const QColor cellBackground(36, 43, 66);
const QColor cellTitleColor(255, 255, 255);
const QColor repsColor(230, 119, 30);
constexpr int margin = 6;
constexpr int textGap = 10;
} // namespace

ExerciseProgressCellsCollectionViewCell::ExerciseProgressCellsCollectionViewCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_myImageView(new ImageView(this))
    , m_titleName(new Label(this))
    , m_numberOfReps(new Label(this))
{
    setBackgroundColor(cellBackground);
    m_myImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_myImageView->setBackgroundColor(Qt::white);
    m_myImageView->layer()->setCornerRadius(4);
    m_titleName->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 15));
    m_titleName->setTextColor(cellTitleColor);
    m_numberOfReps->setFont(Font::named(QStringLiteral("HelveticaNeue"), 13));
    m_numberOfReps->setTextColor(repsColor);
}

void ExerciseProgressCellsCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // A square picture on the left, the two texts beside it, one above the other.
    const int side = height() - 2 * margin;
    m_myImageView->setGeometry(margin, margin, side, side);
    const int textX = margin + side + textGap;
    // Clamped at zero, so a cell too narrow for the picture gives the labels no width rather than
    // a negative one.
    const int textWidth = qMax(0, width() - textX - margin);
    m_titleName->setGeometry(textX, margin, textWidth, side / 2);
    // side - side / 2 gives the lower label the extra point when side is odd.
    m_numberOfReps->setGeometry(textX, margin + side / 2, textWidth, side - side / 2);
}
