#pragma once

#include "SideMenu.h"

#include <QHash>
#include <QStringList>

// The left side panel: the way through the routine catalogue. Its lists put a new main
// screen with a category title into the centre panel; "Custom Workouts" opens the
// custom-routine editor, after which every saved custom routine brings up the user's
// own routines.
class Left : public SideMenu
{
    Q_OBJECT

public:
    explicit Left(QObject *parent = nullptr);
    ~Left() override;

    QStringList musclesRoutines;
    QStringList difficultyRoutines;

    void loadData();
    void goToCreateCustomRoutines();
    void afterAddingNewRoutine();
    void myRoutines();
    void favRoutines();

    void didSelectRowForItem(TreeView *treeView, TreeItem item) override;

    static const QString newRoutineNotification;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void handleTap(TreeItem item);
    void showCategory(const QString &category);

    // Each muscle row's catalogue title, whatever rows around it were swiped away.
    QHash<const RADataObject *, QString> m_muscleTitles;
    bool m_observesNewRoutines = false;
};
