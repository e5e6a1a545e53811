/*
 * Reads and writes the workout catalogue in the store behind CurrentContext: routines, exercises,
 * categories, the position slots that place an exercise in a routine, and the code rows that carry
 * its repetition text. Lookups are fetch requests matched on entity_id. The insert functions take
 * dictionaries whose keys (cycles, difficulty, rest_Cycles and so on) map onto differently named
 * attributes. insertRoutineWithDictionary makes a new routine and hands it to
 * completeRoutineWithDictionary, which adds slots, code rows and categories and saves after each;
 * an existing routine only has its scalar values updated. While an ExerciseIndex object lives,
 * getExerciseWithID answers from a shared table of exercises by identifier, read on first use,
 * which insertExerciseWithDictionary keeps current.
 */
#include "CoreDataHelper.h"

#include "ArchivedArray.h"
#include "Categories.h"
#include "DictionaryValues.h"
#include "Exercise.h"
#include "CurrentContext.h"
#include "Pozitions.h"
#include "RecordValues.h"
#include "Routine.h"
#include "Sets.h"

namespace {
// Attribute name of the numeric identifier that lookups match on, also reached through key paths
// such as forRoutine.entity_id.
const QString keyEntityId = QStringLiteral("entity_id");

// With equal false the request keeps each routine whose attribute differs from value. The
// two-level difficulty lists below are built this way, by excluding the third level.
QList<Routine *> routinesWhere(const QString &keyPath, const QVariant &value, bool equal = true)
{
    FetchRequest request(Routine::entityName());
    if (equal)
        request.where(keyPath, value);
    else
        request.whereNot(keyPath, value);
    return CurrentContext::fetch<Routine>(request);
}

// An archived array attribute, replaced when the given array differs element by element.
bool replaceArray(ManagedObject *record, const QString &key, const std::optional<QVariantList> &array)
{
    // A missing array leaves the attribute alone. Otherwise the stored bytes are unarchived and
    // compared as lists: stored [1, 2] against given [1, 2] writes nothing and reports no change.
    // An unreadable stored value counts as different, and an array that cannot be archived is not
    // written.
    if (!array)
        return false;
    const std::optional<QVariantList> stored = ArchivedArray::unarchive(record->dataValue(key));
    if (stored && *stored == *array)
        return false;
    bool ok = true;
    const QByteArray archived = ArchivedArray::archive(*array, &ok);
    if (!ok)
        return false;
    record->setDataValue(key, archived);
    return true;
}

// Appends any archivable value to an archived array attribute.
bool appendToArray(ManagedObject *record, const QString &key, const QVariantMap &dictionary)
{
    // The value is taken whole, so a list under the key becomes one new element, not several. An
    // absent key changes nothing.
    const auto found = dictionary.constFind(key);
    if (found == dictionary.constEnd())
        return false;
    // A missing or unreadable stored array starts the list empty: stored [a] plus value b gives
    // [a, b], and nothing stored plus b gives [b].
    QVariantList array = ArchivedArray::unarchive(record->dataValue(key)).value_or(QVariantList());
    array.append(*found);
    bool ok = true;
    const QByteArray archived = ArchivedArray::archive(array, &ok);
    if (!ok)
        return false;
    record->setDataValue(key, archived);
    return true;
}

// Read from the dictionary and written under the same attribute name, both on insert and on
// update.
const QStringList exerciseTextKeys = {
    QStringLiteral("titleText"), QStringLiteral("descriere"), QStringLiteral("imagePng"),
    QStringLiteral("level"),     QStringLiteral("videoLink"), QStringLiteral("equipment"),
};
// Stored as archived arrays and rewritten only when the given list differs (replaceArray).
const QStringList exerciseArrayKeys = {
    QStringLiteral("mainMuscle"),
    QStringLiteral("secondaryMuscle"),
    QStringLiteral("type"),
};
// Each one adds a single element on every update of an existing exercise; a newly inserted
// exercise does not read them.
const QStringList exerciseAppendingKeys = {
    QStringLiteral("dateOfWorkout"),
    QStringLiteral("numberOfRepsPerDate"),
    QStringLiteral("timeLengthPerEx"),
};
// A null record gives an invalid QVariant instead of a number. getSetsByExercise and
// completeRoutineWithDictionary test for that to skip their keyed tables.
QVariant identifierOf(const ManagedObject *record)
{
    return record ? FetchRequest::number(record->integerValue(keyEntityId)) : QVariant();
}

// Only the scalar attributes and the favourite mark; slots, code rows and categories stay.
bool updateRoutine(Routine *routine, const QVariantMap &dictionary)
{
    // The results are combined with |=, not ||, so every replacement runs even after an earlier
    // one reports a change. Dictionary keys differ from attribute names: cycles feeds
    // cyclesNumber, difficulty feeds difficultyLevel, favorite feeds isFavorite.
    bool changed = false;
    changed |= RecordValues::replaceText(routine, QStringLiteral("titleName"),
                                         DictionaryValues::text(dictionary, QStringLiteral("titleName")));
    changed |= RecordValues::replaceNumber(routine, QStringLiteral("cyclesNumber"),
                                           DictionaryValues::number(dictionary, QStringLiteral("cycles")));
    changed |= RecordValues::replaceNumber(routine, keyEntityId, DictionaryValues::number(dictionary, keyEntityId));
    changed |= RecordValues::replaceText(routine, QStringLiteral("difficultyLevel"),
                                         DictionaryValues::text(dictionary, QStringLiteral("difficulty")));
    changed |= RecordValues::replaceNumber(routine, QStringLiteral("rest_Exercises_Number"),
                                           DictionaryValues::number(dictionary, QStringLiteral("rest_Exercises")));
    changed |= RecordValues::replaceNumber(routine, QStringLiteral("rest_Cycles_Number"),
                                           DictionaryValues::number(dictionary, QStringLiteral("rest_Cycles")));
    changed |= RecordValues::replaceNumber(routine, QStringLiteral("isFavorite"),
                                           DictionaryValues::number(dictionary, QStringLiteral("favorite")));
    return changed;
}

// Inserts a position slot linked to routine and exercise, either of which may be null, without
// saving. Returns null only when the context cannot insert the record.
Pozitions *makeSlot(std::optional<qint64> position, std::optional<qint64> entityId, Routine *routine,
                    Exercise *exercise)
{
    Pozitions *slot = CurrentContext::insertNew<Pozitions>();
    if (!slot)
        return nullptr;
    slot->setPosition(position);
    slot->setEntity_Id(entityId);
    slot->setForRoutine(routine);
    slot->setContainsExercise(exercise);
    return slot;
}

// Inserts a code row holding the same text as both time and reps, linked to its exercise and
// routine, without saving; null when the insert fails.
Sets *makeCodeRow(const QString &code, Exercise *exercise, Routine *routine)
{
    Sets *row = CurrentContext::insertNew<Sets>();
    if (!row)
        return nullptr;
    row->setTime(code);
    row->setReps(code);
    row->setSetsForExercise(exercise);
    row->setSetsForRoutina(routine);
    return row;
}

// What placeInCategory did: made a new category, added the routine to an existing one, or neither.
enum class CategoryStep { Created, Added, Unchanged };

// The category insert, with the category it found or made: none found, one is made
// with the title and position; found, the routine (if any) joins it unless a routine
// with its identifier is a member already.
Categories *placeInCategory(const QString &title, std::optional<qint64> position, Routine *routine,
                            CategoryStep *step)
{
    *step = CategoryStep::Unchanged;
    // A new category is returned before the routine is looked at, so it starts without the
    // routine. completeRoutineWithDictionary links it afterwards when the step is Created.
    Categories *category = CoreDataHelper::GetCategoriesWithName(title);
    if (!category) {
        category = CurrentContext::insertNew<Categories>();
        // A failed insert returns null with the step still Unchanged.
        if (!category)
            return nullptr;
        category->setTitleName(title);
        category->setPosition(position);
        *step = CategoryStep::Created;
        return category;
    }
    // Without a routine, an existing category is returned untouched.
    if (!routine)
        return category;
    // Counted in the store: the members need not be read.
    const int members = CurrentContext::count(FetchRequest(Routine::entityName())
                                                  .whereRecord(QStringLiteral("partOfCategories"), category)
                                                  .where(keyEntityId, FetchRequest::number(routine->entity_id())));
    // Membership is judged by identifier, so a different record object with the same entity_id
    // counts as already in.
    if (members > 0)
        return category;
    category->addObject(QStringLiteral("haveRoutines"), routine);
    *step = CategoryStep::Added;
    return category;
}

// The store's exercises by identifier while an ExerciseIndex lives; read on first use.
struct ExerciseIndexState
{
    // Number of ExerciseIndex objects alive; getExerciseWithID uses the table only while this is
    // above zero.
    int users = 0;
    // Set once the whole exercise table has been fetched into byId, and cleared together with it
    // when the last index ends.
    bool read = false;
    QHash<qint64, Exercise *> byId;
};

// Function-local static, made on first call and shared by every caller.
ExerciseIndexState &exerciseIndex()
{
    static ExerciseIndexState state;
    return state;
}

} // namespace

