#include "SeedImport.h"

#include "Bundle.h"
#include "CoreDataHelper.h"
#include "DictionaryValues.h"
#include "Log.h"
#include "ManagedObjectContext.h"
#include "Routine.h"
#include "StringTable.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSet>

#include <functional>

const QString SeedImport::suiteName = QStringLiteral("group.Ixor.Trelvo.documents");
const QString SeedImport::seedFlagKey = QStringLiteral("newCoreData");

namespace {
struct SeedCategory
{
    const char *title;
    bool translated;
};

// In position order: the stored position is the index.
constexpr SeedCategory seedCategories[] = {
    {"All Routines", true},         {"Easy Routines", true},       {"Medium Routines", true},
    {"Hard Routines", true},        {"Abs Routines", false},       {"Arms Routines", false},
    {"Back Routines", false},       {"Cardio Routines", false},    {"Chest Routines", false},
    {"Full Body Routines", false},  {"Leg Routines", false},       {"Triceps Routines", false},
    {"Upper Body Routines", false}, {"Biceps Routines", false},    {"Core Routines", false},
    {"Shoulders Routines", false},  {"Upper Back Routines", false}, {"Trapezius Routines", false},
    {"Legs Routines", false},       {"Front Lever Routines", false},
};

// The store's own record that its catalogue is whole: written with the import's last
// save, so it comes and goes with the store it describes.
const QString seedImportKey = QStringLiteral("TrelvoSeedImport");
const QString done = QStringLiteral("Done");

UserDefaults &suite()
{
    return *UserDefaults::suite(SeedImport::suiteName);
}

ManagedObjectContext *openStore()
{
    ::PersistentStoreCoordinator *coordinator = CoreDataHelper::PersistentStoreCoordinator();
    return coordinator && coordinator->hasStore() ? CoreDataHelper::ManagedObjectContext() : nullptr;
}

// A routine of a seed file or of the carry-over: what an earlier, cut-short import or an
// older model left of it is completed, then the insert adds or updates it.
bool importRoutine(const QVariantMap &dictionary)
{
    bool changed = false;
    if (Routine *kept = CoreDataHelper::getRoutineWithDictionary(dictionary))
        changed = CoreDataHelper::completeRoutineWithDictionary(kept, dictionary);
    return CoreDataHelper::insertRoutineWithDictionary(dictionary) || changed;
}

// Before the import: every routine and exercise goes, except the user's own routines,
// what the history refers to (days, day and all-time totals, repetitions rows), and
// the exercises the kept routines are made of. The import refreshes the kept ones.
void wipeCatalogue(ManagedObjectContext &context)
{
    QSet<ManagedObject *> keptRoutines;
    QSet<ManagedObject *> keptExercises;
    const auto keep = [](QSet<ManagedObject *> &kept, ManagedObject *record) {
        if (record)
            kept.insert(record);
    };
    for (ManagedObject *day : context.executeFetchRequest(FetchRequest(QStringLiteral("Date_Workouts")))) {
        for (ManagedObject *routine : day->objects(QStringLiteral("workoutsThisDay")))
            keep(keptRoutines, routine);
    }
    for (ManagedObject *totals : context.executeFetchRequest(FetchRequest(QStringLiteral("History_Routines_Var"))))
        keep(keptRoutines, totals->object(QStringLiteral("forRoutine")));
    for (ManagedObject *totals : context.executeFetchRequest(FetchRequest(QStringLiteral("Total_Time_Routines"))))
        keep(keptRoutines, totals->object(QStringLiteral("forRutina")));
    for (ManagedObject *row : context.executeFetchRequest(FetchRequest(QStringLiteral("History_Repetitions")))) {
        keep(keptRoutines, row->object(QStringLiteral("forRoutine")));
        keep(keptExercises, row->object(QStringLiteral("forExercise")));
    }
    const QList<ManagedObject *> routines = context.executeFetchRequest(FetchRequest(Routine::entityName()));
    for (ManagedObject *routine : routines) {
        if (routine->integerValue(QStringLiteral("isMyWorkout")) == 1)
            keep(keptRoutines, routine);
    }
    for (ManagedObject *routine : std::as_const(keptRoutines)) {
        for (ManagedObject *slot : routine->objects(QStringLiteral("havePositions")))
            keep(keptExercises, slot->object(QStringLiteral("containsExercise")));
    }
    for (ManagedObject *exercise : context.executeFetchRequest(FetchRequest(QStringLiteral("Exercise")))) {
        if (!exercise->objects(QStringLiteral("dateWhenTheExerciseWasDone")).isEmpty())
            keep(keptExercises, exercise);
        else if (!keptExercises.contains(exercise))
            context.deleteObject(exercise);
    }
    for (ManagedObject *routine : routines) {
        if (!keptRoutines.contains(routine))
            context.deleteObject(routine);
    }
    context.save();
}

// Reads one seed file and hands each usable element to the insert, saving after each
// change. A file the import cannot use is logged and skipped: the rest still runs.
void importSeedFile(const QString &resource, const std::function<bool(const QVariantMap &)> &insert)
{
    const QString path = Bundle::pathForResource(resource, QStringLiteral("json"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        Log::write(QStringLiteral("Seed file %1.json is missing or unreadable").arg(resource));
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray()) {
        Log::write(QStringLiteral("Seed file %1.json does not hold an array").arg(resource));
        return;
    }
    const QJsonArray elements = document.array();
    for (qsizetype index = 0; index < elements.size(); ++index) {
        const QJsonValue element = elements.at(index);
        if (!element.isObject() || !element.toObject().contains(QLatin1String("entity_id"))) {
            Log::write(QStringLiteral("Seed file %1.json: element %2 skipped").arg(resource).arg(index));
            continue;
        }
        if (insert(element.toObject().toVariantMap()))
            CoreDataHelper::Save();
    }
}

qint64 cycleRest(const QVariant &text)
{
    const QString rest = text.toString();
    if (rest == QLatin1String("3 Min"))
        return 180;
    if (rest == QLatin1String("2 Min"))
        return 120;
    if (rest == QLatin1String("1 Min"))
        return 60;
    return 10;
}

qint64 exerciseRest(const QVariant &text)
{
    const QString rest = text.toString();
    if (rest == QLatin1String("1 Min"))
        return 60;
    if (rest == QLatin1String("30 Sec"))
        return 30;
    return 20;
}
} // namespace

void SeedImport::carryOverFlag()
{
    // The flag says something about a store; with none open it would say it wrongly.
    if (!openStore())
        return;
    if (UserDefaults::standard().value(seedFlagKey).isValid()) {
        suite().setValue(seedFlagKey, QStringLiteral("Done"));
        suite().synchronize();
    }
}

bool SeedImport::isSeeded()
{
    ManagedObjectContext *context = openStore();
    return context && context->metadataValue(seedImportKey) == done;
}

bool SeedImport::markSeeded()
{
    ManagedObjectContext *context = openStore();
    return context && context->setMetadataValue(seedImportKey, done) && CoreDataHelper::Save();
}

bool SeedImport::importAllPicsInCoreData()
{
    carryOverFlag();
    ManagedObjectContext *context = openStore();
    // Without a store there is nothing to fill; the launch has said so.
    if (!context || isSeeded())
        return false;
    wipeCatalogue(*context);
    return true;
}

bool SeedImport::importOnAppearance()
{
    carryOverFlag();
    if (!openStore() || isSeeded())
        return false;
    // Hundreds of saves nobody is told of one by one: one commit, at the end.
    CoreDataHelper::SaveGroup import;

    qint64 position = 0;
    for (const SeedCategory &category : seedCategories) {
        const QString title = category.translated ? localized(QString::fromLatin1(category.title))
                                                  : QString::fromLatin1(category.title);
        if (CoreDataHelper::insertCategoryWithName(title, position++, nullptr))
            CoreDataHelper::Save();
    }
    // Older versions read this flag; the store's own mark, set last, decides here.
    suite().setValue(seedFlagKey, done);
    suite().synchronize();

    const QString edition = Bundle::bundleIdentifier();
    {
        // Every exercise is looked up before it is stored, and every slot's exercise.
        const CoreDataHelper::ExerciseIndex exercises;
        importSeedFile(exerciseResourceName(edition), &CoreDataHelper::insertExerciseWithDictionary);
        importSeedFile(routineResourceName(edition), &importRoutine);
    }

    UserDefaults &standard = UserDefaults::standard();
    for (const QVariant &legacy : standard.value(QStringLiteral("arrayWithCustomObjects")).toList()) {
        if (importRoutine(routineDictionaryFromLegacy(legacy.toMap())))
            CoreDataHelper::Save();
    }
    for (const QVariant &identifier : standard.value(QStringLiteral("favoriteObjects")).toList()) {
        if (Routine *routine = CoreDataHelper::getRoutineWithID(DictionaryValues::number(identifier)))
            routine->setIsFavorite(1);
        CoreDataHelper::Save();
    }
    // Only now is the catalogue whole: a cut anywhere before runs the import again.
    markSeeded();
    import.commit();
    return true;
}

QStringList SeedImport::muscleCategoryTitles()
{
    QStringList titles;
    for (const SeedCategory &category : seedCategories) {
        if (!category.translated)
            titles.append(QString::fromLatin1(category.title));
    }
    return titles;
}

QString SeedImport::exerciseResourceName(const QString &id)
{
    if (id == QLatin1String("Ixor.Ferrox30DaysFree"))
        return QStringLiteral("exerciseFerrox");
    if (id == QLatin1String("Ixor.TrelvoPRO"))
        return QStringLiteral("exerciseDrovikPro");
    if (id == QLatin1String("com.Ixor.Quimb1"))
        return QStringLiteral("exerciseHalvent1");
    if (id == QLatin1String("Ixor.LumiqBigAppFree"))
        return QStringLiteral("exerciseLumiqFree");
    return QStringLiteral("exercise");
}

QString SeedImport::routineResourceName(const QString &id)
{
    if (id == QLatin1String("Ixor.VintraWorkoutFree"))
        return QStringLiteral("routinesVintra");
    if (id == QLatin1String("Ixor.Ferrox30DaysFree"))
        return QStringLiteral("routinesFerrox");
    if (id == QLatin1String("Ixor.TrelvoPRO"))
        return QStringLiteral("routinesDrovikPro");
    if (id == QLatin1String("com.Ixor.Quimb1"))
        return QStringLiteral("routinesHalvent1");
    if (id == QLatin1String("Ixor.LumiqBigAppFree"))
        return QStringLiteral("routinesLumiqFree");
    return QStringLiteral("routines");
}

QVariantMap SeedImport::routineDictionaryFromLegacy(const QVariantMap &legacy)
{
    const QVariant entries[][2] = {
        {QStringLiteral("cycles"), legacy.value(QStringLiteral("cycles"))},
        {QStringLiteral("eachRepetitionForExercise"), legacy.value(QStringLiteral("eachRepetitionForExercise"))},
        {QStringLiteral("difficulty"), QStringLiteral("easy")},
        {QStringLiteral("titleName"), legacy.value(QStringLiteral("titleName"))},
        {QStringLiteral("entity_id"), legacy.value(QStringLiteral("entity_id"))},
        {QStringLiteral("exercises"), legacy.value(QStringLiteral("exerciseArray"))},
        {QStringLiteral("partOfCategory"),
         QStringList{localized(QStringLiteral("All Routines")), localized(QStringLiteral("My Workouts"))}},
        {QStringLiteral("rest_Exercises"), exerciseRest(legacy.value(QStringLiteral("rest_Exercise")))},
        {QStringLiteral("rest_Cycles"), cycleRest(legacy.value(QStringLiteral("rest_Cycles")))},
        {QStringLiteral("myWorkout"), 1},
        {QStringLiteral("favorite"), legacy.value(QStringLiteral("favorite"))},
    };
    // A missing value leaves its key out; the keys after it still come.
    QVariantMap dictionary;
    for (const auto &entry : entries) {
        if (entry[1].isValid() && !entry[1].isNull())
            dictionary.insert(entry[0].toString(), entry[1]);
    }
    return dictionary;
}
