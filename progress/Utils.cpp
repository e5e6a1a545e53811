/*
 * One shared formatter instance plus conversion of a seconds count into clock text.
 */
#include "Utils.h"

Utils &Utils::sharedTevvyUser()
{
    static Utils utils;
    return utils;
}

QString Utils::calculateHoursMinutesAndSecondsFromSeconds(qint32 seconds) const
{
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}