// Scoped guard that may be nested; each constructor counts one more user.
CoreDataHelper::ExerciseIndex::ExerciseIndex()
{
    ++exerciseIndex().users;
}

CoreDataHelper::ExerciseIndex::~ExerciseIndex()
{
    // Only the last guard to go drops the table, so the next index reads the store afresh.
    if (--exerciseIndex().users == 0) {
        exerciseIndex().read = false;
        exerciseIndex().byId.clear();
    }
}

QList<Categories *> CoreDataHelper::GetCategories()
{
    // Ordered by the position attribute.
    return CurrentContext::fetch<Categories>(FetchRequest(Categories::entityName()).sortBy(QStringLiteral("position")));
}

Categories *CoreDataHelper::GetCategoriesWithName(const QString &title)
{
    // First match by exact title; any further categories with that title are not seen.
    return CurrentContext::fetchFirst<Categories>(
        FetchRequest(Categories::entityName()).where(QStringLiteral("titleName"), title));
}

Routine *CoreDataHelper::getRoutineWithDictionary(const QVariantMap &dictionary)
{
    // Without a usable identifier there is nothing to look up.
    const std::optional<qint64> identifier = DictionaryValues::number(dictionary, keyEntityId);
    // When DictionaryValues::number yields no value, null is returned without a fetch.
    return identifier ? getRoutineWithID(identifier) : nullptr;
}

