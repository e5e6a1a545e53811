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
const QString flagKey = QStringLiteral("newCoreData");

UserDefaults &group()
{
    return *UserDefaults::suite(QStringLiteral("group.Ixor.Trelvo.documents"));
}

qsizetype seedCount(const QString &resource)
{
    QFile file(Bundle::pathForResource(resource, QStringLiteral("json")));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll()).array().size();
}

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
    const bool covered = SeedImport::importAllPicsInCoreData();
    const bool imported = SeedImport::importOnAppearance();
    return covered && imported;
}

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

class TestSeedImport : public QObject
{
    Q_OBJECT

private slots:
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

private:
    void start(const Sandbox::Options &options = {});
    std::unique_ptr<Sandbox> m_sandbox;
};

void TestSeedImport::start(const Sandbox::Options &options)
{
    m_sandbox = std::make_unique<Sandbox>(options);
    CoreDataHelper::forgetStackForTesting();
}

void TestSeedImport::cleanup()
{
    CoreDataHelper::forgetStackForTesting();
    m_sandbox.reset();
}

void TestSeedImport::firstLaunchFillsTheStoreOnce()
{
    Sandbox::Options options;
    options.pseudoTranslate = true;
    start(options);
    QVERIFY(firstLaunch());

    const QList<Categories *> categories = CoreDataHelper::GetCategories();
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
    QVERIFY(CoreDataHelper::getAllCustomRoutines().isEmpty());
    QVERIFY(CoreDataHelper::getFavoriteRoutines().isEmpty());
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
    m_sandbox->clearLog();

    // Another appearance, and a new main screen of a later run.
    QVERIFY(!SeedImport::importOnAppearance());
    CoreDataHelper::forgetStackForTesting();
    QVERIFY(!SeedImport::importAllPicsInCoreData());
    QVERIFY(!SeedImport::importOnAppearance());
    QCOMPARE(routineIds(), before);
    QCOMPARE(CoreDataHelper::getAllExercise().size(), exercises);
    QCOMPARE(CoreDataHelper::GetCategories().size(), 20);
    QVERIFY(m_sandbox->logLines().isEmpty());
}

void TestSeedImport::theStoreDecidesWhetherToImport_data()
{
    QTest::addColumn<bool>("olderInstall");
    QTest::addColumn<bool>("groupFlag");
    QTest::addColumn<bool>("storeMarked");
    QTest::addColumn<bool>("imports");
    // A store from an older version, or one set aside and made anew, lacks the mark
    // whatever the defaults say; a lost app-group file does not empty a whole store.
    QTest::newRow("older install, unmarked store") << true << false << false << true;
    QTest::newRow("flag set, new store") << false << true << false << true;
    QTest::newRow("marked store, flag lost") << false << false << true << false;
    QTest::newRow("marked store, flag set") << false << true << true << false;
}

void TestSeedImport::theStoreDecidesWhetherToImport()
{
    QFETCH(bool, olderInstall);
    QFETCH(bool, groupFlag);
    QFETCH(bool, storeMarked);
    QFETCH(bool, imports);
    start();
    CoreDataHelper::insertRoutineWithDictionary({{QStringLiteral("entity_id"), 10001},
                                                 {QStringLiteral("titleName"), QStringLiteral("Mine")},
                                                 {QStringLiteral("myWorkout"), 1}});
    CoreDataHelper::insertRoutineWithDictionary({{QStringLiteral("entity_id"), 900001}});
    CoreDataHelper::Save();
    if (olderInstall)
        UserDefaults::standard().setValue(flagKey, QStringLiteral("anything"));
    if (groupFlag)
        group().setValue(flagKey, QStringLiteral("Done"));
    if (storeMarked)
        QVERIFY(SeedImport::markSeeded());

    QCOMPARE(SeedImport::importAllPicsInCoreData(), imports);
    QCOMPARE(SeedImport::importOnAppearance(), imports);
    QVERIFY(SeedImport::isSeeded());
    QCOMPARE(CoreDataHelper::GetCategories().size(), imports ? 20 : 0);
    QCOMPARE(CoreDataHelper::getAllExercise().size(), imports ? seedCount(QStringLiteral("exercise")) : 0);
    // The user's own routine stays either way; a routine nothing refers to goes with a wipe.
    QVERIFY(CoreDataHelper::getRoutineWithID(10001));
    QCOMPARE(CoreDataHelper::getRoutineWithID(900001) != nullptr, !imports);
    QCOMPARE(group().value(flagKey).toString(),
             (olderInstall || groupFlag || imports) ? QStringLiteral("Done") : QString());
}

