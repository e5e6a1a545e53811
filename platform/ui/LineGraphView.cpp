#include "LineGraphView.h"

#include "Animation.h"
#include "Font.h"
#include "Layer.h"
#include "LineGraphDataSource.h"
#include "LineGraphDelegate.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double labelSize = 11;
constexpr int labelGap = 4;
constexpr int popUpPadding = 8;
// A frame of the animation timer's.
constexpr int fadeFrameMilliseconds = 16;
const QColor referenceColor(255, 255, 255, 90);
const QColor frameColor(255, 255, 255, 160);
const QColor touchLineColor(255, 255, 255, 110);
const QColor popUpColor(255, 255, 255, 240);
const QColor popUpTextColor(60, 60, 60);

// A line one pixel wide, drawn as such rather than as the outline of a shape.
QPen thinPen(const QColor &color)
{
    QPen pen(color, 1);
    pen.setCosmetic(true);
    return pen;
}

// The colour, premultiplied, over the share of a pixel.
QRgb partOf(QRgb color, double share)
{
    if (share >= 1)
        return color;
    const auto part = [share](int channel) { return qRound(channel * share); };
    return qRgba(part(qRed(color)), part(qGreen(color)), part(qBlue(color)), part(qAlpha(color)));
}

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
    m_values.reserve(count);
    m_labels.reserve(count);
    for (int index = 0; index < count; ++index) {
        const double value = m_dataSource->valueForPointAtIndex(this, index);
        m_values << (std::isfinite(value) ? value : 0.0);
        m_labels << m_dataSource->labelOnXAxisForIndex(this, index);
    }
    m_scale = computeScale();
    measureLabels();
    changed();
    if (m_fade) {
        m_fade->stop();
        m_fade->deleteLater();
        m_fade = nullptr;
    }
    m_fadeLevel = 1;
    const int duration = Animation::milliseconds(EntrySeconds);
    if (m_entryAnimation == EntryAnimation::Fade && duration > 0 && !m_values.isEmpty()) {
        // The first frame with the points already shows the fade's first step: one drawn
        // at nothing would show none of them, and the fade's next step comes a frame later.
        const int frame = std::min(fadeFrameMilliseconds, duration);
        m_fadeLevel = double(frame) / duration;
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(duration - frame);
        m_fade->setStartValue(m_fadeLevel);
        m_fade->setEndValue(1.0);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_fadeLevel = value.toDouble();
            update();
        });
        m_fade->start();
    }
    if (m_delegate)
        m_delegate->lineGraphDidFinishLoading(this);
}

void LineGraphView::measureLabels()
{
    // Labels repeat (dates of a year): each text is measured once.
    const QFontMetrics metrics(Font::system(labelSize));
    QHash<QString, int> widths;
    m_labelWidths.clear();
    m_labelWidths.reserve(m_labels.size());
    m_labelLines = 0;
    m_widestLabel = 0;
    for (const QString &label : std::as_const(m_labels)) {
        int width = 0;
        if (!label.isEmpty()) {
            auto known = widths.constFind(label);
            if (known == widths.cend()) {
                for (const QString &line : label.split(QLatin1Char('\n')))
                    width = std::max(width, metrics.horizontalAdvance(line));
                widths.insert(label, width);
            } else {
                width = *known;
            }
            m_labelLines = std::max(m_labelLines, int(label.count(QLatin1Char('\n'))) + 1);
        }
        m_labelWidths << width;
        m_widestLabel = std::max(m_widestLabel, width);
    }
}

void LineGraphView::changed()
{
    m_placementValid = false;
    m_layers.valid = false;
    update();
}

void LineGraphView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    changed();
}

void LineGraphView::setCurvedLine(bool curved)
{
    m_curved = curved;
    changed();
}

void LineGraphView::setLineColor(const QColor &color)
{
    m_lineColor = color;
    changed();
}

void LineGraphView::setLineWidth(double width)
{
    m_lineWidth = width;
    changed();
}

