#include "../migration/LegacyStore.h"
#include "../store/StoreFixture.h"
#include "AlertView.h"
#include "Application.h"
#include "BodyTrackerVC.h"
#include "Button.h"
#include "Bundle.h"
#include "CenterVC.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "FaultVfs.h"
#include "FileLocations.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "MySidePanelController.h"
#include "NavigationController.h"
#include "PlayedRoutine.h"
#include "Pozitions.h"
#include "Routine.h"
#include "Sets.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "SmallDisk.h"
#include "StoreNotices.h"
#include "TextField.h"
#include "Total_Time_Routines.h"
#include "User.h"
#include "UserDefaults.h"
#include "ZPCoreDataController.h"
#include "ZPMigrationManager.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStorageInfo>
#include <QtTest>

#include <memory>

#include <sqlite3.h>
#include <sys/fsuid.h>
#include <unistd.h>

// The real launch (migration check, main screen, wipe and import) on store files that
// are damaged, missing, older or in the way, and what the user then sees and keeps.
class TestDataLaunch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storeSetAsideGetsTheCatalogueAndOneAlert_data();
    void storeSetAsideGetsTheCatalogueAndOneAlert();
    void storeThatCannotBeOpenedSaysSoAndWritesNoFlag_data();
    void storeThatCannotBeOpenedSaysSoAndWritesNoFlag();
    void upgradeKeepsEverythingOfTheUsers_data();
    void upgradeKeepsEverythingOfTheUsers();
    void upgradeThatCannotFinishIsSaidAndTriedAgain_data();
    void upgradeThatCannotFinishIsSaidAndTriedAgain();
    void historySavedInTheAppSurvivesASecondImport();
    void unreadableHistoryArchiveIsKeptBesideTheStore();
    void commitThatFailsIsSaidByTheScreenThatAsked();
    void storeThatCannotBeWrittenIsShownAndSaidAtLaunch_data();
    void storeThatCannotBeWrittenIsShownAndSaidAtLaunch();
    void firstImportWithoutRoomSaysSoAndRunsAgain_data();
    void firstImportWithoutRoomSaysSoAndRunsAgain();

private:
    // One run of the app up to its listed main screen; the app stays until the next.
    // beforeImport runs once the main screen has covered itself, before the import fills
    // the store.
    CenterVC *launch(const std::function<void()> &beforeImport = {});
    void quit();
    static QString storePath() { return ZPCoreDataController::sharedInstance().sourceStoreURL(); }
    static QString containerPath() { return QFileInfo(storePath()).path(); }
    static QJsonArray seedFile(const QString &name);
    static qsizetype seedRoutineCount() { return seedFile(QStringLiteral("routines")).size(); }
    // What an existing user's store holds, and a launch must keep.
    struct UsersData
    {
        QList<qint64> favourites;
        QMap<qint64, qsizetype> ownSlots; // identifier: number of exercises
        QMap<QDate, QList<qint64>> days;  // each day's routines in order
        int repetitions = 0;
    };
    void writeModel4Store(UsersData *users);
    // Read as the screens read them.
    void checkUsersData(const UsersData &users);

    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<Application> m_app;
    bool m_covered = false; // whether the last launch's main screen covered itself
};

namespace {
const QString groupFlagKey = QStringLiteral("newCoreData");
const QDate workoutDay(2026, 3, 10); // the sandbox's today
const uid_t unprivileged = 65534;

UserDefaults &group()
{
    return *UserDefaults::suite(SeedImport::suiteName);
}

QString shownAlertMessage(CenterVC *screen)
{
    AlertView *alert = AlertView::shownOver(screen);
    return alert ? alert->title() + QLatin1Char('|') + alert->message() + QLatin1Char('|') + alert->selectableText()
                 : QString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A workout of every slot of the routine, saved the way the player saves it.
bool saveWorkout(Routine *routine)
{
    PlayedRoutine played(routine);
    WorkoutResult result{600, 90, 2, 102, {}};
    for (qsizetype i = 0; i < played.exerciseArray().size(); ++i)
        result.repsPerExercise << int(10 + i);
    return played.addElementsToSaveAndExitButton(result);
}

// Everything the statistics screens read of one routine's history, through their calls.
void checkHistoryAttached(qint64 routineId, const QString &context)
{
    const QByteArray where = context.toUtf8();
    Routine *routine = CoreDataHelper::getRoutineWithID(routineId);
    QVERIFY2(routine, where.constData());
    Total_Time_Routines *total = CoreDataHelper::getTotalTimeForRoutines(routine);
    QVERIFY2(total && total->workoutLength().value_or(0) > 0, where.constData());
    bool listed = false;
    for (Routine *done : CoreDataHelper::getRoutinesAtDate(QDateTime(workoutDay, QTime(12, 0), Qt::UTC)))
        listed |= done->entity_id() == routineId;
    QVERIFY2(listed, where.constData());
    QVERIFY2(!CoreDataHelper::getAllDatesWorkoutForRoutine(routine).isEmpty(), where.constData());
    int rows = 0;
    for (Pozitions *slot : routine->havePositions()) {
        Exercise *exercise = slot->containsExercise();
        QVERIFY2(exercise, where.constData());
        rows += int(CoreDataHelper::getHistoryForExercise(exercise, routine).size());
    }
    QVERIFY2(rows > 0, where.constData());
}
} // namespace

void TestDataLaunch::init()
{
    m_sandbox = std::make_unique<Sandbox>();
    StoreNotices::take();
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
}

void TestDataLaunch::cleanup()
{
    quit();
    m_sandbox.reset();
}

CenterVC *TestDataLaunch::launch(const std::function<void()> &beforeImport)
{
    quit();
    m_app = std::make_unique<Application>();
    m_app->launch();
    if (beforeImport)
        beforeImport();
    auto *navigation = qobject_cast<NavigationController *>(m_app->root()->centerPanel());
    auto *screen = navigation ? qobject_cast<CenterVC *>(navigation->viewControllers().value(0)) : nullptr;
    m_covered = screen && screen->imageViewOf();
    // Once the main screen is up and uncovered, the import, if any, is over.
    if (screen && !QTest::qWaitFor([screen] { return !screen->imageViewOf() && screen->isVisible(); }, 20000))
        return nullptr;
    return screen;
}

void TestDataLaunch::quit()
{
    m_app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
    UserDefaults::resetAll(); // read again from the files, as a new run would
}

QJsonArray TestDataLaunch::seedFile(const QString &name)
{
    QFile file(Bundle::pathForResource(name, QStringLiteral("json")));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).array();
}

