/*
 * Drives the calendar screen: a month calendar on top and, below it, a collection of the routines
 * done on the chosen day, or a notice when there are none. The controller is data source and
 * delegate for both the calendar and the collection. Each selection refetches the day's routines
 * into m_arrayOfRutine, which the collection callbacks then read. Every routine takes two
 * sections, a statistics cell and then one cell per exercise position, each filled from the stored
 * history of m_dayISelected. loadView must build the widgets before viewDidLoad sets today as the
 * selection.
 */
#include "CalendarVC.h"

#include "Calendar.h"
#include "CalendarCells.h"
#include "Clock.h"
#include "ContainerView.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Device.h"
#include "Exercise.h"
#include "Font.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "ImageView.h"
#include "PanelButtons.h"
#include "Pozitions.h"
#include "Routine.h"
#include "StringTable.h"
#include "TitleAndStatsCell.h"

namespace {
const QColor screenBackground(65, 72, 82);
const QColor noticeColor(255, 255, 255);
// The interface file's own text of the notice, shown as it stands until a selection.
const QString noticeText = QStringLiteral("No workouts on this day");

struct Metrics
{
    int calendarHeight;
    double noticeFontSize;
    double statisticsHeight;
    QSizeF exerciseSize;
};

Metrics currentMetrics()
{
    // Phone and tablet values for the calendar height, notice font, statistics cell height and
    // exercise cell size.
    return Device::isPad() ? Metrics{440, 30, 186, QSizeF(256, 160)} : Metrics{320, 17, 100, QSizeF(106, 80)};
}

DayMonthYear dayOf(const QDateTime &date)
{
    return Calendar::components(date);
}

Date_Workouts *dayRecordOf(const QDateTime &date)
{
    const DayMonthYear day = dayOf(date);
    return CoreDataHelper::getDateWorkoutsWith(day.day, day.month, day.year);
}

// A missing value counts as 0, and larger values are truncated to 32 bits.
qint32 number32(const std::optional<qint64> &value)
{
    return qint32(value.value_or(0));
}
} // namespace

CalendarVC::CalendarVC(QObject *parent)
    : ViewController(parent)
{
}

QString CalendarVC::nibName() const
{
    return Device::isPad() ? QStringLiteral("Calendar~iPad") : QStringLiteral("CalendarVC");
}

void CalendarVC::loadView()
{
    // The container calls layoutView whenever it lays out, so the frames follow resizes.
    auto *root = new ContainerView([this] { layoutView(); });
    root->resize(Device::screenSize());
    setView(root);

    m_calendar = new CalendarView(root);
    m_myCollectionView = new CollectionView(root);
    m_myCollectionView->setMinimumLineSpacing(0);
    m_myCollectionView->setMinimumInteritemSpacing(0);
    m_labelIfThereIsNoWorkOut = new Label(noticeText, root);
    m_labelIfThereIsNoWorkOut->setFont(Font::named(QStringLiteral("HelveticaNeue"), currentMetrics().noticeFontSize));
    m_labelIfThereIsNoWorkOut->setTextColor(noticeColor);
    m_labelIfThereIsNoWorkOut->setAlignment(Qt::AlignCenter);
    m_labelIfThereIsNoWorkOut->setNumberOfLines(0);
    layoutView();

    // As the interface file connects them.
    m_calendar->setDelegate(this);
    m_calendar->setDataSource(this);
    m_myCollectionView->setDelegate(this);
    m_myCollectionView->setDataSource(this);
}

void CalendarVC::layoutView()
{
    // Guards against layout calls that arrive before loadView has made the widgets.
    if (!m_calendar)
        return;
    const QRect bounds = view()->rect();
    // The calendar takes its fixed height unless the view is shorter. The list and the notice
    // share the rest of the view, with the notice inset by 20 on each side.
    const int calendarHeight = qMin(currentMetrics().calendarHeight, bounds.height());
    m_calendar->setGeometry(0, 0, bounds.width(), calendarHeight);
    const QRect list(0, calendarHeight, bounds.width(), bounds.height() - calendarHeight);
    m_myCollectionView->setGeometry(list);
    m_labelIfThereIsNoWorkOut->setGeometry(list.adjusted(20, 20, -20, -20));
}

