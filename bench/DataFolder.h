#pragma once

#include <QString>

namespace DataFolder {
// Copies every file under from (hidden ones too) to the same place under to, making
// the folders on the way.
bool copyTree(const QString &from, const QString &to);
} // namespace DataFolder
