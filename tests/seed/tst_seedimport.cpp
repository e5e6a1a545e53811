/*
 * Tests the first-launch seeding of the store. The seeding loads categories, exercises and
 * routines from bundled JSON files and carries over routines and favourites that an older version
 * kept in user defaults. It also decides, from the store's metadata mark, the defaults flags and
 * whether a catalogue is present, whether to import again. Each test builds a fresh Sandbox
 * through start(), which also makes CoreDataHelper forget its stack so the next call builds one
 * inside that sandbox; cleanup() undoes both after every test. Most tests run firstLaunch(), which
 * calls the two SeedImport steps in the order the main screen calls them, then check the store,
 * the defaults and the sandbox log. Expected sizes come from seedCount(), which reads the same
 * bundled files the import reads, so the tests hold whatever those files contain.
 */
#include "Bundle.h"
#include "Categories.h"
#include "CoreDataHelper.h"
#include "Exercise.h"
#include "ManagedObjectContext.h"
#include "Pozitions.h"
#include "Sets.h"
#include "Routine.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Key of the import flag: the tests read it from the app-group defaults and write it to the
// standard defaults to stand for an install by an older version.
const QString flagKey = QStringLiteral("newCoreData");

// Returns the shared app-group defaults suite by reference; the pointer from suite() is
// dereferenced without a check.
UserDefaults &group()
{
    return *UserDefaults::suite(QStringLiteral("group.Ixor.Trelvo.documents"));
}

// Counts the top-level elements of a bundled JSON resource; a file that is not an array gives an
// empty array and so 0.
qsizetype seedCount(const QString &resource)
{
    QFile file(Bundle::pathForResource(resource, QStringLiteral("json")));
    // An unopenable file gives -1 rather than 0, so a comparison against a store count fails
    // instead of passing on two empty sides.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll()).array().size();
}

// Collects the entity ids of all routines in the order CoreDataHelper returns them; a routine
// without an id shows as -1, so ids stay comparable between two snapshots.
QList<qint64> routineIds()
{
    QList<qint64> ids;
    for (Routine *routine : CoreDataHelper::getAllRoutines())
        ids.append(routine->entity_id().value_or(-1));
    return ids;
}

// Both steps as the main screen runs them at its first load and appearance.
bool firstLaunch()
{
    // Both results are taken into constants before combining them, so importOnAppearance runs even
    // when the first step returns false; a plain && would skip it.
    const bool covered = SeedImport::importAllPicsInCoreData();
    const bool imported = SeedImport::importOnAppearance();
    return covered && imported;
}

// Builds a routine dictionary in the shape the older version stored under
// "arrayWithCustomObjects": exercises 1 and 2 with codes "10" and "30SEC", three cycles and rest
// texts "2 Min" and "30 Sec". The title carries the id, so two routines built from it stay
// distinguishable.
QVariantMap legacyRoutine(qint64 id)
{
    return {{QStringLiteral("cycles"), 3},
            {QStringLiteral("eachRepetitionForExercise"), QStringList{QStringLiteral("10"), QStringLiteral("30SEC")}},
            {QStringLiteral("difficulty"), QStringLiteral("hard")},
            {QStringLiteral("entity_id"), id},
            {QStringLiteral("exerciseArray"), QVariantList{1, 2}},
            {QStringLiteral("favorite"), 0},
            {QStringLiteral("myWorkout"), 1},
            {QStringLiteral("rest_Cycles"), QStringLiteral("2 Min")},
            {QStringLiteral("rest_Exercise"), QStringLiteral("30 Sec")},
            {QStringLiteral("titleName"), QStringLiteral("Old Routine %1").arg(id)}};
}
} // namespace

// Each private slot is one QtTest case; QtTest calls a slot whose name ends in _data first to fill
// the rows of the slot of the same name.
class TestSeedImport : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, including one that fails part way.
    void cleanup();

    void firstLaunchFillsTheStoreOnce();
    void laterAppearancesChangeNothing();
    void theStoreDecidesWhetherToImport_data();
    void theStoreDecidesWhetherToImport();
    void routineCutShortIsCompleted();
    void editionPicksTheSeedFiles_data();
    void editionPicksTheSeedFiles();
    void legacyRestTextsBecomeSeconds_data();
    void legacyRestTextsBecomeSeconds();
    void legacyDictionarySkipsMissingValues_data();
    void legacyDictionarySkipsMissingValues();
    void carriedOverRoutinesAreTheUsersOwn();
    void favouritesFromBothSources();
    void badSeedFilesAreSkippedAndTheImportGoesOn();
    void damagedCarryOverIsSkippedOrRepaired_data();
    void damagedCarryOverIsSkippedOrRepaired();

