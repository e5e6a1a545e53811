#include "MigrationManager.h"

#include "EntityMigrationPolicy.h"
#include "ManagedObjectContext.h"
#include "PersistentStoreCoordinator.h"
#include "SQLiteStore.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {
// The schema under which the destination's connection reads the source file.
const QString sourceSchema = QStringLiteral("migration_source");

QString sourceTable(const QString &table)
{
    return sourceSchema + QLatin1Char('.') + SQLiteStore::quoted(table);
}

// Source Z_PK (old) to the first destination record made from it (new), per source entity.
QString madeFromTable(int sourceEntity)
{
    return QStringLiteral("temp.migration_first_%1").arg(sourceEntity);
}

// Every destination record (new) one mapping made, with its source (old).
QString madeByTable(int mapping)
{
    return QStringLiteral("temp.migration_made_%1").arg(mapping);
}

bool bulkCopyEnabled = true;

// Drops every index of the store's own (not those of its keys); what creates them
// again goes to *statements.
bool dropIndexes(SQLiteStore *store, QStringList *statements, StoreError *error)
{
    QStringList names;
    {
        SqlStatement list = store->prepare(QStringLiteral(
            "SELECT name, sql FROM main.sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"));
        while (list.next()) {
            names << list.value(0, AttributeDescription::Type::Text).toString();
            if (statements)
                *statements << list.value(1, AttributeDescription::Type::Text).toString();
        }
        if (list.failed()) {
            StoreError::report(error, store->lastError(StoreError::MigrationFailed));
            return false;
        }
    }
    for (const QString &name : std::as_const(names)) {
        if (!store->exec(QStringLiteral("DROP INDEX main.%1").arg(SQLiteStore::quoted(name)), error))
            return false;
    }
    return true;
}

int count(const QList<EntityMapping> &mappings, QString EntityMapping::*entity, const QString &name)
{
    return int(std::count_if(mappings.cbegin(), mappings.cend(),
                             [&](const EntityMapping &m) { return m.*entity == name; }));
}
} // namespace

MigrationManager::MigrationManager(ManagedObjectModel sourceModel, ManagedObjectModel destinationModel)
    : m_sourceModel(std::move(sourceModel))
    , m_destinationModel(std::move(destinationModel))
{
}

MigrationManager::~MigrationManager()
{
    finish();
}

void MigrationManager::finish()
{
    m_currentMapping = nullptr;
    m_made.clear();
    m_madeByMapping.clear();
    m_sourceOf.clear();
    // Contexts go before their coordinators; closing the destination checkpoints it.
    m_destinationContext.reset();
    m_destinationCoordinator.reset();
    m_sourceContext.reset();
    m_sourceCoordinator.reset();
}

void MigrationManager::setBulkCopyEnabled(bool enabled)
{
    bulkCopyEnabled = enabled;
}

void MigrationManager::setProgress(float progress)
{
    m_progress = progress;
    // Reported in steps of a hundredth, and always at both ends.
    if (m_progressHandler && (progress - m_reported >= 0.01f || progress >= 1.0f || m_reported < 0)
        && progress != m_reported) {
        m_reported = progress;
        m_progressHandler(progress);
    }
}

void MigrationManager::associate(ManagedObject *source, ManagedObject *destination, const EntityMapping &mapping)
{
    if (!source || !destination)
        return;
    m_made[source].append(destination);
    m_madeByMapping[mapping.name][source].append(destination);
    m_madeByMapping[mapping.name][nullptr].append(destination); // creation order of the mapping
    m_sourceOf.insert(destination, source);
}

QList<ManagedObject *> MigrationManager::destinationInstances(ManagedObject *source) const
{
    return source ? m_made.value(source) : QList<ManagedObject *>();
}

