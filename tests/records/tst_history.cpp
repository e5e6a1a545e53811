/*
 * Checks how workout saves land in the records store. saveWorkout replays one save through the
 * CoreDataHelper inserts, each followed by Save when it reports a change. Each test then reads
 * back the day records, the per-routine day totals, the all-time totals and the per-slot
 * repetition rows. Every slot runs against a fresh store because init starts the RecordsFixture
 * and cleanup stops it. Days come from Calendar, so the calendar's time zone decides which day
 * record a moment falls on.
 */
#include "Calendar.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "Pozitions.h"
#include "RecordsFixture.h"
#include "Routine.h"
#include "Total_Time_Routines.h"

#include <QtTest>

#include <algorithm>
#include <limits>

namespace {
// Numbers of one finished workout, passed unchanged to the inserts; reps is matched by index to
// the routine's havePositions list.
struct Workout
{
    qint64 totalPause = 0;
    qint64 workoutLength = 0;
    qint64 cyclesFinished = 0;
    qint64 calories = 0;
    QList<qint64> reps; // per slot
};

// Writes one workout as the player's save does: each insert in its order, a save
// after every insert that reports a change.
void saveWorkout(Routine *routine, const QDateTime &at, const Workout &workout)
{
    // The day record is keyed by calendar components, so saves at different hours of one day share
    // a record, while saves either side of midnight get two.
    const DayMonthYear day = Calendar::components(at);
    if (CoreDataHelper::insertDateWorkoutsWith(day.day, day.month, day.year, routine))
        CoreDataHelper::Save();
    // Fetched again because the insert only reports whether anything changed; this one record is
    // then handed to every later insert of the save.
    Date_Workouts *record = CoreDataHelper::getDateWorkoutsWith(day.day, day.month, day.year);
    if (CoreDataHelper::insertHistory_RoutinesWithTotalPause(workout.totalPause, workout.workoutLength,
                                                            workout.cyclesFinished, workout.calories, record, routine))
        CoreDataHelper::Save();
    if (CoreDataHelper::insertTotalTimeWithCalories(workout.calories, workout.cyclesFinished, workout.workoutLength,
                                                   workout.totalPause, routine, record))
        CoreDataHelper::Save();
    // Runs after the totals inserts, so the day record already exists and carries those totals
    // when the routine is linked to it.
    if (CoreDataHelper::insertRoutine(routine, record))
        CoreDataHelper::Save();
    const QList<Pozitions *> places = routine->objectsAs<Pozitions>(QStringLiteral("havePositions"));
    // Stops at the shorter of reps and positions, so extra counts or extra positions are ignored.
    for (qsizetype i = 0; i < workout.reps.size() && i < places.size(); ++i) {
        Exercise *exercise = places.at(i)->objectAs<Exercise>(QStringLiteral("containsExercise"));
        // Short-circuits for counts below one, so the exercise is linked to the day only when it
        // was actually done, while the repetitions row below is still written for a zero count.
        if (workout.reps.at(i) >= 1 && CoreDataHelper::insertExerciseWithExercise(exercise, record))
            CoreDataHelper::Save();
        // Time and weight are passed as empty, so they are left to however the insert handles
        // missing values.
        if (CoreDataHelper::insertHistory_RepetitionsWithReps(workout.reps.at(i), std::nullopt, std::nullopt, record,
                                                             exercise, routine, places.at(i)))
            CoreDataHelper::Save();
    }
}

// Builds a UTC moment on the given day of the fixed test month; minute and second default to zero.
QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), Qt::UTC);
}

// Fetches every stored object of entity T straight from the context, with no routine or day
// filter, so tests can count all rows.
template<class T>
QList<T *> all()
{
    return CoreDataHelper::ManagedObjectContext()->fetch<T>(FetchRequest(T::entityName()));
}

// Reads one value per position in routine order: -2 when the position has no row, -1 when the
// row's reps is empty, so neither is confused with a stored zero.
QList<qint64> repsBySlot(Routine *routine, Date_Workouts *day)
{
    QList<qint64> reps;
    for (Pozitions *slot : routine->objectsAs<Pozitions>(QStringLiteral("havePositions"))) {
        History_Repetitions *row = CoreDataHelper::getHistoryRepetitionsForExercise(
            slot->objectAs<Exercise>(QStringLiteral("containsExercise")), routine, day, slot);
        reps.append(row ? row->integerValue(QStringLiteral("reps")).value_or(-1) : -2);
    }
    return reps;
}

