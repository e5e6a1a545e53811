/*
 * Edits the user's profile (name, photo, sex, age, weight and height) and saves it to the shared
 * profile and the user store. viewDidLoad builds the controls, fills the picker value lists, then
 * loads any stored user over the defaults. The unit flags male, kilograms and meters choose both
 * the button titles and which lists the picker sheets show. Each picker selection also converts
 * into the other unit, so both units' fields stay filled for hasWeight, hasHeight and the save.
 * saveAction checks the entries, copies them into the shared profile, builds the dictionary from
 * it and restores the old profile if the store save fails.
 */
#include "EditProfileVC.h"

#include "AlertView.h"
#include "Button.h"
#include "CUser.h"
#include "Clock.h"
#include "CoreDataHelper.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Log.h"
#include "PhotoPicker.h"
#include "PickerView.h"
#include "PanelButtons.h"
#include "ProfileScreens.h"
#include "SidePanelController.h"
#include "StoreNotices.h"
#include "StringTable.h"
#include "TextField.h"
#include "UnitConversions.h"
#include "UpdateBMIAfterChanges.h"
#include "User.h"
#include "View.h"

#include <QBuffer>
#include <QPixmap>

using namespace ProfileScreens;

namespace {
const QColor editorBackground(22, 27, 44);
constexpr int shortScreenLift = 20;
constexpr int jpegQuality = 100;

// Encodes the image as JPEG at full quality into an in-memory byte array, for the stored
// "userImage" value.
QByteArray jpegData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", jpegQuality);
    return bytes;
}
} // namespace

EditProfileVC::EditProfileVC(QObject *parent)
    : ViewController(parent)
{
}

void EditProfileVC::viewDidLoad()
{
    // Must run first: every control used below is created here, and the setTitle calls would
    // otherwise go to null pointers.
    buildInterface();

    m_cancelButton->setTitle(localized(QStringLiteral("Cancel")));
    m_saveButton->setTitle(localized(QStringLiteral("Select")));
    m_selectPicture->setTitle(localized(QStringLiteral("Select Profile Image")));
    m_ageButton->setTitle(localized(QStringLiteral("Age")));
    m_weightButton->setTitle(localized(QStringLiteral("Weight")));
    m_maleButton->setTitle(localized(QStringLiteral("Male")));
    m_heightButton->setTitle(localized(QStringLiteral("Height")));
    m_metersInch->setTitle(localized(QStringLiteral("M")));
    m_weNeedYourAgeText->setText(
        localized(QStringLiteral("We need your age / weight / height to calculate workout statistics")));
    setTitle(localized(QStringLiteral("Edit Profile")));

    PanelButtons::installRightButton(this, [this] { openRightMenu(); });

    for (Button *button : {m_ageButton, m_maleButton, m_weightButton, m_kgButton, m_heightButton, m_metersInch,
                           m_selectPicture})
        styleGradient(button, darkButtonTop, darkButtonBottom);
    styleGradient(m_cancelButton, redButtonTop, redButtonBottom);
    styleGradient(m_saveButton, greenButtonTop, greenButtonBottom);
    buildValueLists();
    // Resets the flags to male, kilograms and metres, so the titles below start from those
    // defaults; showStoredUser may then switch each of them.
    male = kilograms = meters = true;
    m_enterYourTextField->setLook(fieldBackground, buttonCornerRadius);
    m_enterYourTextField->setPlaceholderText(localized(QStringLiteral("Enter Your Name*")));
    m_enterYourTextField->setPlaceholderColor(placeholderColor);

    // The flag was just set, so this always shows "Kilograms" here; a stored pounds choice
    // retitles the button in showStoredUser.
    m_kgButton->setTitle(localized(kilograms ? QStringLiteral("Kilograms") : QStringLiteral("Pounds")));

    // Runs after the defaults and lists are set up, so stored values replace defaults only for the
    // fields the stored user has.
    showStoredUser();

    // On short screens the bottom buttons move up by shortScreenLift (20) so they stay on screen;
    // this uses their positions from buildInterface.
    if (isShortScreen()) {
        m_saveButton->move(m_saveButton->x(), m_saveButton->y() - shortScreenLift);
        m_cancelButton->move(m_cancelButton->x(), m_cancelButton->y() - shortScreenLift);
    }
}