QList<ManagedObject *> MigrationManager::destinationInstancesForEntityMappingNamed(
    const QString &mappingName, const QList<ManagedObject *> &sources) const
{
    QList<ManagedObject *> made;
    const auto byMapping = m_madeByMapping.value(mappingName);
    for (ManagedObject *source : sources) {
        if (source)
            made += byMapping.value(source);
    }
    return made;
}

ManagedObject *MigrationManager::sourceInstance(ManagedObject *destination) const
{
    return m_sourceOf.value(destination);
}

bool MigrationManager::migrateStore(const QString &sourcePath, const QString &destinationPath,
                                    const MappingModel &mapping, StoreError *error)
{
    finish();
    m_progress = 0;
    m_reported = -1;
    auto failed = [&](const StoreError &e) {
        finish();
        PersistentStoreCoordinator::removeStoreFiles(destinationPath + QStringLiteral(".migrating"));
        StoreError::report(error, e);
        return false;
    };
    if (mapping.isNull())
        return failed(StoreError::store(StoreError::MigrationFailed, QStringLiteral("No mapping model")));
    if (QFileInfo::exists(destinationPath))
        return failed(StoreError::store(StoreError::DestinationExists,
                                        QStringLiteral("%1 exists").arg(destinationPath)));
    const QString building = destinationPath + QStringLiteral(".migrating");
    StoreError e;
    if (!PersistentStoreCoordinator::removeStoreFiles(building, &e))
        return failed(e);

    m_sourceCoordinator = std::make_unique<PersistentStoreCoordinator>(m_sourceModel);
    if (!m_sourceCoordinator->addPersistentStore(sourcePath, {false, false, true, false}, &e))
        return failed(e);
    m_sourceContext = std::make_unique<ManagedObjectContext>(m_sourceCoordinator.get());
    m_sourceContext->setUsesRecordClasses(false);
    m_destinationCoordinator = std::make_unique<PersistentStoreCoordinator>(m_destinationModel);
    if (!m_destinationCoordinator->addPersistentStore(building, {false, false, false, true}, &e))
        return failed(e);
    m_destinationContext = std::make_unique<ManagedObjectContext>(m_destinationCoordinator.get());
    m_destinationContext->setUsesRecordClasses(false);
    // The destination reads the source file itself for the mappings it copies in bulk;
    // read-only, and gone with the connection.
    SqlStatement attach = m_destinationCoordinator->store()->prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(sourceSchema));
    attach.bindText(1, QStringLiteral("file:%1?mode=ro")
                           .arg(QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(sourcePath).absoluteFilePath(), "/"))));
    if (!attach.exec()) {
        const StoreError attachError = m_destinationCoordinator->store()->lastError(StoreError::MigrationFailed);
        // A statement must go before its store, which failing takes down.
        attach = SqlStatement();
        return failed(attachError);
    }
    attach = SqlStatement();

    const QList<EntityMapping> &mappings = mapping.entityMappings();
    Policies policies;
    for (const EntityMapping &m : mappings) {
        policies.push_back(EntityMigrationPolicy::create(m.entityMigrationPolicyClassName));
        if (!policies.back())
            return failed(StoreError::store(StoreError::MigrationFailed,
                                            QStringLiteral("No policy class named %1").arg(m.entityMigrationPolicyClassName)));
    }
    const QList<bool> bulk = bulkMappings(mappings, policies, &e);
    if (!e.isNull())
        return failed(e);
    QList<QList<ManagedObject *>> sources;
    QList<qint64> counts;
    qint64 work = 0;
    for (int i = 0; i < mappings.size(); ++i) {
        if (!bulk.isEmpty() && bulk[i]) {
            SqlStatement count = m_destinationCoordinator->store()->prepare(
                QStringLiteral("SELECT count(*) FROM %1").arg(sourceTable(mappings[i].sourceEntityName)));
            if (!count.next()) {
                const StoreError countError = m_destinationCoordinator->store()->lastError(StoreError::MigrationFailed);
                count = SqlStatement();
                return failed(countError);
            }
            sources.append(QList<ManagedObject *>());
            counts.append(count.integer(0));
        } else {
            sources.append(m_sourceContext->executeFetchRequest(FetchRequest(mappings[i].sourceEntityName), &e));
            if (!e.isNull())
                return failed(e);
            counts.append(sources.last().size());
        }
        work += 2 * counts.last();
    }
    qint64 done = 0;
    auto step = [&](qint64 records) {
        done += records;
        setProgress(work ? float(double(done) / double(work)) * 0.99f : 0.0f);
    };
    setProgress(0);
    for (int i = 0; i < mappings.size(); ++i) {
        m_currentMapping = &mappings[i];
        for (ManagedObject *source : std::as_const(sources[i])) {
            if (!policies[size_t(i)]->createDestinationInstancesForSourceInstance(source, mappings[i], *this, &e))
                return failed(e.isNull() ? StoreError::store(StoreError::MigrationFailed, mappings[i].name) : e);
            step(1);
        }
    }
    if (!bulk.isEmpty()) {
        m_currentMapping = nullptr;
        if (!m_destinationContext->save(&e) || !copyInBulk(mappings, bulk, sources, &e))
            return failed(e);
        step(work - done);
    }
    for (int i = 0; bulk.isEmpty() && i < mappings.size(); ++i) {
        m_currentMapping = &mappings[i];
        const QList<ManagedObject *> made = m_madeByMapping.value(mappings[i].name).value(nullptr);
        for (ManagedObject *destination : made) {
            if (!policies[size_t(i)]->createRelationshipsForDestinationInstance(destination, mappings[i], *this, &e))
                return failed(e.isNull() ? StoreError::store(StoreError::MigrationFailed, mappings[i].name) : e);
        }
        step(counts[i]);
    }
    // What the app wrote into the store's metadata comes along; the model's own keys are
    // the new store's.
    if (!m_destinationCoordinator->store()->exec(
            QStringLiteral("INSERT OR IGNORE INTO main.Z_METADATA (Z_KEY, Z_VALUE) SELECT Z_KEY, Z_VALUE FROM %1.Z_METADATA")
                .arg(sourceSchema),
            &e)
        || (!m_destinationIndexed && !dropIndexes(m_destinationCoordinator->store(), nullptr, &e))
        || !m_destinationContext->save(&e) || !m_destinationCoordinator->store()->finishBuilding(&e))
        return failed(e);
    finish();
    if (!PersistentStoreCoordinator::moveStoreFiles(building, destinationPath, &e))
        return failed(e);
    setProgress(1);
    StoreError::clear(error);
    return true;
}