void LineGraphView::setLineAlpha(double alpha)
{
    m_lineAlpha = alpha;
    changed();
}

void LineGraphView::setPointColor(const QColor &color)
{
    m_pointColor = color;
    changed();
}

void LineGraphView::setPointSize(double size)
{
    m_pointSize = size;
    changed();
}

void LineGraphView::setAlwaysDisplayPoints(bool always)
{
    m_alwaysDisplayPoints = always;
    changed();
}

void LineGraphView::setTopColor(const QColor &color)
{
    m_topColor = color;
    changed();
}

void LineGraphView::setTopAlpha(double alpha)
{
    m_topAlpha = alpha;
    changed();
}

void LineGraphView::setBottomColor(const QColor &color)
{
    m_bottomColor = color;
    changed();
}

void LineGraphView::setBottomAlpha(double alpha)
{
    m_bottomAlpha = alpha;
    changed();
}

void LineGraphView::setBottomGradient(const QGradientStops &stops)
{
    m_bottomGradient = stops;
    changed();
}

void LineGraphView::setReferenceLinesOnXAxis(bool shown)
{
    m_referenceX = shown;
    changed();
}

void LineGraphView::setReferenceLinesOnYAxis(bool shown)
{
    m_referenceY = shown;
    changed();
}

void LineGraphView::setYAxisReferenceLineDashPattern(const QList<qreal> &pattern)
{
    m_dashPattern = pattern;
    changed();
}

void LineGraphView::setReferenceAxisFrame(bool shown)
{
    m_frame = shown;
    changed();
}

void LineGraphView::setYAxisLabelsShown(bool shown)
{
    m_yLabels = shown;
    changed();
}

void LineGraphView::setAutoScaleYAxis(bool autoScale)
{
    m_autoScale = autoScale;
    m_scale = computeScale();
    changed();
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
    changed();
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

LineGraphView::Scale LineGraphView::computeScale() const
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
    const Scale &s = m_scale;
    for (double value = s.minimum; value <= s.maximum + s.step / 1000; value += s.step)
        values << (std::abs(value) < s.step / 1000 ? 0.0 : value);
    return values;
}

QColor LineGraphView::textColor() const
{
    return backgroundColor().isValid() && backgroundColor().lightnessF() > 0.7 ? QColor(60, 60, 60) : QColor(Qt::white);
}

const LineGraphView::Placement &LineGraphView::placement() const
{
    if (m_placementValid)
        return m_placement;
    const QFontMetrics metrics(Font::system(labelSize));
    int yLabelWidth = 0;
    if (m_yLabels) {
        for (double value : yAxisValues())
            yLabelWidth = std::max(yLabelWidth, metrics.horizontalAdvance(formattedValue(value)));
        if (yLabelWidth)
            yLabelWidth += 2 * labelGap;
    }
    const int xLabelHeight = m_labelLines ? m_labelLines * metrics.lineSpacing() + 2 * labelGap : 0;
    Placement g;
    g.plot = QRectF(yLabelWidth, 0, std::max(1.0, double(width() - yLabelWidth)),
                    std::max(1.0, double(height() - xLabelHeight)));
    g.xInset = std::min(std::max(m_pointSize / 2 + 2, m_widestLabel / 2.0 + 2), g.plot.width() / 4);
    g.yInset = std::min(m_pointSize / 2 + 2, g.plot.height() / 4);
    g.xStep = m_values.size() > 1 ? (g.plot.width() - 2 * g.xInset) / double(m_values.size() - 1) : 0;
    m_placement = g;
    m_placementValid = true;
    return m_placement;
}

double LineGraphView::yFor(double value) const
{
    const Placement &g = placement();
    const double share = (value - m_scale.minimum) / (m_scale.maximum - m_scale.minimum);
    return g.plot.bottom() - g.yInset - share * (g.plot.height() - 2 * g.yInset);
}

