/*
 * Answers questions about the app's build settings and finds its resources by name. The settings
 * are read once from a JSON resource and cached, and infoValue serves every named getter, with the
 * bundle identifier replaceable through setBundleIdentifier. Resource lookups join the resource
 * root, a compiled-in Qt resource folder unless setResourceRoot changes it, with names that pass
 * isSafeName. A name that fails the check gives an empty result.
 */
#include "Bundle.h"

#include "FileLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const char *const defaultResourceRoot = ":/bundle";

QString &resourceRootSlot()
{
    // Also what setResourceRoot restores when given an empty path.
    static QString root = QString::fromLatin1(defaultResourceRoot);
    return root;
}

QString &identifierOverride()
{
    static QString id;
    return id;
}

const QJsonObject &info()
{
    // Read on the first call only. A file that can't be opened, or that doesn't hold a JSON
    // object, gives an empty object, so every getter then returns an empty value.
    static const QJsonObject object = [] {
        QFile file(QStringLiteral(":/info/Info.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return object;
}
} // namespace

QVariant Bundle::infoValue(const QString &key)
{
    // Only a non-empty override wins, so setting an empty identifier brings back the value from
    // Info.json.
    if (key == QLatin1String("CFBundleIdentifier") && !identifierOverride().isEmpty())
        return identifierOverride();
    return info().value(key).toVariant();
}

QString Bundle::bundleIdentifier()
{
    return infoValue(QStringLiteral("CFBundleIdentifier")).toString();
}

QString Bundle::displayName()
{
    return infoValue(QStringLiteral("CFBundleDisplayName")).toString();
}

QString Bundle::bundleName()
{
    return infoValue(QStringLiteral("CFBundleName")).toString();
}

QString Bundle::storeIdentifier()
{
    return infoValue(QStringLiteral("StoreIdentifier")).toString();
}

QString Bundle::storePageAddress()
{
    return infoValue(QStringLiteral("StorePageAddress")).toString();
}

QString Bundle::supportAddress()
{
    return infoValue(QStringLiteral("SupportAddress")).toString();
}

QStringList Bundle::creditedPeople()
{
    return infoValue(QStringLiteral("CreditedPeople")).toStringList();
}

bool Bundle::isSafeName(const QString &name)
{
    // Any "..", even inside a name such as "a..b", is refused, as is a NUL character.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

QString Bundle::pathForResource(const QString &name, const QString &type, const QString &directory)
{
    // Type and directory may be empty, but neither may hold a separator, so the directory is only
    // ever one level deep.
    if (!isSafeName(name) || (!type.isEmpty() && !isSafeName(type))
        || (!directory.isEmpty() && !isSafeName(directory)))
        return {};
    QString path = resourceRoot();
    if (!directory.isEmpty())
        path += QLatin1Char('/') + directory;
    // For example, name "icon", type "png" and directory "img" give ":/bundle/img/icon.png" under
    // the default root.
    path += QLatin1Char('/') + name;
    if (!type.isEmpty())
        path += QLatin1Char('.') + type;
    return QFileInfo::exists(path) ? path : QString();
}

QStringList Bundle::pathsForResources(const QString &type, const QString &directory)
{
    if (!isSafeName(type) || (!directory.isEmpty() && !isSafeName(directory)))
        return {};
    // An empty prefix and the suffix ".png" match every name ending in ".png", and matching
    // folders are listed as well.
    return FileLocations::entriesNamed(directory.isEmpty() ? resourceRoot() : resourceRoot() + QLatin1Char('/') + directory,
                                       QString(), QLatin1Char('.') + type, true);
}

void Bundle::setBundleIdentifier(const QString &identifier)
{
    identifierOverride() = identifier;
}

void Bundle::setResourceRoot(const QString &path)
{
    resourceRootSlot() = path.isEmpty() ? QString::fromLatin1(defaultResourceRoot) : path;
}

QString Bundle::resourceRoot()
{
    return resourceRootSlot();
}
