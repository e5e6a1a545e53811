/*
 * Shows six stacked summary lines built from the stored workout totals: count, total time,
 * calories, average calories, average time and cycles. loadView creates the six labels in a fixed
 * order, and layoutView places them in that same order, both right away and from the container's
 * layout callback. viewDidLoad sets their texts once from the store's sums, so they do not follow
 * later changes. Metrics come from currentLines, which checks the device on each call.
 */
#include "OverviewProgress.h"

#include "ContainerView.h"
#include "CoreDataHelper.h"
#include "Device.h"
#include "Font.h"
#include "Label.h"
#include "PanelButtons.h"
#include "StringTable.h"
#include "Utils.h"

namespace {
const QColor overviewBackground(22, 27, 44);
const QColor lineBackground(36, 43, 66);
const QColor figureColor(255, 255, 255);

// Six lines of equal height, one under the other, with a margin around them.
struct Lines
{
    int margin;
    int height;
    int spacing;
    double fontSize;
};

Lines currentLines()
{
    // On a phone the sixth line ends at 16 + 6 × 56 + 5 × 12 = 412 points from the top.
    return Device::isPad() ? Lines{60, 90, 24, 30} : Lines{16, 56, 12, 17};
}
} // namespace

OverviewProgress::OverviewProgress(QObject *parent)
    : ViewController(parent)
{
}

void OverviewProgress::loadView()
{
    // The layout callback only relays to layoutView, whose null checks cover a call made before
    // the labels exist.
    auto *root = new ContainerView([this] { layoutView(); });
    root->resize(Device::screenSize());
    setView(root);

    const Lines lines = currentLines();
    // Pointers to the members let one loop both create each label and store it in its outlet.
    for (QPointer<Label> *outlet : {&m_howManyWorkouts, &m_totalTimeOfWorkouts, &m_differentExercises,
                                    &m_pushUps, &m_averageTimeOfWorkouts, &m_cyclesFinished}) {
        auto *label = new Label(root);
        label->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), lines.fontSize));
        label->setTextColor(figureColor);
        label->setBackgroundColor(lineBackground);
        label->layer()->setCornerRadius(6);
        label->setAlignment(Qt::AlignCenter);
        *outlet = label;
    }
    // Called here because the root was resized before any label existed, so the earlier layout
    // placed nothing.
    layoutView();
}

void OverviewProgress::layoutView()
{
    const Lines lines = currentLines();
    const int width = view()->width() - 2 * lines.margin;
    int y = lines.margin;
    for (Label *label : {m_howManyWorkouts.data(), m_totalTimeOfWorkouts.data(), m_differentExercises.data(),
                         m_pushUps.data(), m_averageTimeOfWorkouts.data(), m_cyclesFinished.data()}) {
        if (label)
            label->setGeometry(lines.margin, y, width, lines.height);
        // y advances even past a missing label, so every other label keeps its own slot.
        y += lines.height + lines.spacing;
    }
}

void OverviewProgress::viewDidLoad()
{
    PanelButtons::installRightButton(this, [this] { openRightMenu(); });
    setTitle(localized(QStringLiteral("Workouts Progress")));
    static_cast<View *>(view())->setBackgroundColor(overviewBackground);

    // Summed by the store: a long history is never turned into records here.
    const CoreDataHelper::TotalTimesSums totals = CoreDataHelper::getSumsOfAllTotalTimes();
    const qint64 count = totals.count;
    const qint32 length = totals.workoutLength;
    const qint32 calories = totals.caloriesBurned;
    const qint32 cycles = totals.cyclesFinished;

    const Utils &utils = Utils::sharedTevvyUser();
    m_howManyWorkouts->setText(
        QStringLiteral("%1 %2").arg(count).arg(localized(QStringLiteral("different Routines"))));
    m_totalTimeOfWorkouts->setText(QStringLiteral("%1 %2").arg(
        utils.calculateHoursMinutesAndSecondsFromSeconds(length), localized(QStringLiteral("Total Time"))));
    m_differentExercises->setText(
        QStringLiteral("%1 %2").arg(calories).arg(localized(QStringLiteral("Calories Burned"))));
    // Without totals the averages are not divided, which avoids dividing by zero and shows fixed
    // zero texts instead.
    if (count > 0) {
        // Averages per routine with totals, not per workout saved.
        m_pushUps->setText(QStringLiteral("%1 %2")
                               .arg(qint64(calories) / count)
                               .arg(localized(QStringLiteral("Average Calories"))));
        // Widened to 64 bits before dividing, with integer truncation: 3700 seconds over 2
        // routines gives 1850. The quotient is never larger than length, so narrowing back to 32
        // bits loses nothing.
        m_averageTimeOfWorkouts->setText(QStringLiteral("%1 %2").arg(
            utils.calculateHoursMinutesAndSecondsFromSeconds(qint32(qint64(length) / count)),
            localized(QStringLiteral("Average Time"))));
    } else {
        m_pushUps->setText(QStringLiteral("0 Average Calories"));
        m_averageTimeOfWorkouts->setText(QStringLiteral("0 Average Time"));
    }
    // Cycles are shown as the plain summed count, with no average.
    m_cyclesFinished->setText(
        QStringLiteral("%1 %2").arg(cycles).arg(localized(QStringLiteral("Cycles Finished"))));
}

void OverviewProgress::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}
