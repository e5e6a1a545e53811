#pragma once

#include <QString>
#include <QStringList>

// Every folder the app writes lives under one data root; tests point it at a
// temporary folder. Folders are made on request.
class FileLocations
{
public:
    static QString dataRoot();
    // A new root may be written until the launch says otherwise.
    static void setDataRoot(const QString &path);

    // A run that could not lock its data root against a second copy of the app reads it
    // and writes nothing there; the reason is said to the user.
    static void setReadOnly(const QString &reason);
    static bool isReadOnly() { return !readOnlyReason().isEmpty(); }
    static QString readOnlyReason();

    // The user's own folder for the app's sockets, outside the data root:
    // XDG_RUNTIME_DIR when it is the user's alone and short enough for a socket's
    // address, else /tmp/trelvo-<uid>, made for the user alone. Empty when neither can
    // be had safely.
    static QString runtimeDirectory();

    static QString documentsDirectory();
    static QString applicationSupportDirectory();
    static QString temporaryDirectory();
    static QString preferencesDirectory();
    // What the app can make again; losing it loses no data.
    static QString cachesDirectory();
    // The shared container of an app group; an unsafe group name gives an empty text.
    static QString containerForGroup(const QString &group);

    // The paths of a folder's files (and folders, when asked) whose names begin and end
    // as given, in name order. Each name is tested as text: a wildcard filter compiles a
    // pattern on every call.
    static QStringList entriesNamed(const QString &folder, const QString &prefix, const QString &suffix,
                                    bool folders = false);
    // A renamed, linked or removed file's new state is on disk only once its folder is.
    static bool syncFolder(const QString &path);
};
