/*
 * Tests the line graph view: when it loads from its source, how reloads are gathered, how touches
 * map to the nearest point, how points and the y axis are placed, how values are formatted, and
 * how the line is painted down to single pixels. Weights supplies five weights and labels, counts
 * requests for the point count, and records touch, release and load reports. Graph wraps a 300×200
 * view with a blue background, a white 3-wide line, and touch and pop-up reports on. Tests call
 * showAndLoad, then read positions, axis values, pop-up text or a grabbed image.
 */
#include "Animation.h"
#include "LineGraphDataSource.h"
#include "LineGraphDelegate.h"
#include "LineGraphView.h"
#include "Sandbox.h"
#include "Touch.h"

#include <QtTest>

#include <cmath>

namespace {
// A weight history as the weight screen answers it.
class Weights : public LineGraphDataSource, public LineGraphDelegate
{
public:
    QList<double> values = {80.5, 81.5, 79.0, 77.5, 76.0};
    QStringList labels = {QStringLiteral("03/03"), QStringLiteral("03/10"), QStringLiteral("03/17"),
                          QStringLiteral("03/24"), QStringLiteral("04/28")};
    QStringList reports;
    // Counts calls to numberOfPointsInLineGraph. Tests use it to see how many times the graph
    // loaded.
    int questions = 0;

    int numberOfPointsInLineGraph(LineGraphView *) override
    {
        ++questions;
        // The point count comes from the labels, so labels and values must have the same length.
        return int(labels.size());
    }
    // QList::value gives 0.0 for an index past the values.
    double valueForPointAtIndex(LineGraphView *, int index) override { return values.value(index); }
    QString labelOnXAxisForIndex(LineGraphView *, int index) override { return labels.at(index); }
    void didTouchGraphWithClosestIndex(LineGraphView *, int index) override
    {
        reports << QStringLiteral("touch %1").arg(index);
    }
    void didReleaseTouchFromGraphWithClosestIndex(LineGraphView *, int index) override
    {
        reports << QStringLiteral("release %1").arg(index);
    }
    void lineGraphDidFinishLoading(LineGraphView *) override { reports << QStringLiteral("loaded"); }
};

// A graph styled as the progress screens style theirs.
struct Graph
{
    Sandbox sandbox;
    Weights weights;
    LineGraphView graph;

    Graph()
    {
        graph.resize(300, 200);
        graph.setDataSource(&weights);
        graph.setDelegate(&weights);
        graph.setCurvedLine(true);
        graph.setReferenceLinesOnXAxis(true);
        graph.setReferenceLinesOnYAxis(true);
        graph.setYAxisReferenceLineDashPattern({2, 2});
        graph.setReferenceAxisFrame(true);
        graph.setPointColor(QColor(234, 234, 234));
        graph.setPointSize(10);
        graph.setLineColor(Qt::white);
        graph.setLineWidth(3);
        graph.setTopColor(QColor(0, 140, 255));
        graph.setBottomColor(QColor(0, 140, 255));
        graph.setBackgroundColor(QColor(0, 140, 255));
        graph.setTouchReportEnabled(true);
        graph.setPopUpReportEnabled(true);
        graph.setYAxisLabelsShown(true);
        graph.setAutoScaleYAxis(true);
        // Pop-up values use this format, so 79.0 shows as "79.0".
        graph.setFormatStringForValues(QStringLiteral("%.1f"));
    }
    void showAndLoad()
    {
        graph.show();
        // The graph loads on the event loop after it is shown, and this pass completes the load.
        QCoreApplication::processEvents();
    }
    // The point's position in widget coordinates, rounded and shifted dx along x, for touching
    // beside a point.
    QPoint at(int index, int dx = 0) const { return graph.positionOfPointAtIndex(index).toPoint() + QPoint(dx, 0); }
};
} // namespace

class TestGraphs : public QObject
{
    Q_OBJECT

private slots:
    void graphLoadsWhenShownAndSaysSo();
    void reloadAsksAgainOnTheNextTurn();
    void touchReportsTheClosestPointAndTheRelease();
    void touchReportsCanBeOff();
    void pointsSpreadAcrossAndFollowTheirValues();
    void verticalScaleFitsTheValues();
    void valuesAreFormattedOnlyByANumberFormat_data();
    void valuesAreFormattedOnlyByANumberFormat();
    void emptyOrSinglePointGraphs();
    void lineFadesInWhenAnimationsRun();
    void longSeriesShowEveryExtremeAndReportTheirOwnIndices_data();
    void longSeriesShowEveryExtremeAndReportTheirOwnIndices();
    void closePointsAreDrawnAsARoundPenStrokesThem_data();
    void closePointsAreDrawnAsARoundPenStrokesThem();
};