// A plain mapping (default policy, the only one from its source entity and to its
// destination entity) is copied by the store itself when the whole step allows it:
// every policy keeps to its own records, and each relationship either has no inverse
// or is one end of a many-to-many pair that both mappings carry over from a source
// pair whose rows agree. The result is what the record-by-record copy writes: the
// same Z_PKs (a record's rank in its source table), values in their column's type,
// each ordered list renumbered from 0 in its source order.
QList<bool> MigrationManager::bulkMappings(const QList<EntityMapping> &mappings, const Policies &policies,
                                           StoreError *error)
{
    QList<bool> bulk;
    bool any = false;
    if (!bulkCopyEnabled)
        return {};
    for (int i = 0; i < mappings.size(); ++i) {
        const EntityMapping &m = mappings[i];
        if (!policies[size_t(i)]->touchesOnlyItsOwnRecords())
            return {};
        // Entries kept beside a record's arrays come along with the record read whole.
        bulk.append(m.entityMigrationPolicyClassName.isEmpty()
                    && count(mappings, &EntityMapping::sourceEntityName, m.sourceEntityName) == 1
                    && count(mappings, &EntityMapping::destinationEntityName, m.destinationEntityName) == 1
                    && !m_sourceCoordinator->store()->hasAddedEntries(m_sourceModel.entity(m.sourceEntityName)->index));
        any = any || bulk.last();
    }
    if (!any)
        return {};
    SQLiteStore *store = m_destinationCoordinator->store();
    for (const EntityMapping &m : mappings) {
        const EntityDescription &from = *m_sourceModel.entity(m.sourceEntityName);
        const EntityDescription &to = *m_destinationModel.entity(m.destinationEntityName);
        for (const auto &p : m.relationshipMappings) {
            const RelationshipDescription &r = *to.relationship(p.name);
            const RelationshipDescription &s = *from.relationship(p.source);
            // Every record made from a member has the relationship's destination entity.
            for (const EntityMapping &other : mappings) {
                if (other.sourceEntityName == s.destinationEntity
                    && other.destinationEntityName != r.destinationEntity)
                    return {};
            }
            if (!r.hasInverse())
                continue;
            const EntityDescription &memberTo = m_destinationModel.entityAt(r.destinationIndex);
            const RelationshipDescription &rInverse = memberTo.relationships[r.inverseIndex];
            if (!r.isToMany() || !rInverse.isToMany() || !s.hasInverse())
                return {};
            const EntityDescription &memberFrom = m_sourceModel.entityAt(s.destinationIndex);
            const RelationshipDescription &sInverse = memberFrom.relationships[s.inverseIndex];
            if (!sInverse.isToMany())
                return {};
            const auto inverseMapping = std::find_if(mappings.cbegin(), mappings.cend(), [&](const EntityMapping &o) {
                return o.destinationEntityName == memberTo.name;
            });
            if (inverseMapping == mappings.cend() || inverseMapping->sourceEntityName != memberFrom.name
                || std::none_of(inverseMapping->relationshipMappings.cbegin(), inverseMapping->relationshipMappings.cend(),
                                [&](const EntityMapping::PropertyMapping &q) {
                                    return q.name == rInverse.name && q.source == sInverse.name;
                                }))
                return {};
            // A row on one side without its mirror would make the record-by-record copy
            // add it to the other side too.
            SqlStatement unmatched = store->prepare(
                QStringLiteral("SELECT count(*) FROM %1 j JOIN %2 o ON o.Z_PK = j.Z_OWNER JOIN %3 t ON t.Z_PK = j.Z_MEMBER "
                               "WHERE NOT EXISTS (SELECT 1 FROM %4 k WHERE k.Z_OWNER = j.Z_MEMBER AND k.Z_MEMBER = j.Z_OWNER)")
                    .arg(sourceSchema + QLatin1Char('.') + SQLiteStore::joinTable(from, s), sourceTable(from.name),
                         sourceTable(memberFrom.name),
                         sourceSchema + QLatin1Char('.') + SQLiteStore::joinTable(memberFrom, sInverse)));
            if (!unmatched.next()) {
                StoreError::report(error, store->lastError(StoreError::MigrationFailed));
                return {};
            }
            if (unmatched.integer(0) != 0)
                return {};
        }
    }
    return bulk;
}