void EditProfileVC::buildInterface()
{
    QWidget *root = view();
    // The background colour is set only when the root view is a View; any other widget keeps its
    // own.
    if (auto *background = qobject_cast<View *>(root))
        background->setBackgroundColor(editorBackground);

    // Makes a button on the root view with the given frame and a 15-point HelveticaNeue font; the
    // picture button's font is then shrunk to 10.
    auto button = [root](const QRect &frame) {
        auto *b = new Button(root);
        b->setGeometry(frame);
        b->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(15)));
        return b;
    };

    m_manImageView = new ImageView(root);
    m_manImageView->setGeometry(frame(20, 20, 110, 110));
    m_manImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_manImageView->setBackgroundColor(fieldBackground);
    m_manImageView->layer()->setMasksToBounds(true);
    m_selectPicture = button(frame(20, 138, 110, 32));
    m_selectPicture->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(10)));

    m_enterYourTextField = new TextField(root);
    m_enterYourTextField->setGeometry(frame(142, 20, 158, 36));
    m_enterYourTextField->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(15)));
    // Sends every proposed edit of the name field through textField, which can reject it and keeps
    // nameOfUser in step.
    m_enterYourTextField->setShouldChangeCharacters(
        [this](TextField *field, int start, int length, const QString &replacement) {
            return textField(field, start, length, replacement);
        });
    m_ageButton = button(frame(142, 66, 158, 36));
    m_maleButton = button(frame(142, 112, 158, 36));

    m_weightButton = button(frame(20, 190, 170, 40));
    m_kgButton = button(frame(200, 190, 100, 40));
    m_heightButton = button(frame(20, 240, 170, 40));
    m_metersInch = button(frame(200, 240, 100, 40));

    m_weNeedYourAgeText = new Label(root);
    m_weNeedYourAgeText->setGeometry(frame(20, 296, 280, 60));
    m_weNeedYourAgeText->setNumberOfLines(0);
    m_weNeedYourAgeText->setAlignment(Qt::AlignCenter);
    m_weNeedYourAgeText->setTextColor(QColor(200, 200, 200));
    m_weNeedYourAgeText->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(13)));

    m_cancelButton = button(frame(20, 430, 130, 44));
    m_saveButton = button(frame(170, 430, 130, 44));

    connect(m_selectPicture, &QAbstractButton::clicked, this, &EditProfileVC::selectProfileAction);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &EditProfileVC::cancelActions);
    connect(m_maleButton, &QAbstractButton::clicked, this, &EditProfileVC::maleAction);
    connect(m_kgButton, &QAbstractButton::clicked, this, &EditProfileVC::kilogrameAction);
    connect(m_metersInch, &QAbstractButton::clicked, this, &EditProfileVC::meterAction);
    connect(m_ageButton, &QAbstractButton::clicked, this, &EditProfileVC::ageAction);
    connect(m_weightButton, &QAbstractButton::clicked, this, &EditProfileVC::weightAction);
    connect(m_heightButton, &QAbstractButton::clicked, this, &EditProfileVC::heightAction);
    connect(m_saveButton, &QAbstractButton::clicked, this, &EditProfileVC::saveAction);
}

void EditProfileVC::buildValueLists()
{
    ageArray = numberTexts(10, 100);
    kgArray = numberTexts(30, 200);
    // The second wheel of the kilogram picker: the digit after the point, shown as ".3 kg" for row
    // 3.
    kgArray2 = numberTexts(0, 9);
    kgArray_LBS = numberTexts(66, 660);
    // Pound decimals as written after the point, so the rows show ".0", ".25", ".5" and ".75 lbs":
    // quarter pounds.
    kgArray2_LBS = {QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("5"), QStringLiteral("75")};
    heightArray = numberTexts(1, 2);
    heightArray2 = numberTexts(0, 99);
    heightArray_FEET = numberTexts(3, 9);
    heightArray2_FEET = numberTexts(1, 11);
}

