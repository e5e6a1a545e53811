#pragma once

#include <QString>

// The statistics screens' time formatter.
class Utils
{
public:
    static Utils &sharedTevvyUser();

    // "%02d:%02d:%02d" of hours, minutes and seconds; hours are not capped and a
    // negative number formats each part with its own sign.
    QString calculateHoursMinutesAndSecondsFromSeconds(qint32 seconds) const;
};