bool MigrationManager::copyInBulk(const QList<EntityMapping> &mappings, const QList<bool> &bulk,
                                  const QList<QList<ManagedObject *>> &sources, StoreError *error)
{
    SQLiteStore *store = m_destinationCoordinator->store();
    if (!store->begin(error))
        return false;
    bool ok = true;
    auto exec = [&](const QString &sql) {
        ok = ok && store->exec(sql, error);
        return ok;
    };
    auto insertPairs = [&](const QString &table, const QList<QPair<qint64, qint64>> &pairs) {
        for (const auto &[made, source] : pairs) {
            if (!ok)
                return;
            SqlStatement insert = store->prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (new, old) VALUES (?, ?)").arg(table));
            insert.bindInteger(1, made);
            insert.bindInteger(2, source);
            ok = insert.exec();
            if (!ok)
                StoreError::report(error, store->lastError(StoreError::MigrationFailed));
        }
    };
    // Indexes are built once over the copied rows rather than kept up row by row.
    QStringList indexes;
    ok = dropIndexes(store, &indexes, error);
    // Where each source record went: its rank for a plain mapping, else the first
    // record any mapping made from it. A plain mapping whose source Z_PKs run from 1
    // without a gap (always so in a store written by an earlier step) keeps them, and
    // its records are found by their own Z_PK instead of through a table.
    QHash<QString, qint64> keepsKeys; // source entity: its number of records
    for (int i = 0; i < mappings.size(); ++i) {
        const QString &sourceEntity = mappings[i].sourceEntityName;
        const QString first = madeFromTable(m_sourceModel.entity(sourceEntity)->index);
        const QString made = madeByTable(i);
        if (bulk[i]) {
            SqlStatement keys = store->prepare(QStringLiteral("SELECT count(*), coalesce(min(Z_PK), 1), coalesce(max(Z_PK), 0) FROM %1")
                                                   .arg(sourceTable(sourceEntity)));
            if (!keys.next()) {
                StoreError::report(error, store->lastError(StoreError::MigrationFailed));
                ok = false;
                break;
            }
            if (keys.integer(1) == 1 && keys.integer(2) == keys.integer(0)) {
                keepsKeys.insert(sourceEntity, keys.integer(0));
                continue;
            }
        }
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (old INTEGER PRIMARY KEY, new INTEGER NOT NULL)").arg(first));
        if (bulk[i]) {
            exec(QStringLiteral("INSERT INTO %1 (old, new) SELECT Z_PK, ROW_NUMBER() OVER (ORDER BY Z_PK) FROM %2")
                     .arg(first, sourceTable(sourceEntity)));
            continue;
        }
        exec(QStringLiteral("CREATE TABLE %1 (new INTEGER PRIMARY KEY, old INTEGER NOT NULL)").arg(made));
        QList<QPair<qint64, qint64>> firsts;
        for (ManagedObject *source : sources[i]) {
            const QList<ManagedObject *> to = m_made.value(source);
            if (!to.isEmpty())
                firsts.append({to.first()->objectID(), source->objectID()});
        }
        insertPairs(first, firsts);
        QList<QPair<qint64, qint64>> all;
        for (ManagedObject *destination : m_madeByMapping.value(mappings[i].name).value(nullptr))
            all.append({destination->objectID(), m_sourceOf.value(destination)->objectID()});
        insertPairs(made, all);
    }
    // Whether a key is the Z_PK of a record of a source entity that keeps its keys.
    auto keptKey = [&](const QString &sourceEntity, const QString &key) {
        return QStringLiteral("(typeof(%1) = 'integer' AND %1 BETWEEN 1 AND %2)").arg(key).arg(keepsKeys.value(sourceEntity));
    };
    // A link (a to-one column, a list's member) is read as an integer, as the record
    // copy reads it.
    auto linkKey = [](const QString &link) { return QStringLiteral("CAST(%1 AS INTEGER)").arg(link); };
    // The new Z_PK of the first record made from the source record a link names; NULL
    // when there is none.
    auto firstMade = [&](const QString &sourceEntity, const QString &link) {
        const QString key = linkKey(link);
        if (keepsKeys.contains(sourceEntity))
            return QStringLiteral("CASE WHEN %1 THEN %2 END").arg(keptKey(sourceEntity, key), key);
        return QStringLiteral("(SELECT t.new FROM %1 t WHERE t.old = %2)")
            .arg(madeFromTable(m_sourceModel.entity(sourceEntity)->index), key);
    };
    // Records first (a plain mapping's to-one links go in with them), then the lists
    // and the to-one links of the records the policies made.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; ok && i < mappings.size(); ++i) {
            const EntityMapping &m = mappings[i];
            if (pass == 0 && !bulk[i])
                continue;
            const EntityDescription &from = *m_sourceModel.entity(m.sourceEntityName);
            const EntityDescription &to = *m_destinationModel.entity(m.destinationEntityName);
            const bool keeps = keepsKeys.contains(from.name);
            // Each record the mapping made: its new Z_PK (d.new) and its source's (d.old).
            const QString made = bulk[i] ? madeFromTable(from.index) : madeByTable(i);
            const QString newKey = keeps ? QStringLiteral("s.Z_PK") : QStringLiteral("d.new");
            QStringList columns{QStringLiteral("Z_PK")};
            QStringList values{newKey};
            for (const auto &p : m.attributeMappings) {
                columns << SQLiteStore::quoted(p.name);
                values << QStringLiteral("CAST(s.%1 AS %2)")
                              .arg(SQLiteStore::quoted(p.source), SQLiteStore::columnType(to.attribute(p.name)->type));
            }
            for (const auto &p : m.relationshipMappings) {
                const RelationshipDescription &r = *to.relationship(p.name);
                const RelationshipDescription &s = *from.relationship(p.source);
                if (count(mappings, &EntityMapping::sourceEntityName, s.destinationEntity) == 0)
                    continue; // no member is carried over
                const QString member = s.destinationEntity;
                if (pass == 0) {
                    if (!r.isToMany()) {
                        columns << SQLiteStore::quoted(p.name);
                        values << firstMade(member, QStringLiteral("s.") + SQLiteStore::quoted(p.source));
                    }
                } else if (r.isToMany()) {
                    const QString list = sourceSchema + QLatin1Char('.') + SQLiteStore::joinTable(from, s);
                    const QString owner = keeps ? QStringLiteral("j.Z_OWNER") : QStringLiteral("d.new");
                    QString rows = keeps ? QStringLiteral("%1 j").arg(list)
                                         : QStringLiteral("%1 d JOIN %2 j ON j.Z_OWNER = d.old").arg(made, list);
                    QStringList where;
                    if (keeps)
                        where << keptKey(from.name, QStringLiteral("j.Z_OWNER"));
                    QString memberKey = linkKey(QStringLiteral("j.Z_MEMBER"));
                    if (keepsKeys.contains(member)) {
                        where << keptKey(member, memberKey);
                    } else {
                        rows += QStringLiteral(" JOIN %1 t ON t.old = %2")
                                    .arg(madeFromTable(m_sourceModel.entity(member)->index), memberKey);
                        memberKey = QStringLiteral("t.new");
                    }
                    exec(QStringLiteral("INSERT INTO main.%1 (Z_OWNER, Z_MEMBER, Z_ORDER) "
                                        "SELECT %2, %3, ROW_NUMBER() OVER (PARTITION BY %2 ORDER BY j.Z_ORDER) - 1 FROM %4%5")
                             .arg(SQLiteStore::joinTable(to, r), owner, memberKey, rows,
                                  where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))));
                } else if (!bulk[i]) {
                    exec(QStringLiteral("UPDATE main.%1 SET %2 = (SELECT %3 FROM %4 d JOIN %5 s ON s.Z_PK = d.old "
                                        "WHERE d.new = main.%1.Z_PK) WHERE Z_PK IN (SELECT new FROM %4)")
                             .arg(SQLiteStore::quoted(to.name), SQLiteStore::quoted(p.name),
                                  firstMade(member, QStringLiteral("s.") + SQLiteStore::quoted(p.source)), made,
                                  sourceTable(from.name)));
                }
            }
            if (pass == 0)
                exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 s%5 ORDER BY %6")
                         .arg(SQLiteStore::quoted(to.name), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')),
                              sourceTable(from.name),
                              keeps ? QString() : QStringLiteral(" JOIN %1 d ON d.old = s.Z_PK").arg(made), newKey));
        }
    }
    if (m_destinationIndexed) {
        for (const QString &index : std::as_const(indexes))
            exec(index);
    }
    if (!ok) {
        store->rollback();
        return false;
    }
    return store->commit(error);
}
