#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The app's bundle: the settings of the build (written by CMake) and its resources,
// found by name. The edition is the bundle identifier.
class Bundle
{
public:
    static QString bundleIdentifier();
    static QString displayName();
    static QString bundleName();
    static QString storeIdentifier();
    static QString storePageAddress();
    static QString supportAddress();
    static QStringList creditedPeople();
    static QVariant infoValue(const QString &key);

    // Path of the resource "name.type" (in a sub-directory of the bundle when given),
    // or an empty text. A name holding a path separator or ".." finds nothing.
    static QString pathForResource(const QString &name, const QString &type,
                                   const QString &directory = {});
    // Paths of every resource of one type in the bundle's top level or a sub-directory,
    // sorted by name.
    static QStringList pathsForResources(const QString &type, const QString &directory = {});

    static bool isSafeName(const QString &name);

    // For tests and other editions.
    static void setBundleIdentifier(const QString &identifier);
    static void setResourceRoot(const QString &path);
    static QString resourceRoot();
};
