/*
 * Looks the key up in the "Localizable" translation context; without a translation, the key itself
 * comes back.
 */
#include "StringTable.h"

#include <QCoreApplication>

QString localized(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate("Localizable", utf8.constData());
}