void TestDataLaunch::storeSetAsideGetsTheCatalogueAndOneAlert_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("keptFile"); // start of the kept file's name; empty: nothing to keep
    QTest::newRow("zero-byte store") << "zero" << "";
    QTest::newRow("garbage store") << "garbage" << "Model.sqlite.backup-";
    QTest::newRow("newer-model store") << "newer" << "Model.sqlite.backup-";
    QTest::newRow("journal without store") << "journal" << "Model.sqlite.backup-";
}

void TestDataLaunch::storeSetAsideGetsTheCatalogueAndOneAlert()
{
    QFETCH(QString, damage);
    QFETCH(QString, keptFile);
    // The defaults say the catalogue was imported long ago; the store must say it too.
    group().setValue(groupFlagKey, QStringLiteral("Done"));
    group().synchronize();
    if (damage == QLatin1String("zero")) {
        writeFile(storePath(), {});
    } else if (damage == QLatin1String("garbage")) {
        writeFile(storePath(), QByteArray(8192, 'x'));
    } else if (damage == QLatin1String("journal")) {
        writeFile(storePath() + QStringLiteral("-wal"), QByteArray(4096, 'w'));
    } else {
        TestBundle newer;
        const ManagedObjectModel model = newer.addVersion(QStringLiteral("Model 9"), testModelJson);
        Bundle::setResourceRoot({});
        OpenStore store(model, storePath());
        QVERIFY(store.isOpen());
        store.ctx().insertNewObject(QStringLiteral("Plan"));
        QVERIFY(store.ctx().save());
    }

    CenterVC *screen = launch();
    QVERIFY(screen);
    QVERIFY(SeedImport::isSeeded());
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), seedRoutineCount());
    QCOMPARE(screen->arrayOfObjectsToShowOnScreen().size(), seedRoutineCount());

    const QStringList kept = QDir(containerPath()).entryList({QStringLiteral("Model.sqlite.*")}, QDir::Files);
    if (keptFile.isEmpty()) {
        QVERIFY(kept.isEmpty());
        QVERIFY(!AlertView::shownOver(screen));
    } else {
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().startsWith(keptFile));
        QVERIFY(shownAlertMessage(screen).startsWith(QStringLiteral("Your data could not be read|")));
        QVERIFY2(shownAlertMessage(screen).contains(QDir(containerPath()).filePath(kept.first())),
                 qPrintable(shownAlertMessage(screen)));
    }

    // Said once: the next start finds a good store and says nothing.
    screen = launch();
    QVERIFY(!AlertView::shownOver(screen));
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), seedRoutineCount());
}

void TestDataLaunch::storeThatCannotBeOpenedSaysSoAndWritesNoFlag_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder where the store goes") << "store";
    QTest::newRow("a file where its folder goes") << "container";
}

