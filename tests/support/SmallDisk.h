#pragma once

#include <QString>

// A folder on a tmpfs of its own, a few pages large unless told a size; gone with the
// guard. Mounting needs root (CI runs as root); where it is refused, isMounted() says so.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder, qint64 bytes = 64 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    // The same volume, its files kept, made larger or smaller.
    bool resize(qint64 bytes);
    // Writes a file until the disk refuses more.
    void fill() const;
    void free() const;

private:
    QString m_folder;
    bool m_mounted = false;
};