void CalendarVC::viewDidLoad()
{
    m_labelIfThereIsNoWorkOut->hide();
    PanelButtons::installRightButton(this, [this] { openRightMenu(); });
    setTitle(localized(QStringLiteral("Calendar")));
    static_cast<View *>(view())->setBackgroundColor(screenBackground);

    const QDateTime now = Clock::now();
    m_dayISelected = now;
    m_calendar->setCurrentPage(now);
    // Starts on today, both for the page shown and for the routines listed.
    m_arrayOfRutine = CoreDataHelper::getRoutinesAtDate(now);

    const bool pad = Device::isPad();
    const QString exerciseNib = pad ? QStringLiteral("CalendarCells~iPad") : QStringLiteral("CalendarCells");
    const QString statisticsNib = pad ? QStringLiteral("TitleAndStatsCell~iPad") : QStringLiteral("TitleAndStatsCell");
    m_myCollectionView->registerClass(CalendarCells::reuseIdentifier(),
                                      [exerciseNib] { return new CalendarCells(exerciseNib); });
    m_myCollectionView->registerClass(TitleAndStatsCell::reuseIdentifier(),
                                      [statisticsNib] { return new TitleAndStatsCell(statisticsNib); });

    // An empty day shows the notice with its default text. Only didSelectDate sets the
    // day-specific text.
    if (m_arrayOfRutine.isEmpty()) {
        m_labelIfThereIsNoWorkOut->show();
        m_myCollectionView->hide();
    }
    m_myCollectionView->reloadData();
}

void CalendarVC::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}

QString CalendarVC::calculateTheMonth(const QDateTime &date)
{
    static const char *const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    // A month outside 1–12 gives an empty name.
    const int month = dayOf(date).month;
    if (month < 1 || month > 12)
        return {};
    return localized(QString::fromLatin1(names[month - 1]));
}

QString CalendarVC::shortTimeText(qint32 seconds)
{
    // Minutes and seconds: 125 gives "02:05". Minutes are not capped, so 3600 gives "60:00".
    return QString::asprintf("%02d:%02d", seconds / 60, seconds % 60);
}

QString CalendarVC::subtitleForDate(CalendarView *, const QDateTime &date)
{
    // Days with a routine get a localized "YES" subtitle, and other days get none. The store is
    // queried on every call.
    return CoreDataHelper::getRoutinesAtDate(date).isEmpty() ? QString() : localized(QStringLiteral("YES"));
}

bool CalendarVC::hasEventForDate(CalendarView *, const QDateTime &date)
{
    return !CoreDataHelper::getRoutinesAtDate(date).isEmpty();
}

QDateTime CalendarVC::minimumDateForCalendar(CalendarView *)
{
    return Calendar::dateFrom(1, 1, 2015);
}

QDateTime CalendarVC::maximumDateForCalendar(CalendarView *)
{
    // The end of this month, so the days of every saved workout stay in reach; never
    // before the end of October 2020.
    const DayMonthYear today = dayOf(Clock::now());
    const QDate endOfMonth = QDate(today.year, today.month, 1).addMonths(1).addDays(-1);
    const QDate last = qMax(endOfMonth, QDate(2020, 10, 31));
    return Calendar::dateFrom(last.day(), last.month(), last.year());
}

void CalendarVC::didSelectDate(CalendarView *, const QDateTime &date)
{
    const QList<Routine *> routines = CoreDataHelper::getRoutinesAtDate(date);
    m_dayISelected = date;
    m_arrayOfRutine = routines;
    // The list is reloaded only when it is going to be shown.
    if (!routines.isEmpty()) {
        m_myCollectionView->show();
        m_labelIfThereIsNoWorkOut->hide();
        m_myCollectionView->reloadData();
        return;
    }
    // Builds "On <month> <day>, you haven't work out!" from localized pieces.
    m_labelIfThereIsNoWorkOut->setText(QStringLiteral("%1 %2, %3 %4")
                                           .arg(localized(QStringLiteral("On")), calculateTheMonth(date))
                                           .arg(dayOf(date).day)
                                           .arg(localized(QStringLiteral("you haven't work out!"))));
    m_labelIfThereIsNoWorkOut->show();
    m_myCollectionView->hide();
}

