#include "SeedImport.h"

#include "Bundle.h"
#include "CoreDataHelper.h"
#include "DictionaryValues.h"
#include "Log.h"
#include "Routine.h"
#include "StringTable.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

UserDefaults &suite()
{
    return *UserDefaults::suite(SeedImport::suiteName);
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
    if (UserDefaults::standard().value(seedFlagKey).isValid()) {
        suite().setValue(seedFlagKey, QStringLiteral("Done"));
        suite().synchronize();
    }
}

bool SeedImport::isSeeded()
{
    return suite().value(seedFlagKey).isValid();
}

bool SeedImport::importAllPicsInCoreData()
{
    carryOverFlag();
    if (isSeeded())
        return false;
    CoreDataHelper::DeleteWithEntityName(QStringLiteral("Exercise"));
    CoreDataHelper::DeleteWithEntityName(QStringLiteral("Routine"));
    return true;
}

bool SeedImport::importOnAppearance()
{
    carryOverFlag();
    if (isSeeded())
        return false;

    qint64 position = 0;
    for (const SeedCategory &category : seedCategories) {
        const QString title = category.translated ? localized(QString::fromLatin1(category.title))
                                                  : QString::fromLatin1(category.title);
        if (CoreDataHelper::insertCategoryWithName(title, position++, nullptr))
            CoreDataHelper::Save();
    }
    // Set before any seed file is read, so an import that stops part-way is not run again.
    suite().setValue(seedFlagKey, QStringLiteral("Done"));
    suite().synchronize();

    const QString edition = Bundle::bundleIdentifier();
    importSeedFile(exerciseResourceName(edition), &CoreDataHelper::insertExerciseWithDictionary);
    importSeedFile(routineResourceName(edition), &CoreDataHelper::insertRoutineWithDictionary);

    UserDefaults &standard = UserDefaults::standard();
    for (const QVariant &legacy : standard.value(QStringLiteral("arrayWithCustomObjects")).toList()) {
        if (CoreDataHelper::insertRoutineWithDictionary(routineDictionaryFromLegacy(legacy.toMap())))
            CoreDataHelper::Save();
    }
    for (const QVariant &identifier : standard.value(QStringLiteral("favoriteObjects")).toList()) {
        if (Routine *routine = CoreDataHelper::getRoutineWithID(DictionaryValues::number(identifier)))
            routine->setIsFavorite(1);
        CoreDataHelper::Save();
    }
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
    // The first missing value ends the dictionary: it and every later key stay absent.
    QVariantMap dictionary;
    for (const auto &entry : entries) {
        if (!entry[1].isValid() || entry[1].isNull())
            break;
        dictionary.insert(entry[0].toString(), entry[1]);
    }
    return dictionary;
}