// An empty attribute reads as -1.
QList<qint64> numbers(const ManagedObject *record, const QStringList &keys)
{
    QList<qint64> list;
    for (const QString &key : keys)
        list.append(record->integerValue(key).value_or(-1));
    return list;
}

// Both key lists follow the Workout field order; the day totals spell the calorie attribute
// caloriesBurnt and the all-time totals spell it caloriesBurned.
const QStringList dayTotalKeys{"totalPause", "workoutLength", "cyclesFinished", "caloriesBurnt"};
const QStringList allTimeKeys{"totalPause", "workoutLength", "cyclesFinished", "caloriesBurned"};
} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.stop(); }

    void savingTwiceOnOneDayAddsUp();
    void routinesOfADayKeepTheOrderOfTheirFirstSave();
    void savesEitherSideOfMidnightMakeTwoDays();
    void slotWithZeroRepsGetsARowButNoLink();
    void exerciseAtTwoSlotsHasARowPerSlot();
    void timeIsEmptyThenZero();
    void dayFollowsTheDeviceCalendar();
    void doneExercisesComeOnceSortedByTitle();
    void insertFlags();
    void totalsAddAs32BitIntegers_data();
    void totalsAddAs32BitIntegers();
    void missingDayRecordMatchesRecordsWithoutDay();
    void repetitionsInsertLogsThePosition();
    void fetchesOfOtherRoutinesAndDays();
    void statisticsSumsAddAs32BitIntegers_data();
    void statisticsSumsAddAs32BitIntegers();

private:
    RecordsFixture m_fixture;
};

// Two saves on one day sum field by field: pause 30+20=50, length 600+300=900, cycles 2+1=3,
// calories 102+51=153. Reps sum per slot: 10+5=15, 0+8=8, 12+0=12. Every exercise ends up linked
// to the day once, because each had a nonzero count in at least one save.
void TestHistory::savingTwiceOnOneDayAddsUp()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1, 2, 3});
    saveWorkout(routine, at(10, 10), {30, 600, 2, 102, {10, 0, 12}});
    saveWorkout(routine, at(10, 18), {20, 300, 1, 51, {5, 8, 0}});

    const QList<Date_Workouts *> days = CoreDataHelper::getDateAllDatesWorkout();
    QCOMPARE(days.size(), 1);
    Date_Workouts *day = days.first();
    QCOMPARE(numbers(day, {"day", "month", "year"}), (QList<qint64>{10, 3, 2026}));
    QCOMPARE(RecordsFixture::idsOf(day->objectsAs<Routine>("workoutsThisDay")), QList<qint64>{7});
    QCOMPARE(routine->objects("day_Of_Workout"), QList<ManagedObject *>{day});

    QCOMPARE(all<History_Routines_Var>().size(), 1);
    QCOMPARE(numbers(CoreDataHelper::getHistoryROutineForRoutine(routine, day), dayTotalKeys),
             (QList<qint64>{50, 900, 3, 153}));
    const QList<Total_Time_Routines *> totals = CoreDataHelper::getAllTotalTimes();
    QCOMPARE(totals.size(), 1);
    QCOMPARE(numbers(totals.first(), allTimeKeys), (QList<qint64>{50, 900, 3, 153}));
    QCOMPARE(totals.first()->object("dateLast"), day);
    QCOMPARE(totals.first()->object("forRutina"), routine);

    QCOMPARE(all<History_Repetitions>().size(), 3);
    QCOMPARE(repsBySlot(routine, day), (QList<qint64>{15, 8, 12}));
    for (qint64 id : {1, 2, 3}) {
        Exercise *exercise = CoreDataHelper::getExerciseWithID(id);
        QCOMPARE(exercise->integerValue("didThisExercise"), 1);
        QCOMPARE(exercise->objects("dateWhenTheExerciseWasDone"), QList<ManagedObject *>{day});
    }
}