double LineGraphView::xFor(int index) const
{
    const Placement &g = placement();
    return m_values.size() == 1 ? g.plot.center().x() : g.plot.left() + g.xInset + index * g.xStep;
}

QPointF LineGraphView::positionOfPointAtIndex(int index) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    return QPointF(xFor(index), yFor(m_values.at(index)));
}

int LineGraphView::closestIndex(double x) const
{
    const int count = int(m_values.size());
    if (count <= 1)
        return count - 1;
    const Placement &g = placement();
    // Points are evenly spaced; on a tie the earlier point wins.
    const double steps = (x - g.plot.left() - g.xInset) / g.xStep;
    return int(std::clamp(std::ceil(steps - 0.5), 0.0, double(count - 1)));
}

QList<QPointF> LineGraphView::shownPoints(qreal pixelRatio) const
{
    const int count = int(m_values.size());
    QList<QPointF> points;
    const Placement &g = placement();
    const int columns = std::max(1, int(std::ceil((g.plot.width() - 2 * g.xInset) * pixelRatio)) + 1);
    if (count <= 2 * columns) {
        points.reserve(count);
        for (int index = 0; index < count; ++index)
            points << positionOfPointAtIndex(index);
        return points;
    }
    // Of each pixel column its lowest and highest point, in series order (and the
    // series' ends): the line then covers the same pixels as through every point.
    points.reserve(2 * columns + 2);
    int index = 0;
    while (index < count) {
        const int column = int(std::floor((xFor(index) - g.plot.left()) * pixelRatio));
        int end = index + 1;
        int lowest = index;
        int highest = index;
        while (end < count && int(std::floor((xFor(end) - g.plot.left()) * pixelRatio)) == column) {
            if (m_values.at(end) < m_values.at(lowest))
                lowest = end;
            if (m_values.at(end) > m_values.at(highest))
                highest = end;
            ++end;
        }
        int kept[] = {lowest, highest};
        if (kept[0] > kept[1])
            std::swap(kept[0], kept[1]);
        if (index == 0 && kept[0] != 0)
            points << positionOfPointAtIndex(0);
        points << positionOfPointAtIndex(kept[0]);
        if (kept[1] != kept[0])
            points << positionOfPointAtIndex(kept[1]);
        if (end == count && kept[1] != count - 1)
            points << positionOfPointAtIndex(count - 1);
        index = end;
    }
    return points;
}

bool LineGraphView::drawsLineByColumns(qreal pixelRatio) const
{
    // Stroking many steep segments side by side costs the raster engine far more than
    // the pixels they cover; closer than two columns apart they show no curve either.
    return m_values.size() > 1 && placement().xStep * pixelRatio < 2;
}

LineGraphView::LineTops LineGraphView::lineTops(qreal pixelRatio) const
{
    // The line runs from left to right: its highest point in a column is one of its
    // points there or where it crosses one of the column's sides.
    LineTops columns;
    QPointF from = positionOfPointAtIndex(0) * pixelRatio;
    columns.first = int(std::floor(from.x()));
    const int lastColumn = int(std::floor(positionOfPointAtIndex(int(m_values.size()) - 1).x() * pixelRatio));
    const int count = lastColumn - columns.first + 1;
    columns.tops.fill(std::numeric_limits<double>::infinity(), count);
    const auto reach = [&columns, count](int column, double y) {
        const int at = std::clamp(column - columns.first, 0, count - 1);
        columns.tops[at] = std::min(columns.tops.at(at), y);
    };
    reach(columns.first, from.y());
    for (int index = 1; index < m_values.size(); ++index) {
        const QPointF to = positionOfPointAtIndex(index) * pixelRatio;
        const int toColumn = int(std::floor(to.x()));
        for (int side = int(std::floor(from.x())) + 1; side <= toColumn; ++side) {
            const double y = from.y() + (to.y() - from.y()) * (side - from.x()) / (to.x() - from.x());
            reach(side - 1, y);
            reach(side, y);
        }
        reach(toColumn, to.y());
        from = to;
    }
    return columns;
}

