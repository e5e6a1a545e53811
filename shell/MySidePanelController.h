#pragma once

#include "SidePanelController.h"

// The app's side-panel container and the window's root: the main screen for every
// routine, in a navigation controller, in the centre, and the two side panels beside
// it. Its side panels keep square corners and are not clipped.
class MySidePanelController : public SidePanelController
{
    Q_OBJECT

public:
    enum class StatusBarStyle { Default, LightContent };

    // Makes the three panels; no panel width is set here.
    explicit MySidePanelController(QObject *parent = nullptr);

    // White status-bar text and icons over every screen inside.
    StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::LightContent; }

protected:
    void stylePanel(QWidget *panel) override;
};
