/*
 * Draws a status strip: signal dots and a wifi fan at the left, the time centred, and a battery at
 * the right, in an ink chosen by the style. On each paint it reads the pixels already painted
 * beneath it in the same target. Columns where the preferred ink would fall below MinimumContrast
 * are painted again in the opposite ink, and the two passes are clipped to complementary regions.
 * A minute timer that restarts itself from its own callback repaints the time. Hiding can fade the
 * painter's opacity through an animation the bar owns. A left-button release inside the bar
 * animates each visible, flagged scroll area in the window back to its top.
 */
#include "StatusBar.h"

#include "Animation.h"
#include "Clock.h"
#include "Contrast.h"
#include "Font.h"

#include <QAbstractScrollArea>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <vector>

namespace {
// Dynamic property that setScrollsToTop writes on a scroll area and scrollToTop reads; only areas
// where it is true are scrolled.
const char *const scrollsToTopName = "trelvoScrollsToTop";
constexpr double timeFontSize = 12;
// Half the widest time ("12:59 PM") and then some.
constexpr int timeHalfWidth = 40;
// Converted by Animation::milliseconds; a result of zero or less makes the scroll jump instead of
// animating.
constexpr double scrollToTopSeconds = 0.3;
constexpr int barMargin = 6;
// Five dots, with centres 7 points apart starting at the margin; the wifi fan's tip is placed from
// where the last dot ends.
constexpr int signalDots = 5;
constexpr double signalDotSize = 5.5;
constexpr double dotStep = 7;
constexpr QSizeF batterySize(24, 11);

QColor inkOf(StatusBar::Style style)
{
    // paintEvent also calls this with the opposite style to get the contrasting ink for swallowed
    // columns.
    return style == StatusBar::Style::LightContent ? Qt::white : Qt::black;
}
} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Started here so the time repaints on every clock minute for the bar's whole life.
    scheduleMinute();
}

StatusBar::~StatusBar()
{
    // Stops any running fade and detaches it, so its value and finished callbacks cannot reach the
    // bar being destroyed.
    stopFade();
}

StatusBar::Style StatusBar::styleOver(const QColor &background)
{
    // Lightness below one half counts as dark: a grey at 0.4 gets white content and one at 0.6
    // gets black.
    return background.lightnessF() < 0.5 ? Style::LightContent : Style::Default;
}

void StatusBar::setStyle(Style style)
{
    if (m_style == style)
        return;
    m_style = style;
    update();
}

QColor StatusBar::contentColor() const
{
    return inkOf(m_style);
}

QString StatusBar::timeText() const
{
    // A fixed US English locale gives the "h:mm AP" form, such as 1:05 PM, whatever the system
    // locale. The time comes from Clock, not from the system clock directly.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(Clock::now().toLocalTime().time(), QStringLiteral("h:mm AP"));
}

// The text changes on the clock's minute, not a minute after the bar was made.
void StatusBar::scheduleMinute()
{
    // At 12:00:45.250, intoMinute is 45250, so the timer fires after 14.75 s, on the minute. The
    // callback computes the remainder again each time, so a late firing does not carry over.
    const qint64 intoMinute = Clock::nowMSecs() % 60000;
    m_minute.start((60000 - intoMinute) / 1000.0, false, [this] {
        update();
        scheduleMinute();
    });
}

void StatusBar::setStatusBarHidden(bool hidden, Transition transition)
{
    // An unchanged request returns here, so a running fade is not restarted.
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    // A fade still in progress is dropped, so a reversal starts from its full start value rather
    // than from where the old fade had got to.
    stopFade();
    const int duration = transition == Transition::Fade ? Animation::milliseconds(FadeSeconds) : 0;
    // Either no fade was asked for or animations are off. Visibility then changes at once at full
    // opacity.
    if (duration <= 0) {
        setOpacity(1);
        setVisible(!hidden);
        return;
    }
    // The bar must be shown during the fade in both directions; a fade-out hides it only in the
    // finished handler.
    show();
    auto *fade = new QVariantAnimation(this);
    m_fade = fade;
    fade->setDuration(duration);
    fade->setStartValue(hidden ? 1.0 : 0.0);
    fade->setEndValue(hidden ? 0.0 : 1.0);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOpacity(value.toDouble()); });
    // Visibility follows m_hidden as it stands when the fade ends, and opacity returns to 1 for
    // the next time the bar shows.
    connect(fade, &QAbstractAnimation::finished, this, [this] {
        stopFade();
        setOpacity(1);
        setVisible(!m_hidden);
    });
    fade->start();
}

void StatusBar::stopFade()
{
    if (QVariantAnimation *fade = m_fade) {
        // m_fade is cleared first so isFading reports false at once. deleteLater rather than
        // delete lets this run from inside the animation's own finished signal.
        m_fade = nullptr;
        fade->disconnect(this);
        fade->stop();
        fade->deleteLater();
    }
}