void TestGraphs::graphLoadsWhenShownAndSaysSo()
{
    Graph g;
    // Nothing is asked before the graph is shown.
    QCOMPARE(g.weights.questions, 0);
    QVERIFY(g.graph.graphValuesForDataPoints().isEmpty());
    g.showAndLoad();
    QCOMPARE(g.graph.graphValuesForDataPoints(), g.weights.values);
    QCOMPARE(g.graph.graphLabelsForXAxis(), g.weights.labels);
    QCOMPARE(g.weights.reports, QStringList{QStringLiteral("loaded")});
    // Showing again loads nothing new.
    g.graph.hide();
    g.graph.show();
    QCoreApplication::processEvents();
    // Still one request, so hiding and showing again does not reload.
    QCOMPARE(g.weights.questions, 1);
}

void TestGraphs::reloadAsksAgainOnTheNextTurn()
{
    Graph g;
    g.showAndLoad();
    g.weights.values << 75.25;
    g.weights.labels << QStringLiteral("05/01\n2026");
    // Two reloads in a row schedule a single load for the next turn of the event loop. Until then
    // the old five values stay.
    g.graph.reloadGraph();
    g.graph.reloadGraph();
    QVERIFY(g.graph.isLoadPending());
    QCOMPARE(g.graph.graphValuesForDataPoints().size(), 5);
    QCoreApplication::processEvents();
    QCOMPARE(g.graph.graphValuesForDataPoints().size(), 6);
    QCOMPARE(g.graph.graphLabelsForXAxis().last(), QStringLiteral("05/01\n2026"));
    // Two loads in all: the first show, and one for both reloads.
    QCOMPARE(g.weights.reports, (QStringList{QStringLiteral("loaded"), QStringLiteral("loaded")}));
    g.weights.values.clear();
    g.weights.labels.clear();
    g.graph.reloadGraph();
    // layoutIfNeeded runs the pending load at once, without waiting for the event loop.
    g.graph.layoutIfNeeded();
    QVERIFY(g.graph.graphValuesForDataPoints().isEmpty());
    QCOMPARE(g.weights.reports.size(), 3);
}

void TestGraphs::touchReportsTheClosestPointAndTheRelease()
{
    Graph g;
    g.showAndLoad();
    g.weights.reports.clear();
    // Eight points right of point 2 is still nearest to point 2. The pop-up shows its value in the
    // %.1f format.
    Touch::press(&g.graph, g.at(2, 8));
    QCOMPARE(g.weights.reports, QStringList{QStringLiteral("touch 2")});
    QCOMPARE(g.graph.touchedIndex(), 2);
    QCOMPARE(g.graph.popUpText(), QStringLiteral("79.0"));
    // Moving within the same point reports nothing new; the next point is reported.
    Touch::move(&g.graph, g.at(2, -5), 2);
    Touch::move(&g.graph, g.at(4, -10), 3);
    QCOMPARE(g.weights.reports, (QStringList{QStringLiteral("touch 2"), QStringLiteral("touch 3"),
                                             QStringLiteral("touch 4")}));
    QCOMPARE(g.graph.popUpText(), QStringLiteral("76.0"));
    Touch::release(&g.graph, g.at(4, -10));
    QCOMPARE(g.weights.reports.last(), QStringLiteral("release 4"));
    // After release nothing is touched: the index is −1 and the pop-up is empty.
    QCOMPARE(g.graph.touchedIndex(), -1);
    QVERIFY(g.graph.popUpText().isEmpty());
    // A finger beyond the last point is closest to it.
    Touch::press(&g.graph, QPoint(299, 100));
    QCOMPARE(g.graph.touchedIndex(), 4);
    Touch::release(&g.graph, QPoint(299, 100));
}

