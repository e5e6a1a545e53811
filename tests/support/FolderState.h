/*
 * Takes a snapshot of a folder tree as sorted text lines. Each line gives an entry's path, size,
 * modification time in milliseconds and the SHA-256 hex of a file's bytes, or "folder". Two
 * snapshots compare equal only if nothing under the folder changed in any of these.
 */
#pragma once

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Every file and folder under the folder, with its size, time and (a file's) bytes.
inline QStringList folderState(const QString &folder)
{
    QStringList state;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QFile file(info.filePath());
        // A file that cannot be opened is also marked "folder".
        const QByteArray digest = info.isFile() && file.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
            : QByteArray("folder");
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch())
                     .arg(QString::fromLatin1(digest));
    }
    // Sorting makes the result independent of the order the iterator visits entries in.
    state.sort();
    return state;
}
