#include "SeedImport.h"

#include "Bundle.h"
#include "CoreDataHelper.h"
#include "DictionaryValues.h"
#include "Log.h"
#include "ManagedObjectContext.h"
#include "PexoRoutineToRoutinePolicy.h"
#include "Routine.h"
#include "SQLiteStore.h"
#include "StoreNotices.h"
#include "StringTable.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSet>
#include <QTextBoundaryFinder>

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

// The store's own record of an import: "Started" before this version's import touches
// anything, "Done" with its last save, so it comes and goes with the store it describes.
const QString seedImportKey = QStringLiteral("TrelvoSeedImport");
const QString started = QStringLiteral("Started");
const QString done = QStringLiteral("Done");

// Texts of the seed files and the carry-over are kept to this many characters; an
// exercise's description, a paragraph, to more.
constexpr qsizetype textLimit = 200;
constexpr qsizetype descriptionLimit = 2000;

UserDefaults &suite()
{
    return *UserDefaults::suite(SeedImport::suiteName);
}

ManagedObjectContext *openStore()
{
    ::PersistentStoreCoordinator *coordinator = CoreDataHelper::PersistentStoreCoordinator();
    // A store open for reading only takes no import.
    return coordinator && coordinator->hasStore() && !coordinator->store()->isReadOnly()
        ? CoreDataHelper::ManagedObjectContext()
        : nullptr;
}

// A catalogue that an import of an earlier version left: categories, exercises and a
// routine with its slots. A store that a migration emptied of routines holds none.
bool holdsCatalogue(ManagedObjectContext &context)
{
    return context.countForFetchRequest(FetchRequest(QStringLiteral("Categories"))) > 0
        && context.countForFetchRequest(FetchRequest(QStringLiteral("Exercise"))) > 0
        && context.fetchFirst(FetchRequest(QStringLiteral("Pozitions"))
                                  .whereNotRecord(QStringLiteral("forRoutine"), nullptr)
                                  .setIncludesPropertyValues(false));
}

// The text cut to at most limit characters, where a character ends.
QString cutText(const QString &text, qsizetype limit = textLimit)
{
    if (text.size() <= limit)
        return text;
    const QString head = text.left(limit + 1);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, head);
    characters.setPosition(limit);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return text.left(qMax<qsizetype>(characters.position(), 0));
}

// Puts a cut text in place of a longer one; other values stay as they are.
void cutTextAt(QVariantMap &dictionary, const QString &key, qsizetype limit = textLimit)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() == QMetaType::QString && value.toString().size() > limit)
        dictionary.insert(key, cutText(value.toString(), limit));
}

// The same for each text of a list.
void cutTextsAt(QVariantMap &dictionary, const QString &key)
{
    std::optional<QVariantList> array = DictionaryValues::array(dictionary, key);
    if (!array)
        return;
    QVariantList &list = *array;
    bool cut = false;
    for (QVariant &entry : list) {
        if (entry.typeId() == QMetaType::QString && entry.toString().size() > textLimit) {
            entry = cutText(entry.toString());
            cut = true;
        }
    }
    if (cut)
        dictionary.insert(key, list);
}

// An exercise of the seed file with its texts cut to size.
QVariantMap checkedExercise(QVariantMap exercise)
{
    for (const char *key : {"titleText", "imagePng", "level", "videoLink", "equipment"})
        cutTextAt(exercise, QLatin1String(key));
    cutTextAt(exercise, QStringLiteral("descriere"), descriptionLimit);
    for (const char *key : {"mainMuscle", "secondaryMuscle", "type"})
        cutTextsAt(exercise, QLatin1String(key));
    return exercise;
}