void TestGraphs::touchReportsCanBeOff()
{
    Graph g;
    g.graph.setTouchReportEnabled(false);
    g.showAndLoad();
    g.weights.reports.clear();
    Touch::drag(&g.graph, g.at(0), g.at(3));
    QVERIFY(g.weights.reports.isEmpty());
    QCOMPARE(g.graph.touchedIndex(), -1);
    // Without the pop-up a touch is still reported.
    g.graph.setTouchReportEnabled(true);
    g.graph.setPopUpReportEnabled(false);
    Touch::press(&g.graph, g.at(1));
    QCOMPARE(g.weights.reports, QStringList{QStringLiteral("touch 1")});
    QVERIFY(g.graph.popUpText().isEmpty());
    Touch::release(&g.graph, g.at(1));
}

void TestGraphs::pointsSpreadAcrossAndFollowTheirValues()
{
    Graph g;
    g.showAndLoad();
    QList<QPointF> points;
    for (int index = 0; index < 5; ++index)
        points << g.graph.positionOfPointAtIndex(index);
    // Every gap must be within 0.01 of the first one.
    const double gap = points.at(1).x() - points.at(0).x();
    QVERIFY(gap > 40);
    for (int index = 1; index < 5; ++index)
        QVERIFY(qAbs(points.at(index).x() - points.at(index - 1).x() - gap) < 0.01);
    // Higher values lie higher; every point inside the graph.
    QVERIFY(points.at(1).y() < points.at(0).y());
    QVERIFY(points.at(4).y() > points.at(3).y());
    for (const QPointF &point : points)
        QVERIFY(QRectF(g.graph.rect()).contains(point));
    // The vertical axis labels take room at the left.
    QVERIFY(points.at(0).x() > 30);
    g.graph.setYAxisLabelsShown(false);
    // Without the y labels the first point moves left, into the room they took.
    QVERIFY(g.graph.positionOfPointAtIndex(0).x() < points.at(0).x());
}

void TestGraphs::verticalScaleFitsTheValues()
{
    Graph g;
    g.weights.values = {60.5, 85.4, 70.0};
    g.weights.labels = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    g.showAndLoad();
    // With autoscale the axis hugs the data instead of starting at zero. The bounds 40 and 100
    // allow any rounding of its ends.
    const QList<double> fitted = g.graph.yAxisValues();
    QVERIFY(fitted.size() >= 3);
    QVERIFY(fitted.first() <= 60.5 && fitted.first() > 40);
    QVERIFY(fitted.last() >= 85.4 && fitted.last() < 100);
    QVERIFY(g.graph.positionOfPointAtIndex(0).y() > g.graph.positionOfPointAtIndex(2).y());
    // With autoscale off the axis starts at zero and still covers the maximum.
    g.graph.setAutoScaleYAxis(false);
    QCOMPARE(g.graph.yAxisValues().first(), 0.0);
    QVERIFY(g.graph.yAxisValues().last() >= 85.4);
    // One value: a flat line within its scale.
    g.weights.values = {101.6};
    g.weights.labels = {QStringLiteral("03/03")};
    g.graph.setAutoScaleYAxis(true);
    // reloadGraph followed by layoutIfNeeded loads the single value now. It must lie strictly
    // inside the axis, so even a flat series gets a span.
    g.graph.reloadGraph();
    g.graph.layoutIfNeeded();
    QVERIFY(g.graph.yAxisValues().first() < 101.6);
    QVERIFY(g.graph.yAxisValues().last() > 101.6);
}

void TestGraphs::valuesAreFormattedOnlyByANumberFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // A format is used only if it has exactly one floating-point conversion. An empty format, %s,
    // %d or two conversions all fall back to the plain number.
    QTest::newRow("one decimal") << QStringLiteral("%.1f") << 40.0 << QStringLiteral("40.0");
    QTest::newRow("rounded") << QStringLiteral("%.1f") << 101.66 << QStringLiteral("101.7");
    QTest::newRow("with text") << QStringLiteral("%.0f kg") << 80.4 << QStringLiteral("80 kg");
    QTest::newRow("no format") << QString() << 2.5 << QStringLiteral("2.5");
    QTest::newRow("text conversion refused") << QStringLiteral("%s") << 2.5 << QStringLiteral("2.5");
    QTest::newRow("integer conversion refused") << QStringLiteral("%d") << 2.5 << QStringLiteral("2.5");
    QTest::newRow("two conversions refused") << QStringLiteral("%f %f") << 2.5 << QStringLiteral("2.5");
}

