#pragma once

#include "SidePanelController.h"

// The app's side-panel container and the window's root: the main screen for every
// routine, in a navigation controller, in the centre, and the two side panels beside
// it. Its side panels keep square corners and are not clipped.
class MySidePanelController : public SidePanelController
{
    Q_OBJECT

public:
    // Makes the three panels; no panel width is set here.
    explicit MySidePanelController(QObject *parent = nullptr);

    // White status-bar text and icons over every screen inside; the bar itself turns
    // them dark where white would vanish (one edition's white bars).
    StatusBar::Style preferredStatusBarStyle() const override;

protected:
    void stylePanel(QWidget *panel) override;
};
