// The first-start import of the catalogue from seed files of any content. An input is
// the exercise file, a zero byte, then the routine file.

#include "FuzzWorld.h"

#include "Bundle.h"
#include "CoreDataHelper.h"
#include "SeedImport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

namespace {
QJsonArray bundledSeed(const QString &name)
{
    QFile file(QStringLiteral(":/bundle/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("No seed file %s in the bundle", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).array();
}

QByteArray input(const QJsonArray &exercises, const QJsonArray &routines)
{
    return QJsonDocument(exercises).toJson(QJsonDocument::Compact) + '\0'
        + QJsonDocument(routines).toJson(QJsonDocument::Compact);
}
} // namespace

// A few bundled routines with just the exercises they name, and empty files.
QList<QByteArray> fuzzSeeds()
{
    const QJsonArray allRoutines = bundledSeed(QStringLiteral("routines"));
    const QJsonArray allExercises = bundledSeed(QStringLiteral("exercise"));
    QList<QByteArray> seeds{input({}, {})};
    for (int count : {1, 2}) {
        QJsonArray routines;
        QSet<int> named;
        for (int i = 0; i < count; ++i) {
            routines.append(allRoutines.at(i));
            for (const QJsonValue &id : allRoutines.at(i)[QStringLiteral("exercises")].toArray())
                named.insert(id.toInt());
        }
        QJsonArray exercises;
        for (const QJsonValue &exercise : allExercises) {
            if (!named.contains(exercise[QStringLiteral("entity_id")].toInt()))
                continue;
            QJsonObject object = exercise.toObject();
            object.remove(QStringLiteral("descriere")); // long prose, nothing to learn from
            exercises.append(object);
        }
        seeds.append(input(exercises, routines));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    FuzzWorld world;
    CoreDataHelper::ManagedObjectContext(); // the model comes from the real bundle
    QTemporaryDir bundle;
    writeFile(bundle.filePath(QStringLiteral("exercise.json")), split < 0 ? bytes : bytes.left(split));
    writeFile(bundle.filePath(QStringLiteral("routines.json")), split < 0 ? QByteArray() : bytes.mid(split + 1));
    Bundle::setResourceRoot(bundle.path());

    SeedImport::importAllPicsInCoreData();
    SeedImport::importOnAppearance();
    readEverything();
    return 0;
}