void TestGraphs::valuesAreFormattedOnlyByANumberFormat()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // A bare view, never shown or loaded, formats values.
    LineGraphView graph;
    graph.setFormatStringForValues(format);
    QCOMPARE(graph.formattedValue(value), shown);
}

void TestGraphs::emptyOrSinglePointGraphs()
{
    Graph g;
    g.weights.values.clear();
    g.weights.labels.clear();
    g.showAndLoad();
    // An empty series still reports loaded, and a drag across it reports no touch.
    QCOMPARE(g.weights.reports, QStringList{QStringLiteral("loaded")});
    Touch::drag(&g.graph, QPoint(10, 100), QPoint(200, 100));
    QCOMPARE(g.weights.reports, QStringList{QStringLiteral("loaded")});
    QVERIFY(g.graph.yAxisValues().isEmpty());
    // grab runs the painting once with no points to join.
    g.graph.grab();

    g.weights.values = {101.6};
    g.weights.labels = {QStringLiteral("03/03")};
    g.graph.reloadGraph();
    g.graph.layoutIfNeeded();
    const double x = g.graph.positionOfPointAtIndex(0).x();
    // A single point is centred, within the middle third of the width.
    QVERIFY(x > g.graph.width() / 3.0 && x < g.graph.width() * 2 / 3.0);
    // A press far to the left still touches the only point, index 0.
    Touch::press(&g.graph, QPoint(10, 100));
    QCOMPARE(g.weights.reports.last(), QStringLiteral("touch 0"));
    QCOMPARE(g.graph.popUpText(), QStringLiteral("101.6"));
    g.graph.grab();
    Touch::release(&g.graph, QPoint(10, 100));
}

void TestGraphs::lineFadesInWhenAnimationsRun()
{
    Graph g;
    // A flat line at 50, with labels and reference lines off, so the pixel at point 1 shows only
    // the white line.
    g.weights.values = {50, 50, 50};
    g.weights.labels = {QString(), QString(), QString()};
    g.graph.setYAxisLabelsShown(false);
    g.graph.setReferenceLinesOnXAxis(false);
    g.graph.setReferenceLinesOnYAxis(false);
    g.graph.setEntryAnimation(LineGraphView::EntryAnimation::Fade);
    g.showAndLoad();
    const QPoint onLine = g.graph.positionOfPointAtIndex(1).toPoint();
    // With the animation scale at 0 the fade has already finished by the first grab.
    QCOMPARE(g.graph.grab().toImage().pixelColor(onLine), QColor(Qt::white));

    Animation::setScale(1);
    g.graph.reloadGraph();
    g.graph.layoutIfNeeded();
    // The first frame shows the fade's first step: the line there, but faint.
    const QColor first = g.graph.grab().toImage().pixelColor(onLine);
    // Red between 1 and 15 means the white line is drawn at a small fraction of its opacity over
    // the blue, whose red is 0.
    QVERIFY2(first.red() > 0 && first.red() < 16, qPrintable(first.name()));
    QTRY_COMPARE(g.graph.grab().toImage().pixelColor(onLine), QColor(Qt::white));
    Animation::setScale(0);
}

void TestGraphs::longSeriesShowEveryExtremeAndReportTheirOwnIndices_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    // 3650 points over 300 or 700 pixels put about 12 or 5 days in each column. Each row sets one
    // day far outside the 45/55 zigzag, including the last day, 3649.
    QTest::newRow("peak near the start") << 3 << 90.0 << 300;
    QTest::newRow("peak in the middle") << 1234 << 90.0 << 300;
    QTest::newRow("trough in the middle") << 2345 << 10.0 << 300;
    QTest::newRow("peak at the end") << 3649 << 90.0 << 300;
    QTest::newRow("peak on a wider graph") << 1234 << 90.0 << 700;
}

