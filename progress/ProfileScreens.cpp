/*
 * Implements the helpers shared by the profile screens: button styling, number texts for wheels,
 * tablet scaling of phone frames, reading user histories, picker sheets, graph setup, label fades,
 * and graph labels and values. Most helpers keep no state. graphDateLabel keeps a static table
 * built on its first call, and graphValue caches into a hash the caller owns. frame, fontSize and
 * viewSize read Device each time, so they follow the device they run on.
 */
#include "ProfileScreens.h"

#include "Button.h"
#include "Animation.h"
#include "Calendar.h"
#include "Device.h"
#include "Label.h"
#include "LineGraphView.h"
#include "Log.h"
#include "PickerSheet.h"
#include "PickerView.h"
#include "TextNumber.h"
#include "User.h"

#include <QPointer>
#include <QVariantAnimation>

namespace ProfileScreens {

namespace {
constexpr double profilePadScale = 1.5;
constexpr int padTop = 60;
constexpr int barHeight = 64;
} // namespace

void styleGradient(Button *button, const QColor &top, const QColor &bottom)
{
    button->layer()->setGradient(top, bottom);
    button->layer()->setCornerRadius(buttonCornerRadius);
    // Masking clips the gradient to the rounded corners.
    button->layer()->setMasksToBounds(true);
    button->setTitleColor(Qt::white);
}

QStringList numberTexts(int first, int last)
{
    QStringList texts;
    // Inclusive at both ends: (3, 5) gives "3", "4", "5"; a first greater than last gives an empty
    // list.
    for (int n = first; n <= last; ++n)
        texts.append(QString::number(n));
    return texts;
}

QString joined(const QString &whole, const QString &decimals)
{
    return whole + QLatin1Char('.') + decimals;
}

QString metricHeightText(const QString &metres, const QString &centimetres)
{
    // A centimetre value below ten is padded: ("1", "5") gives "1.05", while ("1", "80") gives
    // "1.80".
    if (centimetres.toInt() < 10)
        return QStringLiteral("%1.0%2").arg(metres, centimetres);
    return joined(metres, centimetres);
}

QRect frame(int x, int y, int width, int height)
{
    if (!Device::isPad())
        return {x, y, width, height};
    // The scaled column is 480 points wide (320 × 1.5); on a 768-wide screen it starts at 144, so
    // (10, 20, 100, 30) becomes (159, 90, 150, 45).
    const int left = (viewSize().width() - int(320 * profilePadScale)) / 2;
    return QRect(left + int(x * profilePadScale), padTop + int(y * profilePadScale), int(width * profilePadScale),
                 int(height * profilePadScale));
}

double fontSize(double phoneSize)
{
    return Device::isPad() ? phoneSize * profilePadScale : phoneSize;
}

QSize viewSize()
{
    const QSize screen = Device::screenSize();
    // The view is the whole screen less the 64-point bar at the top.
    return {screen.width(), screen.height() - barHeight};
}

bool isShortScreen()
{
    // An exact match on height, so only screens exactly 480 points high count as short.
    return Device::screenSize().height() == shortPhoneHeight;
}

QVariantList history(User *user, const QByteArray &archive)
{
    if (!user)
        return {};
    // An archive that does not convert gives an empty list, the same as having no user.
    return user->transformNSDataToNSArray(archive).value_or(QVariantList());
}

QString lastText(User *user, const QByteArray &archive)
{
    const QVariantList entries = history(user, archive);
    // A null QString when there is no user or no entry.
    return entries.isEmpty() ? QString() : entries.last().toString();
}

void presentPickerSheet(ViewController *screen, PickerViewDataSource *dataSource, PickerViewDelegate *delegate,
                        int tag, std::function<void(const QList<int> &rows)> selected)
{
    // The lambda keeps its own copy of selected and reads one selected row per component at the
    // moment Select is tapped.
    PickerAction select{QStringLiteral("Select"), PickerAction::Style::Done, [selected](PickerSheet *sheet) {
                            QList<int> rows;
                            for (int c = 0; c < sheet->picker()->numberOfComponents(); ++c)
                                rows.append(sheet->picker()->selectedRowInComponent(c));
                            selected(rows);
                        }};
    PickerAction cancel{QStringLiteral("Cancel"), PickerAction::Style::Cancel,
                        [](PickerSheet *) { Log::write(QStringLiteral("Row selection was canceled")); }};
    auto *sheet = new PickerSheet(select, cancel);
    sheet->picker()->setTag(tag);
    sheet->picker()->setDelegate(delegate);
    sheet->picker()->setDataSource(dataSource);
    sheet->presentOver(screen, true);
}

void configureGraph(LineGraphView *graph)
{
    graph->setCurvedLine(true);
    graph->setLineColor(Qt::white);
    graph->setLineWidth(3);
    graph->setLineAlpha(1);
    graph->setPointColor(QColor(234, 234, 234));
    graph->setPointSize(10);
    graph->setAlwaysDisplayPoints(false);
    graph->setTopColor(graphBlue);
    graph->setTopAlpha(1);
    graph->setBottomColor(graphBlue);
    graph->setBottomAlpha(1);
    // The fill under the line goes from opaque white at position 0 to fully transparent white at
    // 1.
    graph->setBottomGradient({{0, QColor(255, 255, 255, 255)}, {1, QColor(255, 255, 255, 0)}});
    graph->setBackgroundColor(graphBlue);
    graph->setReferenceLinesOnXAxis(true);
    graph->setReferenceLinesOnYAxis(true);
    graph->setYAxisReferenceLineDashPattern({2, 2});
    graph->setReferenceAxisFrame(true);
    graph->setYAxisLabelsShown(true);
    graph->setAutoScaleYAxis(true);
    graph->setTouchReportEnabled(true);
    graph->setPopUpReportEnabled(true);
    graph->setFormatStringForValues(QStringLiteral("%.1f"));
    graph->setEntryAnimation(LineGraphView::EntryAnimation::Fade);
}

void fadeLabels(const QList<Label *> &labels, double alpha, double seconds, std::function<void()> done)
{
    // Held through QPointer, so a label deleted during the fade is skipped instead of touched.
    QList<QPointer<Label>> held(labels.begin(), labels.end());
    auto apply = [held](double level) {
        for (const QPointer<Label> &label : held) {
            if (label)
                label->layer()->setOpacity(level);
        }
    };
    const int duration = Animation::milliseconds(seconds);
    // With no time to animate or nothing to fade, the alpha is set at once and done runs before
    // the function returns.
    if (duration <= 0 || labels.isEmpty()) {
        apply(alpha);
        if (done)
            done();
        return;
    }
    // Parented to the first label, so destroying that label destroys the fade too, and done then
    // never runs; the fade starts from that label's current opacity.
    auto *fade = new QVariantAnimation(labels.first());
    fade->setStartValue(labels.first()->layer()->opacity());
    fade->setEndValue(alpha);
    fade->setDuration(duration);
    fade->setEasingCurve(QEasingCurve::OutQuad);
    QObject::connect(fade, &QVariantAnimation::valueChanged, fade, [apply](const QVariant &v) { apply(v.toDouble()); });
    QObject::connect(fade, &QVariantAnimation::finished, fade, [done] {
        if (done)
            done();
    });
    // DeleteWhenStopped frees the animation once it stops.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QString graphDateLabel(const QDateTime &date)
{
    // A graph asks for one under each of thousands of points: each text of a day of
    // the year is made once, and shared by the points of that day in every year.
    static const QList<QString> texts = [] {
        // A 12 × 31 table that includes impossible days such as 02/31; March 5 maps to (3 − 1) ×
        // 31 + 5 − 1 = 66, which holds "03/05".
        QList<QString> days;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                days.append(
                    QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')));
            }
        }
        return days;
    }();
    // An invalid date gives an empty text without consulting the calendar.
    if (!date.isValid())
        return {};
    const DayMonthYear day = Calendar::components(date);
    return texts.value((day.month - 1) * 31 + day.day - 1);
}

double graphValue(QHash<QString, double> &read, const QString &text)
{
    auto known = read.constFind(text);
    // A text is parsed only the first time it is seen; insert returns an iterator to the new
    // entry, so both paths read the value the same way.
    if (known == read.cend())
        known = read.insert(text, TextNumber::floatValue(text));
    return *known;
}

} // namespace ProfileScreens
