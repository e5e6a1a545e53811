#pragma once

#include "PhotoPickerDelegate.h"
#include "PickerViewDataSource.h"
#include "PickerViewDelegate.h"
#include "ViewController.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Button;
class ImageView;
class Label;
class TextField;
class UpdateBMIAfterChanges;

// The profile editor: name, photo, sex, age, weight in kilograms or pounds and height
// in metres or feet. Opens with the stored profile; a save fills the shared profile,
// writes the user record and opens the right panel.
class EditProfileVC : public ViewController,
                      public PickerViewDataSource,
                      public PickerViewDelegate,
                      public PhotoPickerDelegate
{
    Q_OBJECT

public:
    enum PickerTag { AgePicker = 0, WeightPicker = 1, HeightPicker = 2 };

    explicit EditProfileVC(QObject *parent = nullptr);

    // Not owned: the right menu, which outlives the centre screen it made.
    void setDelegate(UpdateBMIAfterChanges *delegate) { m_delegate = delegate; }
    UpdateBMIAfterChanges *delegate() const { return m_delegate; }

    // Actions of the controls
    void selectProfileAction();
    void cancelActions();
    void maleAction();
    void kilogrameAction();
    void meterAction();
    void ageAction();
    void weightAction();
    void heightAction();
    void saveAction();
    void openRightMenu();
    bool prefersStatusBarHidden() const override { return true; }

    bool checkIfEverythingIsOkBeforeSave();
    // The user dictionary of a save, from the shared profile: keys in their order,
    // ending before the first missing value.
    static QList<QPair<QString, QVariant>> userDictionaryEntries();

    // The wheel of a picker sheet, by its tag and the unit flags.
    int numberOfComponentsInPickerView(int tag) const;
    int numberOfRowsInComponent(int tag, int component) const;
    QString titleForRow(int tag, int row, int component) const;
    // The sheet's select action with the selected row of each component.
    void pickerSelectedRows(int tag, const QList<int> &rows);
    int numberOfComponentsInPickerView(PickerView *pickerView) override;
    int numberOfRowsInComponent(PickerView *pickerView, int component) override;
    QString titleForRow(PickerView *pickerView, int row, int component) override;

    // The photo picker's answers.
    void imagePickerDidFinishPicking(PhotoPicker *picker, const QImage &image) override;
    void imagePickerDidCancel(PhotoPicker *picker) override;

    // Name field: every change the user makes, the return key as "\n".
    bool textField(TextField *field, int start, int length, const QString &replacement);

    // The conversions write the other unit's parts into the fields below.
    QString transformKGInLbs(const QString &kilograms);
    QString transformLbsInKg(const QString &pounds);
    QString transformInFeetFROMMeters(const QString &metres, const QString &centimetres);
    QString transformInMetersFROMFeet(const QString &feet, const QString &inches);

    // Outlets
    TextField *enterYourTextField() const { return m_enterYourTextField; }
    ImageView *manImageView() const { return m_manImageView; }
    Button *selectPicture() const { return m_selectPicture; }
    Button *ageButton() const { return m_ageButton; }
    Button *maleButton() const { return m_maleButton; }
    Button *weightButton() const { return m_weightButton; }
    Button *kgButton() const { return m_kgButton; }
    Button *heightButton() const { return m_heightButton; }
    Button *metersInch() const { return m_metersInch; }
    Button *cancelButton() const { return m_cancelButton; }
    Button *saveButton() const { return m_saveButton; }
    Label *weNeedYourAgeText() const { return m_weNeedYourAgeText; }

    // State
    QString nameOfUser;
    QImage userImage;
    QString userAge;
    bool male = true;
    bool kilograms = true;
    bool meters = true;
    QString weightInKG;
    QString weightInGrams;
    QString weightInPounds;
    QString weightInPoundsAfterComma;
    QString weightValue;
    QString heightInMeters;
    QString heightInCentimeters;
    QString heightInFeet;
    QString heightInInches;
    QString heightValue;

    QStringList ageArray;
    QStringList kgArray;
    QStringList kgArray2;
    QStringList kgArray_LBS;
    QStringList kgArray2_LBS;
    QStringList heightArray;
    QStringList heightArray2;
    QStringList heightArray_FEET;
    QStringList heightArray2_FEET;

protected:
    void viewDidLoad() override;

private:
    void buildInterface();
    void buildValueLists();
    void showStoredUser();
    void presentPicker(int tag);
    // At once; then the status bar, shown over the picker, fades away.
    void closePicker(PhotoPicker *picker);
    void showCantSave(const QString &message);
    // A weight or height is entered when both units' whole numbers and decimals are:
    // a save then writes every one of them.
    bool hasWeight() const;
    bool hasHeight() const;

    UpdateBMIAfterChanges *m_delegate = nullptr;

    TextField *m_enterYourTextField = nullptr;
    ImageView *m_manImageView = nullptr;
    Button *m_selectPicture = nullptr;
    Button *m_ageButton = nullptr;
    Button *m_maleButton = nullptr;
    Button *m_weightButton = nullptr;
    Button *m_kgButton = nullptr;
    Button *m_heightButton = nullptr;
    Button *m_metersInch = nullptr;
    Button *m_cancelButton = nullptr;
    Button *m_saveButton = nullptr;
    Label *m_weNeedYourAgeText = nullptr;
};