Routine *CoreDataHelper::getRoutineWithID(std::optional<qint64> identifier)
{
    return CurrentContext::fetchFirst<Routine>(
        FetchRequest(Routine::entityName()).where(keyEntityId, FetchRequest::number(identifier)));
}

QList<Routine *> CoreDataHelper::getAllRoutines()
{
    return CurrentContext::fetch<Routine>(FetchRequest(Routine::entityName()));
}

QList<Routine *> CoreDataHelper::getFavoriteRoutines()
{
    // isFavorite and isMyWorkout are stored as integers, with 1 meaning set.
    return routinesWhere(QStringLiteral("isFavorite"), qint64(1));
}

QList<Routine *> CoreDataHelper::getEasyRoutines()
{
    return routinesWhere(QStringLiteral("difficultyLevel"), QStringLiteral("easy"));
}

QList<Routine *> CoreDataHelper::getMediumRoutines()
{
    return routinesWhere(QStringLiteral("difficultyLevel"), QStringLiteral("medium"));
}

QList<Routine *> CoreDataHelper::getHardRoutines()
{
    return routinesWhere(QStringLiteral("difficultyLevel"), QStringLiteral("hard"));
}

QList<Routine *> CoreDataHelper::getEasyAndMediumRoutines()
{
    // Every routine whose difficulty is not hard: easy and medium, and also any other difficulty
    // text.
    return routinesWhere(QStringLiteral("difficultyLevel"), QStringLiteral("hard"), false);
}

QList<Routine *> CoreDataHelper::getEasyAndHardRoutines()
{
    return routinesWhere(QStringLiteral("difficultyLevel"), QStringLiteral("medium"), false);
}

QList<Routine *> CoreDataHelper::getAllCustomRoutines()
{
    return routinesWhere(QStringLiteral("isMyWorkout"), qint64(1));
}

Exercise *CoreDataHelper::getExerciseWithDictionary(const QVariantMap &dictionary)
{
    const std::optional<qint64> identifier = DictionaryValues::number(dictionary, keyEntityId);
    return identifier ? getExerciseWithID(identifier) : nullptr;
}