private:
    // Sets up a sandbox for the current test; it is called again inside a test only after
    // cleanup().
    void start(const Sandbox::Options &options = {});
    // Owns the sandbox of the running test; empty between tests.
    std::unique_ptr<Sandbox> m_sandbox;
};

void TestSeedImport::start(const Sandbox::Options &options)
{
    // Replacing the pointer destroys any earlier sandbox before the new one takes its place.
    m_sandbox = std::make_unique<Sandbox>(options);
    // Drops the cached Core Data stack, so the next helper call builds one within the new sandbox
    // rather than reusing one from an earlier test.
    CoreDataHelper::forgetStackForTesting();
}

void TestSeedImport::cleanup()
{
    // The stack is forgotten before the sandbox is destroyed, so nothing later reaches a stack
    // built inside a sandbox that no longer exists.
    CoreDataHelper::forgetStackForTesting();
    m_sandbox.reset();
}

void TestSeedImport::firstLaunchFillsTheStoreOnce()
{
    Sandbox::Options options;
    // With this option set, category titles at positions 0 and 3 come out in brackets, while those
    // at 4, 10 and 18 do not.
    options.pseudoTranslate = true;
    start(options);
    QVERIFY(firstLaunch());

    const QList<Categories *> categories = CoreDataHelper::GetCategories();
    // Twenty categories with positions 0 to 19 in order; "Leg Routines" at 10 and "Legs Routines"
    // at 18 are two separate entries.
    QCOMPARE(categories.size(), 20);
    for (int position = 0; position < 20; ++position)
        QCOMPARE(categories.at(position)->position(), std::optional<qint64>(position));
    QCOMPARE(categories.at(0)->titleName(), QStringLiteral("[All Routines]"));
    QCOMPARE(categories.at(3)->titleName(), QStringLiteral("[Hard Routines]"));
    QCOMPARE(categories.at(4)->titleName(), QStringLiteral("Abs Routines"));
    QCOMPARE(categories.at(10)->titleName(), QStringLiteral("Leg Routines"));
    QCOMPARE(categories.at(18)->titleName(), QStringLiteral("Legs Routines"));

    QCOMPARE(CoreDataHelper::getAllExercise().size(), seedCount(QStringLiteral("exercise")));
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), seedCount(QStringLiteral("routines")));
    // A seed import alone creates no routine of the user's own and marks none as favourite.
    QVERIFY(CoreDataHelper::getAllCustomRoutines().isEmpty());
    QVERIFY(CoreDataHelper::getFavoriteRoutines().isEmpty());
    // A finished import leaves "Done" under the flag key in the app-group defaults.
    QCOMPARE(group().value(flagKey).toString(), QStringLiteral("Done"));
    // Muscle categories hold the routines that name them.
    QVERIFY(!CoreDataHelper::GetCategoriesWithName(QStringLiteral("Abs Routines"))->haveRoutines().isEmpty());
}

void TestSeedImport::laterAppearancesChangeNothing()
{
    start();
    QVERIFY(firstLaunch());
    const QList<qint64> before = routineIds();
    const qsizetype exercises = CoreDataHelper::getAllExercise().size();
    // Clears the log so the last check sees only what the repeated calls write.
    m_sandbox->clearLog();

    // Another appearance, and a new main screen of a later run.
    QVERIFY(!SeedImport::importOnAppearance());
    // Forgetting the stack stands for a later run of the app, which opens the saved store afresh.
    CoreDataHelper::forgetStackForTesting();
    QVERIFY(!SeedImport::importAllPicsInCoreData());
    QVERIFY(!SeedImport::importOnAppearance());
    QCOMPARE(routineIds(), before);
    QCOMPARE(CoreDataHelper::getAllExercise().size(), exercises);
    QCOMPARE(CoreDataHelper::GetCategories().size(), 20);
    // Nothing is logged by the repeated calls: no import, no skipped elements.
    QVERIFY(m_sandbox->logLines().isEmpty());
}

