/*
 * A Qt Test suite for CoreDataHelper's catalogue operations. It covers inserting and updating
 * categories, routines and exercises, the true/false each insert returns, and which slots, code
 * rows and category links it builds. It also checks how many saves a call makes, what stays
 * pending in the context, and the list and lookup queries. init() and cleanup() wrap every test
 * function in the fixture's start() and stop(), so each one begins with an empty store. Each
 * *_data table feeds the function of the same name, one row per case. The helpers in the anonymous
 * namespace read a routine's slots and code rows back in a fixed order.
 */
#include "ArchivedArray.h"
#include "Categories.h"
#include "CoreDataHelper.h"
#include "Exercise.h"
#include "Pozitions.h"
#include "RecordsFixture.h"
#include "Routine.h"
#include "Sets.h"

#include <QtTest>

#include <algorithm>
#include <functional>

namespace {
const QString idKey = QStringLiteral("entity_id");

// List queries are compared after sorting, so the tests do not depend on fetch order.
QList<qint64> sorted(QList<qint64> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

QList<Sets *> codeRowsOf(Routine *routine)
{
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // Returns every Sets row whose setsForRoutina is this routine, in fetch order; codesOf puts
    // them in slot order.
    return context->fetch<Sets>(FetchRequest(Sets::entityName()).whereRecord(QStringLiteral("setsForRoutina"), routine));
}

QStringList codesOf(Routine *routine)
{
    // Code rows are made in slot order; their row ids keep that order.
    QList<Sets *> rows = codeRowsOf(routine);
    std::sort(rows.begin(), rows.end(), [](Sets *a, Sets *b) { return a->objectID() < b->objectID(); });
    QStringList codes;
    // The "time" text is read as the slot's code; routineInsertBuildsSlotsCodesAndSaves checks
    // that "reps" holds the same text.
    for (Sets *row : rows)
        codes.append(row->textValue(QStringLiteral("time")));
    return codes;
}

// The exercise identifier at each slot in routine order; -1 for a slot without exercise.
QList<qint64> slotExercises(Routine *routine)
{
    QList<qint64> list;
    for (Pozitions *slot : routine->objectsAs<Pozitions>(QStringLiteral("havePositions"))) {
        const ManagedObject *exercise = slot->object(QStringLiteral("containsExercise"));
        // A slot gets -1 both when it has no exercise and when its exercise lacks an entity_id.
        list.append(exercise ? exercise->integerValue(idKey).value_or(-1) : -1);
    }
    return list;
}
} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, once per data row.
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.stop(); }

    void categoryInsertReportsCreationAndNewMembers_data();
    void categoryInsertReportsCreationAndNewMembers();

    void newRoutineTakesTheDictionary();
    void myWorkoutIsPresenceOfTheKey_data();
    void myWorkoutIsPresenceOfTheKey();
    void routineUpdateReplacesDifferingScalarsOnly_data();
    void routineUpdateReplacesDifferingScalarsOnly();
    void routineUpdateLeavesSlotsCodesAndCategories();
    void storedEmptyValueAlwaysDiffers();

    void routineInsertBuildsSlotsCodesAndSaves_data();
    void routineInsertBuildsSlotsCodesAndSaves();
    void sameExerciseAtTwoPlacesSharesTheFirstCodeRow();
    void newCategoryHasNoPositionAndHoldsTheRoutine();
    void badRoutineInputIsHandled_data();
    void badRoutineInputIsHandled();

    void newExerciseTakesTheDictionary();
    void exerciseUpdateReportsChanges_data();
    void exerciseUpdateReportsChanges();
    void exerciseWithoutIdentifierIsNotStored();

    void routineListsMatchTheirRule_data();
    void routineListsMatchTheirRule();
    void lookupsFindByKeyOrNothing();
    void categoriesComeSortedByPosition();

private:
    RecordsFixture m_fixture;
};

void TestCatalogue::categoryInsertReportsCreationAndNewMembers_data()
{
    // Each row runs against routines 1 and 2 created empty; flag is the insert's expected result,
    // members the routine ids the category then holds, storedPosition its stored position (invalid
    // QVariant for none).
    QTest::addColumn<bool>("existing");     // "Abs" exists, holding routine 1
    QTest::addColumn<qint64>("routineId");  // 0: no routine given
    QTest::addColumn<QVariant>("position"); // given to the insert
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QList<qint64>>("members");
    QTest::addColumn<QVariant>("storedPosition");

    QTest::newRow("new, no routine") << false << qint64(0) << QVariant(qint64(4)) << true << QList<qint64>() << QVariant(qint64(4));
    // A new category reports true, but the routine passed with it is not added, and with no
    // position given none is stored.
    QTest::newRow("new, routine given is not added") << false << qint64(2) << QVariant() << true << QList<qint64>() << QVariant();
    // For an existing category the stored position 0 is kept even though 9 is passed, and with no
    // new member the result is false.
    QTest::newRow("existing, no routine") << true << qint64(0) << QVariant(qint64(9)) << false << QList<qint64>{1} << QVariant(qint64(0));
    // The result is true only when a routine is newly added, and it is appended after routine 1.
    QTest::newRow("existing gains routine at the end") << true << qint64(2) << QVariant() << true << QList<qint64>{1, 2} << QVariant(qint64(0));
    QTest::newRow("existing already holds routine") << true << qint64(1) << QVariant() << false << QList<qint64>{1} << QVariant(qint64(0));
}

