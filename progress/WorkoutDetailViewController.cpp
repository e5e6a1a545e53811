/*
 * Builds and drives the statistics screen for one Total_Time_Routines record. loadView creates the
 * widgets; viewDidLoad styles them, switches to the tablet layout constants and fills the General
 * page. viewDidAppear builds the per-slot buttons and the segmented control once. The graph reads
 * its points through the data source overrides, from m_orderSetOfDates (the routine's workout
 * days) and m_arrayWithValues (the chosen slot's repetitions), which creatButtons and
 * buttonPressed refill before a reload. Segment 0 lays the General page over the buttons and
 * segment 1 hides it.
 */
#include "WorkoutDetailViewController.h"

#include "ContainerView.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Device.h"
#include "Exercise.h"
#include "Font.h"
#include "History_Repetitions.h"
#include "Pozitions.h"
#include "RecordValues.h"
#include "Routine.h"
#include "StatusBar.h"
#include "StringTable.h"
#include "Total_Time_Routines.h"
#include "Utils.h"
#include "ViewTag.h"

namespace {
// Shared by the root view, myView and the General page.
const QColor pageBackground(36, 36, 36);
// Unselected segment titles: Qt::lightGray stood out by 1.5:1 from the control's grey.
const QColor detailSegmentTitleColor(124, 124, 124);
// Fill above and below the line and the graph background.
const QColor graphBlue(0, 140, 255);
const QColor pointColor(234, 234, 234);
// Top and bottom colours of each slot button's gradient.
const QColor buttonTop(196, 112, 112);
const QColor buttonBottom(165, 62, 62);
// The button of slot i carries tag 1000 + i, and buttonPressed subtracts this back to get the
// slot.
constexpr int firstButtonTag = 1000;
// Distance between button tops and the scroll content height per slot: 3 slots give 180 px, with
// 45 px buttons and 15 px gaps.
constexpr int buttonPitch = 60;
constexpr int buttonHeight = 45;
// The tablet enlarges the segmented control by this factor around its centre.
constexpr double padControlScale = 1.3;

// The back button and the page control stand in a bar below the status bar's strip,
// where a tap reaches them.
constexpr int phoneTopBarHeight = 44;
constexpr int padTopBarHeight = 40;

// The interface file's constants; the tablet replaces the first two.
constexpr double phoneVerticalSpaceToSuperViewForMyView = StatusBar::Height + phoneTopBarHeight;
constexpr double phoneHeightOfGraphic = 220;
constexpr double padVerticalSpaceToSuperViewForMyView = 80;
constexpr double padHeightOfGraphic = 450;

// Per-device sizes: margins and heights in pixels, font sizes as passed to Font.
struct Metrics
{
    int margin;
    int topBarHeight;
    int titleHeight;
    int valuesHeight;
    double pageFontSize;
    double titleFontSize;
};

// Evaluated on every call, so each layout step follows Device::isPad at that moment.
Metrics currentMetrics()
{
    return Device::isPad() ? Metrics{12, padTopBarHeight, 28, 20, 24, 20}
                           : Metrics{8, phoneTopBarHeight, 22, 16, 15, 15};
}

// A centred label in HelveticaNeue or its bold face; the colour defaults to white.
Label *makeLabel(QWidget *parent, double size, bool bold, const QColor &color = Qt::white)
{
    auto *label = new Label(parent);
    label->setFont(Font::named(bold ? QStringLiteral("HelveticaNeue-Bold") : QStringLiteral("HelveticaNeue"), size));
    label->setTextColor(color);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A missing value prints as 0, and the value is cut to 32 bits before printing.
QString numberText(const std::optional<qint64> &value)
{
    return QString::number(qint32(value.value_or(0)));
}
} // namespace

// Starts with the phone constants; viewDidLoad swaps in the tablet ones before the first layout.
WorkoutDetailViewController::WorkoutDetailViewController(QObject *parent)
    : ViewController(parent)
    , m_verticalSpaceToSuperViewForMyView(phoneVerticalSpaceToSuperViewForMyView)
    , m_heightOfGraphic(phoneHeightOfGraphic)
{
}

// Deleting through the QPointer does nothing if the page was already destroyed with its parent.
WorkoutDetailViewController::~WorkoutDetailViewController()
{
    // The General page may be out of the view tree.
    delete m_secondView.data();
}

// Every caller here handles a null result.
Routine *WorkoutDetailViewController::routine() const
{
    // A deleted routine leaves its totals without a routine.
    return m_totalTimesRoutine ? m_totalTimesRoutine->forRutina() : nullptr;
}

// Only creates the widgets. Styling, data and tablet constants come in viewDidLoad, and the slot
// buttons and segmented control come in viewDidAppear.
void WorkoutDetailViewController::loadView()
{
    // The container calls layoutView, which returns early until the page widgets exist.
    auto *root = new ContainerView([this] { layoutView(); });
    root->resize(Device::screenSize());
    setView(root);
    const Metrics metrics = currentMetrics();

    m_myView = new View(root);
    m_myScrollview = new ScrollView(m_myView);

    // Created after the scroll view as its sibling, so the General page covers the buttons.
    m_secondView = new View(m_myView);
    // Seven labels, all on the General page; only the routine name is bold.
    for (QPointer<Label> *outlet : {&m_nameOfTheRoutine, &m_performingTime, &m_totalTimeROutine, &m_caloriesBurned,
                                    &m_cyclesDone, &m_lastDateDone, &m_howManyWorkouts})
        *outlet = makeLabel(m_secondView, metrics.pageFontSize, outlet == &m_nameOfTheRoutine);

    // The graph title and the values caption sit directly on the root, outside myView.
    m_graphTitle = makeLabel(root, metrics.titleFontSize, true);
    m_labelValues = makeLabel(root, metrics.titleFontSize - 3, false);
    m_labelValues->setText(localized(QStringLiteral("reps/time done")));
    m_lineGraphView = new LineGraphView(root);
    m_lineGraphView->setDataSource(this);
    m_lineGraphView->setDelegate(this);

    m_backButton = new Button(QStringLiteral("\u2039"), root);
    m_backButton->setFont(Font::boldSystem(Device::isPad() ? 40 : 30));
    m_backButton->setTitleColor(Qt::white);
    connect(m_backButton, &QAbstractButton::clicked, this, &WorkoutDetailViewController::backButtonPressed);
}

// Lays out from the bottom up: the graph, then the caption, then the title, and myView fills the
// space above. Phone example with an 800 px root: graph at 800 − 8 − 220 = 572, caption at 556,
// title at 534, and myView runs from the top constant to 534 − 8.
void WorkoutDetailViewController::layoutView()
{
    QWidget *root = view();
    // Guards calls that arrive before loadView has created these widgets.
    if (!m_myView || !m_lineGraphView)
        return;
    const Metrics metrics = currentMetrics();
    const int width = root->width();
    const int graphTop = root->height() - metrics.margin - int(m_heightOfGraphic);
    m_lineGraphView->setGeometry(0, graphTop, width, int(m_heightOfGraphic));
    m_labelValues->setGeometry(0, graphTop - metrics.valuesHeight, width, metrics.valuesHeight);
    m_graphTitle->setGeometry(0, m_labelValues->y() - metrics.titleHeight, width, metrics.titleHeight);
    const int top = int(m_verticalSpaceToSuperViewForMyView);
    // qMax keeps the height at zero or more when the screen is too short for the graph block.
    m_myView->setGeometry(0, top, width, qMax(0, m_graphTitle->y() - metrics.margin - top));
    m_myScrollview->setGeometry(m_myView->rect());
    m_backButton->setGeometry(metrics.margin, StatusBar::Height, 44, metrics.topBarHeight);
    // The General page is only resized while it is attached to myView.
    if (m_secondView && m_secondView->parentWidget() == m_myView)
        m_secondView->setGeometry(m_myView->rect());
}

// Order matters. The tablet constants are set before layoutView, and showDetails runs after it so
// the page rows are sized from myView's final height.
void WorkoutDetailViewController::viewDidLoad()
{
    static_cast<View *>(view())->setBackgroundColor(pageBackground);
    m_myView->setBackgroundColor(pageBackground);
    configureLineGraph();
    m_labelValues->setTextColor(Qt::white);

    // Counted before showDetails, which prints it.
    m_nrOfTimesIDidRutina = workoutsCount();

    if (Device::isPad()) {
        m_verticalSpaceToSuperViewForMyView = padVerticalSpaceToSuperViewForMyView;
        m_heightOfGraphic = padHeightOfGraphic;
    }
    layoutView();
    showDetails();
}

void WorkoutDetailViewController::configureLineGraph()
{
    m_lineGraphView->setCurvedLine(true);
    m_lineGraphView->setReferenceLinesOnXAxis(true);
    m_lineGraphView->setReferenceLinesOnYAxis(true);
    m_lineGraphView->setYAxisReferenceLineDashPattern({2, 2});
    m_lineGraphView->setReferenceAxisFrame(true);
    m_lineGraphView->setPointColor(pointColor);
    m_lineGraphView->setPointSize(10);
    m_lineGraphView->setAlwaysDisplayPoints(false);
    m_lineGraphView->setLineColor(Qt::white);
    m_lineGraphView->setLineWidth(3);
    m_lineGraphView->setLineAlpha(1);
    m_lineGraphView->setTopColor(graphBlue);
    m_lineGraphView->setTopAlpha(1);
    m_lineGraphView->setBottomColor(graphBlue);
    m_lineGraphView->setBottomAlpha(1);
    m_lineGraphView->setBottomGradient({{0, QColor(255, 255, 255, 255)}, {1, QColor(255, 255, 255, 0)}});
    m_lineGraphView->setBackgroundColor(graphBlue);
    m_lineGraphView->setTouchReportEnabled(true);
    m_lineGraphView->setPopUpReportEnabled(true);
    m_lineGraphView->setYAxisLabelsShown(true);
    m_lineGraphView->setAutoScaleYAxis(true);
    m_lineGraphView->setFormatStringForValues(QStringLiteral("%.1f"));
    m_lineGraphView->setEntryAnimation(LineGraphView::EntryAnimation::Fade);
}

void WorkoutDetailViewController::viewDidAppear(bool animated)
{
    Q_UNUSED(animated)
    // Nothing is presented over this screen, but a second appearance must not add
    // the buttons and the control again.
    if (m_buttonsBuilt)
        return;
    m_buttonsBuilt = true;
    Routine *rutina = routine();
    const qsizetype slotCount = rutina ? rutina->havePositions().size() : 0;
    // Content height is one pitch per slot; the width follows the scroll view.
    m_myScrollview->setContentSize(QSizeF(m_myScrollview->width(), double(buttonPitch * slotCount)));
    // creatButtons fills the day list and the values that reloadGraph then reads.
    creatButtons();
    createmysegmentedCOntrol();
    m_lineGraphView->reloadGraph();
}

// Reattaches the General page over the whole of myView, on top, lays the seven labels out in equal
// rows and writes the totals. A missing record or routine shows empty or zero values.
void WorkoutDetailViewController::showDetails()
{
    m_secondView->setParent(m_myView);
    m_secondView->setGeometry(0, 0, m_myView->width(), m_myView->height());
    m_secondView->setBackgroundColor(pageBackground);
    m_secondView->show();
    m_secondView->raise();

    const QList<Label *> lines{m_nameOfTheRoutine, m_performingTime, m_totalTimeROutine, m_caloriesBurned,
                               m_cyclesDone,       m_lastDateDone,   m_howManyWorkouts};
    // Each row gets the integer share of the height. A 300 px page gives 42 px rows, leaving 6 px
    // unused at the bottom.
    const int lineHeight = int(m_secondView->height() / lines.size());
    for (int i = 0; i < lines.size(); ++i)
        lines[i]->setGeometry(0, i * lineHeight, m_secondView->width(), lineHeight);

    Routine *rutina = routine();
    const Total_Time_Routines *totals = m_totalTimesRoutine;
    const Utils &utils = Utils::sharedTevvyUser();
    const qint32 length = totals ? qint32(totals->workoutLength().value_or(0)) : 0;
    const qint32 pause = totals ? qint32(totals->totalPause().value_or(0)) : 0;
    // Length minus pause. Taken in unsigned 32-bit arithmetic and cast back, it equals the signed
    // difference: 3600 − 600 gives 3000 s, "00:50:00".
    const qint32 performing = qint32(quint32(length) - quint32(pause));
    // The value first, then the localized caption.
    const auto line = [](const QString &value, const char *caption) {
        return QStringLiteral("%1 %2").arg(value, localized(QString::fromLatin1(caption)));
    };
    m_nameOfTheRoutine->setText(rutina ? localized(rutina->titleName()) : QString());
    m_performingTime->setText(line(utils.calculateHoursMinutesAndSecondsFromSeconds(performing), "Performing"));
    m_totalTimeROutine->setText(line(utils.calculateHoursMinutesAndSecondsFromSeconds(length), "Length"));
    m_caloriesBurned->setText(line(totals ? numberText(totals->caloriesBurned()) : QStringLiteral("0"),
                                   "Calories Burned"));
    m_cyclesDone->setText(line(totals ? numberText(totals->cyclesFinished()) : QStringLiteral("0"), "Cycles Done"));
    const Date_Workouts *last = totals ? totals->dateLast() : nullptr;
    // Month name, day, a comma, the year, then the localized "Last". With no last date only the
    // separators remain.
    m_lastDateDone->setText(QStringLiteral("%1 %2,%3 %4")
                                .arg(last ? getMonthFrom(last->month().value_or(0)) : QString(),
                                     last ? numberText(last->day()) : QString(),
                                     last ? numberText(last->year()) : QString(), localized(QStringLiteral("Last"))));
    m_howManyWorkouts->setText(line(QString::number(m_nrOfTimesIDidRutina), "workouts"));
}

// Months 1 to 12 give English abbreviations; any other number, including 0 for a missing month,
// gives an empty string.
QString WorkoutDetailViewController::getMonthFrom(qint64 month)
{
    static const QStringList months{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                    QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                    QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                    QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return month >= 1 && month <= 12 ? months.at(month - 1) : QString();
}

// Repetition history of the exercise in a slot, each value cut to 32 bits. The list is empty when
// there is no routine, the slot is past the last position, or the slot has no exercise.
QList<qint64> WorkoutDetailViewController::repsOfSlot(int slot) const
{
    Routine *rutina = routine();
    const QList<Pozitions *> positions = rutina ? rutina->havePositions() : QList<Pozitions *>();
    Exercise *exercise = slot < positions.size() ? positions.at(slot)->containsExercise() : nullptr;
    QList<qint64> reps;
    if (!exercise)
        return reps;
    for (const History_Repetitions *row : CoreDataHelper::getHistoryForExercise(exercise, rutina))
        reps.append(qint32(row->reps().value_or(0)));
    return reps;
}

// One repetitions row of the first slot per workout. The first exercise may fill other
// slots too; their rows belong to the same workouts. A row that names no slot counts.
quint64 WorkoutDetailViewController::workoutsCount() const
{
    Routine *rutina = routine();
    const QList<Pozitions *> positions = rutina ? rutina->havePositions() : QList<Pozitions *>();
    Exercise *exercise = positions.isEmpty() ? nullptr : positions.first()->containsExercise();
    if (!exercise)
        return 0;
    return quint64(CoreDataHelper::getHistoryCountForExercise(exercise, rutina, positions.first())
                   + CoreDataHelper::getHistoryCountForExercise(exercise, rutina, nullptr));
}

// Reloads the graph's day list and adds one button per position to the scroll content. Each button
// is titled with its exercise's repetition sum and name. Slot 0 also sets the graph values, the
// graph title and the workout count.
void WorkoutDetailViewController::creatButtons()
{
    Routine *rutina = routine();
    m_orderSetOfDates = rutina ? rutina->day_Of_Workout() : QList<Date_Workouts *>();
    m_arrayWithValues.clear();
    const QList<Pozitions *> positions = rutina ? rutina->havePositions() : QList<Pozitions *>();
    QWidget *content = m_myScrollview->contentView();
    for (int i = 0; i < positions.size(); ++i) {
        Exercise *exercise = positions.at(i)->containsExercise();
        auto *button = new Button(content);
        // Spans the view width minus 10 px on each side: a 375 px view gives 355 px.
        button->setGeometry(10, buttonPitch * i, view()->width() - 20, buttonHeight);
        ViewTag::set(button, firstButtonTag + i);
        button->setBackgroundColor(Qt::black);
        button->setTitleColor(Qt::white);
        button->layer()->setGradient(buttonTop, buttonBottom);
        button->layer()->setCornerRadius(5);
        button->layer()->setMasksToBounds(true);
        // The button is captured so the handler knows which slot was tapped.
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonPressed(button); });

        qint32 sum = 0;
        if (i == 0) {
            // The first slot's rows are also the graph's values.
            const QList<qint64> reps = repsOfSlot(i);
            for (qint64 value : reps)
                sum = RecordValues::sum32(sum, value);
            m_nrOfTimesIDidRutina = workoutsCount();
            m_arrayWithValues = reps;
            // The title is set only when there are rows to graph.
            if (!reps.isEmpty() && exercise)
                m_graphTitle->setText(localized(exercise->titleText()));
        } else if (exercise) {
            // Other slots take their sum from CoreDataHelper rather than from their rows.
            sum = CoreDataHelper::getRepsSumForExercise(exercise, rutina);
        }
        // Count first, then the localized exercise name; a slot with no exercise shows only the
        // number.
        button->setTitle(QStringLiteral("%1 %2").arg(sum).arg(exercise ? localized(exercise->titleText()) : QString()));
        button->show();
    }
}