void TestSeedImport::theStoreDecidesWhetherToImport_data()
{
    // Whether the standard defaults hold the flag key, as an older version left it.
    QTest::addColumn<bool>("olderInstall");
    // Whether the app-group defaults already hold "Done".
    QTest::addColumn<bool>("groupFlag");
    QTest::addColumn<bool>("catalogue"); // imported by an earlier version, which left no mark
    // Value of the store's import metadata mark: empty, "Started" or "Done".
    QTest::addColumn<QString>("mark");
    // Whether both import steps are expected to report work done.
    QTest::addColumn<bool>("imports");
    // A store from an older version, or one set aside and made anew, holds no catalogue
    // whatever the defaults say; a lost app-group file does not empty a whole store; an
    // import that started is finished whatever the defaults say.
    QTest::newRow("older install, unmarked store") << true << false << false << "" << true;
    // A group flag with an empty store still imports, because the store, not the flag, decides.
    QTest::newRow("flag set, new store") << false << true << false << "" << true;
    QTest::newRow("flag set, catalogue, no mark") << false << true << true << "" << false;
    QTest::newRow("older install, catalogue, no mark") << true << false << true << "" << false;
    // With a catalogue but no mark and no flag anywhere, the import runs again; the trace at the
    // end of the test shows what survives that wipe.
    QTest::newRow("catalogue, no mark, flag lost") << false << false << true << "" << true;
    // A "Started" mark forces a new import even though the flag says "Done" and a catalogue is
    // present.
    QTest::newRow("import started, flag set") << false << true << true << "Started" << true;
    // A "Done" mark alone suppresses the import, though the store holds no catalogue: categories
    // and exercises then stay at 0.
    QTest::newRow("marked store, flag lost") << false << false << false << "Done" << false;
    QTest::newRow("marked store, flag set") << false << true << false << "Done" << false;
}

void TestSeedImport::theStoreDecidesWhetherToImport()
{
    QFETCH(bool, olderInstall);
    QFETCH(bool, groupFlag);
    QFETCH(bool, catalogue);
    QFETCH(QString, mark);
    QFETCH(bool, imports);
    start();
    qint64 favourite = 0;
    // The catalogue rows seed the store first and then remove the group flag, leaving a catalogue
    // without the flag.
    if (catalogue) {
        QVERIFY(firstLaunch());
        group().removeObject(flagKey);
        // A preset the user made a favourite, which the seed file says is none.
        favourite = routineIds().first();
        CoreDataHelper::getRoutineWithID(favourite)->setIsFavorite(1);
    }
    // A routine marked as the user's own, which must survive every row.
    CoreDataHelper::insertRoutineWithDictionary({{QStringLiteral("entity_id"), 10001},
                                                 {QStringLiteral("titleName"), QStringLiteral("Mine")},
                                                 {QStringLiteral("myWorkout"), 1}});
    // A bare routine with only an id; rows that import expect it gone, rows that do not expect it
    // kept.
    CoreDataHelper::insertRoutineWithDictionary({{QStringLiteral("entity_id"), 900001}});
    // The mark is written to store metadata and then saved, so the import reads it from the store.
    CoreDataHelper::ManagedObjectContext()->setMetadataValue(QStringLiteral("TrelvoSeedImport"), mark);
    CoreDataHelper::Save();
    if (olderInstall)
        UserDefaults::standard().setValue(flagKey, QStringLiteral("anything"));
    if (groupFlag)
        group().setValue(flagKey, QStringLiteral("Done"));

    // Both steps must agree: each returns true exactly in the rows expected to import.
    QCOMPARE(SeedImport::importAllPicsInCoreData(), imports);
    QCOMPARE(SeedImport::importOnAppearance(), imports);
    // After the two calls the store counts as seeded in every row, whether or not they imported.
    QVERIFY(SeedImport::isSeeded());
    // For example, "marked store, flag lost" neither imports nor has a catalogue, so 0 categories;
    // "flag set, catalogue, no mark" keeps its 20 without importing.
    QCOMPARE(CoreDataHelper::GetCategories().size(), imports || catalogue ? 20 : 0);
    QCOMPARE(CoreDataHelper::getAllExercise().size(), imports || catalogue ? seedCount(QStringLiteral("exercise")) : 0);
    if (catalogue)
        QCOMPARE(CoreDataHelper::getRoutineWithID(favourite)->isFavorite(), std::optional<qint64>(1));
    // The user's own routine stays either way; a routine nothing refers to goes with a wipe.
    QVERIFY(CoreDataHelper::getRoutineWithID(10001));
    QCOMPARE(CoreDataHelper::getRoutineWithID(900001) != nullptr, !imports);
    // The flag ends as "Done" when an older install set its key, when the group flag was already
    // set, or when the import ran. Otherwise it stays empty, as in "marked store, flag lost".
    QCOMPARE(group().value(flagKey).toString(),
             (olderInstall || groupFlag || imports) ? QStringLiteral("Done") : QString());
}

