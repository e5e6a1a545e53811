#pragma once

#include <QString>
#include <QStringList>

// The repetition or time code of one exercise in one routine: either a number of
// repetitions ("12", "12 Reps") or a duration to hold ("30SEC", "1MIN30SEC", "MAX").
// Codes are shown as stored; these functions only read them.
class RepetitionCode
{
public:
    // A code is timed when it holds "MIN", "SEC" or "MAX" anywhere (case matters).
    static bool isTheCurrentExerciseWithTimer(const QString &code);
    // Whole seconds of a timed code; 0 when no rule applies, which a clock never reaches.
    static int targetSeconds(const QString &code);
    // The leading whole number of a repetition code.
    static int repetitionTarget(const QString &code);
    // Blanks skipped, one optional sign, then decimal digits; 0 when the text does not
    // start that way, clamped to the 32-bit range.
    static int leadingWholeNumber(const QString &text);
    // "%d SEC" below a minute, else "%d MIN" of the whole minutes.
    static QString transformSecondsInString(int seconds);

    // What the routine editor's code picker offers: its first column, the captions of
    // each kind, and the codes stored for the timed captions (index-aligned with them).
    static QStringList kindCaptions();
    static QStringList repsCaptions();
    static QStringList timedCaptions();
    static QStringList timedCodes();
};
