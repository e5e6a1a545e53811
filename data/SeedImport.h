#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The first-launch import of the catalogue, in two steps that the main screen runs:
// the first when its view loads (wipe the catalogue; the screen then covers itself),
// the second at each appearance (fill the store once, under the seed flag).
class SeedImport
{
public:
    static const QString suiteName;   // "group.Ixor.Trelvo.documents"
    static const QString seedFlagKey; // "newCoreData"

    // The flag an older version left in the standard defaults counts as ours.
    static void carryOverFlag();
    static bool isSeeded();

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