void EditProfileVC::showStoredUser()
{
    // With no stored user every field keeps its empty default and the buttons keep their plain
    // titles.
    User *user = CoreDataHelper::getUser();
    if (!user)
        return;
    if (const QString name = user->username(); !name.isEmpty()) {
        m_enterYourTextField->setText(name);
        nameOfUser = name;
    }
    if (const QByteArray photo = user->userImage(); !photo.isEmpty()) {
        userImage = QImage::fromData(photo);
        m_manImageView->setImage(QPixmap::fromImage(userImage));
    }
    if (const QString age = user->userAge(); !age.isEmpty()) {
        userAge = age;
        m_ageButton->setTitle(age);
    }
    if (const QString sex = user->userSex(); !sex.isEmpty()) {
        m_maleButton->setTitle(localized(sex));
        // Any stored sex other than the exact word "Male" sets the female flag.
        male = sex == QLatin1String("Male");
    }
    if (const QString unit = user->userWeightChoose(); !unit.isEmpty()) {
        m_kgButton->setTitle(localized(unit));
        weightInKG = lastText(user, user->userWeightKilograms());
        weightInGrams = lastText(user, user->userWeightGrams());
        weightInPounds = lastText(user, user->userWeightPounds());
        weightInPoundsAfterComma = lastText(user, user->userWeightPoundsComma());
        kilograms = unit == QLatin1String("Kilograms");
        // The weight title is set only when all four weight parts are stored; otherwise the button
        // keeps its "Weight" title.
        if (hasWeight()) {
            // The title shows the chosen unit: kilograms with their decimal, or pounds with their
            // decimal.
            weightValue = kilograms ? joined(weightInKG, weightInGrams) : joined(weightInPounds, weightInPoundsAfterComma);
            m_weightButton->setTitle(weightValue);
        }
    }
    if (const QString unit = user->userHeightChoose(); !unit.isEmpty()) {
        m_metersInch->setTitle(localized(unit));
        heightInMeters = user->userHeightMeters();
        heightInCentimeters = user->userHeightCentimeters();
        heightInFeet = user->userHeightFeet();
        heightInInches = user->userHeightInches();
        meters = unit == QLatin1String("M");
        // Unlike the weight, the height title is set whenever a unit is stored, even if some of
        // its parts are empty.
        m_heightButton->setTitle(meters ? metricHeightText(heightInMeters, heightInCentimeters)
                                        : UnitConversions::feetAndInchesText(heightInFeet.toInt(), heightInInches.toInt()));
    }
}

bool EditProfileVC::textField(TextField *field, int start, int length, const QString &replacement)
{
    // The return key arrives as "\n": it ends editing and is refused, so no newline enters the
    // name.
    if (replacement == QLatin1String("\n")) {
        field->clearFocus();
        return false;
    }
    // Keeps the name in step with the field: replacing gives the text as it reads after this edit.
    nameOfUser = field->replacing(start, length, replacement);
    return true;
}

void EditProfileVC::selectProfileAction()
{
    auto *picker = new PhotoPicker;
    picker->setDelegate(this);
    // The picker reports back through imagePickerDidFinishPicking or imagePickerDidCancel; both
    // close it.
    picker->presentOver(this, true);
}

void EditProfileVC::imagePickerDidFinishPicking(PhotoPicker *picker, const QImage &image)
{
    // The picked image replaces any stored one; it is written only on save.
    userImage = image;
    m_manImageView->setImage(QPixmap::fromImage(image));
    closePicker(picker);
}

void EditProfileVC::imagePickerDidCancel(PhotoPicker *picker)
{
    closePicker(picker);
}

void EditProfileVC::closePicker(PhotoPicker *picker)
{
    // The guard skips the status-bar update if this controller is gone before the dismissal
    // finishes.
    picker->dismiss(false, [self = QPointer<EditProfileVC>(this)] {
        if (self)
            self->setNeedsStatusBarAppearanceUpdate(StatusBar::Transition::Fade);
    });
}

void EditProfileVC::cancelActions()
{
    // Leaves without saving; edits stay only in this controller's fields.
    if (SidePanelController *panels = sidePanelController())
        panels->toggleRightPanel();
}

void EditProfileVC::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}

void EditProfileVC::maleAction()
{
    male = !male;
    m_maleButton->setTitle(localized(male ? QStringLiteral("Male") : QStringLiteral("Female")));
}

void EditProfileVC::kilogrameAction()
{
    // Flipping the unit converts the shown weight, and the conversion also stores the parts of the
    // new unit.
    kilograms = !kilograms;
    // Without a weight there is nothing to convert; converting nothing would make up 0.
    if (hasWeight()) {
        // The old weightValue is in the previous unit: after switching to kilograms it holds
        // pounds, hence transformLbsInKg.
        weightValue = kilograms ? transformLbsInKg(weightValue) : transformKGInLbs(weightValue);
        m_weightButton->setTitle(weightValue);
    }
    m_kgButton->setTitle(localized(kilograms ? QStringLiteral("Kilograms") : QStringLiteral("Pounds")));
}

