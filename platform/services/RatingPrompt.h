#pragma once

#include <QString>

#include <functional>

// Counts uses and days in the standard user defaults and, once enough of both have
// passed, asks the user to rate the app: rate (opens the store page), remind me
// later, or no thanks. The question itself is shown by a presenter the app sets.
class RatingPrompt
{
public:
    struct Question
    {
        QString title;
        QString message;
        QString rateButton;
        QString remindButton;
        QString declineButton;
    };
    using Presenter = std::function<void(const Question &)>;

    static RatingPrompt &shared();

    void setAppId(const QString &appId) { m_appId = appId; }
    QString appId() const { return m_appId; }
    void setDaysUntilPrompt(double days) { m_daysUntilPrompt = days; }
    void setUsesUntilPrompt(int uses) { m_usesUntilPrompt = uses; }
    // A negative count means significant events do not matter.
    void setSignificantEventsUntilPrompt(int events) { m_eventsUntilPrompt = events; }
    void setTimeBeforeReminding(double days) { m_daysBeforeReminding = days; }
    void setDebug(bool debug) { m_debug = debug; }
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    // Counts the launch as a use, and asks when the question is due, once the app's
    // first frame is on the screen.
    void appLaunched(bool canPromptForRating);
    void appEnteredForeground(bool canPromptForRating);
    void userDidSignificantEvent(bool canPromptForRating);

    bool ratingConditionsHaveBeenMet() const;
    bool isPromptShowing() const { return m_showing; }

    // The three answers to the question.
    void rate();
    void remindLater();
    void decline();

private:
    void countUse();
    void showIfDue(bool canPrompt);

    QString m_appId;
    Presenter m_presenter;
    double m_daysUntilPrompt = 30;
    int m_usesUntilPrompt = 20;
    int m_eventsUntilPrompt = -1;
    double m_daysBeforeReminding = 1;
    bool m_debug = false;
    bool m_showing = false;
};
