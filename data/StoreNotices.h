#pragma once

#include <QList>
#include <QString>

// What the user must be told about the store, said once on screen: data that could
// not be read and was kept aside, an update of the store that stopped and waits for
// the next start, or a store that cannot be opened or only for reading, so that nothing
// will be saved. The data layer records them; the first screen shows them.
class StoreNotices
{
public:
    struct Notice
    {
        QString title;
        QString message;
        // The file the message speaks of, shown whole for the user to find or copy.
        QString path;
    };

    static void keptAside(const QString &backupPath);
    static void cannotSave(const QString &storePath, const QString &reason);
    // The store was left as it was: too little room in its folder for the update (bytes
    // needed there in all, and free now), or the reason the update stopped.
    static void notEnoughRoomToUpdate(const QString &folder, qint64 needed, qint64 available);
    static void updateStopped(const QString &storePath, const QString &reason);
    // A store that could only be opened for reading: what it holds is shown, nothing is
    // saved; its latest saves may be missing when its journal could not be read.
    static void openedForReading(const QString &storePath, const QString &reason, bool latestSavesMissing);
    // The first start's import of the catalogue could not be stored; the next start
    // runs it again.
    static void importFailed();
    // The notices not shown yet; taking them counts as showing them.
    static QList<Notice> take();

    // The text a screen shows when a save it asked for failed.
    static Notice saveFailed();
};