Exercise *CoreDataHelper::getExerciseWithID(std::optional<qint64> identifier)
{
    ExerciseIndexState &index = exerciseIndex();
    // With no index alive, or no identifier, each call fetches the first match straight from the
    // store.
    if (index.users == 0 || !identifier) {
        return CurrentContext::fetchFirst<Exercise>(
            FetchRequest(Exercise::entityName()).where(keyEntityId, FetchRequest::number(identifier)));
    }
    if (!index.read) {
        // The first of several with one identifier answers, as the fetch's first match.
        for (Exercise *exercise : CurrentContext::fetch<Exercise>(FetchRequest(Exercise::entityName()))) {
            // Exercises without an identifier never enter the table.
            if (const std::optional<qint64> id = exercise->entity_id(); id && !index.byId.contains(*id))
                index.byId.insert(*id, exercise);
        }
        index.read = true;
    }
    // An identifier missing from the table gives null; the store is not asked again until the
    // index ends and is read anew.
    Exercise *exercise = index.byId.value(*identifier);
    // A save that failed took back the records it held.
    return exercise && !exercise->isDeleted() ? exercise : nullptr;
}

QList<Exercise *> CoreDataHelper::getAllExercise()
{
    return CurrentContext::fetch<Exercise>(FetchRequest(Exercise::entityName()));
}

// Matches the slot at this position in the routine with this identifier; a null routine supplies
// an invalid value to match on.
Pozitions *CoreDataHelper::getPozition(std::optional<qint64> position, Routine *routine)
{
    return CurrentContext::fetchFirst<Pozitions>(
        FetchRequest(Pozitions::entityName())
            .where(QStringLiteral("position"), FetchRequest::number(position))
            .where(QStringLiteral("forRoutine.entity_id"), identifierOf(routine)));
}

Sets *CoreDataHelper::getSetsWith(Exercise *exercise, Routine *routine)
{
    // First code row linking this exercise and this routine, both matched by identifier.
    return CurrentContext::fetchFirst<Sets>(
        FetchRequest(Sets::entityName())
            .where(QStringLiteral("setsForExercise.entity_id"), identifierOf(exercise))
            .where(QStringLiteral("setsForRoutina.entity_id"), identifierOf(routine)));
}

QHash<qint64, Sets *> CoreDataHelper::getSetsByExercise(Routine *routine)
{
    QHash<qint64, Sets *> rowOf;
    const QVariant routineId = identifierOf(routine);
    // A null routine has nothing to match and gives an empty table without a fetch.
    if (!routineId.isValid())
        return rowOf;
    // In store order, as getSetsWith's first.
    for (Sets *row : CurrentContext::fetch<Sets>(
             FetchRequest(Sets::entityName()).where(QStringLiteral("setsForRoutina.entity_id"), routineId))) {
        const Exercise *exercise = row->setsForExercise();
        // Rows with no exercise, or whose exercise has no identifier, are skipped; the first row
        // seen for an exercise wins.
        if (const std::optional<qint64> id = exercise ? exercise->entity_id() : std::nullopt; id && !rowOf.contains(*id))
            rowOf.insert(*id, row);
    }
    return rowOf;
}

bool CoreDataHelper::insertCategoryWithName(const QString &title, std::optional<qint64> position,
                                            Routine *routine)
{
    // True when a category was created or the routine was added. An existing membership, an
    // existing category with no routine given, or a failed insert give false.
    CategoryStep step = CategoryStep::Unchanged;
    placeInCategory(title, position, routine, &step);
    return step != CategoryStep::Unchanged;
}