void TestCatalogue::categoryInsertReportsCreationAndNewMembers()
{
    QFETCH(bool, existing);
    QFETCH(qint64, routineId);
    QFETCH(QVariant, position);
    QFETCH(bool, flag);
    QFETCH(QList<qint64>, members);
    QFETCH(QVariant, storedPosition);

    Routine *first = RecordsFixture::addRoutine(1, {});
    RecordsFixture::addRoutine(2, {});
    if (existing) {
        // Created at position 0 with no routine, then routine 1 added with no position, so the
        // position stays 0.
        QVERIFY(CoreDataHelper::insertCategoryWithName(QStringLiteral("Abs"), 0, nullptr));
        QVERIFY(CoreDataHelper::insertCategoryWithName(QStringLiteral("Abs"), std::nullopt, first));
    }
    // Identifier 0 in the table means no routine.
    Routine *routine = routineId ? CoreDataHelper::getRoutineWithID(routineId) : nullptr;
    // An invalid QVariant in the table becomes an absent position.
    const std::optional<qint64> given =
        position.isValid() ? std::optional<qint64>(position.toLongLong()) : std::nullopt;

    QCOMPARE(CoreDataHelper::insertCategoryWithName(QStringLiteral("Abs"), given, routine), flag);

    // Inserting an existing name never makes a second "Abs".
    QCOMPARE(CoreDataHelper::GetCategories().size(), 1);
    Categories *category = CoreDataHelper::GetCategoriesWithName(QStringLiteral("Abs"));
    QVERIFY(category);
    QCOMPARE(RecordsFixture::idsOf(category->objectsAs<Routine>(QStringLiteral("haveRoutines"))), members);
    // Wrapped as a QVariant so that an absent position matches the table's invalid QVariant.
    QCOMPARE(FetchRequest::number(category->integerValue(QStringLiteral("position"))), storedPosition);
}

void TestCatalogue::newRoutineTakesTheDictionary()
{
    // Input keys such as cycles and rest_Exercises are checked against their stored names
    // cyclesNumber, rest_Exercises_Number and so on.
    QVariantMap dictionary = RecordsFixture::routineDictionary(7);
    dictionary.insert(QStringLiteral("favorite"), 1);

    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(dictionary));

    Routine *routine = CoreDataHelper::getRoutineWithID(7);
    QVERIFY(routine);
    QCOMPARE(routine->textValue(QStringLiteral("titleName")), QStringLiteral("Routine 7"));
    QCOMPARE(routine->integerValue(QStringLiteral("cyclesNumber")), 3);
    QCOMPARE(routine->textValue(QStringLiteral("difficultyLevel")), QStringLiteral("easy"));
    QCOMPARE(routine->integerValue(QStringLiteral("rest_Exercises_Number")), 20);
    QCOMPARE(routine->integerValue(QStringLiteral("rest_Cycles_Number")), 60);
    // "favorite" is not read for a new routine.
    QCOMPARE(routine->integerValue(QStringLiteral("isFavorite")), 0);
    QCOMPARE(routine->integerValue(QStringLiteral("isMyWorkout")), 0);

    // The same dictionary again applies the favourite mark.
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(dictionary));
    QCOMPARE(routine->integerValue(QStringLiteral("isFavorite")), 1);
    // The second insert updated routine 7 instead of adding another.
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), 1);
}

void TestCatalogue::myWorkoutIsPresenceOfTheKey_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("isMyWorkout");

    // Only the key's presence matters: 0, empty text and an invalid value all mark the routine as
    // custom.
    QTest::newRow("absent") << false << QVariant() << qint64(0);
    QTest::newRow("1") << true << QVariant(1) << qint64(1);
    QTest::newRow("0 still marks it") << true << QVariant(0) << qint64(1);
    QTest::newRow("empty text") << true << QVariant(QString()) << qint64(1);
    QTest::newRow("empty value") << true << QVariant() << qint64(1);
}

