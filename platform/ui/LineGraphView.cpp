#include "LineGraphView.h"

#include "Animation.h"
#include "Font.h"
#include "LineGraphDataSource.h"
#include "LineGraphDelegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr double labelSize = 11;
constexpr int labelGap = 4;
constexpr int popUpPadding = 8;
const QColor referenceColor(255, 255, 255, 90);
const QColor frameColor(255, 255, 255, 160);
const QColor touchLineColor(255, 255, 255, 110);
const QColor popUpColor(255, 255, 255, 240);
const QColor popUpTextColor(60, 60, 60);

// 1, 2 or 5 times a power of ten, at least the given step.
double niceStep(double rough)
{
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * power;
}
} // namespace

LineGraphView::LineGraphView(QWidget *parent)
    : View(parent)
{
    setBackgroundColor(QColor(0, 122, 255));
}

LineGraphView::~LineGraphView()
{
    if (m_fade)
        m_fade->stop();
}

void LineGraphView::reloadGraph()
{
    scheduleLoad();
}

void LineGraphView::layoutIfNeeded()
{
    if (m_loadPending)
        load();
}

void LineGraphView::scheduleLoad()
{
    m_loadPending = true;
    if (m_loadPosted)
        return;
    m_loadPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_loadPosted = false;
            layoutIfNeeded();
        },
        Qt::QueuedConnection);
}

void LineGraphView::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    if (!m_loadedOnce)
        scheduleLoad();
}

void LineGraphView::load()
{
    m_loadPending = false;
    m_loadedOnce = true;
    m_values.clear();
    m_labels.clear();
    m_touched = -1;
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfPointsInLineGraph(this)) : 0;
    for (int index = 0; index < count; ++index) {
        const double value = m_dataSource->valueForPointAtIndex(this, index);
        m_values << (std::isfinite(value) ? value : 0.0);
        m_labels << m_dataSource->labelOnXAxisForIndex(this, index);
    }
    if (m_fade) {
        m_fade->stop();
        m_fade->deleteLater();
        m_fade = nullptr;
    }
    m_fadeLevel = 1;
    const int duration = Animation::milliseconds(EntrySeconds);
    if (m_entryAnimation == EntryAnimation::Fade && duration > 0 && !m_values.isEmpty()) {
        m_fadeLevel = 0;
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(duration);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_fadeLevel = value.toDouble();
            update();
        });
        m_fade->start();
    }
    update();
    if (m_delegate)
        m_delegate->lineGraphDidFinishLoading(this);
}

void LineGraphView::setCurvedLine(bool curved)
{
    m_curved = curved;
    update();
}

void LineGraphView::setLineColor(const QColor &color)
{
    m_lineColor = color;
    update();
}

void LineGraphView::setLineWidth(double width)
{
    m_lineWidth = width;
    update();
}

void LineGraphView::setLineAlpha(double alpha)
{
    m_lineAlpha = alpha;
    update();
}

void LineGraphView::setPointColor(const QColor &color)
{
    m_pointColor = color;
    update();
}

void LineGraphView::setPointSize(double size)
{
    m_pointSize = size;
    update();
}

void LineGraphView::setAlwaysDisplayPoints(bool always)
{
    m_alwaysDisplayPoints = always;
    update();
}

void LineGraphView::setTopColor(const QColor &color)
{
    m_topColor = color;
    update();
}

void LineGraphView::setTopAlpha(double alpha)
{
    m_topAlpha = alpha;
    update();
}

void LineGraphView::setBottomColor(const QColor &color)
{
    m_bottomColor = color;
    update();
}

void LineGraphView::setBottomAlpha(double alpha)
{
    m_bottomAlpha = alpha;
    update();
}

void LineGraphView::setBottomGradient(const QGradientStops &stops)
{
    m_bottomGradient = stops;
    update();
}

void LineGraphView::setReferenceLinesOnXAxis(bool shown)
{
    m_referenceX = shown;
    update();
}

