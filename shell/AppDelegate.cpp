/*
 * Carries out the application delegate's work. The launch configures the rating prompt and crash
 * reporter and sets the edition's bar look, then recovers and migrates the store unless the run is
 * read-only. The rating question is shown later, from the event loop, over the topmost screen that
 * topScreen finds. Each return to the foreground is passed on to the prompt.
 */
#include "AppDelegate.h"

#include "AlertView.h"
#include "Bundle.h"
#include "CrashReporter.h"
#include "FileLocations.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "SidePanelController.h"
#include "StoreError.h"
#include "Window.h"
#include "ZPCoreDataController.h"

#include <QTimer>

// Compared with the bundle identifier to choose the bar look.
const QString AppDelegate::thisEdition = QStringLiteral("Ixor.Trelvo");

namespace {
// Handed to the rating prompt at launch: the two day values go to setDaysUntilPrompt and
// setTimeBeforeReminding, the two counts to the other setters.
constexpr double daysUntilPrompt = 0;
constexpr int usesUntilPrompt = 5;
constexpr int significantEventsUntilPrompt = -1;
constexpr double daysBeforeReminding = 2;

// The screen the user sees: what is presented over the root, then the centre of a
// side-panel container and the top of a navigation controller, as deep as they go.
ViewController *topScreen(ViewController *screen)
{
    // At each level a presented screen wins over a container's child. Take a side panel whose
    // centre is a navigation controller showing screen S, with nothing presented: the walk goes
    // from the root to the navigation controller to S, and returns S.
    while (screen) {
        if (ViewController *presented = screen->presentedViewController())
            screen = presented;
        else if (auto *container = qobject_cast<SidePanelController *>(screen); container && container->centerPanel())
            screen = container->centerPanel();
        else if (auto *navigation = qobject_cast<NavigationController *>(screen);
                 navigation && navigation->topViewController())
            screen = navigation->topViewController();
        else
            return screen;
    }
    // Reached only when the starting screen is null, since every step moves to a non-null screen.
    return nullptr;
}
} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    Q_UNUSED(launchOptions)
    RatingPrompt &prompt = RatingPrompt::shared();
    prompt.setAppId(Bundle::storeIdentifier());
    CrashReporter::shared().start();
    prompt.setDaysUntilPrompt(daysUntilPrompt);
    prompt.setUsesUntilPrompt(usesUntilPrompt);
    prompt.setSignificantEventsUntilPrompt(significantEventsUntilPrompt);
    prompt.setTimeBeforeReminding(daysBeforeReminding);
    prompt.setDebug(false);
    // The question waits for the window: during the launch no screen shows yet.
    prompt.setPresenter([self = QPointer<AppDelegate>(this)](const RatingPrompt::Question &question) {
        QTimer::singleShot(0, self, [self, question] {
            // The pointer is tested again when the timer fires.
            if (self)
                self->showRatingQuestion(question);
        });
    });
    // Counts this launch only after every setting, the presenter included, is in place.
    prompt.appLaunched(true);

    // Set before the store work and before any screen loads, so every bar takes the edition's
    // look.
    setNavigationBarLook(Bundle::bundleIdentifier());

    // A run that may not write leaves the store as it is.
    if (FileLocations::isReadOnly())
        return true;
    ZPCoreDataController &migration = ZPCoreDataController::sharedInstance();
    // An interrupted migration is recovered first, so the need check sees the store as it stands
    // after recovery.
    migration.recoverInterruptedMigration();
    if (migration.isMigrationNeeded()) {
        StoreError error;
        migration.migrate(&error);
    }
    return true;
}

void AppDelegate::setNavigationBarLook(const QString &bundleIdentifier)
{
    NavigationBarAppearance look;
    // The edition gets a white bar with black buttons, "_black" button images and a 20-point black
    // title. Every other bundle gets a dark bar with white buttons and a 23-point light title.
    if (bundleIdentifier == thisEdition) {
        look.barTintColor = Qt::white;
        // White buttons would vanish on the white bar.
        look.tintColor = Qt::black;
        look.barButtonImageSuffix = QStringLiteral("_black");
        look.titleColor = Qt::black;
        look.titleFontName = QStringLiteral("HelveticaNeue");
        look.titleFontSize = 20;
    } else {
        look.barTintColor = QColor(29, 32, 60);
        look.tintColor = Qt::white;
        look.titleColor = QColor(245, 245, 245);
        look.titleFontName = QStringLiteral("HelveticaNeue");
        look.titleFontSize = 23;
    }
    NavigationBar::setAppearance(look);
}

void AppDelegate::applicationWillEnterForeground()
{
    // Each return to the foreground is reported to the shared prompt.
    RatingPrompt::shared().appEnteredForeground(true);
}

bool AppDelegate::handleOpenURL(const QUrl &url)
{
    Q_UNUSED(url)
    return true;
}

bool AppDelegate::openURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation)
{
    Q_UNUSED(url)
    Q_UNUSED(sourceApplication)
    Q_UNUSED(annotation)
    return true;
}

void AppDelegate::showRatingQuestion(const RatingPrompt::Question &question)
{
    // Without a window or a top screen, the question is not shown.
    ViewController *screen = m_window ? topScreen(m_window->rootViewController()) : nullptr;
    if (!screen)
        return;
    auto *alert = new AlertView;
    RatingPrompt &prompt = RatingPrompt::shared();
    // Each button passes its answer to the shared prompt.
    alert->addButton(question.rateButton, [&prompt] { prompt.rate(); });
    alert->addButton(question.remindButton, [&prompt] { prompt.remindLater(); });
    alert->addButton(question.declineButton, [&prompt] { prompt.decline(); });
    alert->showOver(screen, question.title, question.message, QString());
}
