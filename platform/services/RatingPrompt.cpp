/*
 * Keeps the rating question's counters in the standard user defaults and decides when to ask.
 * Launches and returns to the foreground count a use, significant events raise their own count,
 * and each then checks whether the question is due. The counters start again when the bundle
 * version changes. Once the presenter is handed a question, m_showing blocks another until rate,
 * remindLater or decline is called; outside debug mode, rating or declining stops the asking for
 * that version.
 */
#include "RatingPrompt.h"

#include "Bundle.h"
#include "Clock.h"
#include "Services.h"
#include "UserDefaults.h"
#include "Window.h"

#include <QUrl>

namespace {
const QString firstUseKey = QStringLiteral("RatingPromptFirstUseDate");
const QString useCountKey = QStringLiteral("RatingPromptUseCount");
const QString eventCountKey = QStringLiteral("RatingPromptSignificantEventCount");
const QString versionKey = QStringLiteral("RatingPromptCurrentVersion");
const QString ratedKey = QStringLiteral("RatingPromptRatedCurrentVersion");
const QString declinedKey = QStringLiteral("RatingPromptDeclinedToRate");
const QString reminderKey = QStringLiteral("RatingPromptReminderRequestDate");

constexpr double secondsPerDay = 86400.0;

// An unset or unreadable date counts as zero days, so a missing first-use date keeps a positive
// day wait unmet. Example: a date 36 hours back gives 129600000 ms / 1000 / 86400 = 1.5 days.
double daysSince(const QVariant &date)
{
    if (!date.toDateTime().isValid())
        return 0;
    return date.toDateTime().msecsTo(Clock::now()) / 1000.0 / secondsPerDay;
}
} // namespace

// A function-local static: one prompt for the process, built on the first call.
RatingPrompt &RatingPrompt::shared()
{
    static RatingPrompt prompt;
    return prompt;
}

void RatingPrompt::appLaunched(bool canPromptForRating)
{
    // The use is written to disk and the question built once the app is on the screen:
    // the first sight of the app waits for neither.
    Window::afterFirstFrame([this, canPromptForRating] {
        countUse();
        showIfDue(canPromptForRating);
    });
}

void RatingPrompt::appEnteredForeground(bool canPromptForRating)
{
    countUse();
    showIfDue(canPromptForRating);
}

void RatingPrompt::userDidSignificantEvent(bool canPromptForRating)
{
    UserDefaults &defaults = UserDefaults::standard();
    // A missing count reads as 0, so the first event stores 1; events are counted even when asking
    // is not allowed.
    defaults.setValue(eventCountKey, defaults.value(eventCountKey).toInt() + 1);
    showIfDue(canPromptForRating);
}

void RatingPrompt::countUse()
{
    // One write for the use, not one per key.
    const UserDefaults::Batch batch;
    UserDefaults &defaults = UserDefaults::standard();
    const QString version = Bundle::infoValue(QStringLiteral("CFBundleVersion")).toString();
    // A new version of the app starts counting afresh.
    if (defaults.value(versionKey).toString() != version) {
        defaults.setValue(versionKey, version);
        defaults.removeObject(useCountKey);
        defaults.removeObject(eventCountKey);
        defaults.removeObject(ratedKey);
        defaults.removeObject(declinedKey);
        defaults.removeObject(reminderKey);
        // The day wait starts again for each version.
        defaults.setValue(firstUseKey, Clock::now());
    }
    // Covers a matching version that has no first-use date.
    if (!defaults.contains(firstUseKey))
        defaults.setValue(firstUseKey, Clock::now());
    // Counted after any reset, so a version's first use stores 1.
    defaults.setValue(useCountKey, defaults.value(useCountKey).toInt() + 1);
}

bool RatingPrompt::ratingConditionsHaveBeenMet() const
{
    // Debug skips every check, rated and declined included.
    if (m_debug)
        return true;
    const UserDefaults &defaults = UserDefaults::standard();
    if (daysSince(defaults.value(firstUseKey)) < m_daysUntilPrompt)
        return false;
    if (defaults.value(useCountKey).toInt() < m_usesUntilPrompt)
        return false;
    // The default of -1 lets any count pass.
    if (defaults.value(eventCountKey).toInt() < m_eventsUntilPrompt)
        return false;
    if (defaults.value(declinedKey).toBool() || defaults.value(ratedKey).toBool())
        return false;
    // With the default of 1 day, a reminder asked for 12 hours ago still blocks.
    if (defaults.contains(reminderKey) && daysSince(defaults.value(reminderKey)) < m_daysBeforeReminding)
        return false;
    return true;
}

void RatingPrompt::showIfDue(bool canPrompt)
{
    // With no presenter nothing is shown and m_showing stays false.
    if (!canPrompt || m_showing || !m_presenter || !ratingConditionsHaveBeenMet())
        return;
    const QString name = Bundle::displayName();
    // Set before the presenter runs, so a check made while it shows the question returns early.
    m_showing = true;
    m_presenter({QStringLiteral("Rate %1").arg(name),
                 QStringLiteral("If you enjoy training with %1, would you take a moment to rate it? "
                                "It won't take more than a minute. Thanks for your support!")
                     .arg(name),
                 QStringLiteral("Rate %1").arg(name), QStringLiteral("Remind me later"),
                 QStringLiteral("No, thanks")});
}

void RatingPrompt::rate()
{
    // Each answer clears m_showing so later checks can ask again.
    m_showing = false;
    UserDefaults::standard().setValue(ratedKey, true);
    UrlOpener::openURL(QUrl(Bundle::storePageAddress()));
}

void RatingPrompt::remindLater()
{
    m_showing = false;
    // Later checks count the reminder's days from this moment.
    UserDefaults::standard().setValue(reminderKey, Clock::now());
}

void RatingPrompt::decline()
{
    m_showing = false;
    UserDefaults::standard().setValue(declinedKey, true);
}