// Routine 8 is saved, then 7, then 8 again. The day keeps 8 before 7, so a repeated save does not
// move a routine. A query at 23:59 of the same day still finds it. Each routine has its own
// day-total and all-time rows, giving two of each.
void TestHistory::routinesOfADayKeepTheOrderOfTheirFirstSave()
{
    Routine *seven = RecordsFixture::addRoutine(7, {1});
    Routine *eight = RecordsFixture::addRoutine(8, {2});
    saveWorkout(eight, at(10, 9), {0, 60, 1, 10, {5}});
    saveWorkout(seven, at(10, 10), {0, 60, 1, 10, {5}});
    saveWorkout(eight, at(10, 11), {0, 60, 1, 10, {5}});

    QCOMPARE(RecordsFixture::idsOf(CoreDataHelper::getRoutinesAtDate(at(10, 23, 59))), (QList<qint64>{8, 7}));
    QCOMPARE(CoreDataHelper::getDateAllDatesWorkout().size(), 1);
    QCOMPARE(all<History_Routines_Var>().size(), 2);
    QCOMPARE(CoreDataHelper::getAllTotalTimes().size(), 2);
}

// The two saves are a minute apart but fall on different days. Each save gets its own day record
// and repetition rows, while the all-time row sums both: 20, 200, 2 and 34. Its dateLast points to
// the later day, and day_Of_Workout lists the days in save order.
void TestHistory::savesEitherSideOfMidnightMakeTwoDays()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1, 2});
    saveWorkout(routine, at(10, 23, 59, 30), {10, 100, 1, 17, {4, 6}});
    saveWorkout(routine, at(11, 0, 0, 30), {10, 100, 1, 17, {3, 2}});

    QCOMPARE(CoreDataHelper::getDateAllDatesWorkout().size(), 2);
    Date_Workouts *first = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    Date_Workouts *second = CoreDataHelper::getDateWorkoutsWith(11, 3, 2026);
    QVERIFY(first && second);
    QCOMPARE(routine->objects("day_Of_Workout"), (QList<ManagedObject *>{first, second}));
    QCOMPARE(RecordsFixture::idsOf(CoreDataHelper::getRoutinesAtDate(at(10, 0))), QList<qint64>{7});
    QCOMPARE(RecordsFixture::idsOf(CoreDataHelper::getRoutinesAtDate(at(11, 0))), QList<qint64>{7});
    QCOMPARE(repsBySlot(routine, first), (QList<qint64>{4, 6}));
    QCOMPARE(repsBySlot(routine, second), (QList<qint64>{3, 2}));
    QCOMPARE(all<History_Routines_Var>().size(), 2);
    Total_Time_Routines *totals = CoreDataHelper::getTotalTimeForRoutines(routine);
    QCOMPARE(numbers(totals, allTimeKeys), (QList<qint64>{20, 200, 2, 34}));
    QCOMPARE(totals->object("dateLast"), second);
    QCOMPARE(CoreDataHelper::getAllDatesWorkoutForRoutine(routine).size(), 2);
}

// Exercise 2 has zero reps in both saves, so it gets a row holding 0 but never the didThisExercise
// flag or a day link. Only exercise 1 is listed as done. Slot one sums 9+0=9.
void TestHistory::slotWithZeroRepsGetsARowButNoLink()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1, 2});
    saveWorkout(routine, at(10, 10), {0, 40, 0, 6, {9, 0}});
    saveWorkout(routine, at(10, 11), {0, 40, 0, 6, {0, 0}});

    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QCOMPARE(repsBySlot(routine, day), (QList<qint64>{9, 0}));
    Exercise *idle = CoreDataHelper::getExerciseWithID(2);
    QCOMPARE(idle->integerValue("didThisExercise"), std::nullopt);
    QVERIFY(idle->objects("dateWhenTheExerciseWasDone").isEmpty());
    QCOMPARE(RecordsFixture::idsOf(CoreDataHelper::getAllExercisesWithDateWorkouts()), QList<qint64>{1});
}