// Sizes the control to its titles and centres it horizontally in the top bar below the status bar.
// On tablets it is then scaled by 1.3 around the same centre.
void WorkoutDetailViewController::createmysegmentedCOntrol()
{
    m_mysegmentedCOntrol = new SegmentedControl(
        {localized(QStringLiteral("General")), localized(QStringLiteral("Exercises"))}, view());
    m_mysegmentedCOntrol->setBackgroundColor(QColor::fromRgbF(0.9, 0.9, 0.9));
    m_mysegmentedCOntrol->setSegmentIndicatorBackgroundColor(Qt::white);
    m_mysegmentedCOntrol->setSegmentIndicatorInset(0);
    m_mysegmentedCOntrol->setTitleTextColor(detailSegmentTitleColor);
    m_mysegmentedCOntrol->setSelectedTitleTextColor(Qt::darkGray);
    m_mysegmentedCOntrol->sizeToFit();
    QRect frame = m_mysegmentedCOntrol->geometry();
    // Middle of the top bar: status bar height plus 22 on phones or 20 on tablets.
    const int barMiddle = StatusBar::Height + currentMetrics().topBarHeight / 2;
    frame.moveCenter(QPoint(view()->width() / 2, barMiddle));
    m_mysegmentedCOntrol->setGeometry(frame);
    // Selected before the connection is made, so any signal from this call does not reach
    // changeValueOf.
    m_mysegmentedCOntrol->setSelectedSegmentIndex(0);
    connect(m_mysegmentedCOntrol, &SegmentedControl::valueChanged, this, &WorkoutDetailViewController::changeValueOf);
    if (Device::isPad()) {
        frame.setSize(QSize(qRound(frame.width() * padControlScale), qRound(frame.height() * padControlScale)));
        frame.moveCenter(QPoint(view()->width() / 2, barMiddle));
        m_mysegmentedCOntrol->setGeometry(frame);
    }
    m_mysegmentedCOntrol->show();
}

