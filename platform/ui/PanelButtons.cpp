/*
 * Builds the image buttons that open the side panels and sets them as the left and right bar items
 * of a screen's navigation item. The other functions size and toggle the panels of the
 * SidePanelController holding the screen, doing nothing when the screen has none. Default image
 * names get the bar appearance's suffix, so the icon matches the bar's colour.
 */
#include "PanelButtons.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Image.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "SidePanelController.h"
#include "ViewController.h"

namespace {
Button *makeButton(const QSize &size, const QString &imageName, std::function<void()> action)
{
    auto *button = new Button;
    button->setFixedSize(size);
    button->setImage(Image::named(imageName));
    // The action is moved into the slot, and an empty function makes a tap do nothing. Using the
    // button as context ties the connection's life to the button.
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

QString imageOrBarDefault(const QString &imageName, const QString &defaultName)
{
    // An empty name falls back to the default name plus the bar suffix; a name that is given is
    // used as it stands, without the suffix.
    return imageName.isEmpty() ? defaultName + NavigationBar::appearance().barButtonImageSuffix : imageName;
}
} // namespace

void PanelButtons::installLeftButton(ViewController *screen, std::function<void()> openLeftMenu,
                                     const QString &imageName)
{
    // Setting the item replaces the previous left item, which NavigationItem deletes.
    screen->navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(makeButton(LeftButtonSize, imageOrBarDefault(imageName, QStringLiteral("menuOptions")),
                                     std::move(openLeftMenu))));
}

void PanelButtons::installRightButton(ViewController *screen, std::function<void()> openRightMenu,
                                      const QString &imageName)
{
    screen->navigationItem()->setRightBarButtonItem(
        new BarButtonItem(makeButton(RightButtonSize, imageOrBarDefault(imageName, QStringLiteral("options_Test")),
                                     std::move(openRightMenu))));
}

void PanelButtons::openRightPanel(ViewController *screen)
{
    if (SidePanelController *container = screen->sidePanelController()) {
        // The panel is the view's width less the margin: a 320-wide view opens a 260-wide panel.
        container->setRightFixedWidth(screen->view()->width() - PanelMargin);
        container->toggleRightPanel();
    }
}

void PanelButtons::openLeftPanel(ViewController *screen)
{
    if (SidePanelController *container = screen->sidePanelController()) {
        container->setLeftFixedWidth(screen->view()->width() - PanelMargin);
        container->toggleLeftPanel();
    }
}

void PanelButtons::toggleLeftPanel(ViewController *screen)
{
    if (SidePanelController *container = screen->sidePanelController())
        container->toggleLeftPanel();
}