// A routine of a seed file or of the carry-over as the player can use it: a slot
// whose exercise the store does not hold is left out with its code, cycles below 1
// read as 1 and texts are cut to size. None when no slot is left, since the player
// cannot start such a routine. A routine that needs none of this stays as it was.
std::optional<QVariantMap> checkedRoutine(QVariantMap routine)
{
    const QString exercisesKey = QStringLiteral("exercises");
    const QString codesKey = QStringLiteral("eachRepetitionForExercise");
    const QVariantList exercises = DictionaryValues::array(routine, exercisesKey).value_or(QVariantList());
    const std::optional<QVariantList> codes = DictionaryValues::array(routine, codesKey);
    QVariantList keptExercises;
    QVariantList keptCodes;
    for (qsizetype i = 0; i < exercises.size(); ++i) {
        const std::optional<qint64> identifier = DictionaryValues::number(exercises.at(i));
        if (!identifier || !CoreDataHelper::getExerciseWithID(identifier))
            continue;
        keptExercises << exercises.at(i);
        if (codes && i < codes->size())
            keptCodes << codes->at(i);
    }
    cutTextAt(routine, QStringLiteral("titleName"));
    if (keptExercises.isEmpty()) {
        Log::write(QStringLiteral("The routine \"%1\" has no exercise that can be found and was not imported")
                       .arg(DictionaryValues::text(routine, QStringLiteral("titleName")).value_or(QString())));
        return std::nullopt;
    }
    if (keptExercises.size() != exercises.size()) {
        routine.insert(exercisesKey, keptExercises);
        if (codes)
            routine.insert(codesKey, keptCodes);
    }
    cutTextsAt(routine, codesKey);
    const QVariant cycles = routine.value(QStringLiteral("cycles"));
    if (DictionaryValues::number(cycles).value_or(1) < 1 || (cycles.typeId() == QMetaType::Double && cycles.toDouble() < 1))
        routine.insert(QStringLiteral("cycles"), 1);
    cutTextAt(routine, QStringLiteral("difficulty"));
    cutTextsAt(routine, QStringLiteral("partOfCategory"));
    return routine;
}

// A routine of a seed file or of the carry-over: what an earlier, cut-short import or an
// older model left of it is completed, then the insert adds or updates it. A favourite
// the user set stays one, whatever the seed file says.
bool importRoutine(const QVariantMap &dictionary)
{
    const std::optional<QVariantMap> checked = checkedRoutine(dictionary);
    if (!checked)
        return false;
    QVariantMap routine = *checked;
    bool changed = false;
    if (Routine *kept = CoreDataHelper::getRoutineWithDictionary(routine)) {
        if (kept->isFavorite() == 1)
            routine.remove(QStringLiteral("favorite"));
        changed = CoreDataHelper::completeRoutineWithDictionary(kept, routine);
    }
    return CoreDataHelper::insertRoutineWithDictionary(routine) || changed;
}

// The row ids of the records that an entity's records link to through a to-one
// relationship, read from the store as groups: none of the entity's records is read.
QSet<qint64> linkedRows(ManagedObjectContext &context, const QString &entity, const QString &link)
{
    QSet<qint64> rows;
    for (const ManagedObjectContext::SumGroup &group : context.sumsForFetchRequest(FetchRequest(entity), {}, {link})) {
        if (const std::optional<qint64> row = DictionaryValues::number(group.keys.value(0)))
            rows.insert(*row);
    }
    return rows;
}

// The row ids of an entity's records whose to-many relationship has a member.
QSet<qint64> rowsWithMembers(ManagedObjectContext &context, const QString &entity, const QString &toMany)
{
    QSet<qint64> rows;
    for (ManagedObject *record : context.executeFetchRequest(
             FetchRequest(entity).whereNotRecord(toMany, nullptr).setIncludesPropertyValues(false)))
        rows.insert(record->objectID());
    return rows;
}

