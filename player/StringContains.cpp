/*
 * Case-sensitive substring test in which an empty needle is never found.
 */
#include "StringContains.h"

bool myContainsString(const QString &receiver, const QString &text)
{
    return !text.isEmpty() && receiver.contains(text, Qt::CaseSensitive);
}
