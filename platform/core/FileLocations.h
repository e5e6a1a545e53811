#pragma once

#include <QString>
#include <QStringList>

// Every folder the app writes lives under one data root; tests point it at a
// temporary folder. Folders are made on request.
class FileLocations
{
public:
    static QString dataRoot();
    static void setDataRoot(const QString &path);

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
