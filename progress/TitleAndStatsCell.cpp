/*
 * A statistics cell with a title, three captioned time columns and a foot line of cycles and
 * calories; the cell's owner fills the labels. Font sizes are scaled once in the constructor from
 * the nib name. Positions are recomputed in resizeEvent, in units of the phone design's 100-point
 * height, so the whole layout follows any cell height. The separator lines are laid out last so
 * they stay above the labels.
 */
#include "TitleAndStatsCell.h"

#include "Font.h"
#include "Label.h"

namespace {
const QColor statsTitleColor(255, 255, 255);
const QColor captionColor(170, 176, 190);
const QColor statsFigureColor(255, 255, 255);
// The design's orange (230,119,30) stood out by 3.1:1 from the calendar's grey, by less on
// the phone's small glyphs: the same hue lightened a little.
const QColor countColor(232, 127, 44);

// The phone layout; the tablet's is the same drawn larger.
constexpr double statsPhoneHeight = 100;
// Tablet fonts only: a 17-point title becomes 31.62 points.
constexpr double statsPadScale = 1.86;

Label *makeLabel(QWidget *cell, const QString &family, double size, const QColor &color, Qt::Alignment alignment)
{
    auto *label = new Label(cell);
    label->setFont(Font::named(family, size));
    label->setTextColor(color);
    label->setAlignment(alignment);
    return label;
}
} // namespace

TitleAndStatsCell::TitleAndStatsCell(const QString &nibName, QWidget *parent)
    : CollectionViewCell(parent)
    , m_nibName(nibName)
    , m_lines(this)
{
    // Only a nib name ending in "~iPad" enlarges the fonts; the geometry depends on the cell's
    // height, not on the name.
    const double scale = nibName.endsWith(QStringLiteral("~iPad")) ? statsPadScale : 1.0;
    const QString regular = QStringLiteral("HelveticaNeue");
    const QString bold = QStringLiteral("HelveticaNeue-Bold");
    m_titleLabel = makeLabel(this, bold, 17 * scale, statsTitleColor, Qt::AlignLeft | Qt::AlignVCenter);
    m_workoutTime = makeLabel(this, regular, 11 * scale, captionColor, Qt::AlignCenter);
    m_performingTime = makeLabel(this, regular, 11 * scale, captionColor, Qt::AlignCenter);
    m_restTime = makeLabel(this, regular, 11 * scale, captionColor, Qt::AlignCenter);
    m_workoutTimeReal = makeLabel(this, bold, 17 * scale, statsFigureColor, Qt::AlignCenter);
    m_performingTimeReal = makeLabel(this, bold, 17 * scale, statsFigureColor, Qt::AlignCenter);
    m_restTimeReal = makeLabel(this, bold, 17 * scale, statsFigureColor, Qt::AlignCenter);
    // The two foot labels are aligned outward, cycles to the left and calories to the right.
    m_howManyCyclesFinished = makeLabel(this, regular, 12 * scale, countColor, Qt::AlignLeft | Qt::AlignVCenter);
    m_caloriesBurnt = makeLabel(this, regular, 12 * scale, countColor, Qt::AlignRight | Qt::AlignVCenter);
}

void TitleAndStatsCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // Title on top, the three times in columns, cycles and calories at the foot.
    const double unit = height() / statsPhoneHeight;
    const int margin = int(20 * unit);
    const int inner = qMax(0, width() - 2 * margin);
    auto row = [&](double top, double rowHeight) { return QRect(margin, int(top * unit), inner, int(rowHeight * unit)); };
    m_titleLabel->setGeometry(row(6, 24));
    const QRect captions = row(32, 16);
    const QRect figures = row(48, 22);
    Label *const columns[][2] = {{m_workoutTime, m_workoutTimeReal},
                                       {m_performingTime, m_performingTimeReal},
                                       {m_restTime, m_restTimeReal}};
    for (int column = 0; column < 3; ++column) {
        // Integer thirds with no gaps: an inner width of 280 gives columns at 0–93, 93–186 and
        // 186–280 from the margin.
        const int left = captions.left() + inner * column / 3;
        const int right = captions.left() + inner * (column + 1) / 3;
        columns[column][0]->setGeometry(left, captions.top(), right - left, captions.height());
        columns[column][1]->setGeometry(left, figures.top(), right - left, figures.height());
    }
    const QRect foot = row(74, 20);
    m_howManyCyclesFinished->setGeometry(foot.left(), foot.top(), foot.width() / 2, foot.height());
    // The right half takes any odd point the left half's floored width leaves over.
    m_caloriesBurnt->setGeometry(foot.left() + foot.width() / 2, foot.top(), foot.width() - foot.width() / 2,
                                 foot.height());
    // Laid out after the labels, so the lines are raised above them.
    m_lines.layout();
}
