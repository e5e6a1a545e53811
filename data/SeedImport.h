#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The first-launch import of the catalogue, in two steps that the main screen runs:
// the first when its view loads (wipe the catalogue; the screen then covers itself),
// the second at each appearance (fill the store). An import this version starts marks
// the store first and again with its last save, so one cut short runs again on the
// next launch. A store without a mark is seeded when the seed flag in the app group
// says so (an earlier version imported) and it holds a catalogue; a new or emptied
// store is filled on the launch that opened it. The flag is written when an import
// ends, never while no store is open. Seed files and carried-over routines are
// checked as they are read.
class SeedImport
{
public:
    static const QString suiteName;   // "group.Ixor.Trelvo.documents"
    static const QString seedFlagKey; // "newCoreData"

    // The flag an older version left in the standard defaults counts as ours.
    static void carryOverFlag();
    // True when the open store needs no import: one finished in it, or an earlier
    // version's (see above).
    static bool isSeeded();
    // Records in the store that an import finished, and saves.
    static bool markSeeded();

    // First step: true when the store was wiped and the screen must cover itself.
    static bool importAllPicsInCoreData();
    // Second step: true when the import ran and the screen must reload and uncover. An
    // import whose data could not be stored leaves a notice for the screen to show.
    static bool importOnAppearance();

    // The sixteen muscle-group category titles, stored as they stand, in position order.
    static QStringList muscleCategoryTitles();

    static QString exerciseResourceName(const QString &bundleIdentifier);
    static QString routineResourceName(const QString &bundleIdentifier);
    // A routine dictionary built from a custom routine carried over from an older model.
    static QVariantMap routineDictionaryFromLegacy(const QVariantMap &legacy);
};