void TestGraphs::longSeriesShowEveryExtremeAndReportTheirOwnIndices()
{
    // Ten years of daily values going up and down, many to a pixel column: one day out
    // of the ordinary must still show, and a finger on it must name that day, not a
    // column. (CTest runs this once more on a screen of twice the pixels.)
    QFETCH(int, index);
    QFETCH(double, value);
    QFETCH(int, width);
    Graph g;
    g.weights.values.clear();
    for (int day = 0; day < 3650; ++day)
        g.weights.values << (day % 2 ? 45.0 : 55.0);
    g.weights.values[index] = value;
    g.weights.labels = QStringList(3650, QStringLiteral("03/07"));
    // Both stops are the same translucent white, so the area under the line is lighter than the
    // blue above it.
    g.graph.setBottomGradient({{0, QColor(255, 255, 255, 200)}, {1, QColor(255, 255, 255, 200)}});
    g.showAndLoad();
    // The graph is resized after loading, so the drawing must follow the new width.
    g.graph.resize(width, 200);
    const QImage picture = g.graph.grab().toImage();
    const qreal pixelRatio = picture.devicePixelRatio();
    // pixel() takes widget units and scales them by the image's pixel ratio, so the checks hold at
    // a ratio of 1 or 2.
    const auto pixel = [&](double x, double y) { return picture.pixelColor(int(x * pixelRatio), int(y * pixelRatio)); };
    const QPointF point = g.graph.positionOfPointAtIndex(index);
    bool reached = false;
    // The white line must pass within 2 points of the extreme's y, sampled once per device pixel.
    for (double y = point.y() - 2; y <= point.y() + 2; y += 1 / pixelRatio) {
        const QColor seen = pixel(point.x(), y);
        reached = reached || (seen.red() > 240 && seen.green() > 240 && seen.blue() > 240);
    }
    QVERIFY2(reached, "the line does not reach the point");

    // The gradient lies below the line, not above it; reference lines stand in the
    // pixel columns of the points, from the first.
    const QPointF first = g.graph.positionOfPointAtIndex(0);
    const QPointF middle = g.graph.positionOfPointAtIndex(1800);
    const double low = std::max(g.graph.positionOfPointAtIndex(1800).y(), g.graph.positionOfPointAtIndex(1801).y());
    const double high = std::min(g.graph.positionOfPointAtIndex(1800).y(), g.graph.positionOfPointAtIndex(1801).y());
    // Around point 1800 the zigzag lies between two y values. Four points below the lower one must
    // be lighter by more than 20 than four points above the higher one.
    QVERIFY(pixel(middle.x(), low + 4).lightness() > pixel(middle.x(), high - 4).lightness() + 20);
    // Point 0's x, rounded down to its device pixel column.
    const double firstColumn = std::floor(first.x() * pixelRatio) / pixelRatio;
    // At row 1 the column just left of point 0 is plain background blue, while the column of point
    // 0 is lighter, where a reference line stands.
    QCOMPARE(pixel(firstColumn - 1 / pixelRatio, 1), QColor(0, 140, 255));
    QVERIFY(pixel(firstColumn, 1).lightness() > QColor(0, 140, 255).lightness());

    // A finger lands on whole pixels, each many days wide: the report names the day
    // closest to it, counted in the whole series.
    const QPoint finger = point.toPoint();
    // Brute-force search for the point whose x is nearest the finger's whole-pixel x. Ties keep
    // the lower index because the comparison is strict.
    int closest = 0;
    for (int i = 1; i < 3650; ++i) {
        if (qAbs(g.graph.positionOfPointAtIndex(i).x() - finger.x())
            < qAbs(g.graph.positionOfPointAtIndex(closest).x() - finger.x()))
            closest = i;
    }
    // The nearest index lies within one column's worth of days, 3650 / width (12 at a width of
    // 300), of the set day.
    QVERIFY(qAbs(closest - index) <= 3650 / width);
    g.weights.reports.clear();
    Touch::press(&g.graph, finger);
    // Report and pop-up must both follow that nearest index, with the value at one decimal.
    QCOMPARE(g.weights.reports, QStringList{QStringLiteral("touch %1").arg(closest)});
    QCOMPARE(g.graph.popUpText(), QString::number(g.weights.values.at(closest), 'f', 1));
    Touch::release(&g.graph, finger);
}

