#include "MigrationManager.h"

#include "EntityMigrationPolicy.h"
#include "ManagedObjectContext.h"
#include "PersistentStoreCoordinator.h"

#include <QFileInfo>

#include <vector>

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
    if (!m_sourceCoordinator->addPersistentStore(sourcePath, {false, false, true}, &e))
        return failed(e);
    m_sourceContext = std::make_unique<ManagedObjectContext>(m_sourceCoordinator.get());
    m_sourceContext->setUsesRecordClasses(false);
    m_destinationCoordinator = std::make_unique<PersistentStoreCoordinator>(m_destinationModel);
    if (!m_destinationCoordinator->addPersistentStore(building, {}, &e))
        return failed(e);
    m_destinationContext = std::make_unique<ManagedObjectContext>(m_destinationCoordinator.get());
    m_destinationContext->setUsesRecordClasses(false);

    const QList<EntityMapping> &mappings = mapping.entityMappings();
    std::vector<std::unique_ptr<EntityMigrationPolicy>> policies;
    QList<QList<ManagedObject *>> sources;
    qint64 work = 0;
    for (const EntityMapping &m : mappings) {
        policies.push_back(EntityMigrationPolicy::create(m.entityMigrationPolicyClassName));
        if (!policies.back())
            return failed(StoreError::store(StoreError::MigrationFailed,
                                            QStringLiteral("No policy class named %1").arg(m.entityMigrationPolicyClassName)));
        sources.append(m_sourceContext->executeFetchRequest(FetchRequest(m.sourceEntityName), &e));
        if (!e.isNull())
            return failed(e);
        work += 2 * sources.last().size();
    }
    qint64 done = 0;
    auto step = [&] {
        ++done;
        setProgress(work ? float(double(done) / double(work)) * 0.99f : 0.0f);
    };
    setProgress(0);
    for (int i = 0; i < mappings.size(); ++i) {
        m_currentMapping = &mappings[i];
        for (ManagedObject *source : std::as_const(sources[i])) {
            if (!policies[size_t(i)]->createDestinationInstancesForSourceInstance(source, mappings[i], *this, &e))
                return failed(e.isNull() ? StoreError::store(StoreError::MigrationFailed, mappings[i].name) : e);
            step();
        }
    }
    for (int i = 0; i < mappings.size(); ++i) {
        m_currentMapping = &mappings[i];
        const QList<ManagedObject *> made = m_madeByMapping.value(mappings[i].name).value(nullptr);
        for (ManagedObject *destination : made) {
            if (!policies[size_t(i)]->createRelationshipsForDestinationInstance(destination, mappings[i], *this, &e))
                return failed(e.isNull() ? StoreError::store(StoreError::MigrationFailed, mappings[i].name) : e);
        }
        for (qsizetype k = 0; k < sources[i].size(); ++k)
            step();
    }
    if (!m_destinationContext->save(&e))
        return failed(e);
    finish();
    if (!PersistentStoreCoordinator::moveStoreFiles(building, destinationPath, &e))
        return failed(e);
    setProgress(1);
    StoreError::clear(error);
    return true;
}