void TestSeedImport::routineCutShortIsCompleted()
{
    start();
    UserDefaults::standard().setValue(QStringLiteral("arrayWithCustomObjects"), QVariantList{legacyRoutine(10001)});
    QVERIFY(firstLaunch());
    const qint64 preset = routineIds().first();
    const qsizetype presetSlots = CoreDataHelper::getRoutineWithID(preset)->havePositions().size();
    QVERIFY(presetSlots > 1);

    // As a kill between the saves of a routine's building leaves it: a slot without
    // its code row, and the last slots missing; and no mark, so the import runs again.
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    for (const qint64 id : {preset, qint64(10001)}) {
        Routine *routine = CoreDataHelper::getRoutineWithID(id);
        context->deleteObject(routine->havePositions().last());
        context->deleteObject(routine->objects(QStringLiteral("myExercises")).last());
        context->deleteObject(routine->objects(QStringLiteral("myExercises")).last());
    }
    context->setMetadataValue(QStringLiteral("TrelvoSeedImport"), QString());
    QVERIFY(CoreDataHelper::Save());
    QVERIFY(!SeedImport::isSeeded());

    QVERIFY(firstLaunch());
    Routine *own = CoreDataHelper::getRoutineWithID(10001);
    QCOMPARE(own->havePositions().size(), 2);
    QCOMPARE(own->objects(QStringLiteral("myExercises")).size(), 2);
    QCOMPARE(CoreDataHelper::getSetsWith(CoreDataHelper::getExerciseWithID(2), own)->time(), QStringLiteral("30SEC"));
    QCOMPARE(CoreDataHelper::getAllCustomRoutines().size(), 1);
    Routine *refreshed = CoreDataHelper::getRoutineWithID(preset);
    QCOMPARE(refreshed->havePositions().size(), presetSlots);
    for (qsizetype i = 0; i < presetSlots; ++i)
        QCOMPARE(refreshed->havePositions().at(i)->position(), std::optional<qint64>(i));
}

void TestSeedImport::editionPicksTheSeedFiles_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("exercises");
    QTest::addColumn<QString>("routines");
    QTest::newRow("Trelvo") << "Ixor.Trelvo" << "exercise" << "routines";
    QTest::newRow("Vintra") << "Ixor.VintraWorkoutFree" << "exercise" << "routinesVintra";
    QTest::newRow("Ferrox") << "Ixor.Ferrox30DaysFree" << "exerciseFerrox" << "routinesFerrox";
    QTest::newRow("TrelvoPRO") << "Ixor.TrelvoPRO" << "exerciseDrovikPro" << "routinesDrovikPro";
    QTest::newRow("Quimb1") << "com.Ixor.Quimb1" << "exerciseHalvent1" << "routinesHalvent1";
    QTest::newRow("LumiqFree") << "Ixor.LumiqBigAppFree" << "exerciseLumiqFree" << "routinesLumiqFree";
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
    QVERIFY(m_sandbox->logLines().filter(QStringLiteral("Seed file")).isEmpty());
}

void TestSeedImport::legacyRestTextsBecomeSeconds_data()
{
    QTest::addColumn<QVariant>("cycleRest");
    QTest::addColumn<QVariant>("exerciseRest");
    QTest::addColumn<qint64>("cycleSeconds");
    QTest::addColumn<qint64>("exerciseSeconds");
    QTest::newRow("2 Min / 30 Sec") << QVariant("2 Min") << QVariant("30 Sec") << qint64(120) << qint64(30);
    QTest::newRow("3 Min / 1 Min") << QVariant("3 Min") << QVariant("1 Min") << qint64(180) << qint64(60);
    QTest::newRow("1 Min / 1 Min") << QVariant("1 Min") << QVariant("1 Min") << qint64(60) << qint64(60);
    QTest::newRow("0 Sec / 0 Sec") << QVariant("0 Sec") << QVariant("0 Sec") << qint64(10) << qint64(20);
    QTest::newRow("other spelling") << QVariant("2 min") << QVariant("30 sec") << qint64(10) << qint64(20);
}

void TestSeedImport::legacyRestTextsBecomeSeconds()
{
    QFETCH(QVariant, cycleRest);
    QFETCH(QVariant, exerciseRest);
    QFETCH(qint64, cycleSeconds);
    QFETCH(qint64, exerciseSeconds);
    Sandbox sandbox;
    QVariantMap legacy = legacyRoutine(10001);
    legacy.insert(QStringLiteral("rest_Cycles"), cycleRest);
    legacy.insert(QStringLiteral("rest_Exercise"), exerciseRest);
    const QVariantMap dictionary = SeedImport::routineDictionaryFromLegacy(legacy);
    QCOMPARE(dictionary.value(QStringLiteral("rest_Cycles")).toLongLong(), cycleSeconds);
    QCOMPARE(dictionary.value(QStringLiteral("rest_Exercises")).toLongLong(), exerciseSeconds);
}