bool CoreDataHelper::insertRoutineWithDictionary(const QVariantMap &dictionary)
{
    const std::optional<qint64> identifier = DictionaryValues::number(dictionary, keyEntityId);
    // A routine without an identifier could never be found again; it is not stored.
    if (!identifier)
        return false;

    // An existing routine is only updated: its slots, code rows and categories are not completed
    // again. The result says whether any scalar value changed.
    if (Routine *routine = getRoutineWithDictionary(dictionary))
        return updateRoutine(routine, dictionary);

    Routine *routine = CurrentContext::insertNew<Routine>();
    if (!routine)
        return false;
    routine->setTitleName(DictionaryValues::text(dictionary, QStringLiteral("titleName")).value_or(QString()));
    routine->setCyclesNumber(DictionaryValues::number(dictionary, QStringLiteral("cycles")));
    routine->setEntity_id(identifier);
    routine->setDifficultyLevel(DictionaryValues::text(dictionary, QStringLiteral("difficulty")).value_or(QString()));
    routine->setRest_Cycles_Number(DictionaryValues::number(dictionary, QStringLiteral("rest_Cycles")));
    routine->setRest_Exercises_Number(DictionaryValues::number(dictionary, QStringLiteral("rest_Exercises")));
    // A new routine starts as not a favourite. It is a custom workout when the dictionary has a
    // myWorkout key at all, whatever its value.
    routine->setIsFavorite(0);
    routine->setIsMyWorkout(dictionary.contains(QStringLiteral("myWorkout")) ? 1 : 0);
    // The completion's result is ignored, so inserting a new routine reports true.
    completeRoutineWithDictionary(routine, dictionary);
    return true;
}

bool CoreDataHelper::completeRoutineWithDictionary(Routine *routine, const QVariantMap &dictionary)
{
    // Only the two marks here feed the result; the slots, code rows and categories made below do
    // not make it true.
    bool changed = false;
    // A routine record carried over from an older model holds no marks yet.
    if (!routine->isMyWorkout()) {
        routine->setIsMyWorkout(dictionary.contains(QStringLiteral("myWorkout")) ? 1 : 0);
        changed = true;
    }
    if (!routine->isFavorite()) {
        routine->setIsFavorite(0);
        changed = true;
    }

    // Each position adds its slot, a save, its code row, a save: whatever a cut left
    // is the positions from the first one without a slot or a code row on.
    const qsizetype slotCount = routine->objects(QStringLiteral("havePositions")).size();
    const qsizetype rowCount = routine->objects(QStringLiteral("myExercises")).size();
    const QVariantList exercises =
        DictionaryValues::array(dictionary, QStringLiteral("exercises")).value_or(QVariantList());
    const QVariantList codes =
        DictionaryValues::array(dictionary, QStringLiteral("eachRepetitionForExercise")).value_or(QVariantList());
    // Work resumes at the lower of the two counts. With 3 slots, 2 code rows and 5 exercises, i
    // runs from 2 to 4: at 2 only a code row is made, at 3 and 4 both.
    const qsizetype first = qMin(slotCount, rowCount);

    // Each new slot and code row is fetched back (getPozition, getSetsWith) and added
    // to its routine or exercise. The records those fetches can find are read once
    // here, every one the loop makes added unless an earlier one answers for its key;
    // the record just made is in place already, through the inverse of its link.
    QHash<qint64, Pozitions *> slotAt;
    QHash<qint64, Sets *> rowOf;
    const QVariant routineId = identifierOf(routine);
    // The tables are read only when there is something to add and the routine has an identifier;
    // otherwise every lookup below falls back to a fetch.
    if (first < exercises.size() && routineId.isValid()) {
        for (Pozitions *slot : CurrentContext::fetch<Pozitions>(
                 FetchRequest(Pozitions::entityName()).where(QStringLiteral("forRoutine.entity_id"), routineId))) {
            if (const std::optional<qint64> position = slot->position(); position && !slotAt.contains(*position))
                slotAt.insert(*position, slot);
        }
        rowOf = getSetsByExercise(routine);
    }
    for (qsizetype i = first; i < exercises.size(); ++i) {
        // An entry that is not a number, or names no known exercise, still gets a slot and a code
        // row, linked to no exercise.
        const std::optional<qint64> exerciseId = DictionaryValues::number(exercises.at(i));
        Exercise *exercise = exerciseId ? getExerciseWithID(exerciseId) : nullptr;
        const std::optional<qint64> exerciseKey = exercise ? exercise->entity_id() : std::nullopt;

        if (i >= slotCount) {
            // The slot takes the loop index as its position and has no identifier of its own.
            Pozitions *made = makeSlot(i, std::nullopt, routine, exercise);
            Save();
            Pozitions *found = routineId.isValid() ? slotAt.value(i) : getPozition(i, routine);
            // When the table already held a slot at this position, that older slot is the one
            // added to havePositions. Otherwise the new slot is recorded, so the table keeps
            // matching the store.
            if (!found && made && routineId.isValid())
                slotAt.insert(i, made);
            else if (found)
                routine->addObject(QStringLiteral("havePositions"), found);
        }

        if (i >= rowCount) {
            // A code that is missing or not a text is an empty text.
            const QString code = i < codes.size() ? DictionaryValues::text(codes.at(i)).value_or(QString())
                                                  : QString();
            Sets *made = makeCodeRow(code, exercise, routine);
            Save();
            // Without an exercise identifier or a routine identifier the table cannot be keyed,
            // and getSetsWith fetches instead.
            const bool keyed = exerciseKey && routineId.isValid();
            const qint64 key = exerciseKey.value_or(0);
            // The table is keyed by exercise, so an exercise listed twice finds the first code row
            // on its second pass. For exercises [7, 7], the row made at the first index is the one
            // added to exercise 7's sets.
            Sets *found = keyed ? rowOf.value(key) : getSetsWith(exercise, routine);
            if (!found && made && keyed)
                rowOf.insert(key, made);
            else if (found && exercise)
                exercise->addWithSetObject(found);
        }
    }

    const QVariantList titles =
        DictionaryValues::array(dictionary, QStringLiteral("partOfCategory")).value_or(QVariantList());
    // Entries that are not text are skipped; a category created here gets no position.
    for (const QVariant &entry : titles) {
        const std::optional<QString> title = DictionaryValues::text(entry);
        if (!title)
            continue;
        CategoryStep step = CategoryStep::Unchanged;
        Categories *category = placeInCategory(*title, std::nullopt, routine, &step);
        // A save follows only an actual insert or membership change.
        if (step != CategoryStep::Unchanged)
            Save();
        // One the routine joined holds it already, and through the inverse it holds the category.
        if (category && step != CategoryStep::Added)
            routine->addPartOfCategoriesObject(category);
    }
    return changed;
}

