/*
 * Gives a test a folder backed by a size-limited tmpfs mount, so that writes there can run out of
 * space. The constructor mounts, resize remounts with a new size, fill packs a filler file and
 * free deletes it. If mounting fails, resize returns false, the destructor leaves the folder alone
 * and fill writes into the plain folder.
 */
#include "SmallDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/mount.h>

namespace {
QByteArray sizeOption(qint64 bytes)
{
    return "size=" + QByteArray::number(bytes);
}
} // namespace

SmallDisk::SmallDisk(const QString &folder, qint64 bytes)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, sizeOption(bytes).constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::resize(qint64 bytes)
{
    return m_mounted
        && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT, sizeOption(bytes).constData())
        == 0;
}

void SmallDisk::fill() const
{
    QFile filler(m_folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(1024, 'x');
    // Unbuffered writes reach the file system one 1 KiB block at a time, so the first short or
    // failed write ends the loop.
    while (filler.write(block) == block.size()) {
    }
}

void SmallDisk::free() const
{
    QFile::remove(m_folder + QStringLiteral("/filler"));
}
