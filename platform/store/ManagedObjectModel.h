#pragma once

#include "EntityDescription.h"
#include "StoreError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

// One version of the object model, read from a resource file. Its hash is computed
// from its structure (entities, attribute kinds, relationships and inverses), so two
// files that declare the same structure are the same version for every store.
// A cheap value: copies share the loaded description.
class ManagedObjectModel
{
public:
    // Keys of a store's metadata.
    static const QString metadataModelHashKey;
    static const QString metadataModelVersionKey;
    static const QString metadataStoreTypeKey;
    // The small file in a versioned model folder that names its current version.
    static const QString versionInfoFileName;

    ManagedObjectModel() = default;

    static ManagedObjectModel fromJson(const QByteArray &json, const QString &versionName,
                                       StoreError *error = nullptr);
    // A ".mom" file, or the current version of a versioned ".momd" folder.
    static ManagedObjectModel fromPath(const QString &path, StoreError *error = nullptr);
    // The bundle resource "name.momd", else "name.mom".
    static ManagedObjectModel modelNamed(const QString &name, StoreError *error = nullptr);
    // Where modelNamed reads the model: a versioned folder, else a file; empty for none.
    static QString pathOfModelNamed(const QString &name);
    // Every model of the bundle (current versions of the versioned ones) merged into one.
    static ManagedObjectModel mergedModelFromBundle(StoreError *error = nullptr);
    static ManagedObjectModel merged(const QList<ManagedObjectModel> &models,
                                     StoreError *error = nullptr);
    // Every model version of the bundle: the ".mom" files inside each ".momd" folder,
    // then those at the top level.
    static QStringList allModelPaths();
    // The bundle's model version that wrote a store with this metadata, or a null model.
    static ManagedObjectModel modelForStoreMetadata(const QVariantMap &metadata);

    bool isNull() const { return !m_data; }
    QString versionName() const;
    QByteArray versionHash() const;
    const std::vector<EntityDescription> &entities() const;
    const EntityDescription *entity(const QString &name) const;
    const EntityDescription &entityAt(int index) const { return m_data->entities[size_t(index)]; }
    QStringList entityNames() const;

    bool isConfigurationCompatibleWithStoreMetadata(const QVariantMap &metadata) const;
    // The metadata a store written with this model holds.
    QVariantMap storeMetadata() const;

    bool operator==(const ManagedObjectModel &other) const;
    bool operator!=(const ManagedObjectModel &other) const { return !(*this == other); }

private:
    struct Data
    {
        QString versionName;
        QByteArray hash;
        std::vector<EntityDescription> entities;
        QHash<QString, int> byName;
    };
    static ManagedObjectModel build(std::vector<EntityDescription> entities,
                                    const QString &versionName, StoreError *error);

    std::shared_ptr<const Data> m_data;
};