void TestDataLaunch::storeThatCannotBeOpenedSaysSoAndWritesNoFlag()
{
    QFETCH(QString, obstacle);
    const QString store = storePath();
    const QString container = containerPath();
    if (obstacle == QLatin1String("store")) {
        QVERIFY(QDir().mkpath(store));
    } else {
        QVERIFY(QDir(container).removeRecursively());
        writeFile(container, "in the way");
    }
    UserDefaults::standard().setValue(groupFlagKey, QStringLiteral("Done")); // an older install's marker
    UserDefaults::standard().synchronize();

    CenterVC *screen = launch();
    QVERIFY(screen);
    const QString said = shownAlertMessage(screen);
    QVERIFY2(said.startsWith(QStringLiteral("Your data cannot be saved|")), qPrintable(said));
    QVERIFY2(said.contains(store), qPrintable(said));
    QVERIFY(!group().contains(groupFlagKey));
    QVERIFY(!QFileInfo::exists(FileLocations::preferencesDirectory() + QStringLiteral("/group.Ixor.Trelvo.documents.json")));

    // A workout saved now reports that it failed, so the player says so instead of
    // leaving as if it were saved.
    QVERIFY(!saveWorkout(CoreDataHelper::ManagedObjectContext()->insertNewObject<Routine>()));
}

// An existing user's "Model 4" store, as an older version left it: own routines (one
// without a favourite value), favourites, days of two routines and repetitions rows,
// and a preset the current catalogue no longer has.
void TestDataLaunch::writeModel4Store(UsersData *users)
{
    const QJsonArray seedRoutines = seedFile(QStringLiteral("routines"));
    const qint64 presetA = seedRoutines.at(0)[QLatin1String("entity_id")].toInteger();
    const qint64 presetB = seedRoutines.at(3)[QLatin1String("entity_id")].toInteger();
    QDir().mkpath(containerPath());
    LegacyStore store(QStringLiteral("Model 4"), storePath());
    QVERIFY(store.isValid());
    QList<ManagedObject *> exercises;
    for (const QJsonValue &exercise : seedFile(QStringLiteral("exercise")))
        exercises << store.insert(QStringLiteral("Exercise"),
                                  {{QStringLiteral("entity_id"), exercise[QLatin1String("entity_id")].toInteger()}});
    const auto own = [&](qint64 id, const QVariantList &exerciseIds, const QVariant &favorite) {
        QVariantMap values{{QStringLiteral("entity_id"), id},
                           {QStringLiteral("titleName"), QStringLiteral("Mine %1").arg(id)},
                           {QStringLiteral("cycles"), 3},
                           {QStringLiteral("difficulty"), QStringLiteral("easy")},
                           {QStringLiteral("rest_Cycles"), QStringLiteral("1 Min")},
                           {QStringLiteral("rest_Exercises"), QStringLiteral("30 Sec")},
                           {QStringLiteral("myWorkout"), 1},
                           {QStringLiteral("eachRepetitionForExercise"), QVariantList(exerciseIds.size(), QStringLiteral("12"))},
                           {QStringLiteral("exerciseArray"), exerciseIds}};
        if (favorite.isValid())
            values.insert(QStringLiteral("favorite"), favorite);
        users->ownSlots.insert(id, exerciseIds.size());
        return store.routine(values);
    };
    // Presets first, as the older app stored them; the first own routine has no
    // favourite value at all.
    ManagedObject *first = store.routine({{QStringLiteral("entity_id"), presetA}, {QStringLiteral("myWorkout"), 0},
                                          {QStringLiteral("favorite"), 1}});
    ManagedObject *second = store.routine({{QStringLiteral("entity_id"), presetB}, {QStringLiteral("myWorkout"), 0},
                                           {QStringLiteral("favorite"), 0}});
    ManagedObject *mine = own(10001, {1, 2}, {});
    own(10002, {3, 4, 5}, 1);
    // A preset that the current catalogue no longer has.
    ManagedObject *dropped = store.routine({{QStringLiteral("entity_id"), 987654},
                                            {QStringLiteral("titleName"), QStringLiteral("Gone")},
                                            {QStringLiteral("myWorkout"), 0}});
    users->favourites = {presetA, 10002};
    store.addHistory({mine, first, dropped}, exercises, workoutDay.addDays(-2), 3);
    for (int d = 0; d < 3; ++d)
        users->days.insert(workoutDay.addDays(d - 2), {QList<qint64>{10001, presetA, 987654}.at(d)});
    users->repetitions = 3 * 6;
    const QDate twoRoutinesDay = workoutDay.addDays(1);
    ManagedObject *day = store.insert(QStringLiteral("Date_Workouts"), {{QStringLiteral("day"), twoRoutinesDay.day()},
                                                                       {QStringLiteral("month"), twoRoutinesDay.month()},
                                                                       {QStringLiteral("year"), twoRoutinesDay.year()}});
    day->setObjects(QStringLiteral("workoutsThisDay"), {mine, second});
    for (ManagedObject *routine : {mine, second}) {
        ManagedObject *row = store.insert(QStringLiteral("History_Repetitions"), {{QStringLiteral("reps"), 12}});
        row->setObject(QStringLiteral("dateOfWorkouts"), day);
        row->setObject(QStringLiteral("forRoutine"), routine);
        row->setObject(QStringLiteral("forExercise"), exercises.at(1));
        ++users->repetitions;
    }
    users->days.insert(twoRoutinesDay, {10001, presetB});
    QVERIFY(store.save());
}