void TestCatalogue::myWorkoutIsPresenceOfTheKey()
{
    QFETCH(bool, present);
    QFETCH(QVariant, value);
    QFETCH(qint64, isMyWorkout);

    QVariantMap dictionary = RecordsFixture::routineDictionary(10000);
    if (present)
        dictionary.insert(QStringLiteral("myWorkout"), value);
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(dictionary));

    QCOMPARE(CoreDataHelper::getRoutineWithID(10000)->integerValue(QStringLiteral("isMyWorkout")), isMyWorkout);
    // With a single routine, the custom list holds exactly isMyWorkout routines (0 or 1).
    QCOMPARE(CoreDataHelper::getAllCustomRoutines().size(), isMyWorkout);
}

void TestCatalogue::routineUpdateReplacesDifferingScalarsOnly_data()
{
    QTest::addColumn<QString>("key");     // empty: the stored dictionary unchanged
    QTest::addColumn<QVariant>("value");  // invalid: the key is removed
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("stored");

    const QString title = QStringLiteral("titleName");
    const QString cycles = QStringLiteral("cyclesNumber");
    // Each row changes one key in a copy of the stored dictionary; flag is the update's expected
    // result and stored is the attribute afterwards.
    QTest::newRow("identical dictionary") << QString() << QVariant() << false << title << QVariant(QStringLiteral("Routine 7"));
    QTest::newRow("rest_Exercises differs") << "rest_Exercises" << QVariant(45) << true << "rest_Exercises_Number" << QVariant(qint64(45));
    QTest::newRow("rest_Cycles differs") << "rest_Cycles" << QVariant(90) << true << "rest_Cycles_Number" << QVariant(qint64(90));
    QTest::newRow("cycles differs") << "cycles" << QVariant(5) << true << cycles << QVariant(qint64(5));
    // 3.0 equals the stored 3, so there is no change.
    QTest::newRow("cycles equal as a whole double") << "cycles" << QVariant(3.0) << false << cycles << QVariant(qint64(3));
    // Text is compared case-sensitively.
    QTest::newRow("title differs in case only") << "titleName" << QVariant(QStringLiteral("routine 7")) << true << title << QVariant(QStringLiteral("routine 7"));
    QTest::newRow("difficulty differs") << "difficulty" << QVariant(QStringLiteral("hard")) << true << "difficultyLevel" << QVariant(QStringLiteral("hard"));
    QTest::newRow("favorite 1 applied") << "favorite" << QVariant(1) << true << "isFavorite" << QVariant(qint64(1));
    // Equal to the stored 0, so no change.
    QTest::newRow("favorite 0 as stored") << "favorite" << QVariant(0) << false << "isFavorite" << QVariant(qint64(0));
    // On update myWorkout is not read, even though it does mark a new routine.
    QTest::newRow("myWorkout not read") << "myWorkout" << QVariant(1) << false << "isMyWorkout" << QVariant(qint64(0));
    QTest::newRow("absent key keeps value") << "cycles" << QVariant() << false << cycles << QVariant(qint64(3));
    // A value of the wrong kind is skipped rather than converted: text "5" leaves cycles at 3.
    QTest::newRow("number as text is ignored") << "cycles" << QVariant(QStringLiteral("5")) << false << cycles << QVariant(qint64(3));
    QTest::newRow("title as number is ignored") << "titleName" << QVariant(12) << false << title << QVariant(QStringLiteral("Routine 7"));
}

void TestCatalogue::routineUpdateReplacesDifferingScalarsOnly()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, flag);
    QFETCH(QString, attribute);
    QFETCH(QVariant, stored);

    const QVariantMap original = RecordsFixture::routineDictionary(7);
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(original));
    // Saving here clears pending changes, so hasChanges() afterwards reflects only the update, and
    // it fixes the save-count baseline.
    CoreDataHelper::Save();
    const qsizetype saves = m_fixture.saveCount();

    QVariantMap dictionary = original;
    if (!key.isEmpty()) {
        if (value.isValid())
            dictionary.insert(key, value);
        else
            dictionary.remove(key);
    }
    QCOMPARE(CoreDataHelper::insertRoutineWithDictionary(dictionary), flag);

    // An update makes no save of its own; its changes stay pending in the context.
    QCOMPARE(m_fixture.saveCount(), saves);
    QCOMPARE(m_fixture.context()->hasChanges(), flag);
    Routine *routine = CoreDataHelper::getRoutineWithID(7);
    const QVariant actual = routine->value(attribute);
    QCOMPARE(actual, stored);
}

