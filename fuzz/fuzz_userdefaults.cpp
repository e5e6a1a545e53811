// The user-defaults files from any bytes: the standard file, a zero byte, then the app
// group's file. What a file reads as is written back and reads the same again; then the
// first-start import carries the custom routines and favourites it holds into the store.

#include "FuzzWorld.h"

#include "Bundle.h"
#include "CoreDataHelper.h"
#include "FileLocations.h"
#include "SeedImport.h"
#include "UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
QByteArray written(UserDefaults &defaults)
{
    defaults.synchronize();
    QFile file(defaults.filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

QList<QByteArray> fuzzSeeds()
{
    const QByteArray legacy = R"({"arrayWithCustomObjects": [{"entity_id": 10001, "titleName": "Morning",
        "cycles": 3, "rest_Cycles": "1 Min", "rest_Exercises": "30 Sec", "favorite": 1,
        "eachRepetitionForExercise": ["10", "30SEC"], "exerciseArray": [7, 8]}],
        "favoriteObjects": [10001, 4], "newCoreData": "Done"})";
    return {legacy + '\0' + R"({"newCoreData": "Done"})", QByteArray("{}") + '\0',
            R"({"when": {"$date": "2026-03-10T10:00:00.000Z"}, "n": [1.5, null, true, {}]})"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    FuzzWorld world;
    UserDefaults &standard = UserDefaults::standard();
    UserDefaults &group = *UserDefaults::suite(SeedImport::suiteName);
    writeFile(standard.filePath(), split < 0 ? bytes : bytes.left(split));
    writeFile(group.filePath(), split < 0 ? QByteArray() : bytes.mid(split + 1));
    UserDefaults::resetAll();

    const QByteArray first = written(UserDefaults::standard());
    UserDefaults::resetAll();
    if (written(UserDefaults::standard()) != first)
        qFatal("Standard defaults change when read back:\n%s", first.constData());

    CoreDataHelper::ManagedObjectContext(); // the model comes from the real bundle
    QTemporaryDir emptyBundle; // no seed files: only what the defaults carry over
    Bundle::setResourceRoot(emptyBundle.path());
    SeedImport::importAllPicsInCoreData();
    SeedImport::importOnAppearance();
    readEverything();
    return 0;
}
