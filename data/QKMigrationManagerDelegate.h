#pragma once

#include "MappingModel.h"
#include "ManagedObjectModel.h"

#include <QList>

class ZPMigrationManager;

// Told of a progressive migration's progress, and may hand it the mapping models of
// a step instead of the bundle's. Both operations are optional: the defaults report
// nothing and hand no mapping models.
class QKMigrationManagerDelegate
{
public:
    virtual ~QKMigrationManagerDelegate() = default;

    // progress runs from 0 to 1 within each step.
    virtual void migrationManager(ZPMigrationManager &manager, float migrationProgress)
    {
        Q_UNUSED(manager)
        Q_UNUSED(migrationProgress)
    }
    // A non-empty list replaces the mapping model found in the bundle.
    virtual QList<MappingModel> migrationManager(ZPMigrationManager &manager,
                                                 const ManagedObjectModel &sourceModel)
    {
        Q_UNUSED(manager)
        Q_UNUSED(sourceModel)
        return {};
    }
};