void TestCatalogue::routineUpdateLeavesSlotsCodesAndCategories()
{
    RecordsFixture::addExercises({1, 2, 3, 4, 5});
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(RecordsFixture::routineDictionary(
        7, {1, 2}, {QStringLiteral("10"), QStringLiteral("20")}, {QStringLiteral("Abs")})));
    CoreDataHelper::Save();

    QVariantMap other = RecordsFixture::routineDictionary(
        7, {3, 4, 5}, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, {QStringLiteral("Legs")});
    other.insert(QStringLiteral("myWorkout"), 1);
    // Only the relations, categories and myWorkout differ and an update reads none of them, so it
    // returns false.
    QVERIFY(!CoreDataHelper::insertRoutineWithDictionary(other));

    Routine *routine = CoreDataHelper::getRoutineWithID(7);
    QCOMPARE(slotExercises(routine), (QList<qint64>{1, 2}));
    QCOMPARE(codesOf(routine), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    // The update does not create a category from partOfCategory.
    QVERIFY(!CoreDataHelper::GetCategoriesWithName(QStringLiteral("Legs")));
    // The routine still belongs to its one original category, "Abs".
    QCOMPARE(RecordsFixture::idsOf(routine->objectsAs<Categories>(QStringLiteral("partOfCategories"))).size(), 1);
    QCOMPARE(routine->integerValue(QStringLiteral("isMyWorkout")), 0);
}

void TestCatalogue::storedEmptyValueAlwaysDiffers()
{
    QVariantMap dictionary = RecordsFixture::routineDictionary(7);
    dictionary.remove(QStringLiteral("cycles"));
    dictionary.remove(QStringLiteral("titleName"));
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(dictionary));
    Routine *routine = CoreDataHelper::getRoutineWithID(7);
    // Keys left out of a new routine leave the attributes empty (nullopt or null text).
    QCOMPARE(routine->integerValue(QStringLiteral("cyclesNumber")), std::nullopt);
    QVERIFY(routine->textValue(QStringLiteral("titleName")).isNull());

    dictionary.insert(QStringLiteral("cycles"), 0);
    // 0 differs from a stored empty value, so this is a change.
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(dictionary));
    QCOMPARE(routine->integerValue(QStringLiteral("cyclesNumber")), 0);
    // Now 0 is stored, so the same dictionary is no change.
    QVERIFY(!CoreDataHelper::insertRoutineWithDictionary(dictionary));

    dictionary.insert(QStringLiteral("titleName"), QString());
    // Even an empty string differs from a stored null title.
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(dictionary));
}

void TestCatalogue::routineInsertBuildsSlotsCodesAndSaves_data()
{
    QTest::addColumn<QStringList>("existing"); // categories stored beforehand
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<qsizetype>("saves");

    // The expected save counts are 10 when there are no categories, plus one per distinct category
    // title, whether the category is new or already existed.
    QTest::newRow("no categories") << QStringList() << QStringList() << qsizetype(10);
    QTest::newRow("one new category") << QStringList() << QStringList{"Abs"} << qsizetype(11);
    QTest::newRow("existing category gains it") << QStringList{"Abs"} << QStringList{"Abs"} << qsizetype(11);
    // A title named twice counts once.
    QTest::newRow("one title named twice") << QStringList() << QStringList{"Abs", "Abs"} << qsizetype(11);
    QTest::newRow("two new categories") << QStringList() << QStringList{"Abs", "Legs"} << qsizetype(12);
}

void TestCatalogue::routineInsertBuildsSlotsCodesAndSaves()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, categories);
    QFETCH(qsizetype, saves);

    RecordsFixture::addExercises({11, 12, 13, 14, 15});
    for (const QString &title : existing)
        CoreDataHelper::insertCategoryWithName(title, 0, nullptr);
    // Saves the setup first, so that before counts only saves made by the routine insert.
    CoreDataHelper::Save();
    const qsizetype before = m_fixture.saveCount();

    // Codes mix plain and "sec" forms; exercise order 15,12,13,11,14 is not sorted, so slots must
    // follow the array and not exercise ids.
    const QStringList codes{"10", "20", "30 sec", "12", "45 sec"};
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(
        RecordsFixture::routineDictionary(7, {15, 12, 13, 11, 14}, codes, categories)));
    QCOMPARE(m_fixture.saveCount() - before, saves);

    Routine *routine = CoreDataHelper::getRoutineWithID(7);
    const QList<Pozitions *> places = routine->objectsAs<Pozitions>(QStringLiteral("havePositions"));
    // Slot positions run 0 to 4 in array order.
    QCOMPARE(RecordsFixture::idsOf(places, QStringLiteral("position")), (QList<qint64>{0, 1, 2, 3, 4}));
    QCOMPARE(slotExercises(routine), (QList<qint64>{15, 12, 13, 11, 14}));
    for (Pozitions *slot : places) {
        QCOMPARE(slot->object(QStringLiteral("forRoutine")), routine);
        // Slots carry no entity_Id.
        QCOMPARE(slot->integerValue(QStringLiteral("entity_Id")), std::nullopt);
    }
    QCOMPARE(codesOf(routine), codes);
    for (Sets *row : codeRowsOf(routine)) {
        // Each code row stores its code in both "reps" and "time", and its exercise's withSet
        // includes it.
        QCOMPARE(row->textValue(QStringLiteral("reps")), row->textValue(QStringLiteral("time")));
        QVERIFY(row->object(QStringLiteral("setsForExercise"))->objects(QStringLiteral("withSet")).contains(row));
    }
    for (const QString &title : categories) {
        Categories *category = CoreDataHelper::GetCategoriesWithName(title);
        QCOMPARE(RecordsFixture::idsOf(category->objectsAs<Routine>(QStringLiteral("haveRoutines"))), QList<qint64>{7});
    }
    // Duplicate titles collapse to one category link, hence the QSet count.
    QCOMPARE(routine->objects(QStringLiteral("partOfCategories")).size(), QSet<QString>(categories.begin(), categories.end()).size());
    QCOMPARE(CoreDataHelper::GetCategories().size(), QSet<QString>(categories.begin(), categories.end()).size());
}