void LineGraphView::setReferenceLinesOnYAxis(bool shown)
{
    m_referenceY = shown;
    update();
}

void LineGraphView::setYAxisReferenceLineDashPattern(const QList<qreal> &pattern)
{
    m_dashPattern = pattern;
    update();
}

void LineGraphView::setReferenceAxisFrame(bool shown)
{
    m_frame = shown;
    update();
}

void LineGraphView::setYAxisLabelsShown(bool shown)
{
    m_yLabels = shown;
    update();
}

void LineGraphView::setAutoScaleYAxis(bool autoScale)
{
    m_autoScale = autoScale;
    update();
}

void LineGraphView::setTouchReportEnabled(bool enabled)
{
    m_touchReport = enabled;
}

void LineGraphView::setPopUpReportEnabled(bool enabled)
{
    m_popUpReport = enabled;
    update();
}

void LineGraphView::setFormatStringForValues(const QString &format)
{
    m_format = format;
    update();
}

void LineGraphView::setEntryAnimation(EntryAnimation animation)
{
    m_entryAnimation = animation;
}

QString LineGraphView::formattedValue(double value) const
{
    // Only a format of one floating-point conversion is handed to printf.
    static const QRegularExpression oneNumber(QStringLiteral("^[^%]*%[-+ 0#]*[0-9]*(\\.[0-9]+)?[eEfFgG][^%]*$"));
    if (!m_format.isEmpty() && oneNumber.match(m_format).hasMatch())
        return QString::asprintf(m_format.toUtf8().constData(), value);
    return QString::number(value);
}

QString LineGraphView::popUpText() const
{
    if (!m_popUpReport || m_touched < 0)
        return {};
    return formattedValue(m_values.at(m_touched));
}

LineGraphView::Scale LineGraphView::scale() const
{
    if (m_values.isEmpty())
        return {};
    double low = *std::min_element(m_values.cbegin(), m_values.cend());
    double high = *std::max_element(m_values.cbegin(), m_values.cend());
    if (!m_autoScale) {
        low = std::min(0.0, low);
        high = std::max(0.0, high);
    }
    if (high - low < 1e-9) {
        // A flat line sits in the middle of a scale around it.
        const double room = std::max(1.0, std::abs(high) * 0.1);
        low -= room;
        high += room;
        if (!m_autoScale && low < 0 && high - room >= 0)
            low = 0;
    }
    Scale scale;
    scale.step = niceStep((high - low) / 4);
    scale.minimum = std::floor(low / scale.step) * scale.step;
    scale.maximum = std::ceil(high / scale.step) * scale.step;
    return scale;
}

QList<double> LineGraphView::yAxisValues() const
{
    QList<double> values;
    if (m_values.isEmpty())
        return values;
    const Scale s = scale();
    for (double value = s.minimum; value <= s.maximum + s.step / 1000; value += s.step)
        values << (std::abs(value) < s.step / 1000 ? 0.0 : value);
    return values;
}

QColor LineGraphView::textColor() const
{
    return backgroundColor().isValid() && backgroundColor().lightnessF() > 0.7 ? QColor(60, 60, 60) : QColor(Qt::white);
}

int LineGraphView::xLabelHeight() const
{
    int lines = 0;
    for (const QString &label : m_labels) {
        if (!label.isEmpty())
            lines = std::max(lines, int(label.count(QLatin1Char('\n'))) + 1);
    }
    return lines ? lines * QFontMetrics(Font::system(labelSize)).lineSpacing() + 2 * labelGap : 0;
}

int LineGraphView::yLabelWidth() const
{
    if (!m_yLabels)
        return 0;
    const QFontMetrics metrics(Font::system(labelSize));
    int widest = 0;
    for (double value : yAxisValues())
        widest = std::max(widest, metrics.horizontalAdvance(formattedValue(value)));
    return widest ? widest + 2 * labelGap : 0;
}

