#pragma once

#include <QList>
#include <QString>

#include <functional>

// What the user must be told about the store, said once on screen: data that could
// not be read and was kept aside, or a store that cannot be opened, so that nothing
// will be saved. The data layer records them; the first screen shows them.
class StoreNotices
{
public:
    struct Notice
    {
        QString title;
        QString message;
    };

    static void keptAside(const QString &backupPath);
    static void cannotSave(const QString &storePath, const QString &reason);
    // The notices not shown yet; taking them counts as showing them.
    static QList<Notice> take();

    // The text a screen shows when a save it asked for failed.
    static Notice saveFailed();

    // The saves of one event-loop turn share one commit, which lands after they have
    // reported success. When that commit fails, the saved-failed notice goes to the
    // presenter (the screen on top), once for the failed commit; when the presenter
    // cannot show it (none set, or no screen), it waits with the others.
    static void commitFailed();
    // Answers whether it showed the notice.
    static void setPresenter(std::function<bool(const Notice &)> present);
};