// Exercise 1 sits at positions 0 and 2, so it gets one row per position and none for the middle
// slot. A count with a null position matches nothing until a row without a position is inserted.
// The lookup without a position still returns some row of the exercise, and the day link is made
// only once.
void TestHistory::exerciseAtTwoSlotsHasARowPerSlot()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1, 2, 1});
    saveWorkout(routine, at(10, 10), {0, 40, 1, 6, {4, 5, 6}});

    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    Exercise *exercise = CoreDataHelper::getExerciseWithID(1);
    QCOMPARE(repsBySlot(routine, day), (QList<qint64>{4, 5, 6}));
    QCOMPARE(CoreDataHelper::getHistoryForExercise(exercise, routine).size(), 2);
    QCOMPARE(CoreDataHelper::getHistoryForExercise(exercise).size(), 2);
    const QList<Pozitions *> places = routine->havePositions();
    QCOMPARE(CoreDataHelper::getHistoryCountForExercise(exercise, routine, places.at(0)), qint64(1));
    QCOMPARE(CoreDataHelper::getHistoryCountForExercise(exercise, routine, places.at(1)), qint64(0));
    QCOMPARE(CoreDataHelper::getHistoryCountForExercise(exercise, routine, places.at(2)), qint64(1));
    QCOMPARE(CoreDataHelper::getHistoryCountForExercise(exercise, routine, nullptr), qint64(0));
    CoreDataHelper::insertHistory_RepetitionsWithReps(1, std::nullopt, std::nullopt, day, exercise, routine, nullptr);
    QCOMPARE(CoreDataHelper::getHistoryCountForExercise(exercise, routine, nullptr), qint64(1));
    History_Repetitions *any = CoreDataHelper::getHistoryRepetitionsForExercise(exercise, routine, day);
    QVERIFY(any);
    QCOMPARE(any->object("forExercise"), exercise);
    QCOMPARE(exercise->objects("dateWhenTheExerciseWasDone").size(), 1);
}

// After one save the row's time and weight are both empty. The second save turns time into 0 but
// leaves weight empty, while reps add 4+3=7. This pins how empty values are accumulated
// differently for the two fields.
void TestHistory::timeIsEmptyThenZero()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1});
    saveWorkout(routine, at(10, 10), {0, 40, 1, 6, {4}});
    History_Repetitions *row = all<History_Repetitions>().value(0);
    QVERIFY(row);
    QCOMPARE(row->integerValue("time"), std::nullopt);
    QCOMPARE(row->integerValue("weight"), std::nullopt);

    saveWorkout(routine, at(10, 11), {0, 40, 1, 6, {3}});
    QCOMPARE(row->integerValue("time"), 0);
    QCOMPARE(row->integerValue("weight"), std::nullopt);
    QCOMPARE(row->integerValue("reps"), 7);
}

void TestHistory::dayFollowsTheDeviceCalendar()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1});
    const QDateTime lateEvening = at(10, 23, 30);
    saveWorkout(routine, lateEvening, {0, 40, 1, 6, {4}});
    QCOMPARE(CoreDataHelper::getRoutinesAtDate(lateEvening).size(), 1);

    // Two hours east the same moment is already the next day.
    Calendar::setTimeZone(QTimeZone(2 * 3600));
    // At UTC+2 the moment 23:30 UTC falls on the next day, so the same QDateTime no longer finds
    // the routine. Calendar::dateFrom for the stored day still does, and saving that moment again
    // creates a second day record for the 11th.
    QVERIFY(CoreDataHelper::getRoutinesAtDate(lateEvening).isEmpty());
    QCOMPARE(CoreDataHelper::getRoutinesAtDate(Calendar::dateFrom(10, 3, 2026)).size(), 1);
    saveWorkout(routine, lateEvening, {0, 40, 1, 6, {4}});
    QVERIFY(CoreDataHelper::getDateWorkoutsWith(11, 3, 2026));
    QCOMPARE(CoreDataHelper::getDateAllDatesWorkout().size(), 2);
}

// Exercise 4 has zero reps in every save, so it stays out. The other three were done on three days
// but appear once each, in ascending order of titleText.
void TestHistory::doneExercisesComeOnceSortedByTitle()
{
    CoreDataHelper::insertExerciseWithDictionary({{"entity_id", 1}, {"titleText", "Squat"}});
    CoreDataHelper::insertExerciseWithDictionary({{"entity_id", 2}, {"titleText", "Burpee"}});
    CoreDataHelper::insertExerciseWithDictionary({{"entity_id", 3}, {"titleText", "Lunge"}});
    CoreDataHelper::insertExerciseWithDictionary({{"entity_id", 4}, {"titleText", "Abs crunch"}});
    CoreDataHelper::insertRoutineWithDictionary(RecordsFixture::routineDictionary(7, {1, 2, 3, 4}, {"1", "2", "3", "4"}));
    Routine *routine = CoreDataHelper::getRoutineWithID(7);
    for (int day = 1; day <= 3; ++day)
        saveWorkout(routine, at(day, 10), {0, 40, 1, 6, {5, 5, 5, 0}});

    QStringList titles;
    for (Exercise *exercise : CoreDataHelper::getAllExercisesWithDateWorkouts())
        titles.append(exercise->textValue("titleText"));
    QCOMPARE(titles, (QStringList{"Burpee", "Lunge", "Squat"}));
}

