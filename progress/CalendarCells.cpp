/*
 * Lays out one calendar exercise cell: a picture with the repetition count beside it and a title
 * below. On each resize every position is taken from a 106 x 80 phone design and scaled to the
 * cell's actual size. The constructor styles the picture and the labels, doubling the fonts and
 * the corner radius when the cell is built from the tablet interface name.
 */
#include "CalendarCells.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

namespace {
const QColor titleColor(255, 255, 255);
const QColor repetitionsColor(230, 119, 30);

// The phone cell is 106 x 80; the tablet's is laid out alike at its own size.
constexpr double phoneWidth = 106;
constexpr double phoneHeight = 80;
constexpr double padScale = 2;
} // namespace

CalendarCells::CalendarCells(const QString &nibName, QWidget *parent)
    : CollectionViewCell(parent)
    , m_nibName(nibName)
    , m_imageView(new ImageView(this))
    , m_nrRepetitions(new Label(this))
    , m_titleLabel(new Label(this))
    , m_lines(this)
{
    // A tablet is recognised only by the "~iPad" suffix of the name passed in.
    const double scale = nibName.endsWith(QStringLiteral("~iPad")) ? padScale : 1.0;
    m_imageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_imageView->setBackgroundColor(Qt::white);
    m_imageView->layer()->setCornerRadius(4 * scale);
    m_imageView->layer()->setMasksToBounds(true);
    m_nrRepetitions->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 20 * scale));
    m_nrRepetitions->setTextColor(repetitionsColor);
    m_nrRepetitions->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(Font::named(QStringLiteral("HelveticaNeue"), 10 * scale));
    m_titleLabel->setTextColor(titleColor);
    m_titleLabel->setAlignment(Qt::AlignCenter);
}

void CalendarCells::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // Picture and figure side by side, the title under them.
    const double x = width() / phoneWidth;
    const double y = height() / phoneHeight;
    auto frame = [&](double left, double top, double w, double h) {
        return QRect(int(left * x), int(top * y), int(w * x), int(h * y));
    };
    const QRect picture = frame(10, 10, 40, 40);
    // The picture is kept square at the shorter side, 80 in that example, anchored at the frame's
    // top left.
    const int side = qMin(picture.width(), picture.height());
    m_imageView->setGeometry(picture.left(), picture.top(), side, side);
    m_nrRepetitions->setGeometry(frame(52, 10, 46, 40));
    m_titleLabel->setGeometry(frame(4, 54, 98, 20));
    m_lines.layout();
}