void TestSeedImport::routineCutShortIsCompleted()
{
    start();
    // A carried-over routine is seeded alongside the presets, so a damaged one of each kind can be
    // checked.
    UserDefaults::standard().setValue(QStringLiteral("arrayWithCustomObjects"), QVariantList{legacyRoutine(10001)});
    QVERIFY(firstLaunch());
    const qint64 preset = routineIds().first();
    const qsizetype presetSlots = CoreDataHelper::getRoutineWithID(preset)->havePositions().size();
    // The preset needs more than one slot, so losing its last slot still leaves one behind.
    QVERIFY(presetSlots > 1);

    // As a kill between the saves of a routine's building leaves it: a slot without
    // its code row, and the last slots missing; and the mark of an import that started,
    // so the import runs again.
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // For the preset and the carried-over routine alike, the last position and the last two
    // "myExercises" entries are deleted: one slot and two code rows.
    for (const qint64 id : {preset, qint64(10001)}) {
        Routine *routine = CoreDataHelper::getRoutineWithID(id);
        context->deleteObject(routine->havePositions().last());
        context->deleteObject(routine->objects(QStringLiteral("myExercises")).last());
        context->deleteObject(routine->objects(QStringLiteral("myExercises")).last());
    }
    // The "Started" mark makes the store count as not seeded, so the next launch imports again.
    context->setMetadataValue(QStringLiteral("TrelvoSeedImport"), QStringLiteral("Started"));
    QVERIFY(CoreDataHelper::Save());
    QVERIFY(!SeedImport::isSeeded());

    QVERIFY(firstLaunch());
    Routine *own = CoreDataHelper::getRoutineWithID(10001);
    // The carried-over routine is rebuilt to its two slots and two code rows, and exercise 2 again
    // has code "30SEC".
    QCOMPARE(own->havePositions().size(), 2);
    QCOMPARE(own->objects(QStringLiteral("myExercises")).size(), 2);
    QCOMPARE(CoreDataHelper::getSetsWith(CoreDataHelper::getExerciseWithID(2), own)->time(), QStringLiteral("30SEC"));
    // Running the import again completes the existing routine rather than adding a second custom
    // one.
    QCOMPARE(CoreDataHelper::getAllCustomRoutines().size(), 1);
    Routine *refreshed = CoreDataHelper::getRoutineWithID(preset);
    QCOMPARE(refreshed->havePositions().size(), presetSlots);
    // The preset's slots come back in full with positions 0 to n-1 in order.
    for (qsizetype i = 0; i < presetSlots; ++i)
        QCOMPARE(refreshed->havePositions().at(i)->position(), std::optional<qint64>(i));
}

void TestSeedImport::editionPicksTheSeedFiles_data()
{
    // Edition identifier that the sandbox runs under.
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("exercises");
    QTest::addColumn<QString>("routines");
    QTest::newRow("Trelvo") << "Ixor.Trelvo" << "exercise" << "routines";
    QTest::newRow("Vintra") << "Ixor.VintraWorkoutFree" << "exercise" << "routinesVintra";
    QTest::newRow("Ferrox") << "Ixor.Ferrox30DaysFree" << "exerciseFerrox" << "routinesFerrox";
    QTest::newRow("TrelvoPRO") << "Ixor.TrelvoPRO" << "exerciseDrovikPro" << "routinesDrovikPro";
    QTest::newRow("Quimb1") << "com.Ixor.Quimb1" << "exerciseHalvent1" << "routinesHalvent1";
    QTest::newRow("LumiqFree") << "Ixor.LumiqBigAppFree" << "exerciseLumiqFree" << "routinesLumiqFree";
    // An identifier that matches no known edition falls back to the default file names.
    QTest::newRow("unknown") << "org.example.Other" << "exercise" << "routines";
}