QRectF LineGraphView::plotArea() const
{
    const double left = yLabelWidth();
    return QRectF(left, 0, std::max(1.0, width() - left), std::max(1.0, double(height() - xLabelHeight())));
}

double LineGraphView::yFor(double value) const
{
    const QRectF plot = plotArea();
    const double inset = std::min(m_pointSize / 2 + 2, plot.height() / 4);
    const Scale s = scale();
    const double share = (value - s.minimum) / (s.maximum - s.minimum);
    return plot.bottom() - inset - share * (plot.height() - 2 * inset);
}

QPointF LineGraphView::positionOfPointAtIndex(int index) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    const QRectF plot = plotArea();
    const QFontMetrics metrics(Font::system(labelSize));
    double widest = 0;
    for (const QString &label : m_labels) {
        for (const QString &line : label.split(QLatin1Char('\n')))
            widest = std::max(widest, double(metrics.horizontalAdvance(line)));
    }
    // Room for the first and last points' dots and labels.
    const double inset = std::min(std::max(m_pointSize / 2 + 2, widest / 2 + 2), plot.width() / 4);
    const double x = m_values.size() == 1
                         ? plot.center().x()
                         : plot.left() + inset + index * (plot.width() - 2 * inset) / (m_values.size() - 1);
    return QPointF(x, yFor(m_values.at(index)));
}

int LineGraphView::closestIndex(double x) const
{
    int closest = -1;
    double distance = 0;
    for (int index = 0; index < m_values.size(); ++index) {
        const double away = std::abs(positionOfPointAtIndex(index).x() - x);
        if (closest < 0 || away < distance) {
            closest = index;
            distance = away;
        }
    }
    return closest;
}

QPainterPath LineGraphView::linePath() const
{
    QPainterPath path;
    if (m_values.size() == 1) {
        const QRectF plot = plotArea();
        const double y = positionOfPointAtIndex(0).y();
        path.moveTo(plot.left(), y);
        path.lineTo(plot.right(), y);
        return path;
    }
    path.moveTo(positionOfPointAtIndex(0));
    for (int index = 1; index < m_values.size(); ++index) {
        const QPointF from = positionOfPointAtIndex(index - 1);
        const QPointF to = positionOfPointAtIndex(index);
        if (m_curved) {
            // Control points level with each end keep the curve within its points.
            const double middle = (from.x() + to.x()) / 2;
            path.cubicTo(QPointF(middle, from.y()), QPointF(middle, to.y()), to);
        } else {
            path.lineTo(to);
        }
    }
    return path;
}

