// An upgrade that meets a full disk, as a user meets it: the real app starts on a
// "Model 4" store with ten years of daily workouts (3,650 days, six repetitions rows a
// day), 10 own routines and 5 favourites, its data folder on a tmpfs too small for the
// update; then the same volume is made larger and the app starts again. After each
// start: what the store under the store's name holds (day records, own routines,
// favourites), what the user defaults carry over, the files set aside, and the log
// lines of the store. Needs root (mount); the store is written once and kept in the
// temporary directory.
// Run: build/bench/bench_upgraderoom [app executable]   (the app built beside it by default)
#include "../tests/migration/LegacyStore.h"
#include "CachedStore.h"
#include "Bundle.h"
#include "CoreDataHelper.h"
#include "FileLocations.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStorageInfo>

#include <cstdio>

#include <sqlite3.h>
#include <sys/mount.h>

namespace {
// Number of consecutive daily records the history gets; it is also printed as the day count, so it
// must stay the value writeStore passes to addHistory.
constexpr int days = 3650;
// Own routines get ids 10001 to 10010, and half of them (the odd ones) are favourites, which is
// where the printed ownRoutines / 2 comes from.
constexpr int ownRoutines = 10;

// Parses a bundled JSON resource as a top-level array; if the file is missing or does not hold an
// array, the result is empty and the loops over it run zero times.
QJsonArray seedFile(const QString &name)
{
    QFile file(Bundle::pathForResource(name, QStringLiteral("json")));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).array();
}

// Own routines 0 to 9, every other one a favourite; presets of the catalogue, the
// first three worked.
bool writeStore(const QString &path)
{
    // The store is built in the old "Model 4" schema, so the app has data to migrate on its first
    // start.
    LegacyStore store(QStringLiteral("Model 4"), path);
    QList<ManagedObject *> exercises;
    // Every catalogue exercise becomes an Exercise row with only its id and title, and the list is
    // later handed to addHistory.
    for (const QJsonValue &exercise : seedFile(QStringLiteral("exercise")))
        exercises << store.insert(QStringLiteral("Exercise"),
                                  {{QStringLiteral("entity_id"), exercise[QLatin1String("entity_id")].toInteger()},
                                   {QStringLiteral("titleText"), exercise[QLatin1String("titleText")].toString()}});
    QList<ManagedObject *> worked;
    for (int n = 0; n < ownRoutines; ++n) {
        QVariantList ids;
        QVariantList codes;
        // Routine n gets 3 + n % 3 exercises: routine 4 has four, with ids 1 + (28 + 3e) % 70 =
        // 29, 32, 35, 38 and repetition codes "10" to "13"; the modulo keeps ids in 1 to 70.
        for (int e = 0; e < 3 + n % 3; ++e) {
            ids << 1 + (n * 7 + e * 3) % 70;
            codes << QStringLiteral("%1").arg(10 + e);
        }
        ManagedObject *routine = store.routine({{QStringLiteral("entity_id"), 10001 + n},
                                                {QStringLiteral("titleName"), QStringLiteral("Mine %1").arg(n)},
                                                {QStringLiteral("cycles"), 3},
                                                {QStringLiteral("difficulty"), QStringLiteral("easy")},
                                                {QStringLiteral("rest_Cycles"), QStringLiteral("1 Min")},
                                                {QStringLiteral("rest_Exercises"), QStringLiteral("30 Sec")},
                                                {QStringLiteral("favorite"), n % 2},
                                                {QStringLiteral("myWorkout"), 1},
                                                {QStringLiteral("eachRepetitionForExercise"), codes},
                                                {QStringLiteral("exerciseArray"), ids}});
        // Only own routines 0 and 1 get workout history.
        if (n < 2)
            worked << routine;
    }
    const QJsonArray presets = seedFile(QStringLiteral("routines"));
    for (qsizetype i = 0; i < presets.size(); ++i) {
        // Presets keep their catalogue ids but are marked neither own nor favourite, so they add
        // to neither count in the report.
        ManagedObject *routine = store.routine({{QStringLiteral("entity_id"), presets[i][QLatin1String("entity_id")].toInteger()},
                                                {QStringLiteral("titleName"), QStringLiteral("Preset")},
                                                {QStringLiteral("myWorkout"), 0},
                                                {QStringLiteral("favorite"), 0}});
        // Only the first preset joins the worked routines.
        if (i < 1)
            worked << routine;
    }
    // History covers the given number of consecutive days, spread over the three worked routines
    // and the exercise list.
    store.addHistory(worked, exercises, QDate(2016, 1, 1), days);
    // Validity is checked first, so an invalid object graph is never saved; false is returned when
    // either step fails.
    return store.isValid() && store.save();
}