void TestSeedImport::editionPicksTheSeedFiles()
{
    QFETCH(QString, edition);
    QFETCH(QString, exercises);
    QFETCH(QString, routines);
    Sandbox::Options options;
    options.edition = edition;
    start(options);
    QCOMPARE(SeedImport::exerciseResourceName(edition), exercises);
    QCOMPARE(SeedImport::routineResourceName(edition), routines);
    QVERIFY(firstLaunch());
    QCOMPARE(CoreDataHelper::getAllExercise().size(), seedCount(exercises));
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), seedCount(routines));
    // No "Seed file" warning is logged, so each file for the edition was read without skipped
    // elements.
    QVERIFY(m_sandbox->logLines().filter(QStringLiteral("Seed file")).isEmpty());
}

void TestSeedImport::legacyRestTextsBecomeSeconds_data()
{
    QTest::addColumn<QVariant>("cycleRest");
    QTest::addColumn<QVariant>("exerciseRest");
    QTest::addColumn<qint64>("cycleSeconds");
    QTest::addColumn<qint64>("exerciseSeconds");
    // Minute texts are multiplied by 60: "2 Min" gives 120 and "3 Min" gives 180, while "30 Sec"
    // stays 30.
    QTest::newRow("2 Min / 30 Sec") << QVariant("2 Min") << QVariant("30 Sec") << qint64(120) << qint64(30);
    QTest::newRow("3 Min / 1 Min") << QVariant("3 Min") << QVariant("1 Min") << qint64(180) << qint64(60);
    QTest::newRow("1 Min / 1 Min") << QVariant("1 Min") << QVariant("1 Min") << qint64(60) << qint64(60);
    // "0 Sec", like any text not recognised, falls back to 10 seconds of cycle rest and 20 of
    // exercise rest.
    QTest::newRow("0 Sec / 0 Sec") << QVariant("0 Sec") << QVariant("0 Sec") << qint64(10) << qint64(20);
    // Matching is case-sensitive: lower-case "min" and "sec" also fall back to 10 and 20.
    QTest::newRow("other spelling") << QVariant("2 min") << QVariant("30 sec") << qint64(10) << qint64(20);
}

void TestSeedImport::legacyRestTextsBecomeSeconds()
{
    QFETCH(QVariant, cycleRest);
    QFETCH(QVariant, exerciseRest);
    QFETCH(qint64, cycleSeconds);
    QFETCH(qint64, exerciseSeconds);
    // The conversion runs inside a sandbox of its own, without start() and with no store set up.
    Sandbox sandbox;
    QVariantMap legacy = legacyRoutine(10001);
    legacy.insert(QStringLiteral("rest_Cycles"), cycleRest);
    legacy.insert(QStringLiteral("rest_Exercise"), exerciseRest);
    const QVariantMap dictionary = SeedImport::routineDictionaryFromLegacy(legacy);
    QCOMPARE(dictionary.value(QStringLiteral("rest_Cycles")).toLongLong(), cycleSeconds);
    // The exercise rest is read from "rest_Exercise" but written under "rest_Exercises".
    QCOMPARE(dictionary.value(QStringLiteral("rest_Exercises")).toLongLong(), exerciseSeconds);
}

void TestSeedImport::legacyDictionarySkipsMissingValues_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("absentKey");
    QTest::newRow("favourite") << "favorite" << "favorite";
    QTest::newRow("cycles") << "cycles" << "cycles";
    QTest::newRow("title") << "titleName" << "titleName";
    // A missing "exerciseArray" removes the "exercises" key of the result, since the converted
    // dictionary uses that name.
    QTest::newRow("exercises") << "exerciseArray" << "exercises";
}

void TestSeedImport::legacyDictionarySkipsMissingValues()
{
    QFETCH(QString, missing);
    QFETCH(QString, absentKey);
    Sandbox sandbox;
    QVariantMap legacy = legacyRoutine(10001);
    legacy.remove(missing);
    const QVariantMap dictionary = SeedImport::routineDictionaryFromLegacy(legacy);
    // QVariantMap keeps keys sorted, so this list is in alphabetical order; "partOfCategory" is
    // always added by the conversion.
    QStringList keys{"cycles", "difficulty", "eachRepetitionForExercise", "entity_id", "exercises", "favorite",
                     "myWorkout", "partOfCategory", "rest_Cycles", "rest_Exercises", "titleName"};
    keys.removeOne(absentKey);
    QCOMPARE(dictionary.keys(), keys);
    // Difficulty becomes "easy", although the legacy routine says "hard".
    QCOMPARE(dictionary.value(QStringLiteral("difficulty")).toString(), QStringLiteral("easy"));
    QCOMPARE(dictionary.value(QStringLiteral("myWorkout")).toInt(), 1);
    QCOMPARE(dictionary.value(QStringLiteral("entity_id")).toLongLong(), 10001);
}

