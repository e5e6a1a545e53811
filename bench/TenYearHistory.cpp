/*
 * Adds exercise pictures and per-day user histories to the HistoryStore build, and keeps the
 * finished store under the temporary folder. cachedStorePath names the kept file. installStore
 * copies it into the data root's store, or builds the store there when there is no kept file or
 * the copy fails, then keeps a copy. The stack is closed before any copy, in either direction.
 */
#include "TenYearHistory.h"

#include "ArchivedArray.h"
#include "Calendar.h"
#include "CoreDataHelper.h"
#include "HistoryStore.h"
#include "User.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <iterator>

namespace TenYearHistory {
namespace {
const QDate firstDay(2016, 1, 1);

// Real pictures of the bundle, so that screens showing the exercises decode images.
const char *const pictures[] = {"ex_archer_push_up", "ex_arm_circles", "ex_band_pull_apart", "ex_bear_crawl",
                                "ex_bench_dip", "ex_bicycle_crunch", "ex_bird_dog", "ex_brisk_walk"};

// A repeatable wavy series: value i is start + step*(i mod 37) - step*(i mod 11), to two decimals.
// With start 80 and step 0.1, i = 12 gives 80 + 1.2 - 0.1 = 81.10.
QStringList texts(int count, double start, double step)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QString::number(start + step * (i % 37) - step * (i % 11), 'f', 2));
    return list;
}

// Turns the texts into the QVariantList that ArchivedArray::archive takes.
QVariantList variants(const QStringList &list)
{
    QVariantList values;
    values.reserve(list.size());
    for (const QString &text : list)
        values.append(text);
    return values;
}

void addPictures()
{
    for (int id = 1; id <= HistoryStore::exerciseCount; ++id) {
        CoreDataHelper::insertExerciseWithDictionary(
            {{QStringLiteral("entity_id"), id},
             {QStringLiteral("imagePng"), QString::fromLatin1(pictures[id % std::size(pictures)])}});
    }
    CoreDataHelper::Save();
}

// Each history written as its whole array at once.
void writeUserHistories(int days)
{
    QVariantList dates;
    for (int d = 0; d < days; ++d)
        dates.append(firstDay.addDays(d).startOfDay(Calendar::timeZone()).addSecs(7 * 3600));
    QStringList kilogramsWhole, grams, poundsWhole, poundsComma;
    for (const QString &text : texts(days, 80, 0.1)) {
        // A weight text such as 81.10 splits into 81 whole kilograms and 1 as grams, the first
        // decimal digit. Its pounds, 81.10 * 2.20462 = 178.79, split into 178 and 79.
        kilogramsWhole.append(text.section(QLatin1Char('.'), 0, 0));
        grams.append(text.section(QLatin1Char('.'), 1, 1).left(1));
        const QString pounds = QString::number(text.toDouble() * 2.20462, 'f', 2);
        poundsWhole.append(pounds.section(QLatin1Char('.'), 0, 0));
        poundsComma.append(pounds.section(QLatin1Char('.'), 1, 1));
    }
    CoreDataHelper::insertUserWithDictionary({{QStringLiteral("username"), QStringLiteral("Ten Years")},
                                              {QStringLiteral("userWeightChoose"), QStringLiteral("Kilograms")}});
    CoreDataHelper::Save();
    User *user = CoreDataHelper::getUser();
    // Each history is archived into a single value and set on the user in one call.
    const auto put = [user](const char *key, const QVariantList &history) {
        user->setDataValue(QString::fromLatin1(key), ArchivedArray::archive(history));
    };
    put("userWeightKilograms", variants(kilogramsWhole));
    put("userWeightGrams", variants(grams));
    put("userWeightPounds", variants(poundsWhole));
    put("userWeightPoundsComma", variants(poundsComma));
    put("userDateAddWeight", dates);
    // The ten measurements start at 110, 102, 94, and so on down to 38, all with a step of 0.05.
    double start = 110;
    for (const char *key : {"shoulderCm", "upperArmCm", "lowerArm", "calfCm", "ankleCm", "neckCm", "chestCm",
                            "waistCm", "hipCm", "thigh"}) {
        put(key, variants(texts(days, start, 0.05)));
        start -= 8;
    }
    put("dateCm", dates);
    CoreDataHelper::Save();
}
} // namespace

QString cachedStorePath(int years)
{
    // A rebuilt builder or another model makes a new store.
    QCryptographicHash key(QCryptographicHash::Sha1);
    key.addData(CoreDataHelper::ManagedObjectModel().versionHash());
    // __DATE__ and __TIME__ are when this file was compiled, so each rebuild hashes to a new name.
    key.addData(QByteArrayLiteral(__DATE__ " " __TIME__));
    const QString folder = QDir::tempPath() + QStringLiteral("/trelvo-bench");
    return folder
        + QStringLiteral("/screens-%1-years-%2.sqlite").arg(years).arg(QString::fromLatin1(key.result().toHex().left(12)));
}

void installStore(int years)
{
    const QString cached = cachedStorePath(years);
    const QString store = CoreDataHelper::newStoreURL();
    // The stack is closed before the store file is replaced or built.
    CoreDataHelper::forgetStackForTesting();
    QDir().mkpath(QFileInfo(store).path());
    if (QFileInfo::exists(cached)) {
        // QFile::copy will not overwrite, so the old store is removed first. If the copy still
        // fails, the store is built instead.
        QFile::remove(store);
        if (QFile::copy(cached, store))
            return;
    }
    std::fprintf(stderr, "building the %d-year store (once): %s\n", years, qPrintable(cached));
    // The build writes into the data root's store, which becomes both the installed store and the
    // source of the kept copy.
    HistoryStore::build(false, HistoryStore::daysOf(years));
    addPictures();
    writeUserHistories(HistoryStore::daysOf(years));
    // Closing the store folds its journal into the one file that is kept.
    CoreDataHelper::forgetStackForTesting();
    QDir().mkpath(QFileInfo(cached).path());
    const QString partial = cached + QStringLiteral(".part");
    // A .part file left by an interrupted run would block the copy, so it is removed first. The
    // rename happens only after a complete copy.
    QFile::remove(partial);
    if (QFile::copy(store, partial))
        QFile::rename(partial, cached);
}
} // namespace TenYearHistory
