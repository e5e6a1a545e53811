#pragma once

#include "EntityMigrationPolicy.h"

#include <QString>

// The routine mapping of the older data models (user info "modelVersion" 4, 5 or 6):
// instead of carrying a routine's values over, it leaves an empty routine record and
// exports the user's own routines to "arrayWithCustomObjects" and the favourite marks
// to "favoriteObjects" in the standard user defaults, from where the seed import
// builds them again. Any other mapping gets the default copy.
class PexoRoutineToRoutinePolicy : public EntityMigrationPolicy
{
public:
    static const QString className;
    // The standard user-defaults keys it appends to.
    static const QString customObjectsKey;   // "arrayWithCustomObjects"
    static const QString favoriteObjectsKey;  // "favoriteObjects"
    // Makes the class known by its name to mapping models; safe to call again.
    static void registerPolicy();

    bool createDestinationInstancesForSourceInstance(ManagedObject *sInstance,
                                                     const EntityMapping &mapping,
                                                     MigrationManager &manager,
                                                     StoreError *error) override;
};