void TestSeedImport::carriedOverRoutinesAreTheUsersOwn()
{
    Sandbox::Options options;
    options.pseudoTranslate = true;
    start(options);
    UserDefaults::standard().setValue(QStringLiteral("arrayWithCustomObjects"),
                                      QVariantList{legacyRoutine(10001), legacyRoutine(10002)});
    QVERIFY(firstLaunch());

    const QList<Routine *> own = CoreDataHelper::getAllCustomRoutines();
    QCOMPARE(own.size(), 2);
    Routine *routine = CoreDataHelper::getRoutineWithID(10001);
    QVERIFY(routine);
    // The imported routine keeps the converted values: "easy", myWorkout 1, rests of 120 and 30
    // seconds, and one slot for each of its two exercises.
    QCOMPARE(routine->difficultyLevel(), QStringLiteral("easy"));
    QCOMPARE(routine->isMyWorkout(), std::optional<qint64>(1));
    QCOMPARE(routine->rest_Cycles_Number(), std::optional<qint64>(120));
    QCOMPARE(routine->rest_Exercises_Number(), std::optional<qint64>(30));
    QCOMPARE(routine->havePositions().size(), 2);
    QStringList categories;
    for (Categories *category : routine->partOfCategories())
        categories.append(category->titleName());
    categories.sort();
    // Sorted because the order of partOfCategories() is not relied on.
    QCOMPARE(categories, (QStringList{"[All Routines]", "[My Workouts]"}));
    // "My Workouts" is made by the routine insert, without a position.
    Categories *mine = CoreDataHelper::GetCategoriesWithName(QStringLiteral("[My Workouts]"));
    QVERIFY(mine);
    QVERIFY(!mine->position().has_value());
    QCOMPARE(mine->haveRoutines().size(), 2);
    // The carry-over is read, never changed.
    QCOMPARE(UserDefaults::standard().value(QStringLiteral("arrayWithCustomObjects")).toList().size(), 2);
}

void TestSeedImport::favouritesFromBothSources()
{
    start();
    // Reads the entity id of the first preset straight from the bundled routines file, independent
    // of what the import stores.
    const qint64 preset = [] {
        QFile file(Bundle::pathForResource(QStringLiteral("routines"), QStringLiteral("json")));
        file.open(QIODevice::ReadOnly);
        return qint64(QJsonDocument::fromJson(file.readAll()).array().at(0)[QLatin1String("entity_id")].toInteger());
    }();
    UserDefaults::standard().setValue(QStringLiteral("arrayWithCustomObjects"), QVariantList{legacyRoutine(10001)});
    // The favourites list names a preset, a carried-over routine and an id, 99999, that matches no
    // routine.
    UserDefaults::standard().setValue(QStringLiteral("favoriteObjects"), QVariantList{preset, 10001, 99999});
    QVERIFY(firstLaunch());

    QList<qint64> favourites;
    for (Routine *routine : CoreDataHelper::getFavoriteRoutines())
        favourites.append(routine->entity_id().value_or(-1));
    std::sort(favourites.begin(), favourites.end());
    // Only the two ids that exist become favourites; the unknown one is dropped without failing
    // the launch.
    QCOMPARE(favourites, (QList<qint64>{preset, 10001}));
}