namespace {
// Where a round pen of the radius along the segment from one point to another covers
// the vertical line at x: the union of the circles at the ends and of the band along
// the segment, one span since the stroke is convex. False where it misses the line.
bool spanOnVertical(const QPointF &from, const QPointF &to, double radius, double x, double &top, double &bottom)
{
    top = std::numeric_limits<double>::infinity();
    bottom = -top;
    for (const QPointF &end : {from, to}) {
        const double aside = x - end.x();
        if (std::abs(aside) <= radius) {
            const double half = std::sqrt(radius * radius - aside * aside);
            top = std::min(top, end.y() - half);
            bottom = std::max(bottom, end.y() + half);
        }
    }
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    if (length > 0) {
        // The band: how far along the segment, and how far from it, both grow
        // linearly with y.
        double low = -std::numeric_limits<double>::infinity();
        double high = -low;
        const auto within = [&low, &high](double slope, double at, double lowest, double highest) {
            if (slope == 0) {
                if (at < lowest || at > highest)
                    low = std::numeric_limits<double>::infinity();
                return;
            }
            const double a = (lowest - at) / slope;
            const double b = (highest - at) / slope;
            low = std::max(low, std::min(a, b));
            high = std::min(high, std::max(a, b));
        };
        const double aside = x - from.x();
        within(along.y(), aside * along.x() - from.y() * along.y(), 0, length * length);
        within(along.x(), -aside * along.y() - from.y() * along.x(), -radius * length, radius * length);
        if (low <= high) {
            top = std::min(top, low);
            bottom = std::max(bottom, high);
        }
    }
    return top <= bottom;
}
} // namespace

