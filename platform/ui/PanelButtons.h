#pragma once

#include <QSize>
#include <QString>

#include <functional>

class ViewController;

// The two navigation-bar buttons by which a screen in the centre panel opens the side
// panels, and what their taps do to the side-panel container the screen sits in. A
// screen installs them in its viewDidLoad and keeps its own openLeftMenu and
// openRightMenu, which call the operations here.
class PanelButtons
{
public:
    static constexpr QSize LeftButtonSize = QSize(17, 15);
    static constexpr QSize RightButtonSize = QSize(24, 24);
    // A side panel opens this much narrower than the screen's view.
    static constexpr int PanelMargin = 60;

    // The left button shows "menuOptions" and the right one "options_Test", in the form
    // that reads on the bar (the bar look's image suffix), unless a screen asks for
    // other images.
    static void installLeftButton(ViewController *screen, std::function<void()> openLeftMenu,
                                  const QString &imageName = QString());
    static void installRightButton(ViewController *screen, std::function<void()> openRightMenu,
                                   const QString &imageName = QString());

    // Sets the right (left) panel's fixed width to the screen's view width less the
    // margin, then toggles that panel.
    static void openRightPanel(ViewController *screen);
    static void openLeftPanel(ViewController *screen);
    // Toggles the left panel at whatever width it last had.
    static void toggleLeftPanel(ViewController *screen);
};