// Runs a one-value query and returns its first column; -1 means the statement failed to prepare or
// gave no row, for instance when a named table does not exist.
qint64 count(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        n = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return n;
}

// The store's "files" folder, without making it as the controller's own question would.
QString filesFolder()
{
    // Builds the path from the application support folder and the bundle's display name and only
    // reads it, so report can look for the photo without creating the folder.
    return FileLocations::applicationSupportDirectory() + QLatin1Char('/')
        + Bundle::infoValue(QStringLiteral("CFBundleDisplayName")).toString() + QStringLiteral("/files");
}

QString megabytes(qint64 bytes)
{
    // Decimal megabytes to one place: 52,097,024 bytes prints as "52.1 MB".
    return QString::number(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

// What the user's data is after a start.
void report(const QString &root, const QString &label, const QByteArray &log)
{
    // The data root must be set before asking for the store's path, so that the path lies on the
    // mounted volume.
    FileLocations::setDataRoot(root);
    const QString store = CoreDataHelper::newStoreURL();
    std::printf("%s\n", qPrintable(label));
    sqlite3 *db = nullptr;
    // Opened read-only, so a missing store is not created and the else branch reports it.
    if (sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        QString model = QStringLiteral("?");
        // The model version stays "?" when the metadata table or key is absent.
        if (sqlite3_prepare_v2(db, "SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'ModelVersion'", -1, &statement,
                               nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            model = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        // A Routine table that still has myWorkout is in the old schema; the counts below then use
        // myWorkout and favorite instead of isMyWorkout and isFavorite.
        const bool older = count(db, "SELECT count(*) FROM pragma_table_info('Routine') WHERE name = 'myWorkout'") > 0;
        // The size adds the write-ahead journal, and QFileInfo gives 0 for a file that does not
        // exist.
        std::printf("  store and journal %s (model %s): %lld day records, %lld repetitions rows, %lld own routines, %lld favourites\n",
                    qPrintable(megabytes(QFileInfo(store).size() + QFileInfo(store + QStringLiteral("-wal")).size())), qPrintable(model),
                    count(db, "SELECT count(*) FROM Date_Workouts"), count(db, "SELECT count(*) FROM History_Repetitions"),
                    count(db, older ? "SELECT count(*) FROM Routine WHERE myWorkout = 1"
                                    : "SELECT count(*) FROM Routine WHERE isMyWorkout = 1"),
                    count(db, older ? "SELECT count(*) FROM Routine WHERE favorite = 1"
                                    : "SELECT count(*) FROM Routine WHERE isFavorite = 1"));
    } else {
        std::printf("  no store\n");
    }
    // Closed outside the branch because sqlite3_open_v2 can hand back a connection even when
    // opening fails; closing a null one does nothing.
    sqlite3_close(db);
    QFile defaults(FileLocations::preferencesDirectory() + QStringLiteral("/") + Bundle::bundleIdentifier()
                   + QStringLiteral(".json"));
    // A missing or unreadable defaults file reads as an empty object, so both counts print 0.
    const QJsonObject carried = defaults.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(defaults.readAll()).object()
                                                                   : QJsonObject();
    std::printf("  user defaults: %lld own routines, %lld favourites carried over\n",
                qlonglong(carried.value(QLatin1String("arrayWithCustomObjects")).toArray().size()),
                qlonglong(carried.value(QLatin1String("favoriteObjects")).toArray().size()));
    // Names such as Model.sqlite.something count as set aside; the -wal and -shm journal names do
    // not match the pattern.
    const QStringList aside = QFileInfo(store).dir().entryList({QStringLiteral("Model.sqlite.*")}, QDir::Files);
    std::printf("  beside the store: %s\n", aside.isEmpty() ? "nothing" : qPrintable(aside.join(QStringLiteral(", "))));
    // The photo is the user file main writes before the first start.
    std::printf("  files folder: %s\n", QFileInfo::exists(filesFolder() + QStringLiteral("/photo.jpg")) ? "kept" : "gone");
    // Only log lines about the store, a finished migration or an error are kept.
    for (const QByteArray &line : log.split('\n')) {
        if (line.contains("store") || line.contains("migration complete") || line.contains("Error"))
            std::printf("  log: %s\n", line.constData());
    }
}

// The app up to its listed main screen, where it dies; its log.
QByteArray start(const QString &app, const QString &root)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The app's data goes under root, the volume, and it runs without a display through Qt's
    // offscreen platform.
    environment.insert(QStringLiteral("TRELVO_HOME"), root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TRELVO_STOP_AT"), QStringLiteral("listed"));
    // Turns on info messages of the app's logging category, so its store lines reach standard
    // error.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("trelvo.app.info=true"));
    process.setProcessEnvironment(environment);
    // Standard output is dropped; only standard error is returned, to be filtered by report.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(app, {});
    // Five minutes at most: a hung start is killed and the second wait reaps it, so the log read
    // next holds everything written up to then.
    if (!process.waitForFinished(300000))
        process.kill();
    process.waitForFinished();
    return process.readAllStandardError();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // An app path given on the command line overrides the one built in.
    const QString app = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TRELVO_EXECUTABLE);
    Sandbox sandbox;
    // An empty path means no store could be had, and the run ends before anything is mounted.
    const QString cached = cachedStore(QStringLiteral("model4-10-own-routines-ten-years.sqlite"), &writeStore);
    if (cached.isEmpty())
        return 1;
    const qint64 size = QFileInfo(cached).size();
    // Room for the store and a little: not for a second copy of it.
    const qint64 small = (size + size / 4 + 2 * 1024 * 1024) / 4096 * 4096;
    // Adds four times the store's size on top of the small volume; in the example that makes
    // 212,097,024 bytes.
    const qint64 large = small + 4 * size;

    const QString root = sandbox.dataRoot() + QStringLiteral("/volume");
    QDir().mkpath(root);
    // With mode=0700 only the owner can use the volume; mounting needs root, and failing here ends
    // the run before anything is written.
    if (::mount("tmpfs", QFile::encodeName(root).constData(), "tmpfs", 0,
                QStringLiteral("size=%1,mode=0700").arg(small).toLatin1().constData())
        != 0) {
        std::fprintf(stderr, "cannot mount a tmpfs at %s (root only)\n", qPrintable(root));
        return 1;
    }
    FileLocations::setDataRoot(root);
    const QString store = CoreDataHelper::newStoreURL();
    QDir().mkpath(QFileInfo(store).path());
    // The copy must be writable by its owner so the app can update it; on failure the volume is
    // detached before exiting so no mount is left behind.
    if (!QFile::copy(cached, store) || !QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner)) {
        std::fprintf(stderr, "could not copy the store onto the volume\n");
        ::umount2(QFile::encodeName(root).constData(), MNT_DETACH);
        return 1;
    }
    // A user file beside the store, so the report can show whether a start keeps the files folder.
    QDir().mkpath(filesFolder());
    QFile photo(filesFolder() + QStringLiteral("/photo.jpg"));
    photo.open(QIODevice::WriteOnly);
    photo.write("a file of the user's");
    photo.close();
    std::printf("app: %s\nModel 4 store of %s: %d days, %d own routines, %d favourites\n", qPrintable(app),
                qPrintable(megabytes(size)), days, ownRoutines, ownRoutines / 2);
    // Free space is printed after the store copy and the photo have used part of the volume.
    std::printf("volume of %s, %s free before the start\n", qPrintable(megabytes(small)),
                qPrintable(megabytes(QStorageInfo(root).bytesAvailable())));
    // start runs first and its log goes to report, which reads the volume as that start left it.
    report(root, QStringLiteral("after a start on the small volume:"), start(app, root));

    ::mount("tmpfs", QFile::encodeName(root).constData(), "tmpfs", MS_REMOUNT,
            QStringLiteral("size=%1").arg(large).toLatin1().constData());
    // The remount changes only the size limit of the same tmpfs, so what the first start left
    // stays in place for the second; the free space printed here shows the new room.
    std::printf("volume made %s, %s free\n", qPrintable(megabytes(large)),
                qPrintable(megabytes(QStorageInfo(root).bytesAvailable())));
    // The second start meets the state the first one left, now with room; the volume is detached
    // afterwards and its contents go with it.
    report(root, QStringLiteral("after a start with room:"), start(app, root));
    ::umount2(QFile::encodeName(root).constData(), MNT_DETACH);
    return 0;
}