void TestDataLaunch::checkUsersData(const UsersData &users)
{
    QList<qint64> favourites = users.favourites;
    std::sort(favourites.begin(), favourites.end());
    QList<qint64> favouritesNow;
    for (Routine *routine : CoreDataHelper::getFavoriteRoutines())
        favouritesNow << routine->entity_id().value_or(-1);
    std::sort(favouritesNow.begin(), favouritesNow.end());
    QCOMPARE(favouritesNow, favourites);
    QMap<qint64, qsizetype> ownNow;
    for (Routine *routine : CoreDataHelper::getAllCustomRoutines())
        ownNow.insert(routine->entity_id().value_or(-1), routine->havePositions().size());
    QCOMPARE(ownNow, users.ownSlots);
    for (auto day = users.days.cbegin(); day != users.days.cend(); ++day) {
        Date_Workouts *record = CoreDataHelper::getDateWorkoutsWith(day.key().day(), day.key().month(), day.key().year());
        QVERIFY2(record, qPrintable(day.key().toString()));
        QList<qint64> routines;
        for (Routine *routine : record->workoutsThisDay())
            routines << routine->entity_id().value_or(-1);
        QCOMPARE(routines, day.value());
    }
    const QList<History_Repetitions *> rows = CoreDataHelper::ManagedObjectContext()->fetch<History_Repetitions>(
        FetchRequest(History_Repetitions::entityName()));
    QCOMPARE(rows.size(), users.repetitions);
    for (History_Repetitions *row : rows) {
        QVERIFY(row->forRoutine() && row->forRoutine()->entity_id());
        QVERIFY(row->forExercise() && row->forExercise()->entity_id());
        QVERIFY(row->dateOfWorkouts());
    }
}

void TestDataLaunch::upgradeKeepsEverythingOfTheUsers_data()
{
    QTest::addColumn<bool>("older"); // a "Model 4" store, else one of the current model
    QTest::newRow("current model, seeded by an earlier version") << false;
    QTest::newRow("Model 4") << true;
}

// An existing user's store, with own routines, favourites, days of two routines and
// repetitions rows, through the launch that first meets it: everything kept and linked,
// each day's routines in their order; a catalogue that is there is not imported again;
// after a migration the user's original file is the backup.
void TestDataLaunch::upgradeKeepsEverythingOfTheUsers()
{
    QFETCH(bool, older);
    const QJsonArray seedRoutines = seedFile(QStringLiteral("routines"));
    const qint64 presetA = seedRoutines.at(0)[QLatin1String("entity_id")].toInteger();
    const qint64 presetB = seedRoutines.at(3)[QLatin1String("entity_id")].toInteger();
    UsersData users;
    if (older) {
        writeModel4Store(&users);
        if (QTest::currentTestFailed())
            return;
    } else {
        // The earlier version's first start imported the catalogue; then the user's own
        // routines, favourites and workouts, two of them on one day.
        QVERIFY(launch());
        for (const qint64 id : {qint64(10000), qint64(10001)}) {
            const QVariantList exercises = id == 10000 ? QVariantList{3, 4, 5} : QVariantList{6, 7, 8, 9, 10};
            QVERIFY(CoreDataHelper::insertRoutineWithDictionary(
                {{QStringLiteral("entity_id"), id},
                 {QStringLiteral("titleName"), QStringLiteral("Mine %1").arg(id)},
                 {QStringLiteral("myWorkout"), 1},
                 {QStringLiteral("exercises"), exercises},
                 {QStringLiteral("eachRepetitionForExercise"), QVariantList(exercises.size(), QStringLiteral("10"))}}));
            users.ownSlots.insert(id, exercises.size());
        }
        users.favourites = {presetA, presetB, 10001};
        for (const qint64 id : std::as_const(users.favourites))
            CoreDataHelper::getRoutineWithID(id)->setIsFavorite(1);
        // The catalogue of the earlier version said this; an import would put the
        // current one's title back.
        CoreDataHelper::getRoutineWithID(presetB)->setTitleName(QStringLiteral("Earlier title"));
        QVERIFY(CoreDataHelper::Save());
        QVERIFY(saveWorkout(CoreDataHelper::getRoutineWithID(10001)));
        QVERIFY(saveWorkout(CoreDataHelper::getRoutineWithID(presetB)));
        users.days.insert(workoutDay, {10001, presetB});
        m_sandbox->advance(86400);
        QVERIFY(saveWorkout(CoreDataHelper::getRoutineWithID(10000)));
        users.days.insert(workoutDay.addDays(1), {10000});
        users.repetitions = int(CoreDataHelper::ManagedObjectContext()->countForFetchRequest(
            FetchRequest(History_Repetitions::entityName())));
        QVERIFY(users.repetitions >= 5 + 6 + 3);
        quit();
        // The earlier version marked nothing in the store: only its flag in the defaults
        // says that the catalogue was imported.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(storePath()).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "DELETE FROM Z_METADATA WHERE Z_KEY = 'TrelvoSeedImport'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(group().contains(groupFlagKey));
    }
    QFile file(storePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();

    CenterVC *screen = launch();
    QVERIFY(screen);
    QVERIFY(!AlertView::shownOver(screen));
    QCOMPARE(m_covered, older);
    QVERIFY(SeedImport::isSeeded());
    if (!older)
        QCOMPARE(CoreDataHelper::getRoutineWithID(presetB)->titleName(), QStringLiteral("Earlier title"));

    checkUsersData(users);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), seedRoutineCount() + users.ownSlots.size() + (older ? 1 : 0));
    if (older) {
        // The day of two routines reads the same after a restart, and a workout saved
        // later that day comes last, in the running app and in the file.
        const QDate twoRoutinesDay = workoutDay.addDays(1);
        const auto routinesAt = [twoRoutinesDay] {
            QList<qint64> ids;
            for (Routine *routine : CoreDataHelper::getRoutinesAtDate(QDateTime(twoRoutinesDay, QTime(12, 0), Qt::UTC)))
                ids << routine->entity_id().value_or(-1);
            return ids;
        };
        QList<qint64> expected = users.days.value(twoRoutinesDay);
        QCOMPARE(routinesAt(), expected);
        m_sandbox->advance(86400);
        QVERIFY(saveWorkout(CoreDataHelper::getRoutineWithID(presetA)));
        expected << presetA;
        QCOMPARE(routinesAt(), expected);
        QVERIFY(launch());
        QCOMPARE(routinesAt(), expected);
    }

    // After a migration of several steps the user's own file is the one backup.
    const QStringList backups = QDir(containerPath()).entryList({QStringLiteral("Model.sqlite.*")}, QDir::Files);
    if (older) {
        QCOMPARE(backups, QStringList{QStringLiteral("Model.sqlite.before-migration")});
        QFile backup(QDir(containerPath()).filePath(backups.first()));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QVERIFY(backup.readAll() == original);
        QCOMPARE(CoreDataHelper::getRoutineWithID(987654)->titleName(), QStringLiteral("Gone"));
    } else {
        QCOMPARE(backups, QStringList());
    }
    QVERIFY(QDir(FileLocations::dataRoot() + QStringLiteral("/tmp")).isEmpty());
    QCOMPARE(QFileInfo(FileLocations::dataRoot()).permissions()
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());
}

