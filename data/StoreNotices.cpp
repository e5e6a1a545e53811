/*
 * Collects what the user must be told about the store in one list for the process. Each recorder
 * builds a title, a message and the file the message names, and appends the notice to that list.
 * take() hands the whole list over and empties it, so each recorded notice is returned once. Every
 * text passes through localized() before any placeholder is filled. saveFailed() builds its notice
 * on demand and never touches the list.
 */
#include "StoreNotices.h"

#include "StringTable.h"

#include <QLocale>

namespace {
// A function-local static, built on the first call, so recording works from any point of the
// launch; every recorder and take() share this one list.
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
    // The placeholder is filled after localized(), so the text that localized() receives stays the
    // same whatever the reason.
    pending().append({localized(QStringLiteral("Your data cannot be saved")),
                      localized(QStringLiteral("The store in this file cannot be opened (%1). Nothing you enter will "
                                               "be kept."))
                          .arg(reason),
                      storePath});
}

void StoreNotices::notEnoughRoomToUpdate(const QString &folder, qint64 needed, qint64 available)
{
    // Sizes use one decimal in the traditional format, which counts in powers of 1024 with units
    // such as KB and MB: 1572864 bytes becomes 1.5 MB in an English locale.
    const auto size = [](qint64 bytes) { return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat); };
    // The two-argument arg() fills %1 and %2 in one pass, so the first size text is never scanned
    // again for a %2.
    pending().append({localized(QStringLiteral("Not enough room to update your data")),
                      localized(QStringLiteral("Updating your data needs about %1 free in this folder, and %2 is free. "
                                               "Your data is kept as it was: make room there and start the app again. "
                                               "Until then nothing you enter will be kept."))
                          .arg(size(needed), size(available)),
                      folder});
}

void StoreNotices::updateStopped(const QString &storePath, const QString &reason)
{
    pending().append({localized(QStringLiteral("Your data could not be updated")),
                      localized(QStringLiteral("The update stopped (%1). Your data in this file is kept as it was, and "
                                               "the next start tries again. Until then nothing you enter will be kept."))
                          .arg(reason),
                      storePath});
}

void StoreNotices::openedForReading(const QString &storePath, const QString &reason, bool latestSavesMissing)
{
    // Both texts share the title used by cannotSave(); only the message says whether the latest
    // saves may be missing.
    const QString message = latestSavesMissing
        ? localized(QStringLiteral("The store in this file was opened for reading only (%1), without its latest "
                                   "saves, which may be missing. Nothing you enter will be saved."))
        : localized(QStringLiteral("The store in this file was opened for reading only (%1). Nothing you enter "
                                   "will be saved."));
    pending().append({localized(QStringLiteral("Your data cannot be saved")), message.arg(reason), storePath});
}

void StoreNotices::importFailed()
{
    // No file is named here, so the path is left empty.
    pending().append({localized(QStringLiteral("Routines not loaded")),
                      localized(QStringLiteral("The routines could not be stored, perhaps because the device is full. "
                                               "They will be loaded at the next start.")),
                      {}});
}

QList<StoreNotices::Notice> StoreNotices::take()
{
    // std::exchange moves the list out and leaves an empty one in its place, so a second call
    // returns nothing until a recorder appends again.
    return std::exchange(pending(), {});
}

StoreNotices::Notice StoreNotices::saveFailed()
{
    // Built fresh on each call and never queued, so take() does not return it.
    return {localized(QStringLiteral("Not saved")),
            localized(QStringLiteral("Your data could not be saved.")),
            {}};
}
