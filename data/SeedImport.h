#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The first-launch import of the catalogue, in two steps that the main screen runs:
// the first when its view loads (wipe the catalogue; the screen then covers itself),
// the second at each appearance (fill the store). Whether the store holds its whole
// catalogue is recorded in the store itself, with the import's last save: a new or
// emptied store is filled on the launch that opened it, and an import cut short runs
// again on the next. The seed flag in the app group is still written for older
// versions, never while no store is open.
class SeedImport
{
public:
    static const QString suiteName;   // "group.Ixor.Trelvo.documents"
    static const QString seedFlagKey; // "newCoreData"

    // The flag an older version left in the standard defaults counts as ours.
    static void carryOverFlag();
    // True when the open store records that its catalogue is whole.
    static bool isSeeded();
    // Records that in the store and saves.
    static bool markSeeded();

    // First step: true when the store was wiped and the screen must cover itself.
    static bool importAllPicsInCoreData();
    // Second step: true when the import ran and the screen must reload and uncover.
    static bool importOnAppearance();

    // The sixteen muscle-group category titles, stored as they stand, in position order.
    static QStringList muscleCategoryTitles();

    static QString exerciseResourceName(const QString &bundleIdentifier);
    static QString routineResourceName(const QString &bundleIdentifier);
    // A routine dictionary built from a custom routine carried over from an older model.
    static QVariantMap routineDictionaryFromLegacy(const QVariantMap &legacy);
};
