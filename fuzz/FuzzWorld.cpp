/*
 * Support shared by the fuzz targets. The one-time initializer builds the Qt application, silences
 * Qt messages and, when a seed folder is set, writes the target's seeds there and exits. FuzzWorld
 * drops the cached data stacks of CoreDataHelper and the migration controller when it is built and
 * when it is destroyed, so each input opens its store afresh. readEverything then touches every
 * record of that store.
 */
#include "FuzzWorld.h"

#include "ArchivedArray.h"
#include "CoreDataHelper.h"
#include "PlayedRoutine.h"
#include "RepetitionCode.h"
#include "Routine.h"
#include "ZPCoreDataController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstdint>

namespace {
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void forgetStacks()
{
    CoreDataHelper::forgetStackForTesting();
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, so the application lives for the whole run and is not rebuilt for each input.
    static QCoreApplication application(*argc, *argv);
    // Millions of inputs: the app's warnings about them are expected, not findings.
    qInstallMessageHandler(dropMessage);

    const QByteArray folder = qgetenv("TRELVO_FUZZ_SEEDS");
    if (!folder.isEmpty()) {
        const QList<QByteArray> seeds = fuzzSeeds();
        // Seeds are named seed-0, seed-1, … in the order fuzzSeeds returns them.
        for (qsizetype i = 0; i < seeds.size(); ++i)
            writeFile(QString::fromLocal8Bit(folder) + QStringLiteral("/seed-%1").arg(i), seeds.at(i));
        // Exits before libFuzzer runs any input, so a seed-writing run never fuzzes.
        std::exit(0);
    }
    return 0;
}

FuzzWorld::FuzzWorld()
{
    forgetStacks();
}

FuzzWorld::~FuzzWorld()
{
    // Runs before m_sandbox is destroyed, so the stacks are dropped while the sandbox is still in
    // place.
    forgetStacks();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write also counts as a failure; qFatal aborts, so no run goes on with a seed or
    // input file missing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(path));
}

void readEverything()
{
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    if (!context)
        return;
    for (const EntityDescription &entity : CoreDataHelper::ManagedObjectModel().entities()) {
        for (ManagedObject *record : context->executeFetchRequest(FetchRequest(entity.name))) {
            for (const AttributeDescription &attribute : entity.attributes) {
                const QVariant value = record->value(attribute.name);
                // The result is discarded: only the decoding of each stored archive is exercised.
                if (attribute.type == AttributeDescription::Type::ArchivedArray)
                    ArchivedArray::unarchive(value.toByteArray());
            }
            for (const RelationshipDescription &relationship : entity.relationships) {
                // The results are discarded; only following the relationship matters.
                if (relationship.isToMany())
                    record->objects(relationship.name);
                else
                    record->object(relationship.name);
            }
        }
    }
    for (Routine *routine : CoreDataHelper::getAllRoutines()) {
        const PlayedRoutine played(routine);
        for (const QString &code : played.eachRepetitionArray()) {
            RepetitionCode::targetSeconds(code);
            RepetitionCode::repetitionTarget(code);
        }
    }
}
