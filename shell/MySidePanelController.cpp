#include "MySidePanelController.h"

#include "CenterVC.h"
#include "Left.h"
#include "NavigationBar.h"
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
    return StatusBar::styleOver(NavigationBar::appearance().barTintColor);
}

void MySidePanelController::stylePanel(QWidget *panel)
{
    Q_UNUSED(panel)
}