void TestSeedImport::badSeedFilesAreSkippedAndTheImportGoesOn()
{
    start();
    // Loads the data model while the resource root is still the real bundle; the temporary bundle
    // below holds only JSON files.
    CoreDataHelper::ManagedObjectContext(); // the model is read from the real bundle first
    QTemporaryDir bundle;
    // Writes a file into the temporary bundle; QVERIFY inside the lambda only returns from the
    // lambda, so the test goes on after a failed open.
    auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(bundle.path() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // An exercise file and a routine file with bad elements among good ones.
    write(QStringLiteral("exercise.json"), R"([{"entity_id": 5, "titleText": "Squat"}, 7])");
    // Element 1 is a string and element 2 has no entity_id; both are skipped. Routine 2 names
    // exercise 6, which does not exist, and keeps only exercise 5. Routine 3 names only exercise 6
    // and is left out.
    write(QStringLiteral("routines.json"),
          R"([{"entity_id": 1, "titleName": "Good", "exercises": [5], "eachRepetitionForExercise": ["10"]},
              "not a dictionary",
              {"titleName": "No identifier"},
              {"entity_id": 2, "titleName": "Also good", "exercises": [5, 6]},
              {"entity_id": 3, "titleName": "Nothing to do", "exercises": [6]}])");
    Bundle::setResourceRoot(bundle.path());
    // Routine 2 is a favourite, although it loses one of its exercises.
    UserDefaults::standard().setValue(QStringLiteral("favoriteObjects"), QVariantList{2});

    QVERIFY(firstLaunch());
    QCOMPARE(routineIds(), (QList<qint64>{1, 2}));
    QCOMPARE(CoreDataHelper::getAllExercise().size(), 1);
    QCOMPARE(CoreDataHelper::getRoutineWithID(2)->havePositions().size(), 1);
    QCOMPARE(CoreDataHelper::getFavoriteRoutines().size(), 1);
    QCOMPARE(group().value(flagKey).toString(), QStringLiteral("Done"));
    const QStringList seedLines = m_sandbox->logLines().filter(QStringLiteral("Seed file"));
    // Indices in the log are zero-based positions in the file's array, and the exact list also
    // shows that no other element was reported.
    QCOMPARE(seedLines,
             (QStringList{QStringLiteral("Seed file exercise.json: element 1 skipped"),
                          QStringLiteral("Seed file routines.json: element 1 skipped"),
                          QStringLiteral("Seed file routines.json: element 2 skipped")}));
    QVERIFY(m_sandbox->logLines().contains(
        QStringLiteral("The routine \"Nothing to do\" has no exercise that can be found and was not imported")));

    // A file that holds no array.
    cleanup();
    start();
    CoreDataHelper::ManagedObjectContext();
    // An object at the top level instead of an array: the whole file is logged and no routine is
    // imported.
    write(QStringLiteral("routines.json"), R"({"entity_id": 1})");
    Bundle::setResourceRoot(bundle.path());
    QVERIFY(firstLaunch());
    QVERIFY(CoreDataHelper::getAllRoutines().isEmpty());
    QVERIFY(m_sandbox->logLines().contains(QStringLiteral("Seed file routines.json does not hold an array")));
}

void TestSeedImport::damagedCarryOverIsSkippedOrRepaired_data()
{
    // Each entry replaces the key of that name in the otherwise valid legacy routine.
    QTest::addColumn<QVariantMap>("changes");     // to a valid carried-over routine
    QTest::addColumn<QVariantList>("exercises"); // of its slots, in order; empty: not imported
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<qint64>("cycles");
    QTest::addColumn<QString>("title");
    const QString title = QStringLiteral("Old Routine 10001");
    const QString exercisesKey = QStringLiteral("exerciseArray");
    const QString codesKey = QStringLiteral("eachRepetitionForExercise");
    const QStringList codes{QStringLiteral("10"), QStringLiteral("30SEC")};
    QTest::newRow("valid") << QVariantMap() << QVariantList{1, 2} << codes << qint64(3) << title;
    QTest::newRow("five slots, no exercises")
        << QVariantMap{{exercisesKey, QVariantList()}, {codesKey, QStringList(5, QStringLiteral("10"))}}
        << QVariantList() << QStringList() << qint64(0) << QString();
    QTest::newRow("exercises unknown") << QVariantMap{{exercisesKey, QVariantList{9001, 9002}}} << QVariantList()
                                       << QStringList() << qint64(0) << QString();
    QTest::newRow("exercises not a list") << QVariantMap{{exercisesKey, QStringLiteral("1, 2")}} << QVariantList()
                                          << QStringList() << qint64(0) << QString();
    // Unknown id 9001 and the text "x" are dropped together with their codes "A" and "B", leaving
    // exercises 1 and 2 with "10" and "30SEC".
    QTest::newRow("some exercises unknown")
        << QVariantMap{{exercisesKey, QVariantList{9001, 1, QStringLiteral("x"), 2}},
                       {codesKey, QStringList{QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("30SEC")}}}
        << QVariantList{1, 2} << codes << qint64(3) << title;
    // Zero and negative cycle counts are raised to 1.
    QTest::newRow("no cycles") << QVariantMap{{QStringLiteral("cycles"), 0}} << QVariantList{1, 2} << codes << qint64(1) << title;
    QTest::newRow("negative cycles") << QVariantMap{{QStringLiteral("cycles"), -3}} << QVariantList{1, 2} << codes << qint64(1)
                                     << title;
    // A title of 1 MB whose 200th character is the second half of an emoji.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\xAA");
    // 199 'a' characters followed by the emoji put its second half at index 199. The expected
    // title stops at 199 characters, so the cut drops the whole pair rather than leaving half of
    // it.
    const QString longTitle = QString(199, QLatin1Char('a')) + emoji + QString(1 << 20, QLatin1Char('b'));
    QTest::newRow("long title") << QVariantMap{{QStringLiteral("titleName"), longTitle}} << QVariantList{1, 2} << codes
                                << qint64(3) << QString(199, QLatin1Char('a'));
    // A 5000-character code is cut to 200 characters; the other code stays as it was.
    QTest::newRow("long code")
        << QVariantMap{{codesKey, QStringList{QString(5000, QLatin1Char('9')), QStringLiteral("30SEC")}}}
        << QVariantList{1, 2} << QStringList{QString(200, QLatin1Char('9')), QStringLiteral("30SEC")} << qint64(3) << title;
    QVariantList many;
    QStringList manyCodes;
    // 1,520 slots that cycle through exercises 1 to 70, each with code "10"; all are kept, in
    // order.
    for (int i = 0; i < 1520; ++i) {
        many << 1 + i % 70;
        manyCodes << QStringLiteral("10");
    }
    // 1,048,576 copies of U+00E9 are cut to 200, and -3 cycles become 1.
    QTest::newRow("1,520 slots, -3 cycles, 1 MB title")
        << QVariantMap{{exercisesKey, many}, {codesKey, manyCodes}, {QStringLiteral("cycles"), -3},
                       {QStringLiteral("titleName"), QString(1 << 20, QChar(0x00e9))}}
        << many << manyCodes << qint64(1) << QString(200, QChar(0x00e9));
}

