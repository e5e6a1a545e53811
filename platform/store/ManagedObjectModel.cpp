/*
 * Turns a JSON description of entities, their attributes, relationships and compound indexes into
 * a checked, read-only model shared by every copy, and names its store layout by a hash. fromPath
 * opens either a folder, following VersionInfo.json to the current version's .mom file, or a
 * single file, and keeps each model it parsed. fromJson only reads the JSON into descriptions;
 * build checks names, links each relationship to its destination and inverse and computes the
 * hash. merged rebuilds several models as one, and the store metadata carries the hash that
 * isConfigurationCompatibleWithStoreMetadata and operator== compare.
 */
#include "ManagedObjectModel.h"

#include "Bundle.h"
#include "FileLocations.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

#include <algorithm>

// storeMetadata writes all three keys, but only the hash key is read back when a store is checked
// against a model.
const QString ManagedObjectModel::metadataModelHashKey = QStringLiteral("ModelHash");
const QString ManagedObjectModel::metadataModelVersionKey = QStringLiteral("ModelVersion");
const QString ManagedObjectModel::metadataStoreTypeKey = QStringLiteral("StoreType");
const QString ManagedObjectModel::versionInfoFileName = QStringLiteral("VersionInfo.json");

namespace {
// Names become SQL identifiers; "Z_" is kept for the store's own columns and tables.
bool isValidName(const QString &name)
{
    // Only ASCII letters count, so a name with an accented letter is rejected.
    const auto letter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // For example, "Workout" and "set_2" pass, while "2sets", "_x" and "Z_PK" fail.
    if (name.isEmpty() || !letter(name.front()) || name.startsWith(QLatin1String("Z_")))
        return false;
    return std::all_of(name.cbegin(), name.cend(),
                       [&](QChar c) { return letter(c) || digit(c) || c == QLatin1Char('_'); });
}

StoreError invalid(const QString &text)
{
    return StoreError::store(StoreError::InvalidModel, text);
}

// Leaves *kind untouched and answers false for an unknown name, including an absent one: a
// relationship must state its kind.
bool kindFromName(const QString &name, RelationshipDescription::Kind *kind)
{
    if (name == QLatin1String("toOne"))
        *kind = RelationshipDescription::Kind::ToOne;
    else if (name == QLatin1String("toMany"))
        *kind = RelationshipDescription::Kind::ToMany;
    else if (name == QLatin1String("orderedToMany"))
        *kind = RelationshipDescription::Kind::OrderedToMany;
    else
        return false;
    return true;
}

bool ruleFromName(const QString &name, RelationshipDescription::DeleteRule *rule)
{
    // An absent or empty delete rule means nullify.
    if (name.isEmpty() || name == QLatin1String("nullify"))
        *rule = RelationshipDescription::DeleteRule::Nullify;
    else if (name == QLatin1String("cascade"))
        *rule = RelationshipDescription::DeleteRule::Cascade;
    else if (name == QLatin1String("deny"))
        *rule = RelationshipDescription::DeleteRule::Deny;
    else
        return false;
    return true;
}

QByteArray readFile(const QString &path, StoreError *error)
{
    QFile file(path);
    // On failure the error is reported and a null array returned, which fromPath tests with
    // isNull.
    if (!file.open(QIODevice::ReadOnly)) {
        StoreError::report(error, invalid(QStringLiteral("Cannot read %1").arg(path)));
        return {};
    }
    return file.readAll();
}
} // namespace

