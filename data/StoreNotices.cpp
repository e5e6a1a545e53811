#include "StoreNotices.h"

#include "StringTable.h"

namespace {
QList<StoreNotices::Notice> &pending()
{
    static QList<StoreNotices::Notice> notices;
    return notices;
}
} // namespace

void StoreNotices::keptAside(const QString &backupPath)
{
    pending().append({localized(QStringLiteral("Your data could not be read")),
                      localized(QStringLiteral("It was kept aside in this file. The app starts again with a new store.")),
                      backupPath});
}

void StoreNotices::cannotSave(const QString &storePath, const QString &reason)
{
    pending().append({localized(QStringLiteral("Your data cannot be saved")),
                      localized(QStringLiteral("The store in this file cannot be opened (%1). Nothing you enter will "
                                               "be kept."))
                          .arg(reason),
                      storePath});
}

void StoreNotices::openedForReading(const QString &storePath, const QString &reason, bool latestSavesMissing)
{
    const QString message = latestSavesMissing
        ? localized(QStringLiteral("The store in this file was opened for reading only (%1), without its latest "
                                   "saves, which may be missing. Nothing you enter will be saved."))
        : localized(QStringLiteral("The store in this file was opened for reading only (%1). Nothing you enter "
                                   "will be saved."));
    pending().append({localized(QStringLiteral("Your data cannot be saved")), message.arg(reason), storePath});
}

void StoreNotices::importFailed()
{
    pending().append({localized(QStringLiteral("Routines not loaded")),
                      localized(QStringLiteral("The routines could not be stored, perhaps because the device is full. "
                                               "They will be loaded at the next start.")),
                      {}});
}

QList<StoreNotices::Notice> StoreNotices::take()
{
    return std::exchange(pending(), {});
}

StoreNotices::Notice StoreNotices::saveFailed()
{
    return {localized(QStringLiteral("Not saved")),
            localized(QStringLiteral("Your data could not be saved.")),
            {}};
}