// Routines an older version left in the user defaults, damaged, through the import:
// each is repaired or left out, as the player needs it, and a valid one beside it is
// kept as it was.
void TestSeedImport::damagedCarryOverIsSkippedOrRepaired()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QVariantList, exercises);
    QFETCH(QStringList, codes);
    QFETCH(qint64, cycles);
    QFETCH(QString, title);
    start();
    QVariantMap damaged = legacyRoutine(10001);
    // insert() overwrites the keys of the valid routine with the damaged values.
    for (auto change = changes.cbegin(); change != changes.cend(); ++change)
        damaged.insert(change.key(), change.value());
    // The damaged routine comes first, and the valid one after it must still be imported
    // unchanged.
    UserDefaults::standard().setValue(QStringLiteral("arrayWithCustomObjects"), QVariantList{damaged, legacyRoutine(10002)});
    QVERIFY(firstLaunch());

    Routine *valid = CoreDataHelper::getRoutineWithID(10002);
    QVERIFY(valid);
    QCOMPARE(valid->titleName(), QStringLiteral("Old Routine 10002"));
    QCOMPARE(valid->cyclesNumber(), std::optional<qint64>(3));
    QCOMPARE(valid->havePositions().size(), 2);

    Routine *routine = CoreDataHelper::getRoutineWithID(10001);
    // An empty expected list means the damaged routine is not imported and exactly one "was not
    // imported" line is logged.
    if (exercises.isEmpty()) {
        QVERIFY(!routine);
        QCOMPARE(CoreDataHelper::getAllCustomRoutines().size(), 1);
        QCOMPARE(m_sandbox->logLines().filter(QStringLiteral("was not imported")).size(), 1);
        return;
    }
    QVERIFY(routine);
    QCOMPARE(routine->titleName(), title);
    QCOMPARE(routine->cyclesNumber(), std::optional<qint64>(cycles));
    const QList<Pozitions *> positions = routine->havePositions();
    QCOMPARE(positions.size(), exercises.size());
    QStringList codesNow;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        // Each slot's exercise must match the expected id at the same index, so both order and
        // count are checked.
        QCOMPARE(positions.at(i)->containsExercise()->entity_id(), std::optional<qint64>(exercises.at(i).toLongLong()));
        // The code is read from the Sets row of the slot's exercise within this routine.
        codesNow << CoreDataHelper::getSetsWith(positions.at(i)->containsExercise(), routine)->time();
    }
    QCOMPARE(codesNow, codes);
    // A repaired routine is not reported as left out.
    QVERIFY(m_sandbox->logLines().filter(QStringLiteral("was not imported")).isEmpty());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSeedImport)
#include "tst_seedimport.moc"