QPixmap LineGraphView::lineLayerByColumns(qreal pixelRatio, const QList<QPointF> &points) const
{
    QImage layer(layerSize(pixelRatio), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const QRgb color = qPremultiply(lineColor().rgba());
    const double radius = std::max(m_lineWidth * pixelRatio, 1.0) / 2;
    QList<QPointF> pixels;
    pixels.reserve(m_values.size());
    for (int index = 0; index < m_values.size(); ++index)
        pixels.append(positionOfPointAtIndex(index) * pixelRatio);
    // The line runs from left to right, so on any vertical line the round pen covers
    // one span: from the top to the bottom of the spans of the segments that reach it.
    // Each pixel takes the share of it that the spans of a few vertical lines across
    // it cover.
    constexpr int lines = 4;
    uchar *bits = layer.bits();
    const qsizetype stride = layer.bytesPerLine();
    qsizetype near = 0; // the first segment whose stroke reaches the column
    const int lastColumn = std::min(layer.width() - 1, int(std::floor(pixels.last().x() + radius)));
    for (int column = std::max(0, int(std::floor(pixels.first().x() - radius))); column <= lastColumn; ++column) {
        while (near + 2 < pixels.size() && pixels.at(near + 1).x() + radius < column)
            ++near;
        qsizetype middle = near; // the first segment that ends right of the column's middle
        while (middle + 2 < pixels.size() && pixels.at(middle + 1).x() < column + 0.5)
            ++middle;
        double tops[lines];
        double bottoms[lines];
        double top = std::numeric_limits<double>::infinity();
        double bottom = -top;
        for (int line = 0; line < lines; ++line) {
            const double x = column + (line + 0.5) / lines;
            tops[line] = std::numeric_limits<double>::infinity();
            bottoms[line] = -tops[line];
            // From the middle outwards: the first segments give most of the span, and
            // a segment within the span so far cannot widen it.
            const auto widen = [&](qsizetype index) {
                const double high = std::min(pixels.at(index).y(), pixels.at(index + 1).y());
                const double low = std::max(pixels.at(index).y(), pixels.at(index + 1).y());
                double spanTop = 0;
                double spanBottom = 0;
                if ((high - radius < tops[line] || low + radius > bottoms[line])
                    && spanOnVertical(pixels.at(index), pixels.at(index + 1), radius, x, spanTop, spanBottom)) {
                    tops[line] = std::min(tops[line], spanTop);
                    bottoms[line] = std::max(bottoms[line], spanBottom);
                }
            };
            for (qsizetype index = middle; index + 1 < pixels.size() && pixels.at(index).x() - radius <= x; ++index)
                widen(index);
            for (qsizetype index = middle - 1; index >= near; --index)
                widen(index);
            top = std::min(top, tops[line]);
            bottom = std::max(bottom, bottoms[line]);
        }
        if (top > bottom)
            continue;
        const int lastRow = std::min(layer.height() - 1, int(std::ceil(bottom)) - 1);
        for (int row = std::max(0, int(std::floor(top))); row <= lastRow; ++row) {
            double covered = 0;
            for (int line = 0; line < lines; ++line)
                covered += std::max(0.0, std::min(bottoms[line], row + 1.0) - std::max(tops[line], double(row)));
            const double share = covered / lines;
            if (share <= 0)
                continue;
            reinterpret_cast<QRgb *>(bits + row * stride)[column] = partOf(color, share);
        }
    }
    layer.setDevicePixelRatio(pixelRatio);
    if (m_alwaysDisplayPoints) {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        drawPoints(painter, points);
    }
    return QPixmap::fromImage(std::move(layer));
}

QPainterPath LineGraphView::linePath(const QList<QPointF> &points) const
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    if (m_values.size() == 1) {
        const QRectF plot = placement().plot;
        path.moveTo(plot.left(), points.first().y());
        path.lineTo(plot.right(), points.first().y());
        return path;
    }
    path.moveTo(points.first());
    // Points closer than a few pixels show no curve between them: straight segments
    // draw the same for far less.
    const bool curved = m_curved && points.size() == m_values.size() && placement().xStep >= 3;
    for (qsizetype index = 1; index < points.size(); ++index) {
        const QPointF &from = points.at(index - 1);
        const QPointF &to = points.at(index);
        if (curved) {
            // Control points level with each end keep the curve within its points.
            const double middle = (from.x() + to.x()) / 2;
            path.cubicTo(QPointF(middle, from.y()), QPointF(middle, to.y()), to);
        } else {
            path.lineTo(to);
        }
    }
    return path;
}

QSize LineGraphView::layerSize(qreal pixelRatio) const
{
    return QSize(std::max(1, int(std::ceil(width() * pixelRatio))), std::max(1, int(std::ceil(height() * pixelRatio))));
}

QPixmap LineGraphView::newLayer(qreal pixelRatio) const
{
    QPixmap layer(layerSize(pixelRatio));
    layer.setDevicePixelRatio(pixelRatio);
    layer.fill(Qt::transparent);
    return layer;
}

