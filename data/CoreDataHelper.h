#pragma once

#include "ManagedObjectContext.h"
#include "ManagedObjectModel.h"
#include "PersistentStoreCoordinator.h"
#include "StoreError.h"

#include <QString>

// The data-access layer: class operations only, over three process-wide values (the
// model, the coordinator and the one context) made on their first request.
class CoreDataHelper
{
public:
    CoreDataHelper() = delete;

    static ::ManagedObjectModel ManagedObjectModel();
    // Made with the move of an old Documents store and the opening of the store.
    static ::PersistentStoreCoordinator *PersistentStoreCoordinator();
    static ::ManagedObjectContext *ManagedObjectContext();

    // Paths of the store file in the app-group container and in Documents.
    static QString newStoreURL();
    static QString oldStoreURL();
    // The bundle's model version that wrote the file at oldStoreURL, or a null model.
    static ::ManagedObjectModel sourceModel();
    static ::ManagedObjectModel destinationModel();
    // Copies the store at the first path into a new store at the second, with a mapping
    // inferred from its model version to the current one.
    static bool migrateStore(const QString &from, const QString &to, StoreError *error);

    static bool Save();
    static void DeleteWithEntityName(const QString &entityName);
    static bool DeleteAll();

    // Makes the record classes (Routine, Exercise, ...) the records of their entities.
    static void registerRecordClasses();

    // Test hook: forgets the three values (the context first, then the coordinator,
    // closing the store, then the model), as a new run of the app would start. Call it
    // at the start and end of every test that uses this class: each test's sandbox
    // has its own data root, and the values would otherwise still point at the last.
    // Records fetched before it are gone after it.
    static void forgetStackForTesting();
};