void TestCatalogue::sameExerciseAtTwoPlacesSharesTheFirstCodeRow()
{
    RecordsFixture::addExercises({1, 2, 3, 4});
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(
        RecordsFixture::routineDictionary(7, {1, 2, 3, 1, 4}, {"10", "20", "30", "45 sec", "50"})));

    Routine *routine = CoreDataHelper::getRoutineWithID(7);
    Exercise *exercise = CoreDataHelper::getExerciseWithID(1);
    QCOMPARE(slotExercises(routine), (QList<qint64>{1, 2, 3, 1, 4}));

    QList<Sets *> rows;
    for (Sets *row : codeRowsOf(routine)) {
        if (row->object(QStringLiteral("setsForExercise")) == exercise)
            rows.append(row);
    }
    // Each slot gets its own code row, so exercise 1 has two in this routine.
    QCOMPARE(rows.size(), 2);
    Sets *found = CoreDataHelper::getSetsWith(exercise, routine);
    QVERIFY(found);
    // getSetsWith returns the row for the first occurrence, "10", not "45 sec".
    QCOMPARE(found->textValue(QStringLiteral("time")), QStringLiteral("10"));
}

void TestCatalogue::newCategoryHasNoPositionAndHoldsTheRoutine()
{
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary(
        RecordsFixture::routineDictionary(10000, {}, {}, {QStringLiteral("My Workouts")})));
    CoreDataHelper::Save();

    Categories *category = CoreDataHelper::GetCategoriesWithName(QStringLiteral("My Workouts"));
    QVERIFY(category);
    // A category made through a routine's partOfCategory gets no position.
    QCOMPARE(category->integerValue(QStringLiteral("position")), std::nullopt);
    QCOMPARE(RecordsFixture::idsOf(category->objectsAs<Routine>(QStringLiteral("haveRoutines"))), QList<qint64>{10000});

    // The same routine into the same category again changes nothing.
    QVERIFY(!CoreDataHelper::insertCategoryWithName(QStringLiteral("My Workouts"), std::nullopt,
                                                    CoreDataHelper::getRoutineWithID(10000)));
    QCOMPARE(category->objects(QStringLiteral("haveRoutines")).size(), 1);
}