void LineGraphView::drawFills(QPainter &painter, const QPainterPath &line) const
{
    // The fills lie above and below the line, between its ends.
    const QRectF plot = placement().plot;
    const double first = line.elementAt(0).x;
    const double last = line.currentPosition().x();
    const QRectF between(QPointF(first, 0), QPointF(last, plot.bottom()));
    QLinearGradient gradient(0, 0, 0, plot.bottom());
    gradient.setStops(m_bottomGradient);
    painter.setPen(Qt::NoPen);
    if (fillsAreOneRectangle()) {
        // The fills are one rectangle, and the gradient is that rectangle less all
        // above the line. The line covers that cut, so its edge is left rough: along a
        // long series a smoothed edge costs more than all the rest of the graph.
        if (!m_bottomGradient.isEmpty()) {
            Layer::fillInBands(painter, between, gradient);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            QPainterPath cut = line;
            cut.lineTo(last + 1, cut.currentPosition().y());
            cut.lineTo(last + 1, -1);
            cut.lineTo(first - 1, -1);
            cut.lineTo(first - 1, line.elementAt(0).y);
            cut.closeSubpath();
            painter.fillPath(cut, Qt::black);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        }
        painter.setOpacity(m_topAlpha);
        Layer::fillInBands(painter, between, m_topColor);
        painter.setOpacity(1);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    QPainterPath above = line;
    above.lineTo(last, 0);
    above.lineTo(first, 0);
    above.closeSubpath();
    QPainterPath below = line;
    below.lineTo(last, plot.bottom());
    below.lineTo(first, plot.bottom());
    below.closeSubpath();
    if (m_topColor == m_bottomColor && m_topAlpha == m_bottomAlpha) {
        // Together the two fills cover the rectangle between the line's ends.
        painter.setOpacity(m_topAlpha);
        Layer::fillInBands(painter, between, m_topColor);
    } else {
        painter.setOpacity(m_topAlpha);
        painter.fillPath(above, m_topColor);
        painter.setOpacity(m_bottomAlpha);
        painter.fillPath(below, m_bottomColor);
    }
    painter.setOpacity(1);
    if (!m_bottomGradient.isEmpty())
        painter.fillPath(below, gradient);
}

QPixmap LineGraphView::fillsLayerByColumns(qreal pixelRatio, const LineTops &columns) const
{
    // As drawFills for fills that are one rectangle, with the gradient copied into each
    // column below the line from one column drawn once: the raster engine would hand
    // the rectangles of the cut one by one to its thread pool.
    QImage layer(layerSize(pixelRatio), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const int plotRows = std::min(layer.height(), int(std::ceil(placement().plot.bottom() * pixelRatio)));
    QImage gradientColumn(1, std::max(1, plotRows), QImage::Format_ARGB32_Premultiplied);
    gradientColumn.fill(Qt::transparent);
    {
        QPainter painter(&gradientColumn);
        QLinearGradient gradient(0, 0, 0, placement().plot.bottom() * pixelRatio);
        gradient.setStops(m_bottomGradient);
        Layer::fillInBands(painter, gradientColumn.rect(), gradient);
    }
    const double left = positionOfPointAtIndex(0).x() * pixelRatio;
    const double right = positionOfPointAtIndex(int(m_values.size()) - 1).x() * pixelRatio;
    uchar *bits = layer.bits();
    const qsizetype stride = layer.bytesPerLine();
    for (qsizetype index = 0; index < columns.tops.size(); ++index) {
        const int column = columns.first + int(index);
        // The columns of the ends take the share of them that lies between the ends.
        const double share = std::min(right, column + 1.0) - std::max(left, double(column));
        if (column < 0 || column >= layer.width() || share <= 0)
            continue;
        for (int row = std::max(0, int(std::ceil(columns.tops.at(index) - 0.5))); row < plotRows; ++row)
            reinterpret_cast<QRgb *>(bits + row * stride)[column] = partOf(gradientColumn.pixel(0, row), share);
    }
    layer.setDevicePixelRatio(pixelRatio);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter.setOpacity(m_topAlpha);
        const QRectF between(QPointF(left / pixelRatio, 0), QPointF(right / pixelRatio, placement().plot.bottom()));
        Layer::fillInBands(painter, between, m_topColor);
    }
    return QPixmap::fromImage(std::move(layer));
}

bool LineGraphView::fillsAreOneRectangle() const
{
    return m_topColor == m_bottomColor && m_topAlpha == m_bottomAlpha && lineHidesFillEdge();
}

bool LineGraphView::lineHidesFillEdge() const
{
    // Opaque and wide enough to cover the pixels on either side of its middle.
    return m_lineWidth >= 2 && m_lineAlpha >= 1 && m_lineColor.alpha() == 255;
}

void LineGraphView::drawGrid(QPainter &painter, qreal pixelRatio) const
{
    const QRectF plot = placement().plot;
    const QList<double> scaleValues = yAxisValues();
    if (m_referenceY) {
        QPen pen = thinPen(referenceColor);
        if (!m_dashPattern.isEmpty())
            pen.setDashPattern(m_dashPattern);
        painter.setPen(pen);
        for (double value : scaleValues)
            painter.drawLine(QPointF(plot.left(), yFor(value)), QPointF(plot.right(), yFor(value)));
    }
    if (m_referenceX) {
        // One line per pixel column that holds a point, each a column of pixels: more
        // lines would only draw over it. Filled as one row of pixels stretched down:
        // the raster engine fills a column as one short run per row, and a few
        // hundred of those cost far more than the pixels themselves.
        QImage columns(layerSize(pixelRatio).width(), 1, QImage::Format_ARGB32_Premultiplied);
        columns.fill(Qt::transparent);
        const QRgb pixel = qPremultiply(referenceColor.rgba());
        for (int index = 0; index < m_values.size(); ++index) {
            const auto column = qint64(std::floor(xFor(index) * pixelRatio));
            if (column >= 0 && column < columns.width())
                columns.setPixel(int(column), 0, pixel);
        }
        painter.drawImage(QRectF(0, plot.top(), columns.width() / pixelRatio, plot.height()), columns);
    }
    if (m_frame) {
        painter.setPen(thinPen(frameColor));
        painter.drawLine(QPointF(plot.left() + 0.5, plot.top()), QPointF(plot.left() + 0.5, plot.bottom()));
        painter.drawLine(QPointF(plot.left(), plot.bottom() - 0.5), QPointF(plot.right(), plot.bottom() - 0.5));
    }

    const QFont labelFont = Font::system(labelSize);
    painter.setFont(labelFont);
    painter.setPen(textColor());
    const QFontMetrics metrics(labelFont);
    if (m_yLabels) {
        for (double value : scaleValues) {
            const QRectF box(0, yFor(value) - metrics.height() / 2.0, plot.left() - labelGap, metrics.height());
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, formattedValue(value));
        }
    }
    drawXLabels(painter);
}