// Before the import: every routine and exercise goes, except the user's own routines
// and favourites, what the history refers to (days, day and all-time totals,
// repetitions rows), and the exercises the kept routines are made of. The history is
// read as the row ids it links to. The import refreshes the kept ones.
void wipeCatalogue(ManagedObjectContext &context)
{
    QSet<qint64> keptRoutines = rowsWithMembers(context, Routine::entityName(), QStringLiteral("day_Of_Workout"));
    keptRoutines += linkedRows(context, QStringLiteral("History_Routines_Var"), QStringLiteral("forRoutine"));
    keptRoutines += linkedRows(context, QStringLiteral("Total_Time_Routines"), QStringLiteral("forRutina"));
    keptRoutines += linkedRows(context, QStringLiteral("History_Repetitions"), QStringLiteral("forRoutine"));
    QSet<qint64> keptExercises = rowsWithMembers(context, QStringLiteral("Exercise"), QStringLiteral("dateWhenTheExerciseWasDone"));
    keptExercises += linkedRows(context, QStringLiteral("History_Repetitions"), QStringLiteral("forExercise"));

    const QList<ManagedObject *> routines = context.executeFetchRequest(FetchRequest(Routine::entityName()));
    for (ManagedObject *routine : routines) {
        if (routine->integerValue(QStringLiteral("isMyWorkout")) == 1 || routine->integerValue(QStringLiteral("isFavorite")) == 1)
            keptRoutines.insert(routine->objectID());
    }
    for (const ManagedObjectContext::SumGroup &link : context.sumsForFetchRequest(
             FetchRequest(QStringLiteral("Pozitions")), {}, {QStringLiteral("forRoutine"), QStringLiteral("containsExercise")})) {
        const std::optional<qint64> routine = DictionaryValues::number(link.keys.value(0));
        const std::optional<qint64> exercise = DictionaryValues::number(link.keys.value(1));
        if (routine && exercise && keptRoutines.contains(*routine))
            keptExercises.insert(*exercise);
    }
    for (ManagedObject *exercise :
         context.executeFetchRequest(FetchRequest(QStringLiteral("Exercise")).setIncludesPropertyValues(false))) {
        if (!keptExercises.contains(exercise->objectID()))
            context.deleteObject(exercise);
    }
    for (ManagedObject *routine : routines) {
        if (!keptRoutines.contains(routine->objectID()))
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
    if (!context)
        return false;
    const QString mark = context->metadataValue(seedImportKey);
    if (!mark.isEmpty())
        return mark == done;
    // An earlier version left no mark: its flag in the defaults, with a catalogue in the
    // store, says it imported one.
    return suite().contains(seedFlagKey) && holdsCatalogue(*context);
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
    // From here on a cut import is resumed at the next launch, whatever the defaults say.
    context->setMetadataValue(seedImportKey, started);
    CoreDataHelper::Save();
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
    const QString edition = Bundle::bundleIdentifier();
    UserDefaults &standard = UserDefaults::standard();
    {
        // Every exercise is looked up before it is stored, and every slot's exercise.
        const CoreDataHelper::ExerciseIndex exercises;
        importSeedFile(exerciseResourceName(edition), [](const QVariantMap &exercise) {
            return CoreDataHelper::insertExerciseWithDictionary(checkedExercise(exercise));
        });
        importSeedFile(routineResourceName(edition), &importRoutine);
        for (const QVariant &legacy : standard.value(PexoRoutineToRoutinePolicy::customObjectsKey).toList()) {
            if (importRoutine(routineDictionaryFromLegacy(legacy.toMap())))
                CoreDataHelper::Save();
        }
    }
    for (const QVariant &identifier : standard.value(PexoRoutineToRoutinePolicy::favoriteObjectsKey).toList()) {
        if (Routine *routine = CoreDataHelper::getRoutineWithID(DictionaryValues::number(identifier)))
            routine->setIsFavorite(1);
        CoreDataHelper::Save();
    }
    // Only now is the catalogue whole: a cut anywhere before runs the import again.
    markSeeded();
    // Older versions read this flag, and it says an import finished.
    if (import.commit()) {
        suite().setValue(seedFlagKey, done);
        suite().synchronize();
    } else {
        StoreNotices::importFailed();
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
    // A missing value leaves its key out; the keys after it still come.
    QVariantMap dictionary;
    for (const auto &entry : entries) {
        if (entry[1].isValid() && !entry[1].isNull())
            dictionary.insert(entry[0].toString(), entry[1]);
    }
    return dictionary;
}