// Checks what each insert returns. A day insert with no routine creates the record (true);
// repeating it changes nothing (false); adding a routine returns true even when it is already
// linked. The exercise insert returns false for either null argument and sets no flag, and a
// repeated link is not duplicated.
void TestHistory::insertFlags()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1});
    Exercise *exercise = CoreDataHelper::getExerciseWithID(1);

    QVERIFY(CoreDataHelper::insertDateWorkoutsWith(10, 3, 2026, nullptr));
    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QVERIFY(day);
    QVERIFY(day->objects("workoutsThisDay").isEmpty());
    QVERIFY(!CoreDataHelper::insertDateWorkoutsWith(10, 3, 2026, nullptr));
    QVERIFY(CoreDataHelper::insertDateWorkoutsWith(10, 3, 2026, routine));
    QVERIFY(CoreDataHelper::insertDateWorkoutsWith(10, 3, 2026, routine)); // already there: still yes
    QCOMPARE(day->objects("workoutsThisDay").size(), 1);
    QVERIFY(CoreDataHelper::insertDateWorkoutsWith(11, 3, 2026, routine));
    QCOMPARE(CoreDataHelper::getDateWorkoutsWith(11, 3, 2026)->objects("workoutsThisDay"),
             QList<ManagedObject *>{routine});

    QVERIFY(!CoreDataHelper::insertExerciseWithExercise(nullptr, day));
    QVERIFY(!CoreDataHelper::insertExerciseWithExercise(exercise, nullptr));
    QCOMPARE(exercise->integerValue("didThisExercise"), std::nullopt);
    QVERIFY(CoreDataHelper::insertExerciseWithExercise(exercise, day));
    QVERIFY(CoreDataHelper::insertExerciseWithExercise(exercise, day));
    QCOMPARE(exercise->objects("dateWhenTheExerciseWasDone"), QList<ManagedObject *>{day});

    // The routine link reports yes even when it has nothing to link.
    QVERIFY(CoreDataHelper::insertRoutine(routine, nullptr));
    QVERIFY(CoreDataHelper::insertRoutine(nullptr, day));
    // The two days linked through insertDateWorkoutsWith show up here through the inverse
    // relation; the null-argument insertRoutine calls added nothing.
    QCOMPARE(routine->objects("day_Of_Workout").size(), 2); // the two days above, through the inverse
    QVERIFY(CoreDataHelper::insertRoutine(routine, day));
    QCOMPARE(routine->objects("day_Of_Workout").size(), 2);
}

void TestHistory::totalsAddAs32BitIntegers_data()
{
    QTest::addColumn<QVariant>("first");  // invalid: empty
    QTest::addColumn<QVariant>("second"); // invalid: empty
    QTest::addColumn<qint64>("sum");

    const qint64 max = std::numeric_limits<qint32>::max();
    const qint64 min = std::numeric_limits<qint32>::min();
    QTest::newRow("empty and 5") << QVariant() << QVariant(qint64(5)) << qint64(5);
    QTest::newRow("5 and empty") << QVariant(qint64(5)) << QVariant() << qint64(5);
    QTest::newRow("both empty") << QVariant() << QVariant() << qint64(0);
    QTest::newRow("negative and positive") << QVariant(qint64(-5)) << QVariant(qint64(3)) << qint64(-2);
    QTest::newRow("wraps past the largest") << QVariant(max) << QVariant(qint64(1)) << min;
    QTest::newRow("stored value read as 32 bits") << QVariant(qint64(0x100000007)) << QVariant(qint64(1)) << qint64(8);
}