bool CoreDataHelper::insertExerciseWithDictionary(const QVariantMap &dictionary)
{
    const std::optional<qint64> identifier = DictionaryValues::number(dictionary, keyEntityId);
    // An exercise without an identifier could never be found again; it is not stored.
    if (!identifier)
        return false;

    // Update path: text and array keys are replaced, and each appending key present adds one
    // element. The result says whether anything was written.
    if (Exercise *exercise = getExerciseWithDictionary(dictionary)) {
        bool changed = false;
        for (const QString &key : exerciseTextKeys)
            changed |= RecordValues::replaceText(exercise, key, DictionaryValues::text(dictionary, key));
        changed |= RecordValues::replaceNumber(exercise, keyEntityId, identifier);
        for (const QString &key : exerciseArrayKeys)
            changed |= replaceArray(exercise, key, DictionaryValues::array(dictionary, key));
        for (const QString &key : exerciseAppendingKeys)
            changed |= appendToArray(exercise, key, dictionary);
        return changed;
    }

    Exercise *exercise = CurrentContext::insertNew<Exercise>();
    if (!exercise)
        return false;
    // A later one with the same identifier is never the first match, unless a failed
    // save took the first back.
    if (ExerciseIndexState &index = exerciseIndex(); index.read) {
        // operator[] creates an empty entry for a new identifier, so an identifier seen for the
        // first time takes this exercise.
        Exercise *&first = index.byId[*identifier];
        if (!first || first->isDeleted())
            first = exercise;
    }
    // Missing text keys are stored as empty text.
    for (const QString &key : exerciseTextKeys)
        exercise->setTextValue(key, DictionaryValues::text(dictionary, key).value_or(QString()));
    exercise->setEntity_id(identifier);
    for (const QString &key : exerciseArrayKeys)
        replaceArray(exercise, key, DictionaryValues::array(dictionary, key));
    return true;
}

bool CoreDataHelper::insertPositionWithPosition(std::optional<qint64> position,
                                                std::optional<qint64> entityId, Routine *routine,
                                                Exercise *exercise)
{
    makeSlot(position, entityId, routine, exercise);
    return true;
}

bool CoreDataHelper::insertSetWithTime(const QString &time, const QString &reps, Exercise *exercise,
                                       Routine *routine)
{
    Q_UNUSED(reps) // the row takes the first code in both places
    makeCodeRow(time, exercise, routine);
    return true;
}