void LineGraphView::drawXLabels(QPainter &painter) const
{
    // Labels that would run into the one drawn before are left out.
    const double bottom = placement().plot.bottom();
    double drawnRight = -1e9;
    for (int index = 0; index < m_labels.size(); ++index) {
        const int labelWidth = m_labelWidths.at(index);
        if (m_labels.at(index).isEmpty())
            continue;
        const double left = std::clamp(xFor(index) - labelWidth / 2.0, 0.0, std::max(0.0, width() - double(labelWidth)));
        if (left < drawnRight + labelGap)
            continue;
        painter.drawText(QRectF(left, bottom + labelGap, labelWidth, height() - bottom - labelGap),
                         Qt::AlignHCenter | Qt::AlignTop, m_labels.at(index));
        drawnRight = left + labelWidth;
    }
}

void LineGraphView::makeLayers(qreal pixelRatio)
{
    m_layers = Layers();
    m_layers.textColor = textColor();
    m_layers.pixelRatio = pixelRatio;
    m_layers.valid = true;
    m_layers.grid = newLayer(pixelRatio);
    {
        QPainter painter(&m_layers.grid);
        painter.setRenderHint(QPainter::Antialiasing);
        drawGrid(painter, pixelRatio);
    }
    if (m_values.isEmpty())
        return;
    const QList<QPointF> points = shownPoints(pixelRatio);
    const QPainterPath line = linePath(points);
    if (drawsLineByColumns(pixelRatio)) {
        m_layers.fills = fillsAreOneRectangle() && !m_bottomGradient.isEmpty()
            ? fillsLayerByColumns(pixelRatio, lineTops(pixelRatio))
            : drawnLayer(pixelRatio, false, [&](QPainter &painter) { drawFills(painter, line); });
        m_layers.line = lineLayerByColumns(pixelRatio, points);
        return;
    }
    // A line that mostly climbs and falls is drawn on its side and turned upright,
    // which costs a copy of the layer.
    double across = 0;
    double upright = 0;
    for (qsizetype index = 1; index < points.size(); ++index) {
        across += std::abs(points.at(index).x() - points.at(index - 1).x());
        upright += std::abs(points.at(index).y() - points.at(index - 1).y());
    }
    const bool onItsSide = upright > 2 * across;
    m_layers.fills = drawnLayer(pixelRatio, onItsSide, [&](QPainter &painter) { drawFills(painter, line); });
    m_layers.line = drawnLayer(pixelRatio, onItsSide, [&](QPainter &painter) {
        painter.setPen(QPen(lineColor(), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        if (m_alwaysDisplayPoints)
            drawPoints(painter, points);
    });
}

QColor LineGraphView::lineColor() const
{
    QColor color = m_lineColor;
    color.setAlphaF(std::clamp(m_lineAlpha, 0.0, 1.0));
    return color;
}

void LineGraphView::drawPoints(QPainter &painter, const QList<QPointF> &points) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pointColor);
    for (const QPointF &point : points)
        painter.drawEllipse(point, m_pointSize / 2, m_pointSize / 2);
}

