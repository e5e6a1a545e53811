#include "MySidePanelController.h"

#include "CenterVC.h"
#include "NavigationController.h"

MySidePanelController::MySidePanelController(QObject *parent)
    : SidePanelController(parent)
{
    // The menus come later; until then the side panels are empty screens.
    setLeftPanel(new ViewController);
    setRightPanel(new ViewController);
    setCenterPanel(new NavigationController(new CenterVC));
}

void MySidePanelController::stylePanel(QWidget *panel)
{
    Q_UNUSED(panel)
}