void TestHistory::totalsAddAs32BitIntegers()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(qint64, sum);

    // An invalid QVariant becomes an empty optional, so an empty value reaches the inserts as
    // nullopt rather than 0.
    auto number = [](const QVariant &value) {
        return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    };
    Routine *routine = RecordsFixture::addRoutine(7, {1});
    Exercise *exercise = CoreDataHelper::getExerciseWithID(1);
    Pozitions *slot = CoreDataHelper::getPozition(0, routine);
    CoreDataHelper::insertDateWorkoutsWith(10, 3, 2026, routine);
    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);

    // Both values go to the same routine, day and slot, so each insert accumulates into the row
    // made by the first one. The checks then expect one sum in every totals field and in reps and
    // time.
    for (const QVariant &value : {first, second}) {
        const std::optional<qint64> n = number(value);
        QVERIFY(CoreDataHelper::insertHistory_RoutinesWithTotalPause(n, n, n, n, day, routine));
        QVERIFY(CoreDataHelper::insertTotalTimeWithCalories(n, n, n, n, routine, day));
        QVERIFY(CoreDataHelper::insertHistory_RepetitionsWithReps(n, n, n, day, exercise, routine, slot));
    }
    const QList<qint64> four{sum, sum, sum, sum};
    QCOMPARE(numbers(CoreDataHelper::getHistoryROutineForRoutine(routine, day), dayTotalKeys), four);
    QCOMPARE(numbers(CoreDataHelper::getTotalTimeForRoutines(routine), allTimeKeys), four);
    History_Repetitions *row = CoreDataHelper::getHistoryRepetitionsForExercise(exercise, routine, day, slot);
    QCOMPARE(numbers(row, {"reps", "time"}), (QList<qint64>{sum, sum}));
}

// Inserts with a null day build records that have no day and are kept apart from the dated ones.
// The two dayless inserts sum 2+2=4, while the dated day totals keep the 1 from saveWorkout. The
// routine's single all-time row takes a null dateLast, and there is one repetitions row with and
// one without a day.
void TestHistory::missingDayRecordMatchesRecordsWithoutDay()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1});
    Exercise *exercise = CoreDataHelper::getExerciseWithID(1);
    Pozitions *slot = CoreDataHelper::getPozition(0, routine);
    saveWorkout(routine, at(10, 10), {1, 1, 1, 1, {1}});

    for (int i = 0; i < 2; ++i) {
        QVERIFY(CoreDataHelper::insertHistory_RoutinesWithTotalPause(2, 2, 2, 2, nullptr, routine));
        QVERIFY(CoreDataHelper::insertTotalTimeWithCalories(2, 2, 2, 2, routine, nullptr));
        QVERIFY(CoreDataHelper::insertHistory_RepetitionsWithReps(2, std::nullopt, std::nullopt, nullptr, exercise,
                                                                 routine, slot));
    }
    QCOMPARE(all<History_Routines_Var>().size(), 2);
    History_Routines_Var *dayless = CoreDataHelper::getHistoryROutineForRoutine(routine, nullptr);
    QVERIFY(dayless);
    QCOMPARE(dayless->object("dateOfWorkouts"), nullptr);
    QCOMPARE(numbers(dayless, dayTotalKeys), (QList<qint64>{4, 4, 4, 4}));
    QCOMPARE(CoreDataHelper::getTotalTimeForRoutines(routine)->object("dateLast"), nullptr);
    QCOMPARE(all<History_Repetitions>().size(), 2);
    QCOMPARE(CoreDataHelper::getHistoryRepetitionsForExercise(exercise, routine, nullptr, slot)->integerValue("reps"), 4);
    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QCOMPARE(numbers(CoreDataHelper::getHistoryROutineForRoutine(routine, day), dayTotalKeys), (QList<qint64>{1, 1, 1, 1}));
}

void TestHistory::repetitionsInsertLogsThePosition()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1, 2});
    // Clearing first keeps lines logged while the fixture built the routine out of the comparison.
    m_fixture.sandbox().clearLog();
    saveWorkout(routine, at(10, 10), {0, 40, 1, 6, {0, 0}});
    CoreDataHelper::insertHistory_RepetitionsWithReps(1, std::nullopt, std::nullopt, nullptr, nullptr, routine, nullptr);

    QStringList positions;
    for (const QString &line : m_fixture.sandbox().logLines()) {
        if (line.startsWith("Pozitia"))
            positions.append(line);
    }
    // A row is written even for zero reps, so the save logs both positions by index; the insert
    // with a null position logs "(null)".
    QCOMPARE(positions, (QStringList{"Pozitia 0", "Pozitia 1", "Pozitia (null)"}));
}