void EditProfileVC::meterAction()
{
    meters = !meters;
    if (hasHeight()) {
        // Converts from the stored parts of the previous unit, not from heightValue, so the result
        // does not depend on the button text.
        heightValue = meters ? transformInMetersFROMFeet(heightInFeet, heightInInches)
                             : transformInFeetFROMMeters(heightInMeters, heightInCentimeters);
        m_heightButton->setTitle(heightValue);
    }
    m_metersInch->setTitle(localized(meters ? QStringLiteral("M") : QStringLiteral("FT")));
}

QString EditProfileVC::transformKGInLbs(const QString &kilogramsText)
{
    // Besides returning the display text, each conversion stores the other unit's whole and
    // decimal parts in the fields, which keeps hasWeight and hasHeight true after any picker
    // choice.
    const UnitConversions::Weight pounds = UnitConversions::transformKGInLbs(kilogramsText);
    weightInPounds = pounds.whole;
    weightInPoundsAfterComma = pounds.decimals;
    return pounds.text;
}

QString EditProfileVC::transformLbsInKg(const QString &pounds)
{
    const UnitConversions::Weight kilos = UnitConversions::transformLbsInKg(pounds);
    weightInKG = kilos.whole;
    weightInGrams = kilos.decimals;
    return kilos.text;
}

QString EditProfileVC::transformInFeetFROMMeters(const QString &metres, const QString &centimetres)
{
    const UnitConversions::Height feet = UnitConversions::transformInFeetFROMMeters(metres, centimetres);
    heightInFeet = feet.major;
    heightInInches = feet.minor;
    return feet.text;
}

QString EditProfileVC::transformInMetersFROMFeet(const QString &feet, const QString &inches)
{
    const UnitConversions::Height metres = UnitConversions::transformInMetersFROMFeet(feet, inches);
    heightInMeters = metres.major;
    heightInCentimeters = metres.minor;
    return metres.text;
}

void EditProfileVC::ageAction()
{
    presentPicker(AgePicker);
}

void EditProfileVC::weightAction()
{
    presentPicker(WeightPicker);
}

void EditProfileVC::heightAction()
{
    presentPicker(HeightPicker);
}

void EditProfileVC::presentPicker(int tag)
{
    // The tag is captured so the sheet's select action reaches pickerSelectedRows with the right
    // picker.
    presentPickerSheet(this, tag, [this, tag](const QList<int> &rows) { pickerSelectedRows(tag, rows); });
}

int EditProfileVC::numberOfComponentsInPickerView(int tag) const
{
    // Age has one wheel; weight and height have two, whole number and decimal or sub-unit; an
    // unknown tag gets one.
    return tag == AgePicker ? 1 : tag == WeightPicker || tag == HeightPicker ? 2 : 1;
}

int EditProfileVC::numberOfRowsInComponent(int tag, int component) const
{
    switch (tag) {
    case AgePicker:
        // Any component other than the first has no rows.
        return component == 0 ? int(ageArray.size()) : 0;
    case WeightPicker:
        if (component == 0)
            return int(kilograms ? kgArray.size() : kgArray_LBS.size());
        return component == 1 ? int(kilograms ? kgArray2.size() : kgArray2_LBS.size()) : 0;
    case HeightPicker:
        if (component == 0)
            return int(meters ? heightArray.size() : heightArray_FEET.size());
        return component == 1 ? int(meters ? heightArray2.size() : heightArray2_FEET.size()) : 0;
    default:
        // An unknown tag gets a single empty row in one wheel, matching the one component above.
        return component == 0 ? 1 : 0;
    }
}

QString EditProfileVC::titleForRow(int tag, int row, int component) const
{
    switch (tag) {
    case AgePicker:
        // value gives an empty string for a row outside the list, so a wrong row shows blank
        // instead of failing.
        return ageArray.value(row);
    case WeightPicker:
        if (kilograms)
            return component == 0 ? kgArray.value(row) : QStringLiteral(".%1 kg").arg(kgArray2.value(row));
        return component == 0 ? kgArray_LBS.value(row) : QStringLiteral(".%1 lbs").arg(kgArray2_LBS.value(row));
    case HeightPicker:
        if (meters)
            return component == 0 ? QStringLiteral("%1 m").arg(heightArray.value(row))
                                  : QStringLiteral("%1 cm").arg(heightArray2.value(row));
        // Feet and inches rows show their bare numbers, with no unit text.
        return component == 0 ? heightArray_FEET.value(row) : heightArray2_FEET.value(row);
    default:
        return QString();
    }
}

