/*
 * Holds the simulated device's idiom and system version in process-wide values that setters
 * change.
 */
#include "Device.h"

namespace {
Device::Idiom currentIdiom = Device::Idiom::Phone;

QString &versionSlot()
{
    static QString version = QStringLiteral("17.0");
    return version;
}
} // namespace

Device::Idiom Device::idiom()
{
    return currentIdiom;
}

void Device::setIdiom(Idiom idiom)
{
    currentIdiom = idiom;
}

QSize Device::screenSize()
{
    // Any idiom other than Pad, Unspecified included, gets the phone size.
    return isPad() ? QSize(768, 1024) : QSize(320, 568);
}

QString Device::systemVersion()
{
    return versionSlot();
}

void Device::setSystemVersion(const QString &version)
{
    versionSlot() = version;
}
