#pragma once

#include "SideMenu.h"
#include "UpdateBMIAfterChanges.h"
#include "updateBMIAfterChangesinBodyResults.h"

class Button;
class ImageView;
class Label;
class View;

// The right side panel: the profile header (name, photo, weight and body-mass index)
// over the menu of progress screens and feedback. The profile editor and the weight
// screen call it back after they save, so the header shows what they stored.
class Right : public SideMenu, public UpdateBMIAfterChanges, public updateBMIAfterChangesinBodyResults
{
    Q_OBJECT

public:
    explicit Right(QObject *parent = nullptr);

    Label *nameLabel = nullptr;
    ImageView *imageView = nullptr;
    View *weightView = nullptr;
    Label *weightValue = nullptr;
    Label *weightTitle = nullptr;
    Label *bmiValue = nullptr;
    Button *bmiBUtton = nullptr;
    Button *editProfileButton() const { return m_editProfile; }
    View *bmiView() const { return m_bmiView; }

    void loadData();
    // The body-mass index of the stored user record, with one decimal.
    static QString calculateBMI();
    void bmiInfo();
    void updateBMIAfterChanges() override;
    void updateBMIAfterChangesInBodyResults() override;

    void goToEditProfile();
    void goToFeedback();
    void goToCredits();
    void rateApp();

    void didSelectRowForItem(TreeView *treeView, TreeItem item) override;

    static const QString bmiInfoTitle;
    static const QString bmiInfoMessage;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildHeader();
    void fillFromStore();
    // Empty figures leave the one shown.
    void showWeight(const QString &figure);

    Button *m_editProfile = nullptr;
    View *m_bmiView = nullptr;
};
