/*
 * Builds one row of the routine editor's exercise table and places its labels on each resize. The
 * standard image view is styled as a white, rounded thumbnail; the extra image view is hidden. The
 * bold white name label shrinks to fit, and the right-aligned label holds the repetition or time
 * code. resizeEvent pins the code column to the right edge and lets the name fill the space
 * between a fixed left inset and that column.
 */
#include "CreateCustomRoutinesTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

namespace {
// Width of the right-hand code column; the name label's width subtracts it, so the two labels
// never overlap.
constexpr int codeWidth = 90;
// Left inset of the name label, which leaves room for the thumbnail.
constexpr int nameLeft = 52;
constexpr double nameMinimumScale = 0.6;
const QColor separatorColor(255, 255, 255, 60);
} // namespace

CreateCustomRoutinesTableViewCell::CreateCustomRoutinesTableViewCell(QWidget *parent)
    : TableViewCell(parent)
    , m_myImageView(new ImageView(contentView()))
    , m_exName(new Label(contentView()))
    , m_numberOfReps(new Label(contentView()))
{
    imageView()->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    imageView()->setBackgroundColor(Qt::white);
    imageView()->layer()->setCornerRadius(4);
    imageView()->layer()->setMasksToBounds(true);
    m_myImageView->hide();
    m_exName->setTextColor(Qt::white);
    m_exName->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 14));
    // Long exercise names shrink before they elide.
    m_exName->setAdjustsFontSizeToFitWidth(true);
    m_exName->setMinimumScaleFactor(nameMinimumScale);
    m_numberOfReps->setTextColor(Qt::white);
    m_numberOfReps->setFont(Font::named(QStringLiteral("HelveticaNeue"), 14));
    m_numberOfReps->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentView()->layer()->setBorderColor(separatorColor);
    contentView()->layer()->setBorderWidth(0.5);
}

void CreateCustomRoutinesTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    const int h = height();
    const int w = width();
    m_numberOfReps->setGeometry(w - codeWidth - 12, 0, codeWidth, h);
    // For a 320-wide row, the code label spans x 218 to 308 (320-90-12), and the name spans 52 to
    // 214 (width 320-52-90-16 = 162), leaving a 4-pixel gap.
    m_exName->setGeometry(nameLeft, 0, w - nameLeft - codeWidth - 16, h);
}