void TestDataLaunch::upgradeThatCannotFinishIsSaidAndTriedAgain_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("write"); // which write of the upgrade fails
    QTest::newRow("disk full at the first write") << "full" << 1;
    QTest::newRow("I/O error at a later write") << "io" << 120;
    QTest::newRow("user defaults cannot be written") << "defaults" << 0;
    QTest::newRow("volume too small") << "volume" << 0;
}

// The launch that meets an older store and cannot finish its upgrade says why over the
// main screen, saves nothing (a workout answers that it was not saved) and leaves the
// store, the files folder and the defaults as they were; the next start, without the
// fault, carries everything of the user's over.
void TestDataLaunch::upgradeThatCannotFinishIsSaidAndTriedAgain()
{
    QFETCH(QString, fault);
    QFETCH(int, write);
    constexpr qint64 roomy = 256 * 1024 * 1024;
    std::unique_ptr<SmallDisk> volume;
    if (fault == QLatin1String("volume")) {
        volume = std::make_unique<SmallDisk>(m_sandbox->dataRoot() + QStringLiteral("/volume"), roomy);
        if (!volume->isMounted())
            QSKIP("no tmpfs can be mounted here");
        FileLocations::setDataRoot(m_sandbox->dataRoot() + QStringLiteral("/volume"));
    }
    UsersData users;
    writeModel4Store(&users);
    if (QTest::currentTestFailed())
        return;
    const QString photo = ZPCoreDataController::FilesStoreDirectory() + QStringLiteral("/photo.jpg");
    writeFile(photo, "the user's");
    QFile file(storePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();

    FaultVfs vfs;
    if (fault == QLatin1String("volume")) {
        // Room for the store and what the launch writes besides it, not for its update.
        const QStorageInfo disk(containerPath());
        QVERIFY(volume->resize(disk.bytesTotal() - disk.bytesAvailable() + original.size() / 2));
    } else if (fault == QLatin1String("defaults")) {
        // A file where the folder of the defaults goes.
        QVERIFY(QDir(FileLocations::preferencesDirectory()).removeRecursively());
        writeFile(FileLocations::dataRoot() + QStringLiteral("/Library/Preferences"), "in the way");
    } else {
        vfs.failAt(FaultVfs::Write, write, fault == QLatin1String("full") ? SQLITE_FULL : SQLITE_IOERR);
    }
    CenterVC *screen = launch();
    QVERIFY(!write || vfs.failures() == 1);
    vfs.disarm();
    QVERIFY(screen);
    QVERIFY(!m_covered);
    const QString said = shownAlertMessage(screen);
    if (volume) {
        QVERIFY2(said.startsWith(QStringLiteral("Not enough room to update your data|")), qPrintable(said));
        QVERIFY2(said.endsWith(QLatin1Char('|') + containerPath()), qPrintable(said));
    } else {
        QVERIFY2(said.startsWith(QStringLiteral("Your data could not be updated|")), qPrintable(said));
        QVERIFY2(said.endsWith(QLatin1Char('|') + storePath()), qPrintable(said));
    }
    // The log says why too.
    const QStringList logged = m_sandbox->logLines().filter(QStringLiteral("The store was left as it was"));
    QCOMPARE(logged.size(), 1);
    if (volume)
        QVERIFY2(logged.first().contains(QStringLiteral(" bytes free in %1, and ").arg(containerPath())),
                 qPrintable(logged.first()));
    QVERIFY(screen->arrayOfObjectsToShowOnScreen().isEmpty());
    QVERIFY(!saveWorkout(CoreDataHelper::ManagedObjectContext()->insertNewObject<Routine>()));
    quit();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == original);
    file.close();
    QCOMPARE(QDir(containerPath()).entryList({QStringLiteral("Model.sqlite.*")}, QDir::Files), QStringList());
    QVERIFY(QFileInfo::exists(photo));
    QVERIFY(!UserDefaults::standard().contains(QStringLiteral("arrayWithCustomObjects")));

    if (volume)
        QVERIFY(volume->resize(roomy));
    else if (fault == QLatin1String("defaults"))
        QVERIFY(QFile::remove(FileLocations::dataRoot() + QStringLiteral("/Library/Preferences")));
    screen = launch();
    QVERIFY(screen);
    QVERIFY(!AlertView::shownOver(screen));
    QVERIFY(m_covered);
    checkUsersData(users);
    const QStringList backups = QDir(containerPath()).entryList({QStringLiteral("Model.sqlite.*")}, QDir::Files);
    QCOMPARE(backups, QStringList{QStringLiteral("Model.sqlite.before-migration")});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() != original);
    file.close();
    QFile backup(QDir(containerPath()).filePath(backups.first()));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QVERIFY(backup.readAll() == original);
    QVERIFY(QFileInfo::exists(photo));
    quit(); // before the volume goes
}