void EditProfileVC::pickerSelectedRows(int tag, const QList<int> &rows)
{
    // A missing row defaults to 0, the first entry; the age picker uses only r0.
    const int r0 = rows.value(0);
    const int r1 = rows.value(1);
    if (tag == AgePicker) {
        userAge = ageArray.value(r0);
        m_ageButton->setTitle(userAge);
        QStringList texts;
        // Logs the picked row indexes, not their values: picking the first age logs "(0)".
        for (int row : rows)
            texts.append(QString::number(row));
        Log::write(QStringLiteral("Successfully selected rows: (%1)").arg(texts.join(QStringLiteral(", "))));
    } else if (tag == WeightPicker && kilograms) {
        weightInKG = kgArray.value(r0);
        weightInGrams = kgArray2.value(r1);
        weightValue = joined(weightInKG, weightInGrams);
        // Only the side effect is wanted here: the pound fields get filled, so both units are
        // present for hasWeight and the save.
        transformKGInLbs(weightValue);
        m_weightButton->setTitle(weightValue);
    } else if (tag == WeightPicker) {
        weightInPounds = kgArray_LBS.value(r0);
        weightInPoundsAfterComma = kgArray2_LBS.value(r1);
        weightValue = joined(weightInPounds, weightInPoundsAfterComma);
        transformLbsInKg(weightValue);
        m_weightButton->setTitle(weightValue);
    } else if (tag == HeightPicker && meters) {
        heightInMeters = heightArray.value(r0);
        heightInCentimeters = heightArray2.value(r1);
        // The return value is dropped; the call fills the feet and inches fields, and heightValue
        // is left unchanged.
        transformInFeetFROMMeters(heightInMeters, heightInCentimeters);
        m_heightButton->setTitle(metricHeightText(heightInMeters, heightInCentimeters));
    } else if (tag == HeightPicker) {
        heightInFeet = heightArray_FEET.value(r0);
        heightInInches = heightArray2_FEET.value(r1);
        transformInMetersFROMFeet(heightInFeet, heightInInches);
        m_heightButton->setTitle(UnitConversions::feetAndInchesText(heightInFeet.toInt(), heightInInches.toInt()));
    }
}

int EditProfileVC::numberOfComponentsInPickerView(PickerView *pickerView)
{
    // These PickerView overloads forward to the tag versions above, so both paths give the same
    // wheels.
    return numberOfComponentsInPickerView(pickerView->tag());
}

int EditProfileVC::numberOfRowsInComponent(PickerView *pickerView, int component)
{
    return numberOfRowsInComponent(pickerView->tag(), component);
}

QString EditProfileVC::titleForRow(PickerView *pickerView, int row, int component)
{
    return titleForRow(pickerView->tag(), row, component);
}

void EditProfileVC::showCantSave(const QString &message)
{
    auto *alert = new AlertView;
    // The message is looked up in the string table as a key, like the title and button text.
    alert->showOver(this, localized(QStringLiteral("Can't Save")), localized(message), localized(QStringLiteral("Ok")));
}

bool EditProfileVC::hasWeight() const
{
    // All four parts are required, so a weight counts as entered only after a picker choice or a
    // stored weight filled both units.
    return !weightInKG.isEmpty() && !weightInGrams.isEmpty() && !weightInPounds.isEmpty()
        && !weightInPoundsAfterComma.isEmpty();
}

bool EditProfileVC::hasHeight() const
{
    return !heightInMeters.isEmpty() && !heightInCentimeters.isEmpty() && !heightInFeet.isEmpty()
        && !heightInInches.isEmpty();
}

bool EditProfileVC::checkIfEverythingIsOkBeforeSave()
{
    QString message;
    // Only the first missing entry is reported, checked in order name, photo, age, weight, height.
    if (nameOfUser.isEmpty())
        message = QStringLiteral("User name text field is empty. Please add your name there!");
    else if (userImage.isNull())
        message = QStringLiteral("You didn't select your avatar Image! Please add a photo as your avatar.");
    else if (userAge.isNull())
        message = QStringLiteral("You didn't add your Age! Please add your age");
    else if (!hasWeight())
        message = QStringLiteral("You didn't add your Weight. Please add your Weight");
    else if (!hasHeight())
        message = QStringLiteral("You didn't add your Height. Please add your Height");
    if (message.isEmpty())
        return true;
    showCantSave(message);
    return false;
}

