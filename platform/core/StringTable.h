#pragma once

#include <QString>

// The app's string table: the key is the English text itself.
QString localized(const QString &key);