void TestDataLaunch::historySavedInTheAppSurvivesASecondImport()
{
    CenterVC *screen = launch();
    QVERIFY(screen);
    const qint64 preset = seedFile(QStringLiteral("routines")).at(1)[QLatin1String("entity_id")].toInteger();
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary({{QStringLiteral("entity_id"), 10000},
                                                         {QStringLiteral("titleName"), QStringLiteral("Mine")},
                                                         {QStringLiteral("myWorkout"), 1},
                                                         {QStringLiteral("exercises"), QVariantList{3, 4, 5}},
                                                         {QStringLiteral("eachRepetitionForExercise"),
                                                          QVariantList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30SEC")}}}));
    QVERIFY(CoreDataHelper::Save());
    QVERIFY(saveWorkout(CoreDataHelper::getRoutineWithID(10000)));
    QVERIFY(saveWorkout(CoreDataHelper::getRoutineWithID(preset)));
    quit();

    // The app-group defaults file is damaged, and the store lost its mark (as a store
    // of an earlier version of this app has none): the next start imports again.
    writeFile(FileLocations::preferencesDirectory() + QStringLiteral("/group.Ixor.Trelvo.documents.json"), "{ not json");
    {
        OpenStore store(ZPCoreDataController::sharedInstance().managedObjectModel(), storePath());
        QVERIFY(store.isOpen());
        store.ctx().setMetadataValue(QStringLiteral("TrelvoSeedImport"), QString());
        QVERIFY(store.ctx().save());
    }
    screen = launch();
    QVERIFY(SeedImport::isSeeded());
    for (const qint64 id : {qint64(10000), preset})
        checkHistoryAttached(id, QStringLiteral("routine %1").arg(id));
    QCOMPARE(CoreDataHelper::getRoutineWithID(10000)->havePositions().size(), 3);
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), seedRoutineCount() + 1);
}

void TestDataLaunch::unreadableHistoryArchiveIsKeptBesideTheStore()
{
    launch();
    QVERIFY(CoreDataHelper::insertUserWithDictionary({{QStringLiteral("username"), QStringLiteral("Ana")},
                                                      {QStringLiteral("userWeightKilograms"), QStringLiteral("70")}}));
    QVERIFY(CoreDataHelper::Save());
    const QByteArray damaged("\x01\x02 not an archive any more");
    CoreDataHelper::getUser()->setDataValue(QStringLiteral("userWeightKilograms"), damaged);
    QVERIFY(CoreDataHelper::Save());

    launch();
    m_sandbox->clearLog();
    QVERIFY(CoreDataHelper::insertUserWithDictionary({{QStringLiteral("userWeightKilograms"), QStringLiteral("71")}}));
    QVERIFY(CoreDataHelper::Save());
    const QStringList kept = QDir(containerPath()).entryList({QStringLiteral("Model.sqlite.userWeightKilograms-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFile file(QDir(containerPath()).filePath(kept.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
    QVERIFY(m_sandbox->logLines().contains(QStringLiteral("The history userWeightKilograms could not be read and was kept at %1")
                                               .arg(file.fileName())));
    QCOMPARE(CoreDataHelper::getUser()->transformNSDataToNSArray(CoreDataHelper::getUser()->userWeightKilograms()),
             std::optional<QVariantList>(QVariantList{QStringLiteral("71")}));
}

// A save whose commit fails says so on the screen that asked, before anything else
// happens, and nothing of it is kept.
void TestDataLaunch::commitThatFailsIsSaidByTheScreenThatAsked()
{
    FaultVfs vfs;
    QVERIFY(launch());
    auto *tracker = new BodyTrackerVC;
    m_app->root()->setCenterPanel(new NavigationController(tracker));
    QTRY_VERIFY(tracker->isVisible());
    for (int i = 0; i < 10; ++i) {
        tracker->field(i)->setFocus();
        QTest::keyClicks(tracker->field(i), QStringLiteral("40"));
    }
    vfs.failAt(FaultVfs::Write, 1, SQLITE_FULL, true);
    QTest::mouseClick(tracker->saveUser(), Qt::LeftButton);
    vfs.disarm();

    AlertView *alert = AlertView::shownOver(tracker);
    QVERIFY(alert);
    QCOMPARE(alert->title(), StoreNotices::saveFailed().title);
    QCOMPARE(alert->message(), StoreNotices::saveFailed().message);
    QVERIFY(StoreNotices::take().isEmpty());
    QVERIFY(!CoreDataHelper::getUser());

    // The next save that commits is kept, and says nothing.
    QTest::mouseClick(alert->button(QStringLiteral("OK")), Qt::LeftButton);
    QTest::mouseClick(tracker->saveUser(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!AlertView::shownOver(tracker));
    quit();
    launch();
    User *user = CoreDataHelper::getUser();
    QVERIFY(user);
    QCOMPARE(user->transformNSDataToNSArray(user->shoulderCm()), std::optional<QVariantList>(QVariantList{QStringLiteral("40")}));
}

void TestDataLaunch::storeThatCannotBeWrittenIsShownAndSaidAtLaunch_data()
{
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<QString>("journal"); // "": no save in it; "shown": its last save is read; "missing": it cannot be
    QTest::newRow("store file") << QStringLiteral("file") << QString();
    QTest::newRow("folder of the store") << QStringLiteral("folder") << QString();
    QTest::newRow("data root") << QStringLiteral("root") << QString();
    QTest::newRow("store file, last save in the journal") << QStringLiteral("file") << QStringLiteral("shown");
    QTest::newRow("folder, last save in the journal") << QStringLiteral("folder") << QStringLiteral("shown");
    QTest::newRow("data root, last save in the journal") << QStringLiteral("root") << QStringLiteral("shown");
    QTest::newRow("data root, last save in the journal, no room for a copy")
        << QStringLiteral("root") << QStringLiteral("missing");
}

// A store the app may read but not write (the file, its folder, which would hold the
// journal, or the whole data root): the launch says that it was opened for reading
// and nothing will be saved, and the routines it holds are listed all the same. A last
// save that only the journal holds, without the journal's index, is shown too, or the
// launch says that the latest saves may be missing.
void TestDataLaunch::storeThatCannotBeWrittenIsShownAndSaidAtLaunch()
{
    QFETCH(QString, readOnly);
    QFETCH(QString, journal);
    CenterVC *screen = launch();
    QVERIFY(screen);
    const qsizetype listed = screen->arrayOfObjectsToShowOnScreen().size();
    QVERIFY(listed > 0);
    QVERIFY(shownAlertMessage(screen).isEmpty());
    quit();
    const qint64 first = seedFile(QStringLiteral("routines")).at(0)[QLatin1String("entity_id")].toInteger();
    if (!journal.isEmpty()) {
        // A save that another run left in the journal, whose index then went.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(storePath()).constData(), &db), SQLITE_OK);
        int keep = 1;
        QCOMPARE(sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep), SQLITE_OK);
        QCOMPARE(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        const QByteArray update = "PRAGMA wal_autocheckpoint=0; UPDATE Routine SET titleName = 'Saved last' WHERE entity_id = "
            + QByteArray::number(first);
        QCOMPARE(sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_close(db), SQLITE_OK);
        QVERIFY(QFileInfo(storePath() + QStringLiteral("-wal")).size() > 0);
        QVERIFY(QFile::remove(storePath() + QStringLiteral("-shm")));
    }
    const QByteArray systemTemp = qgetenv("TMPDIR");
    if (journal == QLatin1String("missing"))
        qputenv("TMPDIR", QFile::encodeName(m_sandbox->dataRoot() + QStringLiteral("/no such folder")));

    QStringList paths{m_sandbox->dataRoot()};
    for (QDirIterator it(m_sandbox->dataRoot(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        paths << it.next();
    // Modes bind root only through an unprivileged user's file access.
    const bool root = geteuid() == 0;
    for (const QString &path : std::as_const(paths)) {
        if (root)
            QCOMPARE(chown(QFile::encodeName(path).constData(), unprivileged, unprivileged), 0);
        QFileDevice::Permissions mode = QFile::ReadOwner;
        if (readOnly != QLatin1String("root") && path != (readOnly == QLatin1String("file") ? storePath() : containerPath()))
            mode |= QFile::WriteOwner;
        if (QFileInfo(path).isDir())
            mode |= QFile::ExeOwner;
        QFile::setPermissions(path, mode);
    }
    if (root) {
        setfsgid(unprivileged);
        setfsuid(unprivileged);
    }
    screen = launch();
    const QString said = screen ? shownAlertMessage(screen) : QString();
    const qsizetype shown = screen ? screen->arrayOfObjectsToShowOnScreen().size() : -1;
    Routine *routine = CoreDataHelper::getRoutineWithID(first);
    const QString title = routine ? routine->titleName() : QString();
    if (routine)
        routine->setIsFavorite(1);
    const bool saved = CoreDataHelper::Save();
    quit();
    if (root) {
        setfsuid(0);
        setfsgid(0);
    }
    qputenv("TMPDIR", systemTemp);
    for (const QString &path : std::as_const(paths))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString ending = journal == QLatin1String("missing")
        ? QStringLiteral("), without its latest saves, which may be missing. Nothing you enter will be saved.|")
        : QStringLiteral("). Nothing you enter will be saved.|");
    QVERIFY2(said.startsWith(QStringLiteral("Your data cannot be saved|The store in this file was opened for reading only ("))
                 && said.endsWith(ending + storePath()),
             qPrintable(said));
    QCOMPARE(shown, listed);
    QVERIFY(routine);
    QCOMPARE(title == QStringLiteral("Saved last"), journal == QLatin1String("shown"));
    QVERIFY(!saved);
}

void TestDataLaunch::firstImportWithoutRoomSaysSoAndRunsAgain_data()
{
    QTest::addColumn<bool>("device"); // a small device that fills up, else SQLite told the disk is full
    QTest::newRow("full device") << true;
    QTest::newRow("disk full, injected") << false;
}

// The first start's import runs out of room: the main screen says so once its cover
// goes, and the next start, with room again, imports the catalogue and says nothing.
void TestDataLaunch::firstImportWithoutRoomSaysSoAndRunsAgain()
{
    QFETCH(bool, device);
    FaultVfs vfs;
    const QString container = containerPath();
    QVERIFY(QDir().mkpath(container));
    if (device) {
        // The store's folder on a device of its own, filled up once the store is open.
        const QByteArray mount = "mount -t tmpfs -o size=4m tmpfs '" + QFile::encodeName(container) + "' 2>/dev/null";
        device = std::system(mount.constData()) == 0;
        if (!device)
            qInfo("No tmpfs can be mounted here: SQLite is told that the disk is full instead");
    }
    const auto unmount = qScopeGuard([&] {
        quit(); // nothing may hold a file of the device
        if (device && std::system(("umount '" + QFile::encodeName(container) + "'").constData()) != 0)
            qWarning("The test's device stays mounted at %s", qPrintable(container));
    });
    const QString fill = container + QStringLiteral("/filler");
    CenterVC *screen = launch([&] {
        if (!device) {
            vfs.failAt(FaultVfs::Write, 1, SQLITE_FULL, true);
            return;
        }
        QFile file(fill);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray block(4096, '\0');
        while (file.write(block) == block.size() && file.flush())
            ;
    });
    vfs.disarm();
    QVERIFY(screen);
    QVERIFY(m_covered);
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Routines not loaded"));
    QCOMPARE(alert->message(), QStringLiteral("The routines could not be stored, perhaps because the device is full. "
                                              "They will be loaded at the next start."));
    QVERIFY(!group().contains(groupFlagKey));

    if (device)
        QVERIFY(QFile::remove(fill));
    screen = launch();
    QVERIFY(screen);
    QVERIFY(m_covered);
    QVERIFY(!AlertView::shownOver(screen));
    QCOMPARE(screen->arrayOfObjectsToShowOnScreen().size(), seedRoutineCount());
    QVERIFY(SeedImport::isSeeded());
}

QTEST_MAIN(TestDataLaunch)
#include "tst_datalaunch.moc"