void TestSeedImport::legacyDictionarySkipsMissingValues_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("absentKey");
    QTest::newRow("favourite") << "favorite" << "favorite";
    QTest::newRow("cycles") << "cycles" << "cycles";
    QTest::newRow("title") << "titleName" << "titleName";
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
    QStringList keys{"cycles", "difficulty", "eachRepetitionForExercise", "entity_id", "exercises", "favorite",
                     "myWorkout", "partOfCategory", "rest_Cycles", "rest_Exercises", "titleName"};
    keys.removeOne(absentKey);
    QCOMPARE(dictionary.keys(), keys);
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
    QCOMPARE(routine->difficultyLevel(), QStringLiteral("easy"));
    QCOMPARE(routine->isMyWorkout(), std::optional<qint64>(1));
    QCOMPARE(routine->rest_Cycles_Number(), std::optional<qint64>(120));
    QCOMPARE(routine->rest_Exercises_Number(), std::optional<qint64>(30));
    QCOMPARE(routine->havePositions().size(), 2);
    QStringList categories;
    for (Categories *category : routine->partOfCategories())
        categories.append(category->titleName());
    categories.sort();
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
    const qint64 preset = [] {
        QFile file(Bundle::pathForResource(QStringLiteral("routines"), QStringLiteral("json")));
        file.open(QIODevice::ReadOnly);
        return qint64(QJsonDocument::fromJson(file.readAll()).array().at(0)[QLatin1String("entity_id")].toInteger());
    }();
    UserDefaults::standard().setValue(QStringLiteral("arrayWithCustomObjects"), QVariantList{legacyRoutine(10001)});
    UserDefaults::standard().setValue(QStringLiteral("favoriteObjects"), QVariantList{preset, 10001, 99999});
    QVERIFY(firstLaunch());

    QList<qint64> favourites;
    for (Routine *routine : CoreDataHelper::getFavoriteRoutines())
        favourites.append(routine->entity_id().value_or(-1));
    std::sort(favourites.begin(), favourites.end());
    QCOMPARE(favourites, (QList<qint64>{preset, 10001}));
}

void TestSeedImport::badSeedFilesAreSkippedAndTheImportGoesOn()
{
    start();
    CoreDataHelper::ManagedObjectContext(); // the model is read from the real bundle first
    QTemporaryDir bundle;
    auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(bundle.path() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // No "exercise" file at all; a routine file with bad elements among good ones.
    write(QStringLiteral("routines.json"),
          R"([{"entity_id": 1, "titleName": "Good", "exercises": [], "eachRepetitionForExercise": []},
              "not a dictionary",
              {"titleName": "No identifier"},
              {"entity_id": 2, "titleName": "Also good"}])");
    Bundle::setResourceRoot(bundle.path());
    UserDefaults::standard().setValue(QStringLiteral("favoriteObjects"), QVariantList{2});

    QVERIFY(firstLaunch());
    QCOMPARE(routineIds(), (QList<qint64>{1, 2}));
    QVERIFY(CoreDataHelper::getAllExercise().isEmpty());
    QCOMPARE(CoreDataHelper::getFavoriteRoutines().size(), 1);
    QCOMPARE(group().value(flagKey).toString(), QStringLiteral("Done"));
    const QStringList seedLines = m_sandbox->logLines().filter(QStringLiteral("Seed file"));
    QCOMPARE(seedLines,
             (QStringList{QStringLiteral("Seed file exercise.json is missing or unreadable"),
                          QStringLiteral("Seed file routines.json: element 1 skipped"),
                          QStringLiteral("Seed file routines.json: element 2 skipped")}));

    // A file that holds no array.
    cleanup();
    start();
    CoreDataHelper::ManagedObjectContext();
    write(QStringLiteral("routines.json"), R"({"entity_id": 1})");
    Bundle::setResourceRoot(bundle.path());
    QVERIFY(firstLaunch());
    QVERIFY(CoreDataHelper::getAllRoutines().isEmpty());
    QVERIFY(m_sandbox->logLines().contains(QStringLiteral("Seed file routines.json does not hold an array")));
}

QTEST_GUILESS_MAIN(TestSeedImport)
#include "tst_seedimport.moc"