// Day 11 has no record and no routines. Each routine lists only its own day, and exercise 2,
// shared by both routines, has one row per routine; routine 8's row holds 3. Routine 8 has no day
// totals on routine 7's day.
void TestHistory::fetchesOfOtherRoutinesAndDays()
{
    Routine *seven = RecordsFixture::addRoutine(7, {1, 2});
    Routine *eight = RecordsFixture::addRoutine(8, {2});
    saveWorkout(seven, at(10, 10), {0, 40, 1, 6, {1, 2}});
    saveWorkout(eight, at(12, 10), {0, 40, 1, 6, {3}});

    QVERIFY(CoreDataHelper::getRoutinesAtDate(at(11, 10)).isEmpty());
    QVERIFY(!CoreDataHelper::getDateWorkoutsWith(11, 3, 2026));
    QCOMPARE(CoreDataHelper::getAllDatesWorkoutForRoutine(seven), QList<Date_Workouts *>{CoreDataHelper::getDateWorkoutsWith(10, 3, 2026)});
    QCOMPARE(CoreDataHelper::getAllDatesWorkoutForRoutine(eight), QList<Date_Workouts *>{CoreDataHelper::getDateWorkoutsWith(12, 3, 2026)});
    Exercise *shared = CoreDataHelper::getExerciseWithID(2);
    QCOMPARE(CoreDataHelper::getHistoryForExercise(shared).size(), 2);
    QCOMPARE(CoreDataHelper::getHistoryForExercise(shared, eight).size(), 1);
    QCOMPARE(CoreDataHelper::getHistoryForExercise(shared, eight).first()->integerValue("reps"), 3);
    QVERIFY(!CoreDataHelper::getHistoryROutineForRoutine(eight, CoreDataHelper::getDateWorkoutsWith(10, 3, 2026)));
}

void TestHistory::statisticsSumsAddAs32BitIntegers_data()
{
    // Expected sums wrap like 32-bit integers: the largest value plus 3 gives the smallest plus 2,
    // and largest+largest+2 equals 2^32, which wraps to 0.
    QTest::addColumn<QList<qint64>>("values"); // one workout of routine 7 per value, a day apart
    QTest::addColumn<qint64>("sum");

    const qint64 max = std::numeric_limits<qint32>::max();
    QTest::newRow("nothing saved") << QList<qint64>{} << qint64(0);
    QTest::newRow("plain") << QList<qint64>{10, 20, 12} << qint64(42);
    QTest::newRow("wraps past the largest") << QList<qint64>{max, 3} << qint64(std::numeric_limits<qint32>::min() + 2);
    QTest::newRow("wraps back") << QList<qint64>{max, max, 2} << qint64(0);
}

void TestHistory::statisticsSumsAddAs32BitIntegers()
{
    // Summed by the store, the statistics must read as the records added up one by one.
    QFETCH(QList<qint64>, values);
    // Each value goes to routine 7's first slot on its own day, and its second slot gets 1 per
    // save. That makes exercise 2's sum equal to the number of values.
    QFETCH(qint64, sum);
    Routine *seven = RecordsFixture::addRoutine(7, {1, 2});
    Routine *eight = RecordsFixture::addRoutine(8, {1});
    for (int i = 0; i < values.size(); ++i)
        saveWorkout(seven, at(1 + i, 10), {0, values.at(i), values.at(i), values.at(i), {values.at(i), 1}});
    saveWorkout(eight, at(20, 10), {0, 5, 5, 5, {5}});

    Exercise *first = CoreDataHelper::getExerciseWithID(1);
    QCOMPARE(qint64(CoreDataHelper::getRepsSumForExercise(first, seven)), sum);
    QCOMPARE(qint64(CoreDataHelper::getRepsSumForExercise(CoreDataHelper::getExerciseWithID(2), seven)),
             qint64(values.size()));
    // Routine 8 adds 5 to exercise 1 across all routines, so the expected sum is the wrapped sum
    // plus 5, again wrapped. Example: smallest+2 plus 5 gives smallest+7.
    QCOMPARE(qint64(CoreDataHelper::getRepsSumForExercise(first)), qint64(qint32(quint32(sum) + 5)));
    QCOMPARE(CoreDataHelper::getRepsSumForExercise(nullptr, seven), 0);

    const CoreDataHelper::TotalTimesSums totals = CoreDataHelper::getSumsOfAllTotalTimes();
    const auto both = qint64(qint32(quint32(sum) + 5));
    // Count is the number of all-time rows: routine 8's alone when nothing was saved for 7,
    // otherwise one per routine. Total pause is not checked because every save passes 0.
    QCOMPARE(totals.count, qint64(values.isEmpty() ? 1 : 2));
    QCOMPARE(qint64(totals.workoutLength), both);
    QCOMPARE(qint64(totals.caloriesBurned), both);
    QCOMPARE(qint64(totals.cyclesFinished), both);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
