/*
 * Qt Test suite that checks the data layer: the model's entities, properties and inverse
 * relationships, the typed record classes, and the CoreDataHelper stack that opens, migrates,
 * replaces, saves and empties the store. Each test starts with a new Sandbox and a forgotten
 * stack, so the first CoreDataHelper call in a test builds the stack again inside that sandbox.
 * Tests that act out a restart call forgetStackForTesting partway through. Migration tests first
 * build a temporary bundle holding the current model and an older one made by changedModel, then
 * write a store in the older model with writeStore. They then check the log lines, the store's
 * contents and that the SHA-256 of the old store file did not change.
 */
#include "Categories.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "FileLocations.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "Pozitions.h"
#include "Routine.h"
#include "Sandbox.h"
#include "Sets.h"
#include "Total_Time_Routines.h"
#include "User.h"
#include "ArchivedArray.h"
#include "Bundle.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Reads the current model's JSON from the Qt resource. If the resource cannot be opened it returns
// an empty array, and changedModel then yields a model whose entities array is empty.
QByteArray currentModelJson()
{
    QFile file(QStringLiteral(":/bundle/Model.momd/Model 7.mom"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tests hash the old store before and after the stack opens, to show the file was left
// byte-for-byte unchanged. A file that cannot be opened hashes to an empty array.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The current model with one change to one attribute of one entity: removed (an
// empty type) or given another type.
QByteArray changedModel(const QString &entity, const QString &attribute, const QString &type)
{
    // QJsonObject and QJsonArray values are copies, not references into root, so entities is
    // edited as a copy and written back into root at the end.
    QJsonObject root = QJsonDocument::fromJson(currentModelJson()).object();
    QJsonArray entities = root.value(QLatin1String("entities")).toArray();
    // Every entity with the matching name is edited. If none matches, the model comes back
    // re-serialized but otherwise the same.
    for (int i = 0; i < entities.size(); ++i) {
        QJsonObject e = entities[i].toObject();
        if (e.value(QLatin1String("name")).toString() != entity)
            continue;
        // The attribute list is rebuilt rather than edited in place, so removing an attribute only
        // means not appending it.
        QJsonArray attributes;
        for (const QJsonValue &a : e.value(QLatin1String("attributes")).toArray()) {
            QJsonObject o = a.toObject();
            if (o.value(QLatin1String("name")).toString() == attribute) {
                // An empty type means remove. For example, changedModel("Exercise",
                // "didThisExercise", {}) drops that attribute, giving the Model 6 that the upgrade
                // tests migrate from.
                if (type.isEmpty())
                    continue;
                // Any other type replaces the attribute's kind. For example, "text" for
                // Routine.entity_id is the change the tests expect to block an inferred mapping.
                o.insert(QStringLiteral("type"), type);
            }
            attributes.append(o);
        }
        e.insert(QStringLiteral("attributes"), attributes);
        // Writes the edited copy back into the array; without it the change would be lost.
        entities[i] = e;
    }
    root.insert(QStringLiteral("entities"), entities);
    return QJsonDocument(root).toJson();
}

// Writes a store of the given model at path holding one routine and one exercise.
void writeStore(const ManagedObjectModel &model, const QString &path, qint64 routineId)
{
    // Creates the parent folder first, because the documents or container folder may not exist yet
    // in a new sandbox.
    QDir().mkpath(QFileInfo(path).path());
    // This coordinator is local to writeStore and separate from the CoreDataHelper stack, so any
    // model version can be written, including one read from JSON.
    PersistentStoreCoordinator coordinator(model);
    // On failure QVERIFY returns only from writeStore; the calling test goes on but is already
    // marked failed.
    QVERIFY(coordinator.addPersistentStore(path));
    {
        // The context is scoped so that it is destroyed before the coordinator it was given.
        ManagedObjectContext context(&coordinator);
        // Records are set through generic ManagedObject by property name, which lets this helper
        // fill a store for whichever model is passed in.
        context.setUsesRecordClasses(false);
        ManagedObject *routine = context.insertNewObject(QStringLiteral("Routine"));
        routine->setValue(QStringLiteral("entity_id"), routineId);
        routine->setValue(QStringLiteral("titleName"), QStringLiteral("Legs"));
        ManagedObject *exercise = context.insertNewObject(QStringLiteral("Exercise"));
        exercise->setValue(QStringLiteral("titleText"), QStringLiteral("Squat"));
        // One Pozitions slot at position 0 links the exercise to the routine. The upgrade tests
        // read it back through havePositions and containsExercise to show that relationships
        // survived migration.
        ManagedObject *slot = context.insertNewObject(QStringLiteral("Pozitions"));
        slot->setValue(QStringLiteral("position"), 0);
        slot->setObject(QStringLiteral("containsExercise"), exercise);
        routine->addObject(QStringLiteral("havePositions"), slot);
        QVERIFY(context.save());
    }
}
} // namespace

// Each private slot is a test run with init before it and cleanup after it. A slot ending in _data
// supplies the rows for the test of the same name.
class TestData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The model and the record classes
    void modelDeclaresEveryProperty_data();
    void modelDeclaresEveryProperty();
    void fourInversePairs();
    void recordsAreTheirClassesWithTypedProperties();
    void orderedRelationshipsHoldEachRecordOnceInAdditionOrder();
    void deletingARoutineRemovesSlotsAndCodeRowsAndKeepsHistory();

    // The stack
    void freshInstallMakesAnEmptyStoreSilently();
    void upgradeMovesTheDocumentsStoreOnce();
    void containerStoreWinsOverDocuments();
    void oldStoreThatCannotBeMovedLeavesAnEmptyStore_data();
    void oldStoreThatCannotBeMovedLeavesAnEmptyStore();
    void damagedStoreIsKeptAsideAndANewOneOpens_data();
    void damagedStoreIsKeptAsideAndANewOneOpens();
    void storeThatCannotBeAddedLeavesNoStore();
    void saveLogsAndReports();
    void deleteWithEntityNameEmptiesOneEntity();
    void deleteAllMakesTheStoreAnew();
    void threeValuesAreMadeOnce();

private:
    // Created in init and destroyed last in cleanup, after the stack has been forgotten and the
    // bundle removed.
    std::unique_ptr<Sandbox> m_sandbox;
    // Set only by useBundleWith; null for tests that use the built-in resources. Resetting it
    // deletes the temporary folder.
    std::unique_ptr<QTemporaryDir> m_bundle;
    // A bundle with the current model and the given older versions beside it.
    void useBundleWith(const QMap<QString, QByteArray> &olderVersions);
};

void TestData::init()
{
    // A new sandbox per test, so the logs and store files of one test never reach the next.
    m_sandbox = std::make_unique<Sandbox>();
    // Drops any stack left over, so CoreDataHelper's lazily made context, coordinator and model
    // are built again against this sandbox.
    CoreDataHelper::forgetStackForTesting();
}

void TestData::cleanup()
{
    // The stack is forgotten before the bundle and sandbox go away, because it may still refer to
    // the store under the sandbox or the model from the bundle.
    CoreDataHelper::forgetStackForTesting();
    m_bundle.reset();
    m_sandbox.reset();
}

void TestData::useBundleWith(const QMap<QString, QByteArray> &olderVersions)
{
    // A new temporary folder on each call; replacing the pointer deletes any earlier bundle
    // folder.
    m_bundle = std::make_unique<QTemporaryDir>();
    const QString folder = m_bundle->path() + QStringLiteral("/Model.momd");
    QDir().mkpath(folder);
    // The current model and VersionInfo.json are always copied from the resources, so the bundle
    // holds Model 7 beside any older versions.
    QVERIFY(QFile::copy(QStringLiteral(":/bundle/Model.momd/Model 7.mom"), folder + QStringLiteral("/Model 7.mom")));
    QVERIFY(QFile::copy(QStringLiteral(":/bundle/Model.momd/VersionInfo.json"), folder + QStringLiteral("/VersionInfo.json")));
    for (auto it = olderVersions.begin(); it != olderVersions.end(); ++it) {
        // Each key is a version name saved as "<name>.mom". For example, {"Model 6", older} gives
        // "Model 6.mom" holding the JSON from changedModel.
        QFile file(folder + QLatin1Char('/') + it.key() + QStringLiteral(".mom"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
    // Points Bundle at this folder, so later model lookups, such as sourceModel naming "Model 6",
    // see the older versions.
    Bundle::setResourceRoot(m_bundle->path());
}

// Each row lists an entity's properties as "name:kind". For an attribute the kind is its type
// name; for a relationship it is one, many or ordered followed by the destination entity, the same
// form the test builds from the model.
void TestData::modelDeclaresEveryProperty_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QStringList>("properties"); // name:kind
    QTest::newRow("Categories") << "Categories"
        << QStringList{"titleName:text", "position:integer", "haveRoutines:ordered Routine"};
    QTest::newRow("Routine") << "Routine"
        << QStringList{"entity_id:integer", "titleName:text", "cyclesNumber:integer", "difficultyLevel:text",
                       "rest_Exercises_Number:integer", "rest_Cycles_Number:integer", "isFavorite:integer",
                       "isMyWorkout:integer", "havePositions:ordered Pozitions", "day_Of_Workout:ordered Date_Workouts",
                       "partOfCategories:many Categories", "historyRoutines:ordered History_Routines_Var",
                       "myExercises:ordered Sets", "totalTime_Rel:one Total_Time_Routines"};
    QTest::newRow("Exercise") << "Exercise"
        << QStringList{"entity_id:integer", "titleText:text", "descriere:text", "imagePng:text", "level:text",
                       "videoLink:text", "equipment:text", "mainMuscle:archivedArray", "secondaryMuscle:archivedArray",
                       "type:archivedArray", "didThisExercise:integer", "dateWhenTheExerciseWasDone:ordered Date_Workouts",
                       "withSet:many Sets", "dateOfWorkout:archivedArray", "numberOfRepsPerDate:archivedArray",
                       "timeLengthPerEx:archivedArray", "belongsToRoutines:many Routine",
                       "historyReps:ordered History_Repetitions"};
    QTest::newRow("Pozitions") << "Pozitions"
        << QStringList{"position:integer", "entity_Id:integer", "forRoutine:one Routine", "containsExercise:one Exercise"};
    QTest::newRow("Sets") << "Sets"
        << QStringList{"time:text", "reps:text", "weight:text", "setsForExercise:one Exercise", "setsForRoutina:one Routine"};
    QStringList user{"username:text", "userAge:text", "userSex:text", "userWeightChoose:text", "userHeightChoose:text",
                     "userHeightMeters:text", "userHeightCentimeters:text", "userHeightFeet:text",
                     "userHeightInches:text", "userImage:data"};
    // The User measurement histories are all archivedArray attributes, added in a loop after the
    // plain ones.
    for (const char *history : {"userWeightKilograms", "userWeightGrams", "userWeightPounds", "userWeightPoundsComma",
                                "userDateAddWeight", "shoulderCm", "upperArmCm", "lowerArm", "calfCm", "ankleCm",
                                "neckCm", "chestCm", "waistCm", "hipCm", "thigh", "dateCm"})
        user << QLatin1String(history) + QStringLiteral(":archivedArray");
    QTest::newRow("User") << "User" << user;
    QTest::newRow("Date_Workouts") << "Date_Workouts"
        << QStringList{"day:integer", "month:integer", "year:integer", "workoutsThisDay:ordered Routine",
                       "history_Routines:ordered History_Routines_Var", "history_Sessions:ordered History_Repetitions",
                       "total_Time_Routines:many Total_Time_Routines"};
    QTest::newRow("History_Routines_Var") << "History_Routines_Var"
        << QStringList{"totalPause:integer", "workoutLength:integer", "cyclesFinished:integer", "caloriesBurnt:integer",
                       "dateOfWorkouts:one Date_Workouts", "forRoutine:one Routine"};
    QTest::newRow("Total_Time_Routines") << "Total_Time_Routines"
        << QStringList{"workoutLength:integer", "totalPause:integer", "cyclesFinished:integer", "caloriesBurned:integer",
                       "dateLast:one Date_Workouts", "forRutina:one Routine"};
    QTest::newRow("History_Repetitions") << "History_Repetitions"
        << QStringList{"reps:integer", "time:integer", "weight:integer", "dateOfWorkouts:one Date_Workouts",
                       "forExercise:one Exercise", "forRoutine:one Routine", "onPosition:one Pozitions"};
}

void TestData::modelDeclaresEveryProperty()
{
    QFETCH(QString, entity);
    QFETCH(QStringList, properties);
    const ManagedObjectModel model = CoreDataHelper::ManagedObjectModel();
    // The model has ten entities, and the ten rows of the data function cover each of them.
    QCOMPARE(model.entities().size(), size_t(10));
    QCOMPARE(model.versionName(), QStringLiteral("Model 7"));
    const EntityDescription *e = model.entity(entity);
    QVERIFY(e);
    QStringList declared;
    for (const auto &a : e->attributes)
        declared << a.name + QLatin1Char(':') + AttributeDescription::typeName(a.type);
    // Indexed by r.kind, so the code relies on the enum order one, many, ordered. For example,
    // Categories.haveRoutines becomes "haveRoutines:ordered Routine".
    static const char *const kinds[] = {"one", "many", "ordered"};
    for (const auto &r : e->relationships)
        declared << QStringLiteral("%1:%2 %3").arg(r.name, QLatin1String(kinds[int(r.kind)]), r.destinationEntity);
    // Both lists are sorted, so declaration order does not matter, while a missing, extra or
    // retyped property still fails the comparison.
    declared.sort();
    properties.sort();
    QCOMPARE(declared, properties);
}

void TestData::fourInversePairs()
{
    const ManagedObjectModel model = CoreDataHelper::ManagedObjectModel();
    const QList<QPair<QString, QString>> pairs{
        {"Routine.partOfCategories", "Categories.haveRoutines"},
        {"Routine.day_Of_Workout", "Date_Workouts.workoutsThisDay"},
        {"Routine.havePositions", "Pozitions.forRoutine"},
        {"Exercise.withSet", "Sets.setsForExercise"}};
    // Each pair is checked in both directions, so an inverse set on only one side fails. For
    // example, Routine.havePositions must name forRoutine, and Pozitions.forRoutine must name
    // havePositions.
    for (const auto &[a, b] : pairs) {
        const QStringList left = a.split(QLatin1Char('.'));
        const QStringList right = b.split(QLatin1Char('.'));
        QCOMPARE(model.entity(left[0])->relationship(left[1])->inverseName, right[1]);
        QCOMPARE(model.entity(right[0])->relationship(right[1])->inverseName, left[1]);
    }
}

void TestData::recordsAreTheirClassesWithTypedProperties()
{
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    QVERIFY(context);
    Routine *routine = context->insertNewObject<Routine>();
    QVERIFY(routine);
    routine->setEntity_id(10001);
    routine->setTitleName(QStringLiteral("Mine"));
    routine->setIsMyWorkout(1);
    Pozitions *slot = context->insertNewObject<Pozitions>();
    slot->setPosition(0);
    QCOMPARE(slot->entity_Id(), std::nullopt); // always empty
    Total_Time_Routines *total = context->insertNewObject<Total_Time_Routines>();
    total->setCaloriesBurned(12);
    total->setForRutina(routine);
    History_Routines_Var *day = context->insertNewObject<History_Routines_Var>();
    day->setCaloriesBurnt(5);
    User *user = context->insertNewObject<User>();
    // ArchivedArray::archive turns the list into its stored form; below it is read back through
    // transformNSDataToNSArray.
    user->setUserWeightKilograms(ArchivedArray::archive({QStringLiteral("80"), QStringLiteral("81")}));
    QVERIFY(CoreDataHelper::Save());

    CoreDataHelper::forgetStackForTesting(); // a new run
    context = CoreDataHelper::ManagedObjectContext();
    // The new context reads from the saved store, so the values found prove they were saved and
    // were not just held in memory.
    auto *found = context->fetchFirst<Routine>(FetchRequest(Routine::entityName()).where(QStringLiteral("entity_id"), 10001));
    QVERIFY(found);
    QCOMPARE(found->titleName(), QStringLiteral("Mine"));
    QCOMPARE(found->isMyWorkout(), std::optional<qint64>(1));
    // An attribute that was never set reads back as nullopt, not zero.
    QCOMPARE(found->isFavorite(), std::nullopt);
    auto *foundTotal = context->fetchFirst<Total_Time_Routines>(
        FetchRequest(Total_Time_Routines::entityName()).where(QStringLiteral("forRutina.entity_id"), 10001));
    QVERIFY(foundTotal);
    QCOMPARE(foundTotal->caloriesBurned(), std::optional<qint64>(12));
    // The relationship is expected to return the very object fetched above from the same context.
    QCOMPARE(foundTotal->forRutina(), found);
    auto *foundUser = context->fetchFirst<User>(FetchRequest(User::entityName()));
    QCOMPARE(foundUser->transformNSDataToNSArray(foundUser->userWeightKilograms()),
             std::optional<QVariantList>(QVariantList({QStringLiteral("80"), QStringLiteral("81")})));
    // An archived array that was never set reads back as nullopt, not an empty list.
    QCOMPARE(foundUser->transformNSDataToNSArray(foundUser->neckCm()), std::nullopt);
}

void TestData::orderedRelationshipsHoldEachRecordOnceInAdditionOrder()
{
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    Routine *a = context->insertNewObject<Routine>();
    Routine *b = context->insertNewObject<Routine>();
    a->setEntity_id(1);
    b->setEntity_id(2);
    Date_Workouts *day = context->insertNewObject<Date_Workouts>();
    // The app's way: copy the ordered set, append, set it back; both ends follow.
    for (Routine *r : {b, a, b}) {
        QList<Routine *> routines = day->workoutsThisDay();
        routines.append(r);
        day->setWorkoutsThisDay(routines);
    }
    // Appending b a second time leaves [b, a]: the ordered relationship keeps the order of first
    // addition and drops duplicates.
    QCOMPARE(day->workoutsThisDay(), QList<Routine *>({b, a}));
    // Setting the day's list also filled the inverse side on a.
    QCOMPARE(a->day_Of_Workout(), QList<Date_Workouts *>({day}));
    QList<Date_Workouts *> days = b->day_Of_Workout();
    days.append(day);
    b->setDay_Of_Workout(days);
    // Adding the day again from the routine's side, when it is already there, changes nothing.
    QCOMPARE(b->day_Of_Workout(), QList<Date_Workouts *>({day}));

    // A category receives a routine only through the inverse of the routine's adder.
    Categories *category = context->insertNewObject<Categories>();
    category->setTitleName(QStringLiteral("Abs"));
    a->addPartOfCategoriesObject(category);
    b->addPartOfCategoriesObject(category);
    a->addPartOfCategoriesObject(category);
    // The second add of a leaves [a, b]: order of first addition, with no duplicate.
    QCOMPARE(category->haveRoutines(), QList<Routine *>({a, b}));
    // position was never set, so it reads as nullopt.
    QCOMPARE(category->position(), std::nullopt);

    Exercise *exercise = context->insertNewObject<Exercise>();
    Sets *code = context->insertNewObject<Sets>();
    code->setTime(QStringLiteral("30SEC"));
    code->setSetsForRoutina(a);
    // Adding to the exercise's withSet fills the inverse setsForExercise, one of the four pairs
    // checked in fourInversePairs.
    exercise->addWithSetObject(code);
    QCOMPARE(code->setsForExercise(), exercise);
    QVERIFY(CoreDataHelper::Save());
}

void TestData::deletingARoutineRemovesSlotsAndCodeRowsAndKeepsHistory()
{
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    Routine *routine = context->insertNewObject<Routine>();
    routine->setEntity_id(7);
    Exercise *exercise = context->insertNewObject<Exercise>();
    exercise->setEntity_id(70);
    Pozitions *slot = context->insertNewObject<Pozitions>();
    slot->setForRoutine(routine);
    slot->setContainsExercise(exercise);
    Sets *code = context->insertNewObject<Sets>();
    code->setSetsForRoutina(routine);
    code->setSetsForExercise(exercise);
    Date_Workouts *day = context->insertNewObject<Date_Workouts>();
    day->setWorkoutsThisDay({routine});
    History_Routines_Var *dayTotals = context->insertNewObject<History_Routines_Var>();
    dayTotals->setForRoutine(routine);
    dayTotals->setDateOfWorkouts(day);
    Total_Time_Routines *total = context->insertNewObject<Total_Time_Routines>();
    total->setForRutina(routine);
    total->setWorkoutLength(600);
    History_Repetitions *reps = context->insertNewObject<History_Repetitions>();
    reps->setForRoutine(routine);
    reps->setOnPosition(slot);
    reps->setForExercise(exercise);
    reps->setReps(12);
    // Saved first, so the delete below works on stored records and not only inserted ones.
    QVERIFY(CoreDataHelper::Save());

    // Deleting the routine and then saving applies the delete rules checked below.
    QVERIFY(context->deleteObject(routine));
    QVERIFY(CoreDataHelper::Save());
    // The slot and the code row are deleted together with their routine.
    QVERIFY(slot->isDeleted());
    QVERIFY(code->isDeleted());
    // The deleted code row also leaves the exercise's withSet.
    QVERIFY(exercise->withSet().isEmpty());
    // The history stays; its links to the routine and its slot are empty.
    QVERIFY(!day->isDeleted() && day->workoutsThisDay().isEmpty());
    QCOMPARE(dayTotals->forRoutine(), nullptr);
    QCOMPARE(dayTotals->dateOfWorkouts(), day);
    QCOMPARE(total->forRutina(), nullptr);
    QCOMPARE(total->workoutLength(), std::optional<qint64>(600));
    QCOMPARE(reps->forRoutine(), nullptr);
    // The repetitions row loses the deleted slot as well, but keeps its exercise, which was not
    // deleted.
    QCOMPARE(reps->onPosition(), nullptr);
    QCOMPARE(reps->forExercise(), exercise);
    QCOMPARE(reps->reps(), std::optional<qint64>(12));
}

void TestData::freshInstallMakesAnEmptyStoreSilently()
{
    // With no store anywhere, the first context call creates one.
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    QVERIFY(context);
    QVERIFY(CoreDataHelper::PersistentStoreCoordinator()->hasStore());
    // The store is made at the container path, which exists after the first call.
    QVERIFY(QFileInfo::exists(CoreDataHelper::newStoreURL()));
    QVERIFY(CoreDataHelper::newStoreURL().endsWith(QStringLiteral("/group.Ixor.Trelvo.documents/Model.sqlite")));
    QCOMPARE(CoreDataHelper::oldStoreURL(), FileLocations::documentsDirectory() + QStringLiteral("/Model.sqlite"));
    // A fresh install writes nothing at the old documents location.
    QVERIFY(!QFileInfo::exists(CoreDataHelper::oldStoreURL()));
    QCOMPARE(context->countForFetchRequest(FetchRequest(QStringLiteral("Routine"))), 0);
    // Silently: not a single log line.
    QCOMPARE(m_sandbox->logLines(), QStringList());
}

void TestData::upgradeMovesTheDocumentsStoreOnce()
{
    // Model 6 is Model 7 without Exercise.didThisExercise, a change the stack is expected to
    // migrate.
    const QByteArray older = changedModel(QStringLiteral("Exercise"), QStringLiteral("didThisExercise"), {});
    useBundleWith({{QStringLiteral("Model 6"), older}});
    // The old store sits at the documents path, written with the older model and routine id 42.
    writeStore(ManagedObjectModel::fromJson(older, QStringLiteral("Model 6")), CoreDataHelper::oldStoreURL(), 42);
    const QByteArray before = fileHash(CoreDataHelper::oldStoreURL());
    // sourceModel finds in the bundle the version that wrote the old store; the destination is the
    // current model.
    QCOMPARE(CoreDataHelper::sourceModel().versionName(), QStringLiteral("Model 6"));
    QCOMPARE(CoreDataHelper::destinationModel().versionName(), QStringLiteral("Model 7"));

    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // Opening the context performs the migration, which logs exactly this one line.
    QCOMPARE(m_sandbox->logLines(), QStringList({"migrare reusita"}));
    auto *routine = context->fetchFirst<Routine>(FetchRequest(Routine::entityName()));
    QVERIFY(routine);
    QCOMPARE(routine->entity_id(), std::optional<qint64>(42));
    QCOMPARE(routine->havePositions().size(), 1);
    // The migrated slot still links to the exercise written by writeStore, so relationships came
    // through the migration.
    QCOMPARE(routine->havePositions().first()->containsExercise()->titleText(), QStringLiteral("Squat"));
    // The documents file is left byte-for-byte as it was; the data now lives in the container
    // store.
    QCOMPARE(fileHash(CoreDataHelper::oldStoreURL()), before);

    // The next run opens the container's file directly.
    m_sandbox->clearLog();
    CoreDataHelper::forgetStackForTesting();
    context = CoreDataHelper::ManagedObjectContext();
    // No log this time, so no second migration ran, and the routine is still there exactly once.
    QCOMPARE(m_sandbox->logLines(), QStringList());
    QCOMPARE(context->countForFetchRequest(FetchRequest(Routine::entityName())), 1);
    QCOMPARE(fileHash(CoreDataHelper::oldStoreURL()), before);
}

void TestData::containerStoreWinsOverDocuments()
{
    const QByteArray older = changedModel(QStringLiteral("Exercise"), QStringLiteral("didThisExercise"), {});
    useBundleWith({{QStringLiteral("Model 6"), older}});
    writeStore(ManagedObjectModel::fromJson(older, QStringLiteral("Model 6")), CoreDataHelper::oldStoreURL(), 1);
    // Both stores exist: the old one holds routine 1, the container one holds routine 2.
    writeStore(CoreDataHelper::ManagedObjectModel(), CoreDataHelper::newStoreURL(), 2);
    const QByteArray before = fileHash(CoreDataHelper::oldStoreURL());
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // No migration log: the container store is opened and the documents store is ignored.
    QCOMPARE(m_sandbox->logLines(), QStringList());
    const auto routines = context->fetch<Routine>(FetchRequest(Routine::entityName()));
    QCOMPARE(routines.size(), 1);
    // Only the container's routine, id 2, is visible.
    QCOMPARE(routines.first()->entity_id(), std::optional<qint64>(2));
    QCOMPARE(fileHash(CoreDataHelper::oldStoreURL()), before);
}

void TestData::oldStoreThatCannotBeMovedLeavesAnEmptyStore_data()
{
    // The two ways an old store cannot be moved: the bundle has its version but a kind changed, or
    // the bundle lacks that version.
    QTest::addColumn<bool>("versionInBundle");
    QTest::newRow("a kind changed: no mapping can be inferred") << true;
    QTest::newRow("written with a version the bundle lacks") << false;
}

void TestData::oldStoreThatCannotBeMovedLeavesAnEmptyStore()
{
    QFETCH(bool, versionInBundle);
    // Routine.entity_id becomes text, so no mapping to Model 7 can be inferred.
    const QByteArray older = changedModel(QStringLiteral("Routine"), QStringLiteral("entity_id"), QStringLiteral("text"));
    useBundleWith(versionInBundle ? QMap<QString, QByteArray>{{QStringLiteral("Model 3"), older}}
                                  : QMap<QString, QByteArray>{});
    writeStore(ManagedObjectModel::fromJson(older, QStringLiteral("Model 3")), CoreDataHelper::oldStoreURL(), 1);
    const QByteArray before = fileHash(CoreDataHelper::oldStoreURL());
    StoreError error;
    // migrateStore is called directly to a probe path, to check the error code before the stack
    // tries the same store.
    QVERIFY(!CoreDataHelper::migrateStore(CoreDataHelper::oldStoreURL(),
                                          m_sandbox->dataRoot() + QStringLiteral("/probe.sqlite"), &error));
    // With the version in the bundle the error is NoInferredMapping; without it the store's model
    // cannot be matched, giving IncompatibleModel.
    QCOMPARE(error.code(), int(versionInBundle ? StoreError::NoInferredMapping : StoreError::IncompatibleModel));

    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // The failure is silent and still leaves an empty container store.
    QCOMPARE(m_sandbox->logLines(), QStringList());
    QVERIFY(CoreDataHelper::PersistentStoreCoordinator()->hasStore());
    QCOMPARE(context->countForFetchRequest(FetchRequest(Routine::entityName())), 0);
    // No "*.migrating" file is left beside the container store after the failed attempt.
    QVERIFY(QDir(QFileInfo(CoreDataHelper::newStoreURL()).path()).entryList({"*.migrating"}).isEmpty());
    // No second attempt: the container now holds a store, which later runs open.
    auto *routine = context->insertNewObject<Routine>();
    routine->setEntity_id(9);
    QVERIFY(CoreDataHelper::Save());
    CoreDataHelper::forgetStackForTesting();
    m_sandbox->clearLog();
    context = CoreDataHelper::ManagedObjectContext();
    QCOMPARE(m_sandbox->logLines(), QStringList());
    // Routine 9 is found after the restart, so later runs open the container store instead of
    // retrying the old one.
    QCOMPARE(context->countForFetchRequest(FetchRequest(Routine::entityName()).where(QStringLiteral("entity_id"), 9)), 1);
    QCOMPARE(fileHash(CoreDataHelper::oldStoreURL()), before);
}

// false writes a text file where the store should be; true writes a real store and then overwrites
// its first 64 bytes.
void TestData::damagedStoreIsKeptAsideAndANewOneOpens_data()
{
    QTest::addColumn<bool>("damagedStore"); // else a file of words
    QTest::newRow("not a database") << false;
    QTest::newRow("damaged store") << true;
}

void TestData::damagedStoreIsKeptAsideAndANewOneOpens()
{
    QFETCH(bool, damagedStore);
    const QString path = CoreDataHelper::newStoreURL();
    if (damagedStore) {
        writeStore(CoreDataHelper::ManagedObjectModel(), path, 1);
        // Drops the helper state made by the ManagedObjectModel call above, so the next context
        // call starts from scratch.
        CoreDataHelper::forgetStackForTesting();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A ReadWrite open starts at offset 0, so this overwrites the first 64 bytes of the store
        // and keeps the rest of the file.
        file.write(QByteArray(64, '\x7f'));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("workouts of a lifetime, but not a database. ").repeated(100));
    }
    // Hashed before the stack opens, to check below that the backup holds exactly these bytes.
    const QByteArray before = fileHash(path);

    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // A new store opens in place of the damaged one.
    QVERIFY(CoreDataHelper::PersistentStoreCoordinator()->hasStore());
    const QString backup = path + QStringLiteral(".backup-20260310-100000"); // the sandbox's clock
    QCOMPARE(m_sandbox->logLines(),
             QStringList({QStringLiteral("The store could not be opened and was moved to %1").arg(backup)}));
    QCOMPARE(fileHash(backup), before);
    QCOMPARE(context->countForFetchRequest(FetchRequest(Routine::entityName())), 0);
    // The new store accepts and saves records.
    context->insertNewObject<Routine>()->setEntity_id(3);
    QVERIFY(CoreDataHelper::Save());
}

void TestData::storeThatCannotBeAddedLeavesNoStore()
{
    // A folder where the store file should be: the store cannot be added at all.
    QVERIFY(QDir().mkpath(CoreDataHelper::newStoreURL()));
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    QVERIFY(context);
    // With a folder at the store path no store is added, yet a context is still returned.
    QVERIFY(!CoreDataHelper::PersistentStoreCoordinator()->hasStore());
    QCOMPARE(m_sandbox->logLines(), QStringList({"Error"}));
    // Fetches give an empty result instead of failing.
    QVERIFY(context->executeFetchRequest(FetchRequest(Routine::entityName())).isEmpty());
    Routine *routine = context->insertNewObject<Routine>();
    QVERIFY(routine);
    routine->setEntity_id(1); // ignored, never a crash
    // With no store the value set above is not kept, and it reads as nullopt.
    QCOMPARE(routine->entity_id(), std::nullopt);
    m_sandbox->clearLog();
    QVERIFY(!CoreDataHelper::Save());
    // Save logs its info line, then an error line that begins with the fixed prefix and goes on
    // with the failure text.
    QCOMPARE(m_sandbox->logLines().size(), 2);
    QCOMPARE(m_sandbox->logLines().at(0), QStringLiteral("[Info]: [CoreDataHelper Save]! Saving the db..."));
    QVERIFY(m_sandbox->logLines().at(1).startsWith(QStringLiteral("[ERROR] Whoops, couldn't save: ")));
    m_sandbox->clearLog();
    // DeleteAll fails and logs one error, because there is no store to reset.
    QVERIFY(!CoreDataHelper::DeleteAll());
    QCOMPARE(m_sandbox->logLines(), QStringList({"[ERROR] resetDatastore. Could not find the persistent store"}));
    QVERIFY(QFileInfo(CoreDataHelper::newStoreURL()).isDir()); // nothing was destroyed
}

void TestData::saveLogsAndReports()
{
    QVERIFY(CoreDataHelper::Save()); // nothing changed
    // Even with nothing to save, Save logs its info line and succeeds.
    QCOMPARE(m_sandbox->logLines(), QStringList({"[Info]: [CoreDataHelper Save]! Saving the db..."}));
    CoreDataHelper::ManagedObjectContext()->insertNewObject<Exercise>()->setEntity_id(5);
    QVERIFY(CoreDataHelper::Save());
    // After a successful save the context has no pending changes.
    QVERIFY(!CoreDataHelper::ManagedObjectContext()->hasChanges());
}

void TestData::deleteWithEntityNameEmptiesOneEntity()
{
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // Called before any record exists, to show it does not fail or log on an empty store.
    CoreDataHelper::DeleteWithEntityName(QStringLiteral("Routine")); // empty store: saves, changes nothing
    QVERIFY(!context->hasChanges());
    QCOMPARE(m_sandbox->logLines(), QStringList());
    for (int i = 0; i < 3; ++i) {
        Routine *routine = context->insertNewObject<Routine>();
        routine->setEntity_id(i);
        Pozitions *slot = context->insertNewObject<Pozitions>();
        // Each routine has one slot, to show that deleting routines also deletes their slots.
        slot->setForRoutine(routine);
        context->insertNewObject<Exercise>()->setEntity_id(i);
    }
    QVERIFY(CoreDataHelper::Save());
    CoreDataHelper::DeleteWithEntityName(QStringLiteral("Routine"));
    QVERIFY(!context->hasChanges()); // saved by itself
    QCOMPARE(context->countForFetchRequest(FetchRequest(QStringLiteral("Routine"))), 0);
    // The slots went with their routines, while the three unlinked exercises stay.
    QCOMPARE(context->countForFetchRequest(FetchRequest(QStringLiteral("Pozitions"))), 0);
    QCOMPARE(context->countForFetchRequest(FetchRequest(QStringLiteral("Exercise"))), 3);
    CoreDataHelper::DeleteWithEntityName(QStringLiteral("NoSuchEntity")); // a failed fetch deletes nothing
    QCOMPARE(context->countForFetchRequest(FetchRequest(QStringLiteral("Exercise"))), 3);
}

void TestData::deleteAllMakesTheStoreAnew()
{
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    context->insertNewObject<Routine>()->setEntity_id(1);
    QVERIFY(CoreDataHelper::Save());
    context->insertNewObject<Routine>()->setEntity_id(2); // unsaved: dropped
    // DeleteAll discards the unsaved routine 2 as well as the saved routine 1.
    QVERIFY(CoreDataHelper::DeleteAll());
    // Only error lines are checked; other log lines are allowed.
    QCOMPARE(m_sandbox->logLines().filter(QStringLiteral("ERROR")), QStringList());
    // The next context call builds the stack again on a new, empty store file.
    ManagedObjectContext *fresh = CoreDataHelper::ManagedObjectContext();
    QVERIFY(CoreDataHelper::PersistentStoreCoordinator()->hasStore());
    QCOMPARE(fresh->countForFetchRequest(FetchRequest(QStringLiteral("Routine"))), 0);
    QVERIFY(QFileInfo::exists(CoreDataHelper::newStoreURL()));
}

void TestData::threeValuesAreMadeOnce()
{
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // Repeated calls return the same context.
    QCOMPARE(CoreDataHelper::ManagedObjectContext(), context);
    QCOMPARE(CoreDataHelper::PersistentStoreCoordinator(), context->persistentStoreCoordinator());
    // The helper's coordinator and model are the ones the context uses, so each is made once per
    // stack.
    QCOMPARE(CoreDataHelper::ManagedObjectModel(), context->persistentStoreCoordinator()->managedObjectModel());
}

// Runs with a QCoreApplication and no GUI, since the tests need no windows.
QTEST_GUILESS_MAIN(TestData)
#include "tst_data.moc"