void TestCatalogue::badRoutineInputIsHandled_data()
{
    QTest::addColumn<QVariantMap>("dictionary");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QList<qint64>>("places"); // exercise per slot, -1 for none
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("categories");

    const QVariantMap base = RecordsFixture::routineDictionary(7, {1, 2, 3}, {"10", "20", "30"});
    const QStringList all{"10", "20", "30"};
    const QList<qint64> three{1, 2, 3};
    // Returns base with key set to value, or with key removed when value is invalid.
    auto with = [&](const QString &key, const QVariant &value) {
        QVariantMap dictionary = base;
        if (value.isValid())
            dictionary.insert(key, value);
        else
            dictionary.remove(key);
        return dictionary;
    };

    // Without a usable integer entity_id nothing is stored: missing, text and fractional values
    // all fail.
    QTest::newRow("empty dictionary") << QVariantMap() << false << QList<qint64>() << QStringList() << QStringList();
    QTest::newRow("entity_id missing") << with("entity_id", {}) << false << QList<qint64>() << QStringList() << QStringList();
    QTest::newRow("entity_id as text") << with("entity_id", "7") << false << QList<qint64>() << QStringList() << QStringList();
    QTest::newRow("entity_id fractional") << with("entity_id", 7.5) << false << QList<qint64>() << QStringList() << QStringList();
    // A whole double is accepted as identifier 7.
    QTest::newRow("entity_id whole double") << with("entity_id", 7.0) << true << three << all << QStringList();
    // Missing codes become empty text, so the list is padded to one code per exercise.
    QTest::newRow("codes shorter than exercises") << with("eachRepetitionForExercise", QStringList{"10"}) << true << three
                                                  << QStringList{"10", "", ""} << QStringList();
    QTest::newRow("codes absent") << with("eachRepetitionForExercise", {}) << true << three << QStringList{"", "", ""}
                                  << QStringList();
    // A non-text code becomes empty text, keeping later codes in their slots.
    QTest::newRow("code of wrong kind") << with("eachRepetitionForExercise", QVariantList{10, "20", "30"}) << true << three
                                        << QStringList{"", "20", "30"} << QStringList();
    QTest::newRow("codes not an array") << with("eachRepetitionForExercise", "10") << true << three
                                        << QStringList{"", "", ""} << QStringList();
    // An unknown or non-integer exercise id still makes a slot and keeps its code, but the slot
    // has no exercise (-1).
    QTest::newRow("unknown exercise") << with("exercises", QVariantList{1, 99, 3}) << true << QList<qint64>{1, -1, 3} << all
                                      << QStringList();
    QTest::newRow("exercise id as text") << with("exercises", QVariantList{1, "2", 3}) << true << QList<qint64>{1, -1, 3}
                                         << all << QStringList();
    // An exercises value that is not an array yields no slots and no codes.
    QTest::newRow("exercises not an array") << with("exercises", "1,2,3") << true << QList<qint64>() << QStringList()
                                            << QStringList();
    // A non-text category title is skipped; the text title in the same list is still used.
    QTest::newRow("category title of wrong kind") << with("partOfCategory", QVariantList{5, "Abs"}) << true << three << all
                                                  << QStringList{"Abs"};
}

void TestCatalogue::badRoutineInputIsHandled()
{
    QFETCH(QVariantMap, dictionary);
    QFETCH(bool, stored);
    QFETCH(QList<qint64>, places);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, categories);

    RecordsFixture::addExercises({1, 2, 3});
    // Taken after addExercises' own save.
    const qsizetype before = m_fixture.saveCount();

    QCOMPARE(CoreDataHelper::insertRoutineWithDictionary(dictionary), stored);

    // On failure, nothing may be stored, saved or left pending.
    if (!stored) {
        QVERIFY(CoreDataHelper::getAllRoutines().isEmpty());
        QCOMPARE(m_fixture.saveCount(), before);
        QVERIFY(!m_fixture.context()->hasChanges());
        return;
    }
    Routine *routine = CoreDataHelper::getRoutineWithID(7);
    QVERIFY(routine);
    QCOMPARE(slotExercises(routine), places);
    QCOMPARE(codesOf(routine), codes);
    QStringList titles;
    for (Categories *category : CoreDataHelper::GetCategories())
        titles.append(category->textValue(QStringLiteral("titleName")));
    QCOMPARE(titles, categories);
}

void TestCatalogue::newExerciseTakesTheDictionary()
{
    // Text keys are stored as text and array keys archived; dateOfWorkout is passed here to show
    // it is not stored on insert.
    const QVariantMap dictionary{
        {"entity_id", 5},
        {"titleText", "Push-ups"},
        {"descriere", "Hands under the shoulders."},
        {"imagePng", "pushups"},
        {"level", "Beginner"},
        {"videoLink", "https://video.example.com/pushups"},
        {"equipment", "None"},
        {"mainMuscle", QStringList{"Chest", "Triceps"}},
        {"type", QVariantList{"Strength"}},
        {"dateOfWorkout", "ignored on insert"},
    };
    QVERIFY(CoreDataHelper::insertExerciseWithDictionary(dictionary));

    Exercise *exercise = CoreDataHelper::getExerciseWithID(5);
    QVERIFY(exercise);
    // The dictionary lookup finds the exercise by its entity_id.
    QCOMPARE(CoreDataHelper::getExerciseWithDictionary(dictionary), exercise);
    for (const char *key : {"titleText", "descriere", "imagePng", "level", "videoLink", "equipment"})
        QCOMPARE(exercise->textValue(QLatin1String(key)), dictionary.value(QLatin1String(key)).toString());
    QCOMPARE(ArchivedArray::unarchive(exercise->dataValue("mainMuscle")), (QVariantList{"Chest", "Triceps"}));
    QCOMPARE(ArchivedArray::unarchive(exercise->dataValue("type")), QVariantList{"Strength"});
    // Array attributes absent from the dictionary stay unset, so unarchiving gives nullopt.
    QCOMPARE(ArchivedArray::unarchive(exercise->dataValue("secondaryMuscle")), std::nullopt);
    QCOMPARE(ArchivedArray::unarchive(exercise->dataValue("dateOfWorkout")), std::nullopt);
    QCOMPARE(exercise->integerValue("didThisExercise"), std::nullopt);
}