// Index 0 reattaches and refills the General page; 1 hides it to reveal the buttons; other indices
// do nothing.
void WorkoutDetailViewController::changeValueOf(int index)
{
    if (index == 0)
        showDetails();
    else if (index == 1)
        m_secondView->hide();
}

// Tag 1003 selects slot 3. The graph keeps the same days with that slot's repetitions, and the
// title takes the button's whole title, count included.
void WorkoutDetailViewController::buttonPressed(Button *sender)
{
    const int slot = ViewTag::of(sender) - firstButtonTag;
    m_arrayWithValues = repsOfSlot(slot);
    m_lineGraphView->reloadGraph();
    m_graphTitle->setText(localized(sender->title()));
}

void WorkoutDetailViewController::backButtonPressed()
{
    dismissViewController(true);
}

// Month/day, for example "3/5". An out-of-range index gets a null pointer from value() and so an
// empty label.
QString WorkoutDetailViewController::labelForDateAtIndex(int index) const
{
    const Date_Workouts *day = m_orderSetOfDates.value(index);
    if (!day)
        return {};
    return QStringLiteral("%1/%2").arg(numberText(day->month()), numberText(day->day()));
}

// One point per workout day, whatever the number of values.
int WorkoutDetailViewController::numberOfPointsInLineGraph(LineGraphView *graph)
{
    Q_UNUSED(graph)
    return int(m_orderSetOfDates.size());
}

double WorkoutDetailViewController::valueForPointAtIndex(LineGraphView *graph, int index)
{
    Q_UNUSED(graph)
    // Days without a value of their own (an exercise that filled several positions has
    // more rows than days, one done at no slot fewer) show nothing done.
    return double(m_arrayWithValues.value(index, 0));
}

// The same text as labelForDateAtIndex, with any space turned into a line break.
QString WorkoutDetailViewController::labelOnXAxisForIndex(LineGraphView *graph, int index)
{
    Q_UNUSED(graph)
    return labelForDateAtIndex(index).replace(QLatin1Char(' '), QLatin1Char('\n'));
}
