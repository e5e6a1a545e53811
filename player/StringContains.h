#pragma once

#include <QString>

// Whether the receiver holds the text, case-sensitively; an empty text is never found.
bool myContainsString(const QString &receiver, const QString &text);