void LineGraphView::paintEvent(QPaintEvent *event)
{
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotArea();
    const QFont labelFont = Font::system(labelSize);
    const QColor text = textColor();

    if (!m_values.isEmpty()) {
        // The fills lie above and below the line, between its ends.
        const QPainterPath line = linePath();
        const double first = line.elementAt(0).x;
        const double last = line.currentPosition().x();
        QPainterPath above = line;
        above.lineTo(last, 0);
        above.lineTo(first, 0);
        above.closeSubpath();
        QPainterPath below = line;
        below.lineTo(last, plot.bottom());
        below.lineTo(first, plot.bottom());
        below.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setOpacity(m_fadeLevel * m_topAlpha);
        painter.fillPath(above, m_topColor);
        painter.setOpacity(m_fadeLevel * m_bottomAlpha);
        painter.fillPath(below, m_bottomColor);
        painter.setOpacity(m_fadeLevel);
        if (!m_bottomGradient.isEmpty()) {
            QLinearGradient gradient(0, 0, 0, plot.bottom());
            gradient.setStops(m_bottomGradient);
            painter.fillPath(below, gradient);
        }
        painter.setOpacity(1);
    }

    const QList<double> scaleValues = yAxisValues();
    if (m_referenceY) {
        QPen pen(referenceColor, 1);
        if (!m_dashPattern.isEmpty())
            pen.setDashPattern(m_dashPattern);
        painter.setPen(pen);
        for (double value : scaleValues)
            painter.drawLine(QPointF(plot.left(), yFor(value)), QPointF(plot.right(), yFor(value)));
    }
    if (m_referenceX) {
        painter.setPen(QPen(referenceColor, 1));
        for (int index = 0; index < m_values.size(); ++index) {
            const double x = positionOfPointAtIndex(index).x();
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    if (m_frame) {
        painter.setPen(QPen(frameColor, 1));
        painter.drawLine(QPointF(plot.left() + 0.5, plot.top()), QPointF(plot.left() + 0.5, plot.bottom()));
        painter.drawLine(QPointF(plot.left(), plot.bottom() - 0.5), QPointF(plot.right(), plot.bottom() - 0.5));
    }

    if (!m_values.isEmpty()) {
        QColor lineColor = m_lineColor;
        lineColor.setAlphaF(std::clamp(m_lineAlpha * m_fadeLevel, 0.0, 1.0));
        painter.setPen(QPen(lineColor, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(linePath());
    }
    if (m_touched >= 0) {
        const double x = positionOfPointAtIndex(m_touched).x();
        painter.setPen(QPen(touchLineColor, 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pointColor);
    for (int index = 0; index < m_values.size(); ++index) {
        if (m_alwaysDisplayPoints || index == m_touched)
            painter.drawEllipse(positionOfPointAtIndex(index), m_pointSize / 2, m_pointSize / 2);
    }

    painter.setFont(labelFont);
    painter.setPen(text);
    const QFontMetrics metrics(labelFont);
    if (m_yLabels) {
        for (double value : scaleValues) {
            const QRectF box(0, yFor(value) - metrics.height() / 2.0, plot.left() - labelGap, metrics.height());
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, formattedValue(value));
        }
    }
    // Labels that would run into the one drawn before are left out.
    double drawnRight = -1e9;
    for (int index = 0; index < m_labels.size(); ++index) {
        const QString &label = m_labels.at(index);
        if (label.isEmpty())
            continue;
        int labelWidth = 0;
        for (const QString &line : label.split(QLatin1Char('\n')))
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(line));
        const double x = positionOfPointAtIndex(index).x();
        const double left = std::clamp(x - labelWidth / 2.0, 0.0, std::max(0.0, width() - double(labelWidth)));
        if (left < drawnRight + labelGap)
            continue;
        painter.drawText(QRectF(left, plot.bottom() + labelGap, labelWidth, height() - plot.bottom() - labelGap),
                         Qt::AlignHCenter | Qt::AlignTop, label);
        drawnRight = left + labelWidth;
    }

    const QString popUp = popUpText();
    if (!popUp.isEmpty()) {
        const QPointF point = positionOfPointAtIndex(m_touched);
        const QSizeF size(metrics.horizontalAdvance(popUp) + 2 * popUpPadding, metrics.height() + popUpPadding);
        double top = point.y() - m_pointSize / 2 - 6 - size.height();
        if (top < 0)
            top = point.y() + m_pointSize / 2 + 6;
        const double left = std::clamp(point.x() - size.width() / 2, 2.0, std::max(2.0, width() - 2 - size.width()));
        const QRectF box(QPointF(left, top), size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(popUpColor);
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(popUpTextColor);
        painter.drawText(box, Qt::AlignCenter, popUp);
    }
}

void LineGraphView::touch(double x)
{
    const int index = closestIndex(x);
    if (index < 0 || index == m_touched)
        return;
    m_touched = index;
    update();
    if (m_delegate)
        m_delegate->didTouchGraphWithClosestIndex(this, index);
}

void LineGraphView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_touchReport && event->button() == Qt::LeftButton)
        touch(event->position().x());
}

void LineGraphView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_touchReport && (event->buttons() & Qt::LeftButton))
        touch(event->position().x());
}

void LineGraphView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int index = m_touched;
    if (index < 0)
        return;
    m_touched = -1;
    update();
    if (m_delegate)
        m_delegate->didReleaseTouchFromGraphWithClosestIndex(this, index);
}
