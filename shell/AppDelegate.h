#pragma once

#include "RatingPrompt.h"
#include "Window.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

class ManagedObjectContext;

// The application delegate: the launch in its fixed order (rating prompt, crash
// reporter, the edition's navigation-bar look, the migration of an outdated store),
// the report of each return to the foreground, and the answers to requests to open an
// address.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);

    Window *window() const { return m_window; }
    void setWindow(Window *window) { m_window = window; }
    ManagedObjectContext *managedObjectContext() const { return m_managedObjectContext; }
    void setManagedObjectContext(ManagedObjectContext *context) { m_managedObjectContext = context; }

    // The launch; the options are not read. Always answers true, whatever the
    // migration did.
    bool didFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    void applicationWillResignActive() {}
    void applicationDidEnterBackground() {}
    void applicationWillEnterForeground();
    void applicationDidBecomeActive() {}
    void applicationWillTerminate() {}
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken) { Q_UNUSED(deviceToken) }
    void didReceiveRemoteNotification(const QVariantMap &userInfo) { Q_UNUSED(userInfo) }
    // Requests to open an address are accepted and otherwise ignored.
    bool handleOpenURL(const QUrl &url);
    bool openURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation);

    static const QString thisEdition; // "Ixor.Trelvo"
    // Sets the look of every navigation bar for the edition.
    static void setNavigationBarLook(const QString &bundleIdentifier);

private:
    void showRatingQuestion(const RatingPrompt::Question &question);

    QPointer<Window> m_window;
    ManagedObjectContext *m_managedObjectContext = nullptr;
};