void TestGraphs::closePointsAreDrawnAsARoundPenStrokesThem_data()
{
    QTest::addColumn<QList<double>>("values");
    QList<double> zigzag;
    QList<double> wave;
    QList<double> spike(900, 50.0);
    // A fixed seed of 7 gives the same zigzag on every run. Alternate days go up or down by up to
    // 20, so neighbouring segments cross steeply.
    QRandomGenerator random(7);
    for (int day = 0; day < 900; ++day) {
        zigzag << 50 + (day % 2 ? 1 : -1) * random.bounded(20.0);
        // The wave swings 30 either side of 50, with a period of 2π × 40, about 251 days.
        wave << 50 + 30 * std::sin(day / 40.0);
    }
    spike[450] = 90;
    QTest::newRow("up and down") << zigzag;
    QTest::newRow("a wave") << wave;
    QTest::newRow("one spike") << spike;
    // 400 of the zigzag's points put neighbouring points about one column apart.
    QTest::newRow("about a pixel column apart") << zigzag.mid(0, 400);
}

void TestGraphs::closePointsAreDrawnAsARoundPenStrokesThem()
{
    // Points closer than two pixel columns are not stroked but drawn column by column:
    // each pixel must still take the share of it that lies within the pen's reach of
    // the line through every point, here sampled on a grid of 8 by 8 in each pixel.
    QFETCH(QList<double>, values);
    Sandbox sandbox;
    Weights weights;
    weights.values = values;
    // Weights counts points by its labels, so one empty label per value makes the graph take every
    // value.
    weights.labels = QStringList(values.size(), QString());
    const QColor blue(0, 140, 255);
    LineGraphView graph;
    graph.resize(300, 200);
    graph.setDataSource(&weights);
    // Background, top and bottom are all the same blue, so only the white line raises the red
    // channel.
    graph.setBackgroundColor(blue);
    graph.setTopColor(blue);
    graph.setBottomColor(blue);
    graph.setLineColor(Qt::white);
    graph.setLineWidth(3);
    graph.show();
    QCoreApplication::processEvents();
    // Converting to RGB32 lets qRed read each pixel directly, whatever format the grab had.
    const QImage drawn = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal pixelRatio = drawn.devicePixelRatio();
    // Half of the line width of 3, in device pixels.
    const double radius = 1.5 * pixelRatio;

    QList<QPointF> line;
    // Point positions scaled to device pixels, where the image's pixels lie.
    for (int index = 0; index < values.size(); ++index)
        line << graph.positionOfPointAtIndex(index) * pixelRatio;
    const auto reached = [&](const QPointF &spot) {
        // From the segment that crosses the pen's reach to the left of the spot.
        auto segment = std::lower_bound(line.cbegin(), line.cend(), spot.x() - radius,
                                        [](const QPointF &point, double x) { return point.x() < x; });
        // lower_bound finds the first point at or right of the reach's left edge. Stepping back
        // one takes in the segment that starts left of that edge and may still cross it.
        segment = segment == line.cbegin() ? segment : segment - 1;
        // Walks the segments until one starts beyond the right edge of the reach.
        for (; segment + 1 < line.cend() && segment->x() <= spot.x() + radius; ++segment) {
            const QPointF along = *(segment + 1) - *segment;
            // Projection of the spot onto the segment as a fraction of its length, clamped to 0..1
            // so the nearest point lies on the segment, ends included.
            const double share =
                std::clamp(QPointF::dotProduct(spot - *segment, along) / QPointF::dotProduct(along, along), 0.0, 1.0);
            const QPointF away = spot - *segment - share * along;
            // From segment (0,0)–(10,0) to spot (5,1): share 0.5, away (0,1), length 1 ≤ 1.5, so
            // the round pen covers the spot.
            if (QPointF::dotProduct(away, away) <= radius * radius)
                return true;
        }
        return false;
    };
    // The red channel goes from the background's 0 to the line's 255.
    int linePixels = 0;
    int different = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            int inside = 0;
            for (int sample = 0; sample < 64; ++sample)
                inside += reached(QPointF(x + (sample % 8 + 0.5) / 8, y + (sample / 8 + 0.5) / 8));
            const int expected = qRound(255.0 * inside / 64);
            const int seen = qRed(drawn.pixel(x, y));
            // Counts pixels that the model or the image marks as line, to give the failure message
            // its total.
            linePixels += expected > 0 || seen > 0;
            // Only an error of more than 64, a quarter of the red range, counts as a difference.
            different += std::abs(expected - seen) > 64;
        }
    }
    QVERIFY(linePixels > 0);
    QVERIFY2(different == 0,
             qPrintable(QStringLiteral("%1 of %2 pixels of the line differ").arg(different).arg(linePixels)));
}

QTEST_MAIN(TestGraphs)
#include "tst_graphs.moc"
