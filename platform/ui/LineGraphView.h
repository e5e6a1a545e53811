#pragma once

#include "View.h"

#include <QGradientStops>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <functional>

class LineGraphDataSource;
class LineGraphDelegate;
class QVariantAnimation;

// A line through the values of a data source, one point per value, spread evenly
// across the width with a label under each, on a vertical scale with its own labels.
// The graph loads its points when it first shows and, after reloadGraph, on the next
// turn of the event loop; then it tells its delegate. A finger on it finds the
// closest point, shows it with a pop-up of its value, and is reported.
//
// Long series stay cheap: a load measures the labels once, a line whose points lie
// closer than two pixel columns is drawn column by column (the rows it covers in each)
// instead of stroked, and the parts that do not follow a finger are drawn once per
// load, size or look into layers that a paint only copies.
class LineGraphView : public View
{
    Q_OBJECT

public:
    enum class EntryAnimation { None, Fade };

    explicit LineGraphView(QWidget *parent = nullptr);
    ~LineGraphView() override;

    LineGraphDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(LineGraphDataSource *dataSource) { m_dataSource = dataSource; }
    LineGraphDelegate *delegate() const { return m_delegate; }
    void setDelegate(LineGraphDelegate *delegate) { m_delegate = delegate; }

    void reloadGraph();
    // Loads now when a load is due.
    void layoutIfNeeded();

    void setCurvedLine(bool curved);
    void setLineColor(const QColor &color);
    void setLineWidth(double width);
    void setLineAlpha(double alpha);
    void setPointColor(const QColor &color);
    void setPointSize(double size);
    // Off: only the point closest to a touch is drawn, while touched.
    void setAlwaysDisplayPoints(bool always);
    void setTopColor(const QColor &color);
    void setTopAlpha(double alpha);
    void setBottomColor(const QColor &color);
    void setBottomAlpha(double alpha);
    // Drawn over the area below the line, from the top of the graph (0) to its axis (1).
    void setBottomGradient(const QGradientStops &stops);
    // Vertical lines through the points, and horizontal lines at the labels of the
    // vertical axis, which may be dashed (lengths on, off, ... in points).
    void setReferenceLinesOnXAxis(bool shown);
    void setReferenceLinesOnYAxis(bool shown);
    void setYAxisReferenceLineDashPattern(const QList<qreal> &pattern);
    // Lines along the vertical axis and the horizontal axis.
    void setReferenceAxisFrame(bool shown);
    void setYAxisLabelsShown(bool shown);
    // On: the vertical scale spans the values; off: it starts at zero.
    void setAutoScaleYAxis(bool autoScale);
    void setTouchReportEnabled(bool enabled);
    // A finger moving along the line reads its points.
    bool takesSidewaysDrag() const override { return m_touchReport; }
    void setPopUpReportEnabled(bool enabled);
    // A printf format for one floating-point number ("%.1f"), used by the pop-up and
    // the vertical axis; any other format falls back to the shortest form.
    void setFormatStringForValues(const QString &format);
    void setEntryAnimation(EntryAnimation animation);
    // How far the entry animation has brought the line and fills in: 0 unseen, 1 whole.
    double entryLevel() const { return m_fadeLevel; }

    // What the graph shows since its last load.
    QList<double> graphValuesForDataPoints() const { return m_values; }
    QStringList graphLabelsForXAxis() const { return m_labels; }
    QList<double> yAxisValues() const;
    QPointF positionOfPointAtIndex(int index) const;
    // The point a finger is on, or -1; and the text of the pop-up over it.
    int touchedIndex() const { return m_touched; }
    QString popUpText() const;
    QString formattedValue(double value) const;
    bool isLoadPending() const { return m_loadPending; }

    static constexpr double EntrySeconds = 1.0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Scale
    {
        double minimum = 0;
        double maximum = 1;
        double step = 1;
    };
    // Where the points go, for the current size, labels and look.
    struct Placement
    {
        QRectF plot;
        double xInset = 0; // room for the first and last points' dots and labels
        double yInset = 0;
        double xStep = 0;  // between two neighbouring points
    };
    // The parts drawn once per load, size or look; fills and line fade in, the rest not.
    struct Layers
    {
        QPixmap fills;
        QPixmap grid; // reference lines, frame and labels
        QPixmap line; // and the points when they always show
        QColor textColor;
        qreal pixelRatio = 0;
        bool valid = false;
    };

    void scheduleLoad();
    void load();
    void measureLabels();
    void changed(); // the look or the size changed: placement and layers are made again
    Scale computeScale() const;
    const Placement &placement() const;
    double yFor(double value) const;
    double xFor(int index) const;
    int closestIndex(double x) const;
    void touch(double x);
    // Of each pixel column that the line crosses, from the first, the highest point
    // of the line in it (in pixels).
    struct LineTops
    {
        int first = 0;
        QList<double> tops;
    };

    // The points that the pixel columns can show, in series order.
    QList<QPointF> shownPoints(qreal pixelRatio) const;
    bool drawsLineByColumns(qreal pixelRatio) const;
    LineTops lineTops(qreal pixelRatio) const;
    QPixmap lineLayerByColumns(qreal pixelRatio, const QList<QPointF> &points) const;
    QPainterPath linePath(const QList<QPointF> &points) const;
    void makeLayers(qreal pixelRatio);
    QSize layerSize(qreal pixelRatio) const;
    QPixmap newLayer(qreal pixelRatio) const;
    QPixmap drawnLayer(qreal pixelRatio, bool onItsSide, const std::function<void(QPainter &)> &draw) const;
    void drawFills(QPainter &painter, const QPainterPath &line) const;
    QPixmap fillsLayerByColumns(qreal pixelRatio, const LineTops &columns) const;
    bool fillsAreOneRectangle() const;
    bool lineHidesFillEdge() const;
    void drawGrid(QPainter &painter, qreal pixelRatio) const;
    void drawXLabels(QPainter &painter) const;
    QColor textColor() const;
    QColor lineColor() const; // with the line's alpha
    void drawPoints(QPainter &painter, const QList<QPointF> &points) const;

    LineGraphDataSource *m_dataSource = nullptr;
    LineGraphDelegate *m_delegate = nullptr;
    QList<double> m_values;
    QStringList m_labels;
    // Measured once per load: each label's widest line, and the most lines of any.
    QList<int> m_labelWidths;
    int m_labelLines = 0;
    int m_widestLabel = 0;
    Scale m_scale;
    mutable Placement m_placement;
    mutable bool m_placementValid = false;
    Layers m_layers;
    QVariantAnimation *m_fade = nullptr;
    double m_fadeLevel = 1;
    int m_touched = -1;
    bool m_loadPending = true;
    bool m_loadPosted = false;
    bool m_loadedOnce = false;

    bool m_curved = false;
    QColor m_lineColor = QColor(255, 255, 255);
    double m_lineWidth = 1;
    double m_lineAlpha = 1;
    QColor m_pointColor = QColor(255, 255, 255);
    double m_pointSize = 10;
    bool m_alwaysDisplayPoints = false;
    QColor m_topColor = QColor(0, 122, 255);
    double m_topAlpha = 1;
    QColor m_bottomColor = QColor(0, 122, 255);
    double m_bottomAlpha = 1;
    QGradientStops m_bottomGradient;
    bool m_referenceX = false;
    bool m_referenceY = false;
    QList<qreal> m_dashPattern;
    bool m_frame = false;
    bool m_yLabels = false;
    bool m_autoScale = true;
    bool m_touchReport = false;
    bool m_popUpReport = false;
    QString m_format;
    EntryAnimation m_entryAnimation = EntryAnimation::None;
};