int CalendarVC::numberOfSectionsInCollectionView(CollectionView *)
{
    // Each routine takes two sections: the even one holds its statistics cell and the odd one its
    // exercises. With 3 routines there are 6 sections, and section 5 lists routine 2's positions.
    return int(m_arrayOfRutine.size()) * 2;
}

int CalendarVC::numberOfItemsInSection(CollectionView *, int section)
{
    if (section % 2 == 0)
        return 1;
    // value() gives null past the end, which makes an empty section.
    Routine *routine = m_arrayOfRutine.value(section / 2);
    return routine ? int(routine->havePositions().size()) : 0;
}

CollectionViewCell *CalendarVC::cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    Routine *routine = m_arrayOfRutine.value(indexPath.section / 2);
    if (indexPath.section % 2 == 0) {
        auto *cell = static_cast<TitleAndStatsCell *>(
            collectionView->dequeueReusableCell(TitleAndStatsCell::reuseIdentifier(), indexPath));
        fillStatistics(cell, routine);
        return cell;
    }
    auto *cell =
        static_cast<CalendarCells *>(collectionView->dequeueReusableCell(CalendarCells::reuseIdentifier(), indexPath));
    fillExercise(cell, routine, indexPath.item);
    return cell;
}

void CalendarVC::fillStatistics(TitleAndStatsCell *cell, Routine *routine) const
{
    // Totals for this routine on the selected day. Without a routine or totals, every figure shows
    // as zero.
    const History_Routines_Var *totals =
        routine ? CoreDataHelper::getHistoryROutineForRoutine(routine, dayRecordOf(m_dayISelected)) : nullptr;
    const qint32 length = totals ? number32(totals->workoutLength()) : 0;
    const qint32 pause = totals ? number32(totals->totalPause()) : 0;
    cell->titleLabel()->setText(routine ? localized(routine->titleName()) : QString());
    cell->workoutTime()->setText(localized(QStringLiteral("Workout Time")));
    cell->performingTime()->setText(localized(QStringLiteral("Performing Time")));
    cell->restTime()->setText(localized(QStringLiteral("Rest Time")));
    cell->workoutTimeReal()->setText(shortTimeText(length));
    cell->restTimeReal()->setText(shortTimeText(pause));
    // Performing time is the workout length minus the pause, computed in unsigned arithmetic and
    // cast back. 600 and 120 give 480, shown as "08:00".
    cell->performingTimeReal()->setText(shortTimeText(qint32(quint32(length) - quint32(pause))));
    cell->howManyCyclesFinished()->setText(
        QStringLiteral("%1 %2")
            .arg(totals ? number32(totals->cyclesFinished()) : 0)
            .arg(localized(QStringLiteral("cycles finished"))));
    cell->caloriesBurnt()->setText(QStringLiteral("%1 %2")
                                       .arg(totals ? number32(totals->caloriesBurnt()) : 0)
                                       .arg(localized(QStringLiteral("calories burned"))));
}

void CalendarVC::fillExercise(CalendarCells *cell, Routine *routine, int slot) const
{
    // The item index picks the routine's position, and the exercise and that day's repetitions
    // come from it.
    Pozitions *place = routine ? routine->havePositions().value(slot) : nullptr;
    Exercise *exercise = place ? place->containsExercise() : nullptr;
    cell->titleLabel()->setText(exercise ? exercise->titleText() : QString());
    const History_Repetitions *row =
        place ? CoreDataHelper::getHistoryRepetitionsForExercise(exercise, routine, dayRecordOf(m_dayISelected), place)
              : nullptr;
    // With no repetition row the count is left blank instead of showing 0.
    cell->nrRepetitions()->setText(row ? QString::number(number32(row->reps())) : QString());
    cell->imageView()->setImageNamedAtViewSize(exercise ? exercise->imagePng() : QString());
}

QSizeF CalendarVC::sizeForItemAtIndexPath(CollectionView *, const IndexPath &indexPath)
{
    const Metrics metrics = currentMetrics();
    // Statistics cells span the full view width, and exercise cells use the fixed size.
    if (indexPath.section % 2 == 0)
        return QSizeF(view()->width(), metrics.statisticsHeight);
    return metrics.exerciseSize;
}