// Stops at the first attribute type, relationship kind or delete rule it does not know; missing
// names and arrays read as empty and are left for build to judge.
ManagedObjectModel ManagedObjectModel::fromJson(const QByteArray &json, const QString &versionName,
                                                StoreError *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Both unparsable text and a top-level array end here.
    if (!document.isObject()) {
        StoreError::report(error, invalid(QStringLiteral("Model %1 is not a JSON object: %2")
                                              .arg(versionName, parseError.errorString())));
        return {};
    }
    std::vector<EntityDescription> entities;
    // A missing "entities" array gives a model with no entities, which build accepts.
    for (const QJsonValue &entityValue : document.object().value(QLatin1String("entities")).toArray()) {
        const QJsonObject e = entityValue.toObject();
        EntityDescription entity;
        entity.name = e.value(QLatin1String("name")).toString();
        for (const QJsonValue &value : e.value(QLatin1String("attributes")).toArray()) {
            const QJsonObject a = value.toObject();
            AttributeDescription attribute;
            attribute.name = a.value(QLatin1String("name")).toString();
            // An attribute without "indexed" is not indexed.
            attribute.indexed = a.value(QLatin1String("indexed")).toBool();
            if (!AttributeDescription::typeFromName(a.value(QLatin1String("type")).toString(),
                                                    &attribute.type)) {
                StoreError::report(error, invalid(QStringLiteral("%1.%2 has no known type")
                                                      .arg(entity.name, attribute.name)));
                return {};
            }
            entity.attributes.append(attribute);
        }
        for (const QJsonValue &value : e.value(QLatin1String("relationships")).toArray()) {
            const QJsonObject r = value.toObject();
            RelationshipDescription relationship;
            relationship.name = r.value(QLatin1String("name")).toString();
            relationship.destinationEntity = r.value(QLatin1String("destination")).toString();
            relationship.inverseName = r.value(QLatin1String("inverse")).toString();
            if (!kindFromName(r.value(QLatin1String("kind")).toString(), &relationship.kind)
                || !ruleFromName(r.value(QLatin1String("deleteRule")).toString(),
                                 &relationship.deleteRule)) {
                StoreError::report(error, invalid(QStringLiteral("%1.%2 has no known kind or delete rule")
                                                      .arg(entity.name, relationship.name)));
                return {};
            }
            entity.relationships.append(relationship);
        }
        // Each entry is a list of column names; build checks that they exist.
        for (const QJsonValue &value : e.value(QLatin1String("indexes")).toArray()) {
            QStringList columns;
            for (const QJsonValue &column : value.toArray())
                columns << column.toString();
            entity.compoundIndexes.append(columns);
        }
        entities.push_back(std::move(entity));
    }
    return build(std::move(entities), versionName, error);
}

// Works in two passes: the first gives each entity its position and checks its names, the second
// resolves relationships, which may lead to entities listed later. Any failure reports the error
// and returns a null model.
ManagedObjectModel ManagedObjectModel::build(std::vector<EntityDescription> entities,
                                             const QString &versionName, StoreError *error)
{
    auto data = std::make_shared<Data>();
    data->versionName = versionName;
    for (size_t i = 0; i < entities.size(); ++i) {
        EntityDescription &entity = entities[i];
        if (!isValidName(entity.name) || data->byName.contains(entity.name)) {
            StoreError::report(error, invalid(QStringLiteral("Bad or repeated entity name \"%1\" in %2")
                                                  .arg(entity.name, versionName)));
            return {};
        }
        // The position in the vector is the entity's index, so byName and entities[] agree.
        entity.index = int(i);
        entity.finish();
        data->byName.insert(entity.name, int(i));
        QSet<QString> names;
        for (const auto &a : entity.attributes)
            names << a.name;
        for (const auto &r : entity.relationships)
            names << r.name;
        // The set merges duplicates, so a repeated name, even between an attribute and a
        // relationship, makes it smaller: attributes {date} and relationships {date} give 1 name
        // against 2 properties.
        if (names.size() != entity.attributes.size() + entity.relationships.size()
            || !std::all_of(names.begin(), names.end(), isValidName)) {
            StoreError::report(error, invalid(QStringLiteral("Bad or repeated property name in %1")
                                                  .arg(entity.name)));
            return {};
        }
        // A compound index names attributes and to-one relationships (their key columns).
        for (const QStringList &columns : entity.compoundIndexes) {
            for (const QString &column : columns) {
                const RelationshipDescription *r = entity.relationship(column);
                // A to-many relationship has no key column, so it cannot be indexed; an index with
                // no columns passes.
                if (entity.attributeIndex(column) < 0 && (!r || r->isToMany())) {
                    StoreError::report(error, invalid(QStringLiteral("Index of %1 names no attribute or to-one %2")
                                                          .arg(entity.name, column)));
                    return {};
                }
            }
        }
    }
    for (EntityDescription &entity : entities) {
        for (RelationshipDescription &r : entity.relationships) {
            r.destinationIndex = data->byName.value(r.destinationEntity, -1);
            if (r.destinationIndex < 0) {
                StoreError::report(error, invalid(QStringLiteral("%1.%2 leads to no entity %3")
                                                      .arg(entity.name, r.name, r.destinationEntity)));
                return {};
            }
            if (r.inverseName.isEmpty())
                continue;
            // Looked up by position, since destinationIndex is the entity's place in the vector.
            const EntityDescription &destination = entities[size_t(r.destinationIndex)];
            r.inverseIndex = destination.relationshipIndex(r.inverseName);
            const RelationshipDescription *inverse =
                r.inverseIndex < 0 ? nullptr : &destination.relationships[r.inverseIndex];
            // The pairing is checked from both sides: if Workout.sets names inverse "workout",
            // then Set.workout must lead to Workout and name "sets" as its inverse. The kinds of
            // the two sides are not compared.
            if (!inverse || inverse->destinationEntity != entity.name
                || inverse->inverseName != r.name) {
                StoreError::report(error, invalid(QStringLiteral("%1.%2 and its inverse %3 do not pair")
                                                      .arg(entity.name, r.name, r.inverseName)));
                return {};
            }
        }
    }

    // The hash covers what a store's layout depends on, in a fixed order.
    QByteArray text;
    std::vector<const EntityDescription *> sorted;
    for (const auto &e : entities)
        sorted.push_back(&e);
    // Sorting the entities, and below their property lines, makes the hash independent of the
    // order in the JSON.
    std::sort(sorted.begin(), sorted.end(),
              [](auto *a, auto *b) { return a->name < b->name; });
    for (const EntityDescription *e : sorted) {
        text += "E:" + e->name.toUtf8() + '\n';
        QStringList lines;
        for (const auto &a : e->attributes)
            lines << QStringLiteral("A:%1:%2").arg(a.name, AttributeDescription::typeName(a.type));
        for (const auto &r : e->relationships)
            lines << QStringLiteral("R:%1:%2:%3:%4")
                         .arg(r.name, r.destinationEntity)
                         .arg(int(r.kind))
                         .arg(r.inverseName);
        lines.sort();
        text += lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    }
    // Stored as 64 hex characters, the form written into store metadata.
    data->hash = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    data->entities = std::move(entities);
    ManagedObjectModel model;
    model.m_data = std::move(data);
    // A success clears any error a caller passed in.
    StoreError::clear(error);
    return model;
}

