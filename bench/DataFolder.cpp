/*
 * Copies a folder tree file by file and stops with false at the first folder or file that cannot
 * be made.
 */
#include "DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace DataFolder {
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // The copy's path swaps the from prefix for to, so from/a/b.txt becomes to/a/b.txt.
        // QFile::copy refuses to overwrite, so a file already present there also makes this fail.
        const QString copy = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}
} // namespace DataFolder