void StatusBar::setOpacity(double opacity)
{
    // The opacity is applied by the painter in paintEvent, not as a widget effect.
    m_opacity = opacity;
    update();
}

void StatusBar::setScrollsToTop(QAbstractScrollArea *area, bool scrolls)
{
    if (area)
        area->setProperty(scrollsToTopName, scrolls);
}

void StatusBar::scrollToTop()
{
    // Searches the whole window, so every visible flagged area scrolls, not only those near the
    // bar.
    const QList<QAbstractScrollArea *> areas = window()->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *area : areas) {
        if (!area->property(scrollsToTopName).toBool() || !area->isVisible())
            continue;
        QScrollBar *bar = area->verticalScrollBar();
        const int duration = Animation::milliseconds(scrollToTopSeconds);
        if (duration <= 0) {
            bar->setValue(bar->minimum());
            continue;
        }
        // Parented to the scroll bar so it goes with it; DeleteWhenStopped frees it when it ends.
        auto *scroll = new QVariantAnimation(bar);
        scroll->setDuration(duration);
        scroll->setStartValue(bar->value());
        scroll->setEndValue(bar->minimum());
        scroll->setEasingCurve(QEasingCurve::OutCubic);
        connect(scroll, &QVariantAnimation::valueChanged, bar,
                [bar](const QVariant &value) { bar->setValue(value.toInt()); });
        scroll->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void StatusBar::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching widgets beneath the bar and makes the bar receive
    // the release.
    event->accept();
}

void StatusBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only a left-button release that is still inside the bar counts as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        scrollToTop();
}

// What lies under the bar is painted before it, into the same target and within the
// same region: the bar reads those pixels instead of painting the window again.
QRegion StatusBar::columnsForOtherStyle(const QPainter &painter, const QRegion &painted) const
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *target = engine ? engine->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    // An empty result means everything is drawn in the preferred style. This happens when there is
    // no device, nothing to paint, or a rotating or shearing transform, because the column mapping
    // below handles only scale and translation.
    if (!target || painted.isEmpty() || toDevice.type() > QTransform::TxScale)
        return {};
    const QRect area = toDevice.mapRect(painted.boundingRect());
    const QImage *image = nullptr;
    QImage copied;
    QPoint origin;
    // An image target is read in place. For a pixmap only the device area is copied, and origin
    // shifts device coordinates into that copy.
    if (target->devType() == QInternal::Image) {
        image = static_cast<const QImage *>(target);
    } else if (target->devType() == QInternal::Pixmap) {
        // A grab of the window: only the part under the bar is copied.
        copied = static_cast<const QPixmap *>(target)->copy(area).toImage();
        image = &copied;
        origin = area.topLeft();
    } else {
        return {};
    }
    const QImage &pixels = *image;
    const QImage::Format format = pixels.format();
    // These formats hold one 32-bit QRgb per pixel, so a scan line can be indexed directly; other
    // formats go through pixel().
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                        || format == QImage::Format_ARGB32_Premultiplied;
    // The preferred ink's luminance: white counts as 1 and black as 0.
    const double inkLuminance = m_style == Style::LightContent ? 1.0 : 0.0;
    QRegion other;
    std::vector<int> columns;
    std::vector<int> rows;
    std::vector<float> samples;
    for (const QRect &part : painted) {
        columns.clear();
        for (int x = part.left(); x <= part.right(); ++x)
            columns.push_back(int(toDevice.m11() * (x + 0.5) + toDevice.dx()) - origin.x());
        // Every other row: what lies under the strip seldom changes within two pixels.
        rows.clear();
        for (int y = part.top(); y <= part.bottom(); y += 2) {
            const int row = int(toDevice.m22() * (y + 0.5) + toDevice.dy()) - origin.y();
            // Rows outside the image are skipped. Columns are clamped later instead, so each
            // column keeps its slot in samples.
            if (row >= 0 && row < pixels.height())
                rows.push_back(row);
        }
        // Column by column, the luminance of each row sampled.
        samples.assign(columns.size() * rows.size(), 0);
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(rows[r]));
            for (size_t i = 0; i < columns.size(); ++i) {
                const int column = std::clamp(columns[i], 0, pixels.width() - 1);
                const QRgb pixel = direct ? line[column] : pixels.pixel(column, rows[r]);
                // Samples are stored column by column: column i's rows start at i × rows.size(),
                // so each column is one contiguous run for nth_element.
                samples[i * rows.size() + r] = float(Contrast::luminance(pixel));
            }
        }
        // runStart marks where a run of swallowed columns begins. The loop goes one step past the
        // last column with swallowed false, which closes a run that reaches the right edge.
        int runStart = -1;
        for (int i = 0; i <= part.width(); ++i) {
            const size_t at = size_t(i);
            bool swallowed = false;
            if (i < part.width() && !rows.empty()) {
                // The middle value: the top of a text beneath reaching into the strip
                // does not turn a column that lies over the text's background.
                const auto first = samples.begin() + std::ptrdiff_t(at * rows.size());
                const auto middle = first + std::ptrdiff_t(rows.size() / 2);
                // Reorders only this column's run so that middle holds the median. With 10 sampled
                // rows it is the element at index 5.
                std::nth_element(first, middle, first + std::ptrdiff_t(rows.size()));
                swallowed = Contrast::ratio(inkLuminance, *middle) < MinimumContrast;
            }
            if (swallowed && runStart < 0) {
                runStart = i;
            } else if (!swallowed && runStart >= 0) {
                // i counts from the part's left edge; each run becomes a rectangle over the part's
                // full height.
                other += QRect(part.left() + runStart, part.top(), i - runStart, part.height());
                runStart = -1;
            }
        }
    }
    return other;
}

void StatusBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    // Confines the repaint to the bar's own rectangle.
    const QRegion painted = event->region() & rect();
    const QRegion other = columnsForOtherStyle(painter, painted);
    if (other.isEmpty()) {
        drawContent(painter, contentColor(), painted);
        return;
    }
    // Preferred ink goes everywhere except the swallowed columns, which get the opposite ink in a
    // second clipped pass.
    const QRegion preferred = painted - other;
    painter.setClipRegion(preferred);
    drawContent(painter, contentColor(), preferred);
    painter.setClipRegion(other);
    drawContent(painter, inkOf(m_style == Style::LightContent ? Style::Default : Style::LightContent), other);
}

// Only the parts that reach into the region are drawn: the time's text is the costly one.
void StatusBar::drawContent(QPainter &painter, const QColor &color, const QRegion &where) const
{
    const double middle = height() / 2.0;
    // With a 20-point bar the fan's tip lies at x = 6 + 5 × 7 + 10 = 51 and y = 15.
    const QPointF fanTip(barMargin + signalDots * dotStep + 10, middle + 5);
    const QRectF battery(width() - barMargin - 2 - batterySize.width(), middle - batterySize.height() / 2,
                         batterySize.width(), batterySize.height());
    // The test rectangle reaches 12 points past the tip, which covers the widest arc of radius 10.
    if (where.intersects(QRect(0, 0, int(fanTip.x()) + 12, height())))
        drawSignal(painter, color, fanTip);
    // Starts 1 point left of the battery and runs to the right edge, so the nub is included.
    if (where.intersects(QRect(int(battery.left()) - 1, 0, width(), height())))
        drawBattery(painter, color, battery);
    // Only the ±40-point band around the centre is tested, though the text is laid out in the
    // whole rectangle; timeText is read again on every paint.
    if (where.intersects(QRect(width() / 2 - timeHalfWidth, 0, 2 * timeHalfWidth, height()))) {
        painter.setPen(color);
        painter.setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), timeFontSize));
        painter.drawText(rect(), Qt::AlignCenter, timeText());
    }
}

void StatusBar::drawSignal(QPainter &painter, const QColor &color, const QPointF &fanTip) const
{
    const double middle = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (int i = 0; i < signalDots; ++i)
        painter.drawEllipse(QPointF(barMargin + signalDotSize / 2 + i * dotStep, middle), signalDotSize / 2,
                            signalDotSize / 2);

    // Wifi: a quarter-circle fan pointing down, in three bands.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::FlatCap));
    for (double radius : {4.0, 7.0, 10.0}) {
        const QRectF circle(fanTip.x() - radius, fanTip.y() - radius, 2 * radius, 2 * radius);
        // Angles are in sixteenths of a degree. Each arc runs from 45° to 135° of a circle centred
        // on the tip, so the bands widen upward from it.
        painter.drawArc(circle, 45 * 16, 90 * 16);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot sits 1 point above the tip that the arcs are centred on.
    painter.drawEllipse(fanTip - QPointF(0, 1), 1.2, 1.2);
}

// An outline, full, with its nub on the right.
void StatusBar::drawBattery(QPainter &painter, const QColor &color, const QRectF &battery) const
{
    const double middle = height() / 2.0;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1));
    // A half-point inset puts the 1-point pen on pixel centres and keeps the outline within the
    // battery's rectangle.
    painter.drawRoundedRect(battery.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Inset by 2, which leaves a gap between the fill and the outline.
    painter.drawRect(battery.adjusted(2, 2, -2, -2));
    // The nub is 1.5 by 4 points, centred vertically and just right of the outline.
    painter.drawRect(QRectF(battery.right() + 0.5, middle - 2, 1.5, 4));
}
