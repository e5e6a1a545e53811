// The repetition or time code of a slot, as the player and the editor read it, from
// any text (a code comes from the seed files, the store or an older version's defaults).

#include "FuzzWorld.h"

#include "RepetitionCode.h"

QList<QByteArray> fuzzSeeds()
{
    QList<QByteArray> seeds{"12", "12 Reps", "MAX", "2MIN30SEC", " -7SEC", "99999999999MIN"};
    for (const QString &code : RepetitionCode::timedCodes())
        seeds.append(code.toUtf8());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString code = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool timed = RepetitionCode::isTheCurrentExerciseWithTimer(code);
    const int seconds = RepetitionCode::targetSeconds(code);
    // Only a timed code has a duration.
    if (!timed && seconds != 0)
        qFatal("Untimed code %s lasts %d seconds", qPrintable(code), seconds);
    RepetitionCode::transformSecondsInString(seconds);
    RepetitionCode::transformSecondsInString(RepetitionCode::repetitionTarget(code));
    return 0;
}