ManagedObjectModel ManagedObjectModel::fromPath(const QString &path, StoreError *error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        const QByteArray versionInfo = readFile(path + QLatin1Char('/') + versionInfoFileName, error);
        const QString current =
            QJsonDocument::fromJson(versionInfo).object().value(QLatin1String("currentVersion")).toString();
        if (!Bundle::isSafeName(current)) {
            StoreError::report(error, invalid(QStringLiteral("%1 names no current version").arg(path)));
            return {};
        }
        // The current version's file sits beside VersionInfo.json as <name>.mom; a folder of that
        // name would be followed again.
        return fromPath(path + QLatin1Char('/') + current + QStringLiteral(".mom"), error);
    }
    const QByteArray json = readFile(path, error);
    if (json.isNull())
        return {};
    // A launch reads the current model twice (the migration check, then the store's
    // open); the same text makes the same model, which is never changed: it is parsed
    // once.
    static QMutex lock;
    // The key pairs the base name, which becomes the version name, with the full text, so equal
    // text under another name is parsed again with its own name. Only models that parsed are kept,
    // and the cache only grows. The lock is held while parsing, so a second caller waits and then
    // finds the result.
    static QHash<std::pair<QString, QByteArray>, ManagedObjectModel> parsed;
    // "Model 2.mom" gives "Model 2"; completeBaseName keeps any earlier dots.
    const std::pair<QString, QByteArray> key(info.completeBaseName(), json);
    const QMutexLocker locker(&lock);
    if (const auto known = parsed.constFind(key); known != parsed.cend()) {
        StoreError::clear(error);
        return *known;
    }
    const ManagedObjectModel model = fromJson(json, key.first, error);
    if (!model.isNull())
        parsed.insert(key, model);
    return model;
}

QString ManagedObjectModel::pathOfModelNamed(const QString &name)
{
    // A .momd folder of the name wins over a .mom file of the same name.
    const QString folder = Bundle::pathForResource(name, QStringLiteral("momd"));
    return folder.isEmpty() ? Bundle::pathForResource(name, QStringLiteral("mom")) : folder;
}