void TestCatalogue::exerciseUpdateReportsChanges_data()
{
    QTest::addColumn<QString>("key"); // empty: the stored dictionary unchanged
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QVariant>("stored"); // the attribute's value, arrays unarchived

    // Each row adds or replaces one key in the stored dictionary; stored is the attribute
    // afterwards, with arrays unarchived.
    QTest::newRow("identical dictionary") << QString() << QVariant() << false << QVariant();
    // Arrays compare element by element, so a QVariantList equal to the stored QStringList is no
    // change while another order is.
    QTest::newRow("mainMuscle equal element by element") << "mainMuscle" << QVariant(QVariantList{"Chest", "Triceps"})
                                                         << false << QVariant(QVariantList{"Chest", "Triceps"});
    QTest::newRow("mainMuscle in another order") << "mainMuscle" << QVariant(QStringList{"Triceps", "Chest"}) << true
                                                 << QVariant(QVariantList{"Triceps", "Chest"});
    // An empty array differs from an unset attribute.
    QTest::newRow("stored empty array differs") << "secondaryMuscle" << QVariant(QStringList{}) << true
                                                << QVariant(QVariantList{});
    QTest::newRow("title differs") << "titleText" << QVariant("Push-Ups") << true << QVariant("Push-Ups");
    QTest::newRow("image name same") << "imagePng" << QVariant("pushups") << false << QVariant("pushups");
    // dateOfWorkout, numberOfRepsPerDate and timeLengthPerEx append the value to a stored list,
    // and each row expects a change.
    QTest::newRow("appending key is always a change") << "dateOfWorkout" << QVariant(3) << true
                                                      << QVariant(QVariantList{3});
    QTest::newRow("numberOfRepsPerDate appends") << "numberOfRepsPerDate" << QVariant("12") << true
                                                 << QVariant(QVariantList{"12"});
    QTest::newRow("timeLengthPerEx appends") << "timeLengthPerEx" << QVariant(30) << true << QVariant(QVariantList{30});
}

void TestCatalogue::exerciseUpdateReportsChanges()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, flag);
    QFETCH(QVariant, stored);

    const QVariantMap original{
        {"entity_id", 5}, {"titleText", "Push-ups"}, {"imagePng", "pushups"}, {"mainMuscle", QStringList{"Chest", "Triceps"}}};
    QVERIFY(CoreDataHelper::insertExerciseWithDictionary(original));
    CoreDataHelper::Save();

    QVariantMap dictionary = original;
    if (!key.isEmpty())
        dictionary.insert(key, value);
    QCOMPARE(CoreDataHelper::insertExerciseWithDictionary(dictionary), flag);
    // An exercise update leaves its changes pending in the context.
    QCOMPARE(m_fixture.context()->hasChanges(), flag);
    if (key.isEmpty())
        return;

    Exercise *exercise = CoreDataHelper::getExerciseWithID(5);
    // Lists are checked through the archived data, anything else as text.
    if (stored.typeId() == QMetaType::QVariantList)
        QCOMPARE(ArchivedArray::unarchive(exercise->dataValue(key)), stored.toList());
    else
        QCOMPARE(exercise->textValue(key), stored.toString());
}

void TestCatalogue::exerciseWithoutIdentifierIsNotStored()
{
    // Inserts with no entity_id, or with the identifier as text, return false and store nothing.
    QVERIFY(!CoreDataHelper::insertExerciseWithDictionary({{"titleText", "Plank"}}));
    QVERIFY(!CoreDataHelper::insertExerciseWithDictionary({{"entity_id", "5"}, {"titleText", "Plank"}}));
    QVERIFY(CoreDataHelper::getAllExercise().isEmpty());
    // A dictionary lookup without entity_id finds nothing.
    QVERIFY(!CoreDataHelper::getExerciseWithDictionary({{"titleText", "Plank"}}));
}