QPixmap LineGraphView::drawnLayer(qreal pixelRatio, bool onItsSide, const std::function<void(QPainter &)> &draw) const
{
    if (!onItsSide) {
        QPixmap layer = newLayer(pixelRatio);
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        return layer;
    }
    // The raster engine fills row by row and sorts the edges that cross each row: many
    // steep strokes side by side cross every row many times, and cost far more than
    // the same strokes lying down.
    QImage lying(layerSize(pixelRatio).transposed(), QImage::Format_ARGB32_Premultiplied);
    lying.fill(Qt::transparent);
    {
        QPainter painter(&lying);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(QTransform(0, pixelRatio, pixelRatio, 0, 0, 0));
        draw(painter);
    }
    QPixmap layer = QPixmap::fromImage(lying.transformed(QTransform(0, 1, 1, 0, 0, 0)));
    layer.setDevicePixelRatio(pixelRatio);
    return layer;
}

void LineGraphView::paintEvent(QPaintEvent *event)
{
    View::paintEvent(event);
    QPainter painter(this);
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    if (!m_layers.valid || m_layers.pixelRatio != pixelRatio || m_layers.textColor != textColor())
        makeLayers(pixelRatio);

    if (!m_values.isEmpty()) {
        painter.setOpacity(m_fadeLevel);
        painter.drawPixmap(0, 0, m_layers.fills);
        painter.setOpacity(1);
    }
    painter.drawPixmap(0, 0, m_layers.grid);
    if (!m_values.isEmpty()) {
        painter.setOpacity(m_fadeLevel);
        painter.drawPixmap(0, 0, m_layers.line);
        painter.setOpacity(1);
    }
    if (m_touched < 0)
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = placement().plot;
    const QPointF point = positionOfPointAtIndex(m_touched);
    painter.setPen(thinPen(touchLineColor));
    painter.drawLine(QPointF(point.x(), plot.top()), QPointF(point.x(), plot.bottom()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pointColor);
    painter.drawEllipse(point, m_pointSize / 2, m_pointSize / 2);

    const QString popUp = popUpText();
    if (popUp.isEmpty())
        return;
    const QFont labelFont = Font::system(labelSize);
    const QFontMetrics metrics(labelFont);
    painter.setFont(labelFont);
    const QSizeF size(metrics.horizontalAdvance(popUp) + 2 * popUpPadding, metrics.height() + popUpPadding);
    double top = point.y() - m_pointSize / 2 - 6 - size.height();
    if (top < 0)
        top = point.y() + m_pointSize / 2 + 6;
    const double left = std::clamp(point.x() - size.width() / 2, 2.0, std::max(2.0, width() - 2 - size.width()));
    const QRectF box(QPointF(left, top), size);
    painter.setBrush(popUpColor);
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(popUpTextColor);
    painter.drawText(box, Qt::AlignCenter, popUp);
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