ManagedObjectModel ManagedObjectModel::modelNamed(const QString &name, StoreError *error)
{
    const QString path = pathOfModelNamed(name);
    if (path.isEmpty()) {
        StoreError::report(error, invalid(QStringLiteral("No model named %1 in the bundle").arg(name)));
        return {};
    }
    return fromPath(path, error);
}

ManagedObjectModel ManagedObjectModel::mergedModelFromBundle(StoreError *error)
{
    QList<ManagedObjectModel> models;
    const QStringList paths = Bundle::pathsForResources(QStringLiteral("momd"))
        + Bundle::pathsForResources(QStringLiteral("mom"));
    for (const QString &path : paths) {
        ManagedObjectModel model = fromPath(path, error);
        // One model that fails ends the whole merge, with fromPath's error.
        if (model.isNull())
            return {};
        models << model;
    }
    return merged(models, error);
}

// A single model is returned as it is, even a null one; otherwise null models are skipped and the
// rest must have distinct entity names.
ManagedObjectModel ManagedObjectModel::merged(const QList<ManagedObjectModel> &models,
                                              StoreError *error)
{
    if (models.size() == 1)
        return models.first();
    std::vector<EntityDescription> entities;
    QStringList names;
    for (const ManagedObjectModel &model : models) {
        if (model.isNull())
            continue;
        names << model.versionName();
        for (EntityDescription entity : model.entities()) {
            for (auto &r : entity.relationships)
                r.destinationIndex = r.inverseIndex = r.column = -1;
            entities.push_back(std::move(entity));
        }
    }
    if (names.isEmpty()) {
        StoreError::report(error, invalid(QStringLiteral("No models to merge")));
        return {};
    }
    // The version name joins the parts, for example "Core+Extras".
    return build(std::move(entities), names.join(QLatin1Char('+')), error);
}

// Lists every version inside each .momd folder, not only the current one, together with the loose
// .mom files.
QStringList ManagedObjectModel::allModelPaths()
{
    QStringList paths;
    for (const QString &folder : Bundle::pathsForResources(QStringLiteral("momd")))
        paths << FileLocations::entriesNamed(folder, QString(), QStringLiteral(".mom"));
    return paths + Bundle::pathsForResources(QStringLiteral("mom"));
}

// Gives the first model, in allModelPaths order, whose hash matches the metadata; models that
// cannot be read are skipped without an error.
ManagedObjectModel ManagedObjectModel::modelForStoreMetadata(const QVariantMap &metadata)
{
    if (metadata.isEmpty())
        return {};
    for (const QString &path : allModelPaths()) {
        const ManagedObjectModel model = fromPath(path);
        if (!model.isNull() && model.isConfigurationCompatibleWithStoreMetadata(metadata))
            return model;
    }
    return {};
}

QString ManagedObjectModel::versionName() const
{
    return m_data ? m_data->versionName : QString();
}

QByteArray ManagedObjectModel::versionHash() const
{
    return m_data ? m_data->hash : QByteArray();
}

const std::vector<EntityDescription> &ManagedObjectModel::entities() const
{
    // A null model answers with this empty vector, so the returned reference is always valid.
    static const std::vector<EntityDescription> none;
    return m_data ? m_data->entities : none;
}

const EntityDescription *ManagedObjectModel::entity(const QString &name) const
{
    if (!m_data)
        return nullptr;
    const int i = m_data->byName.value(name, -1);
    return i < 0 ? nullptr : &m_data->entities[size_t(i)];
}

QStringList ManagedObjectModel::entityNames() const
{
    QStringList names;
    for (const auto &e : entities())
        names << e.name;
    return names;
}

bool ManagedObjectModel::isConfigurationCompatibleWithStoreMetadata(const QVariantMap &metadata) const
{
    // Only the hash is compared; the stored version name and store type play no part.
    return m_data && metadata.value(metadataModelHashKey).toByteArray() == m_data->hash;
}

QVariantMap ManagedObjectModel::storeMetadata() const
{
    return {{metadataModelHashKey, versionHash()},
            {metadataModelVersionKey, versionName()},
            {metadataStoreTypeKey, QStringLiteral("SQLite")}};
}

// Two null models compare equal, both having an empty hash.
bool ManagedObjectModel::operator==(const ManagedObjectModel &other) const
{
    return versionHash() == other.versionHash();
}
