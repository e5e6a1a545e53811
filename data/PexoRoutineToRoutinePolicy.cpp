/*
 * For mappings whose user info gives modelVersion 4, 5 or 6, this copies every source attribute
 * into a map and inserts a destination record carrying only entity_id and titleName. It then
 * builds a legacy routine dictionary and a favourite id from that map and appends them to
 * user-defaults arrays. The helpers below turn archived arrays into lists, format values for the
 * log, and append without duplicates. All other versions go to the base policy.
 */
#include "PexoRoutineToRoutinePolicy.h"

#include "ArchivedArray.h"
#include "Log.h"
#include "ManagedObject.h"
#include "ManagedObjectContext.h"
#include "MigrationManager.h"
#include "UserDefaults.h"

#include <QStringList>

// These names are defined here once, so the registered policy name and the two user-defaults keys
// stay the same everywhere they are used.
const QString PexoRoutineToRoutinePolicy::className = QStringLiteral("PexoRoutineToRoutinePolicy");
const QString PexoRoutineToRoutinePolicy::customObjectsKey = QStringLiteral("arrayWithCustomObjects");
const QString PexoRoutineToRoutinePolicy::favoriteObjectsKey = QStringLiteral("favoriteObjects");

namespace {

// A value as the log shows it: texts as they are, arrays in parentheses, "(null)"
// for none.
QString describe(const QVariant &value)
{
    // An invalid and a null QVariant both print as (null), and nested entries print the same way.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(null)");
    // Nested lists recurse; for example, a list holding 3 and 4 prints as (3, 4).
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant &item : value.toList())
            items << describe(item);
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return value.toString();
}

QVariant unarchived(const QVariant &data)
{
    // Yields the unarchived QVariantList, or an invalid QVariant when ArchivedArray::unarchive
    // gives nothing, so the null filter below drops it.
    const std::optional<QVariantList> array = ArchivedArray::unarchive(data.toByteArray());
    return array ? QVariant(*array) : QVariant();
}

// An update cut after it wrote the defaults runs again from the old store: what that
// one carried over is there already, and is not added twice.
void appendToDefaults(const QString &key, const QVariant &value)
{
    UserDefaults &defaults = UserDefaults::standard();
    // An unset key gives an empty list, because toList of an invalid QVariant is empty. The whole
    // array is read, extended and written back, then synchronized at once.
    QVariantList array = defaults.value(key).toList();
    if (array.contains(value))
        return;
    array.append(value);
    defaults.setValue(key, array);
    defaults.synchronize();
}
} // namespace

void PexoRoutineToRoutinePolicy::registerPolicy()
{
    // Registers the class under className, the name that mapping models refer to the policy by.
    EntityMigrationPolicy::registerPolicy<PexoRoutineToRoutinePolicy>(className);
}

bool PexoRoutineToRoutinePolicy::createDestinationInstancesForSourceInstance(
    ManagedObject *sInstance, const EntityMapping &mapping, MigrationManager &manager,
    StoreError *error)
{
    // A missing or non-numeric modelVersion reads as 0 through toInt and so takes the default
    // copy.
    const int modelVersion = mapping.userInfo.value(QStringLiteral("modelVersion")).toInt();
    if (modelVersion != 4 && modelVersion != 5 && modelVersion != 6)
        return EntityMigrationPolicy::createDestinationInstancesForSourceInstance(sInstance, mapping,
                                                                                  manager, error);

    // Each attribute is read once into the map; value() then returns an invalid QVariant for any
    // key the source entity lacks.
    QVariantMap source;
    for (const AttributeDescription &attribute : sInstance->entity().attributes)
        source.insert(attribute.name, sInstance->value(attribute.name));
    const auto value = [&source](const char *key) { return source.value(QLatin1String(key)); };

    // The record is inserted by entity name into the destination context, and only the two keys
    // below are set on it.
    ManagedObject *destination =
        manager.destinationContext()->insertNewObject(mapping.destinationEntityName);
    // The history still points at this record: with its identifier (and title) the
    // import finds it again and completes it in place instead of adding a second one.
    for (const char *key : {"entity_id", "titleName"})
        destination->setValue(QLatin1String(key), value(key));

    // toInt gives 0 when myWorkout is missing, so only a stored value of 1 exports the routine.
    if (value("myWorkout").toInt() == 1) {
        const QVariant repetitions = unarchived(value("eachRepetitionForExercise"));
        const QVariant exercises = unarchived(value("exerciseArray"));
        // These lines only write to the log through describe; they change nothing that is stored.
        Log::write(QStringLiteral("%1 items i Create").arg(describe(value("cycles"))));
        Log::write(QStringLiteral("%1 items i Create").arg(describe(value("entity_id"))));
        Log::write(QStringLiteral("%1 items i Create").arg(describe(value("difficulty"))));
        Log::write(QStringLiteral("%1 reps for ex ").arg(describe(repetitions)));
        Log::write(QStringLiteral("%1 reps for ex ").arg(describe(exercises)));
        Log::write(QStringLiteral("%1 favorite ").arg(describe(value("favorite"))));
        Log::write(QStringLiteral("%1 favorite ").arg(describe(value("myWorkout"))));
        Log::write(QStringLiteral("%1 rest_Cycles").arg(describe(value("rest_Cycles"))));
        Log::write(QStringLiteral("%1 rest_Exercises").arg(describe(value("rest_Exercises"))));
        Log::write(QStringLiteral("%1 titleName").arg(describe(value("titleName"))));

        // Built in this order; a missing value leaves its key out, the rest still come.
        const QList<QPair<QString, QVariant>> entries = {
            {QStringLiteral("cycles"), value("cycles")},
            {QStringLiteral("entity_id"), value("entity_id")},
            {QStringLiteral("difficulty"), value("difficulty")},
            {QStringLiteral("eachRepetitionForExercise"), repetitions},
            {QStringLiteral("exerciseArray"), exercises},
            {QStringLiteral("favorite"), value("favorite")},
            {QStringLiteral("myWorkout"), value("myWorkout")},
            {QStringLiteral("rest_Cycles"), value("rest_Cycles")},
            {QStringLiteral("rest_Exercise"), value("rest_Exercises")},
            {QStringLiteral("titleName"), value("titleName")},
        };
        // For example, with difficulty missing, the map holds the other nine keys.
        QVariantMap legacyRoutine;
        for (const auto &[key, entry] : entries) {
            // This drops both invalid values and null ones, including a failed unarchive.
            if (entry.isValid() && !entry.isNull())
                legacyRoutine.insert(key, entry);
        }
        // The whole map is compared by contains, so a rerun with equal values adds nothing, but
        // any changed value adds a second entry.
        appendToDefaults(customObjectsKey, legacyRoutine);
    }
    // This is independent of myWorkout, so a routine with favorite 1 but no myWorkout flag still
    // exports its entity_id.
    if (value("favorite").toInt() == 1)
        appendToDefaults(favoriteObjectsKey, value("entity_id"));

    // On this path error is never written, and the method reports success once the version check
    // has passed.
    manager.associate(sInstance, destination, mapping);
    return true;
}