QList<QPair<QString, QVariant>> EditProfileVC::userDictionaryEntries()
{
    // Reads the shared profile, not the editor fields, so saveAction must copy the entries into it
    // before calling this.
    const CUser &user = CUser::sharedTevvyUser();
    // A null string maps to an invalid variant, which ends the list below; an empty but non-null
    // string stays valid.
    auto text = [](const QString &value) { return value.isNull() ? QVariant() : QVariant(value); };
    const QList<QPair<QString, QVariant>> all = {
        {QStringLiteral("username"), text(user.username)},
        {QStringLiteral("userImage"), user.userImage.isNull() ? QVariant() : QVariant(jpegData(user.userImage))},
        {QStringLiteral("userSex"), text(user.userSex)},
        {QStringLiteral("userAge"), text(user.userAge)},
        {QStringLiteral("userWeightChoose"), text(user.userWeightChoice)},
        {QStringLiteral("userWeightKilograms"), text(user.userWeightKg)},
        {QStringLiteral("userWeightGrams"), text(user.userWeightGrams)},
        {QStringLiteral("userWeightPounds"), text(user.userWeightPounds)},
        {QStringLiteral("userWeightPoundsComma"), text(user.userWeightPoundsComma)},
        {QStringLiteral("userDateAddWeight"), QVariant(Clock::now())},
        {QStringLiteral("userHeightChoose"), text(user.userHeightChoice)},
        {QStringLiteral("userHeightMeters"), text(user.userHeightMeters)},
        {QStringLiteral("userHeightCentimeters"), text(user.userHeightCentimeters)},
        {QStringLiteral("userHeightFeet"), text(user.userHeightFeet)},
        {QStringLiteral("userHeightInches"), text(user.userHeightInches)},
    };
    QList<QPair<QString, QVariant>> entries;
    for (const auto &entry : all) {
        // Stops at the first missing value, so every later key is dropped too: with no stored sex,
        // only "username" and "userImage" are written.
        if (!entry.second.isValid())
            break;
        entries.append(entry);
    }
    return entries;
}

void EditProfileVC::saveAction()
{
    if (!checkIfEverythingIsOkBeforeSave())
        return;

    CUser &user = CUser::sharedTevvyUser();
    // A snapshot of the shared profile, restored if the store rejects the save.
    const CUser saved = user;
    user.username = nameOfUser;
    user.userImage = userImage;
    user.userAge = userAge;
    // Stored as written, so every reader compares with the English word; buttons show
    // the string-table text.
    user.userSex = male ? QStringLiteral("Male") : QStringLiteral("Female");
    // The unit words match those compared against in showStoredUser, so a reload restores the same
    // flags.
    user.userWeightChoice = kilograms ? QStringLiteral("Kilograms") : QStringLiteral("Pounds");
    user.userWeightKg = weightInKG;
    user.userWeightGrams = weightInGrams;
    user.userWeightPounds = weightInPounds;
    user.userWeightPoundsComma = weightInPoundsAfterComma;
    user.userHeightChoice = meters ? QStringLiteral("M") : QStringLiteral("FT");
    user.userHeightMeters = heightInMeters;
    user.userHeightCentimeters = heightInCentimeters;
    user.userHeightFeet = heightInFeet;
    user.userHeightInches = heightInInches;

    QVariantMap dictionary;
    for (const auto &entry : userDictionaryEntries())
        dictionary.insert(entry.first, entry.second);
    // The profile is rolled back only when the insert succeeded and the store's save then failed.
    if (CoreDataHelper::insertUserWithDictionary(dictionary) && !CoreDataHelper::Save()) {
        // The profile stays as the store holds it; the editor keeps the entries for a retry.
        user = saved;
        const StoreNotices::Notice notice = StoreNotices::saveFailed();
        (new AlertView)->showOver(this, notice.title, notice.message, QStringLiteral("OK"));
        return;
    }

    // After a successful save the delegate can recompute the BMI from the new profile; without a
    // delegate this is skipped.
    if (m_delegate)
        m_delegate->updateBMIAfterChanges();
    // Toggles the right panel, as cancel does, once the save is through.
    if (SidePanelController *panels = sidePanelController())
        panels->toggleRightPanel();
}
