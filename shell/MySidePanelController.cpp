/*
 * Builds the app's root container: a Left panel, a Right panel, and a CenterVC inside a
 * NavigationController for the centre. It asks for light status-bar content and leaves each panel
 * as it is by giving stylePanel an empty body.
 */
#include "MySidePanelController.h"

#include "CenterVC.h"
#include "Left.h"
#include "NavigationController.h"
#include "Right.h"

MySidePanelController::MySidePanelController(QObject *parent)
    : SidePanelController(parent)
{
    setLeftPanel(new Left);
    setRightPanel(new Right);
    setCenterPanel(new NavigationController(new CenterVC));
}

StatusBar::Style MySidePanelController::preferredStatusBarStyle() const
{
    return StatusBar::Style::LightContent;
}

void MySidePanelController::stylePanel(QWidget *panel)
{
    Q_UNUSED(panel)
}