void TestCatalogue::routineListsMatchTheirRule_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<qint64>>("ids");

    // Routines 1 easy, 2 medium, 3 hard, 4 easy favourite, 5 hard custom.
    QTest::newRow("getAllRoutines") << "getAllRoutines" << QList<qint64>{1, 2, 3, 4, 5};
    QTest::newRow("getFavoriteRoutines") << "getFavoriteRoutines" << QList<qint64>{4};
    QTest::newRow("getEasyRoutines") << "getEasyRoutines" << QList<qint64>{1, 4};
    QTest::newRow("getMediumRoutines") << "getMediumRoutines" << QList<qint64>{2};
    QTest::newRow("getHardRoutines") << "getHardRoutines" << QList<qint64>{3, 5};
    QTest::newRow("getEasyAndMediumRoutines") << "getEasyAndMediumRoutines" << QList<qint64>{1, 2, 4};
    QTest::newRow("getEasyAndHardRoutines") << "getEasyAndHardRoutines" << QList<qint64>{1, 3, 4, 5};
    QTest::newRow("getAllCustomRoutines") << "getAllCustomRoutines" << QList<qint64>{5};
}

void TestCatalogue::routineListsMatchTheirRule()
{
    QFETCH(QString, list);
    QFETCH(QList<qint64>, ids);

    // difficulties[id - 1] is the difficulty of routine id; routine 5 alone is also marked custom.
    const QStringList difficulties{"easy", "medium", "hard", "easy", "hard"};
    for (qint64 id = 1; id <= 5; ++id) {
        QVariantMap dictionary = RecordsFixture::routineDictionary(id);
        dictionary.insert("difficulty", difficulties.at(id - 1));
        if (id == 5)
            dictionary.insert("myWorkout", 1);
        CoreDataHelper::insertRoutineWithDictionary(dictionary);
    }
    // A second insert with only entity_id and favorite marks routine 4 favourite; keys left out of
    // an update keep their stored values.
    CoreDataHelper::insertRoutineWithDictionary({{"entity_id", 4}, {"favorite", 1}});

    // Maps each table name to its query, so one test body covers every list.
    const QHash<QString, std::function<QList<Routine *>()>> lists{
        {"getAllRoutines", &CoreDataHelper::getAllRoutines},
        {"getFavoriteRoutines", &CoreDataHelper::getFavoriteRoutines},
        {"getEasyRoutines", &CoreDataHelper::getEasyRoutines},
        {"getMediumRoutines", &CoreDataHelper::getMediumRoutines},
        {"getHardRoutines", &CoreDataHelper::getHardRoutines},
        {"getEasyAndMediumRoutines", &CoreDataHelper::getEasyAndMediumRoutines},
        {"getEasyAndHardRoutines", &CoreDataHelper::getEasyAndHardRoutines},
        {"getAllCustomRoutines", &CoreDataHelper::getAllCustomRoutines},
    };
    // An unknown name would give an empty std::function, which throws when called.
    QCOMPARE(sorted(RecordsFixture::idsOf(lists.value(list)())), ids);
}

void TestCatalogue::lookupsFindByKeyOrNothing()
{
    Routine *routine = RecordsFixture::addRoutine(7, {1, 2});
    QVERIFY(routine);
    QCOMPARE(CoreDataHelper::getRoutineWithDictionary({{"entity_id", 7}}), routine);
    QVERIFY(!CoreDataHelper::getRoutineWithID(8));
    // An absent identifier and a dictionary without entity_id both find nothing.
    QVERIFY(!CoreDataHelper::getRoutineWithID(std::nullopt));
    QVERIFY(!CoreDataHelper::getRoutineWithDictionary({}));
    QVERIFY(!CoreDataHelper::getExerciseWithID(3));
    QCOMPARE(sorted(RecordsFixture::idsOf(CoreDataHelper::getAllExercise())), (QList<qint64>{1, 2}));

    // Slot index 1 is the second slot, holding exercise 2.
    Pozitions *second = CoreDataHelper::getPozition(1, routine);
    QVERIFY(second);
    QCOMPARE(second->object("containsExercise"), CoreDataHelper::getExerciseWithID(2));
    // Index 2 is past the routine's two slots; a null routine or a null routine in getSetsWith
    // also finds nothing.
    QVERIFY(!CoreDataHelper::getPozition(2, routine));
    QVERIFY(!CoreDataHelper::getPozition(0, nullptr));
    QVERIFY(!CoreDataHelper::getSetsWith(CoreDataHelper::getExerciseWithID(1), nullptr));
    QVERIFY(!CoreDataHelper::GetCategoriesWithName("Abs"));
}

void TestCatalogue::categoriesComeSortedByPosition()
{
    // Inserted out of position order, so the result shows GetCategories orders by ascending
    // position and not by insertion.
    CoreDataHelper::insertCategoryWithName("Legs", 2, nullptr);
    CoreDataHelper::insertCategoryWithName("All Routines", 0, nullptr);
    CoreDataHelper::insertCategoryWithName("Abs", 1, nullptr);

    QStringList titles;
    for (Categories *category : CoreDataHelper::GetCategories())
        titles.append(category->textValue("titleName"));
    QCOMPARE(titles, (QStringList{"All Routines", "Abs", "Legs"}));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
