/*
 * Qt Test suite for the edit-profile screen, driven through a ProfileStage harness that shows one
 * EditProfileVC per test. The anonymous-namespace helpers stand in for user input: tap clicks
 * visible buttons, pickPhoto goes through the photo picker, and enterEverything fills name, photo,
 * age, weight and height in the order the screen validates them. Each test then checks one or more
 * of the resulting alert, the shared CUser singleton, the User record read back through
 * CoreDataHelper or StoreOnDisk, the side panel state and how often the delegate was called. Slots
 * ending in _data supply rows that the matching slot reads with QFETCH and QTEST. The save-fault
 * test reruns one scenario through failAtEachPosition so that each write or sync fails in turn.
 */
#include "AlertView.h"
#include "Button.h"
#include "CUser.h"
#include "Clock.h"
#include "Device.h"
#include "EditProfileVC.h"
#include "ImageView.h"
#include "Label.h"
#include "PhotoPicker.h"
#include "PickerSheet.h"
#include "PickerView.h"
#include "ProfileStage.h"
#include "SaveFaults.h"
#include "TextField.h"
#include "UpdateBMIAfterChanges.h"

#include <QtTest>

namespace {
// Counts updateBMIAfterChanges calls, so a test can show the screen notifies its delegate once
// after a successful save and not at all after a refused or failed one.
struct CountingDelegate : UpdateBMIAfterChanges
{
    int calls = 0;
    void updateBMIAfterChanges() override { ++calls; }
};

// An 8 by 8 solid red image: enough to count as a chosen avatar, and small enough to encode as
// JPEG for the stored-profile case.
QImage photo()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// Builds a dictionary in the form insertUserWithDictionary takes, with each value stored as whole
// and fractional strings per unit. As the tests read it, kilograms "70" with grams "5" shows as
// "70.5", pounds "155" with comma "25" as "155.25", metres "1" with centimetres "5" as "1.05", and
// feet "5" with inches "10" as 5' 10". Only the two unit choices vary between callers.
QVariantMap storedProfile(const QString &weightUnit, const QString &heightUnit)
{
    return {{"username", "Ana"},
            {"userImage", QByteArray()},
            {"userSex", "Female"},
            {"userAge", "31"},
            {"userWeightChoose", weightUnit},
            {"userWeightKilograms", "70"},
            {"userWeightGrams", "5"},
            {"userWeightPounds", "155"},
            {"userWeightPoundsComma", "25"},
            {"userDateAddWeight", QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)},
            {"userHeightChoose", heightUnit},
            {"userHeightMeters", "1"},
            {"userHeightCentimeters", "5"},
            {"userHeightFeet", "5"},
            {"userHeightInches", "10"}};
}

// A failing QVERIFY here returns only from this helper. QTest still records the failure, but the
// calling test keeps running until its next check.
void tap(QAbstractButton *button)
{
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// The photo picker opened from the screen hands over a picture and closes.
void pickPhoto(EditProfileVC *screen)
{
    // The screen's select button opens the picker. The test then checks the picker reports back to
    // this screen and hands over the picture by calling the delegate method directly.
    QTest::mouseClick(screen->selectPicture(), Qt::LeftButton);
    PhotoPicker *picker = PhotoPicker::shownOver(screen);
    QVERIFY(picker);
    QCOMPARE(picker->delegate(), screen);
    screen->imagePickerDidFinishPicking(picker, photo());
    // Runs pending deleteLater deletions now, so a picker closed that way is already gone when
    // shownOver is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!PhotoPicker::shownOver(screen));
}

// Name, photo, age, weight and height entered the way the pickers enter them.
void enterEverything(EditProfileVC *screen)
{
    // The order matches the validation order, so stopping partway leaves exactly one entry missing
    // first.
    QTest::keyClicks(screen->enterYourTextField(), "Ana");
    pickPhoto(screen);
    // The screen opens in kilograms and metres. Age row 21 reads "31", weight rows 40 and 5 give
    // 70.5 kg, and height rows 0 and 80 give 1.80 m.
    screen->pickerSelectedRows(EditProfileVC::AgePicker, {21});
    screen->pickerSelectedRows(EditProfileVC::WeightPicker, {40, 5});
    screen->pickerSelectedRows(EditProfileVC::HeightPicker, {0, 80});
}
} // namespace

class TestEditProfile : public QObject
{
    Q_OBJECT

private slots:
    void opensEmptyWithoutUser();
    void opensWithStoredProfile_data();
    void opensWithStoredProfile();
    void validationNamesTheFirstMissingEntry_data();
    void validationNamesTheFirstMissingEntry();
    void returnKeyClosesKeyboardWithoutLineBreak();
    void savingFillsProfileWritesRecordAndOpensRightPanel();
    void everySaveAddsOneWeightEntry();
    void saveThatFailsKeepsTheEntriesAndTheProfile_data();
    void saveThatFailsKeepsTheEntriesAndTheProfile();
    void switchingAUnitBeforeAValueRefusesTheSaveUntilItIsPicked_data();
    void switchingAUnitBeforeAValueRefusesTheSaveUntilItIsPicked();
    void nameSavedIsTheNameShownWhateverTheEditPath_data();
    void nameSavedIsTheNameShownWhateverTheEditPath();
    void pickedValuesFillBothUnits_data();
    void pickedValuesFillBothUnits();
    void wheelsFollowTagAndUnit_data();
    void wheelsFollowTagAndUnit();
    void pickerSheetsCancelOrSelect();
    void togglesConvertTheShownValue();
    void alertTextsComeFromTheStringTable();
    void cancelOnlyOpensTheRightPanel();
    void layoutFitsPhoneAndTablet_data();
    void layoutFitsPhoneAndTablet();
};

// With no stored user, the screen shows its placeholder texts and default titles, starts in male,
// kilograms and metres, and builds its wheel arrays.
void TestEditProfile::opensEmptyWithoutUser()
{
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    QCOMPARE(screen->enterYourTextField()->text(), QString());
    QCOMPARE(screen->enterYourTextField()->placeholderText(), "Enter Your Name*");
    // Drawn in RGB 45, 255, 234 at alpha 0.65 on the field's RGB 54, 53, 53.
    const QColor ink = placeholderInk(screen->enterYourTextField(), QColor(54, 53, 53));
    // Alpha 0.65 becomes 166 of 255, and closeColours allows for rounding in the blend. The colour
    // actually drawn is printed if the check fails.
    QVERIFY2(closeColours(ink, blended(QColor(45, 255, 234, 166), QColor(54, 53, 53))), qPrintable(ink.name()));
    QVERIFY(screen->manImageView()->image().isNull());
    QCOMPARE(screen->ageButton()->title(), "Age");
    QCOMPARE(screen->weightButton()->title(), "Weight");
    QCOMPARE(screen->maleButton()->title(), "Male");
    QCOMPARE(screen->kgButton()->title(), "Kilograms");
    QCOMPARE(screen->heightButton()->title(), "Height");
    QCOMPARE(screen->metersInch()->title(), "M");
    QCOMPARE(screen->saveButton()->title(), "Select");
    QCOMPARE(screen->title(), "Edit Profile");
    QVERIFY(screen->male && screen->kilograms && screen->meters);
    // 91 ages, whose wheel starts at "10". The pound list has 595 entries running from "66" to
    // "660".
    QCOMPARE(screen->ageArray.size(), 91);
    QCOMPARE(screen->kgArray_LBS.size(), 595);
    QCOMPARE(screen->kgArray_LBS.last(), "660");
}

void TestEditProfile::opensWithStoredProfile_data()
{
    QTest::addColumn<QString>("weightUnit");
    QTest::addColumn<QString>("heightUnit");
    QTest::addColumn<bool>("kilograms");
    QTest::addColumn<bool>("meters");
    QTest::addColumn<QString>("weightTitle");
    QTest::addColumn<QString>("heightTitle");
    // Centimetres are padded to two digits, so a stored "5" shows as "1.05" and not "1.5".
    QTest::newRow("kilograms and metres, centimetres below ten") << "Kilograms" << "M" << true << true << "70.5" << "1.05";
    QTest::newRow("pounds and feet") << "Pounds" << "FT" << false << false << "155.25" << "5' 10\"";
    // Any stored height unit other than "M" clears the metres flag, so the title is built from
    // feet and inches. The unit button still shows the stored text as it is.
    QTest::newRow("unknown height unit opens in feet") << "Kilograms" << "Meters" << true << false << "70.5" << "5' 10\"";
}

void TestEditProfile::opensWithStoredProfile()
{
    QFETCH(QString, weightUnit);
    QFETCH(QString, heightUnit);
    ProfileStage<EditProfileVC> stage;
    QVariantMap profile = storedProfile(weightUnit, heightUnit);
    // Replaces the empty image bytes from storedProfile with a JPEG encoding of the photo, so the
    // screen has a real picture to decode.
    profile.insert("userImage", [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        photo().save(&buffer, "JPEG");
        return bytes;
    }());
    // The record is inserted and saved after the stage exists and before the screen is shown, so
    // the screen loads it while opening.
    QVERIFY(CoreDataHelper::insertUserWithDictionary(profile));
    CoreDataHelper::Save();

    EditProfileVC *screen = stage.show();
    QCOMPARE(screen->enterYourTextField()->text(), "Ana");
    QCOMPARE(screen->nameOfUser, "Ana");
    QVERIFY(!screen->manImageView()->image().isNull());
    QCOMPARE(screen->ageButton()->title(), "31");
    QCOMPARE(screen->maleButton()->title(), "Female");
    QVERIFY(!screen->male);
    QTEST(screen->kilograms, "kilograms");
    QTEST(screen->meters, "meters");
    QTEST(screen->weightButton()->title(), "weightTitle");
    QTEST(screen->heightButton()->title(), "heightTitle");
    QCOMPARE(screen->kgButton()->title(), weightUnit);
    QCOMPARE(screen->metersInch()->title(), heightUnit);
    // Both height forms are loaded from the stored strings whichever unit is chosen.
    QCOMPARE(screen->heightInFeet, "5");
    QCOMPARE(screen->heightInCentimeters, "5");
}

void TestEditProfile::validationNamesTheFirstMissingEntry_data()
{
    // Each row enters a prefix of the fields in validation order. For example, 3 enters name,
    // photo and age, so the first missing entry is weight.
    QTest::addColumn<int>("entered"); // how many of name, photo, age, weight, height
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << 0 << "User name text field is empty. Please add your name there!";
    QTest::newRow("name") << 1 << "You didn't select your avatar Image! Please add a photo as your avatar.";
    QTest::newRow("name and photo") << 2 << "You didn't add your Age! Please add your age";
    QTest::newRow("up to age") << 3 << "You didn't add your Weight. Please add your Weight";
    QTest::newRow("up to weight") << 4 << "You didn't add your Height. Please add your Height";
}

void TestEditProfile::validationNamesTheFirstMissingEntry()
{
    QFETCH(int, entered);
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    if (entered >= 1)
        QTest::keyClicks(screen->enterYourTextField(), "Ana");
    if (entered >= 2)
        pickPhoto(screen);
    // Row 0 is enough: any picked row counts as entered.
    if (entered >= 3)
        screen->pickerSelectedRows(EditProfileVC::AgePicker, {0});
    if (entered >= 4)
        screen->pickerSelectedRows(EditProfileVC::WeightPicker, {0, 0});

    tap(screen->saveButton());
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    // A refused save shows a titled alert with a single Ok button and no picture. It writes no
    // user and leaves the centre panel in place.
    QCOMPARE(alert->title(), "Can't Save");
    QTEST(alert->message(), "message");
    QCOMPARE(alert->buttonTitles(), QStringList{"Ok"});
    QVERIFY(alert->picture().isNull());
    QVERIFY(!CoreDataHelper::getUser());
    QCOMPARE(stage.panels->state(), SidePanelController::State::CenterVisible);
    tap(alert->button("Ok"));
    QVERIFY(!AlertView::shownOver(screen));
}

// Return ends editing (the field loses focus) without changing the text. nameOfUser follows each
// keystroke, which the backspaces then show.
void TestEditProfile::returnKeyClosesKeyboardWithoutLineBreak()
{
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    TextField *field = screen->enterYourTextField();
    field->setFocus();
    QTest::keyClicks(field, "Ana");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), "Ana");
    QCOMPARE(screen->nameOfUser, "Ana");
    QVERIFY(!field->hasFocus());

    // A name typed and deleted again counts as missing.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(screen->nameOfUser, QString());
    // The check itself raises the alert, so the message can be read straight after it returns
    // false.
    QVERIFY(!screen->checkIfEverythingIsOkBeforeSave());
    QCOMPARE(AlertView::shownOver(screen)->message(), "User name text field is empty. Please add your name there!");
}

void TestEditProfile::savingFillsProfileWritesRecordAndOpensRightPanel()
{
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    CountingDelegate delegate;
    screen->setDelegate(&delegate);
    enterEverything(screen);
    // The screen starts as male, so one tap makes the stored sex "Female".
    tap(screen->maleButton());
    tap(screen->saveButton());

    QVERIFY(!AlertView::shownOver(screen));
    const CUser &shared = CUser::sharedTevvyUser();
    QCOMPARE(shared.username, "Ana");
    QCOMPARE(shared.userAge, "31");
    QCOMPARE(shared.userSex, "Female");
    // 70.5 kg is stored as 70 and 5, and converted to 155 and 10 in pounds. Height 1.80 m is
    // stored in metres and also as 5 ft 10 in.
    QCOMPARE(shared.userWeightKg, "70");
    QCOMPARE(shared.userWeightGrams, "5");
    QCOMPARE(shared.userWeightPounds, "155");
    QCOMPARE(shared.userWeightPoundsComma, "10");
    QCOMPARE(shared.userWeightChoice, "Kilograms");
    QCOMPARE(shared.userHeightChoice, "M");
    QCOMPARE(shared.userHeightFeet, "5");
    QCOMPARE(shared.userHeightInches, "10");

    User *user = CoreDataHelper::getUser();
    QVERIFY(user);
    QCOMPARE(user->username(), "Ana");
    QVERIFY(!QImage::fromData(user->userImage()).isNull());
    QCOMPARE(user->userSex(), "Female");
    QCOMPARE(user->userHeightMeters(), "1");
    QCOMPARE(user->userHeightCentimeters(), "80");
    // Weight values are kept as a history with one entry per save. The first save gives a single
    // entry, dated with the stage clock's current time.
    QCOMPARE(stage.history(user->userWeightPoundsComma()), QVariantList{"10"});
    QCOMPARE(stage.history(user->userDateAddWeight()), QVariantList{QVariant(Clock::now())});
    QCOMPARE(delegate.calls, 1);
    QCOMPARE(stage.panels->state(), SidePanelController::State::RightVisible);
    QVERIFY(screen);
}

void TestEditProfile::everySaveAddsOneWeightEntry()
{
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    enterEverything(screen);
    screen->saveAction();
    // Advancing the sandbox clock gives the second save a later timestamp. Without it, both
    // entries could carry the same date and the final check would fail.
    stage.sandbox.advance(60);
    screen->saveAction();
    User *user = CoreDataHelper::getUser();
    QCOMPARE(stage.history(user->userWeightKilograms()), (QVariantList{"70", "70"}));
    const QVariantList dates = stage.history(user->userDateAddWeight());
    QCOMPARE(dates.size(), 2);
    QVERIFY(dates.at(0) != dates.at(1));
}

void TestEditProfile::saveThatFailsKeepsTheEntriesAndTheProfile_data()
{
    // Columns and rows come from SaveFaults.h, naming which write or sync fails and with what
    // code.
    addSaveFaultColumns();
    addSaveFaultRows();
}

// The profile's save fails at each of its writes or syncs in turn: the editor says so
// and stays with the entries, the profile shown elsewhere is still the stored one, the
// file is sound and unchanged, and "Select" tapped again saves the profile once.
void TestEditProfile::saveThatFailsKeepsTheEntriesAndTheProfile()
{
    QFETCH(int, operation);
    QFETCH(int, code);
    failAtEachPosition(operation, code, [](SaveFaultRun &run) {
        ProfileStage<EditProfileVC> stage;
        // A stored profile named Ana exists before the screen opens, so a failed save must leave
        // that record untouched.
        CoreDataHelper::insertUserWithDictionary(storedProfile("Kilograms", "M"));
        CoreDataHelper::Save();
        EditProfileVC *screen = stage.show();
        CountingDelegate delegate;
        screen->setDelegate(&delegate);
        screen->enterYourTextField()->clear();
        QTest::keyClicks(screen->enterYourTextField(), "Bea");
        pickPhoto(screen);
        // Rows 42 and 0 on the kilogram wheel give 72.0.
        screen->pickerSelectedRows(EditProfileVC::WeightPicker, {42, 0});
        // The shared name is captured before the save so it can be compared after the failure.
        const QString sharedName = CUser::sharedTevvyUser().username;
        stage.sandbox.advance(60);
        // The run ends here if the fault did not make this save fail, or if saidAndKeptNothing
        // does not hold for the screen.
        if (!run.fails([&] { tap(screen->saveButton()); }) || !run.saidAndKeptNothing(screen))
            return;
        // The editor keeps the entries; the profile shown elsewhere is still the stored one.
        QCOMPARE(screen->enterYourTextField()->text(), "Bea");
        QCOMPARE(screen->weightButton()->title(), "72.0");
        QCOMPARE(CUser::sharedTevvyUser().username, sharedName);
        QCOMPARE(delegate.calls, 0);
        QCOMPARE(stage.panels->state(), SidePanelController::State::CenterVisible);
        QCOMPARE(CoreDataHelper::getUser()->username(), "Ana");
        // A separate StoreOnDisk reads the file itself, not only the in-memory store
        // CoreDataHelper uses.
        QCOMPARE(StoreOnDisk().all<User>().first()->username(), "Ana");

        tap(screen->saveButton());
        QVERIFY(!AlertView::shownOver(screen));
        QCOMPARE(CUser::sharedTevvyUser().username, "Bea");
        QCOMPARE(delegate.calls, 1);
        QCOMPARE(stage.panels->state(), SidePanelController::State::RightVisible);
        StoreOnDisk disk;
        User *user = disk.all<User>().first();
        QCOMPARE(user->username(), "Bea");
        // The history holds the stored 70 and the retried 72: the failed attempt added no entry.
        QCOMPARE(stage.history(user->userWeightKilograms()), (QVariantList{"70", "72"}));
        QCOMPARE(stage.history(user->userDateAddWeight()).size(), 2);
    });
}

void TestEditProfile::switchingAUnitBeforeAValueRefusesTheSaveUntilItIsPicked_data()
{
    QTest::addColumn<QString>("storedWeightUnit"); // a unit stored without any weight, or none
    QTest::addColumn<QStringList>("toggles");
    QTest::addColumn<int>("missing"); // the picker whose value is still missing
    QTest::addColumn<QString>("message");
    const QString weight = "You didn't add your Weight. Please add your Weight";
    const QString height = "You didn't add your Height. Please add your Height";
    // "kg" taps the weight unit button and "m" taps the height unit button. In the stored-unit
    // rows, only the unit choice is inserted, with no weight values.
    QTest::newRow("to pounds") << QString() << QStringList{"kg"} << int(EditProfileVC::WeightPicker) << weight;
    QTest::newRow("to pounds and back") << QString() << QStringList{"kg", "kg"} << int(EditProfileVC::WeightPicker)
                                        << weight;
    QTest::newRow("to feet") << QString() << QStringList{"m"} << int(EditProfileVC::HeightPicker) << height;
    QTest::newRow("to feet and back") << QString() << QStringList{"m", "m"} << int(EditProfileVC::HeightPicker)
                                      << height;
    QTest::newRow("stored unit without weights") << "Pounds" << QStringList{} << int(EditProfileVC::WeightPicker)
                                                 << weight;
    QTest::newRow("stored unit without weights, to kilograms") << "Pounds" << QStringList{"kg"}
                                                               << int(EditProfileVC::WeightPicker) << weight;
}

// A unit switched before its value is picked converts nothing: the value stays missing,
// the save is refused with the screen's own alert, and once the value is picked one
// save writes every value, the height included.
void TestEditProfile::switchingAUnitBeforeAValueRefusesTheSaveUntilItIsPicked()
{
    QFETCH(QString, storedWeightUnit);
    QFETCH(QStringList, toggles);
    QFETCH(int, missing);
    QFETCH(QString, message);
    ProfileStage<EditProfileVC> stage;
    if (!storedWeightUnit.isEmpty()) {
        // Only the weight unit is stored, so the record has no name and no weights.
        QVERIFY(CoreDataHelper::insertUserWithDictionary({{"userWeightChoose", storedWeightUnit}}));
        CoreDataHelper::Save();
    }
    EditProfileVC *screen = stage.show();
    CountingDelegate delegate;
    screen->setDelegate(&delegate);
    QTest::keyClicks(screen->enterYourTextField(), "Ana");
    pickPhoto(screen);
    screen->pickerSelectedRows(EditProfileVC::AgePicker, {21});
    if (missing != EditProfileVC::WeightPicker)
        screen->pickerSelectedRows(EditProfileVC::WeightPicker, {40, 5});
    if (missing != EditProfileVC::HeightPicker)
        screen->pickerSelectedRows(EditProfileVC::HeightPicker, {0, 80});
    for (const QString &toggle : toggles)
        tap(toggle == "kg" ? screen->kgButton() : screen->metersInch());
    // The toggles only touch the missing value's unit. That title stays at its placeholder, and
    // the picked value keeps its text.
    QCOMPARE(screen->weightButton()->title(), missing == EditProfileVC::WeightPicker ? "Weight" : "70.5");
    QCOMPARE(screen->heightButton()->title(), missing == EditProfileVC::HeightPicker ? "Height" : "1.80");

    tap(screen->saveButton());
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), "Can't Save");
    QCOMPARE(alert->message(), message);
    QCOMPARE(delegate.calls, 0);
    QCOMPARE(stage.panels->state(), SidePanelController::State::CenterVisible);
    User *user = CoreDataHelper::getUser();
    // A record exists only when one was inserted beforehand. The refused save leaves its name
    // empty.
    QCOMPARE(bool(user), !storedWeightUnit.isEmpty());
    if (user)
        QCOMPARE(user->username(), QString());
    tap(alert->button("Ok"));

    // Rows that both units' wheels have.
    screen->pickerSelectedRows(missing, missing == EditProfileVC::WeightPicker ? QList<int>{40, 1} : QList<int>{0, 5});
    tap(screen->saveButton());
    QVERIFY(!AlertView::shownOver(screen));
    QCOMPARE(delegate.calls, 1);
    user = CoreDataHelper::getUser();
    QVERIFY(user);
    QCOMPARE(user->username(), "Ana");
    // The one successful save adds one history entry, and fills every height part in both units.
    QCOMPARE(stage.history(user->userWeightKilograms()).size(), 1);
    QCOMPARE(stage.history(user->userWeightPoundsComma()).size(), 1);
    QCOMPARE(stage.history(user->userDateAddWeight()).size(), 1);
    QVERIFY(!user->userHeightChoose().isEmpty());
    for (const QString &part : {user->userHeightMeters(), user->userHeightCentimeters(), user->userHeightFeet(),
                                user->userHeightInches()})
        QVERIFY(!part.isEmpty());
}

void TestEditProfile::nameSavedIsTheNameShownWhateverTheEditPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown"); // null where the field's undo steps decide
    // Ctrl+Backspace removes the word before the cursor, turning "Ana Maria" into "Ana ".
    QTest::newRow("word deleted backwards") << "ctrl+backspace" << "Ana ";
    QTest::newRow("everything cut") << "cut" << "";
    // How much one undo removes depends on the field's undo steps, so these rows only check that
    // the text changed.
    QTest::newRow("undone") << "undo" << QString();
    QTest::newRow("cut from the context menu") << "menu cut" << "";
    QTest::newRow("undone from the context menu") << "menu undo" << QString();
}

// The profile's name field: whatever way the text changes, the screen checks and saves
// the text the field shows.
void TestEditProfile::nameSavedIsTheNameShownWhateverTheEditPath()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    enterEverything(screen);
    TextField *field = screen->enterYourTextField();
    field->setFocus();
    // keyClicks appends at the cursor, after the "Ana" entered by enterEverything.
    QTest::keyClicks(field, " Maria");
    QCOMPARE(screen->nameOfUser, "Ana Maria");

    if (path == "ctrl+backspace") {
        QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    } else if (path == "cut") {
        field->selectAll();
        QTest::keySequence(field, QKeySequence::Cut);
    } else if (path == "undo") {
        QTest::keySequence(field, QKeySequence::Undo);
    } else {
        // The field's own context menu, as a right click opens it.
        if (path == "menu cut")
            field->selectAll();
        // The mnemonic texts are the entries of the line edit's standard context menu.
        chooseFromContextMenu(field, path == "menu cut" ? "Cu&t" : "&Undo");
    }
    if (!shown.isNull())
        QCOMPARE(field->text(), shown);
    QVERIFY(field->text() != "Ana Maria");
    // From here on, the expected name is whatever the field now shows, even for the undo rows.
    shown = field->text();
    QCOMPARE(screen->nameOfUser, shown);

    tap(screen->saveButton());
    // An empty field refuses the save with the name alert. Any other text is saved exactly as
    // shown, including a trailing blank.
    if (shown.isEmpty()) {
        AlertView *alert = AlertView::shownOver(screen);
        QVERIFY(alert);
        QCOMPARE(alert->message(), "User name text field is empty. Please add your name there!");
        QVERIFY(!CoreDataHelper::getUser());
    } else {
        QVERIFY(!AlertView::shownOver(screen));
        QCOMPARE(CoreDataHelper::getUser()->username(), shown);
    }
}

void TestEditProfile::pickedValuesFillBothUnits_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("fields"); // kg, grams, pounds, comma or metres, cm, feet, inches
    // Pound row 89 reads 155 on a wheel starting at 66, and fraction row 1 reads 25. Feet rows 2
    // and 9 read 5 and 10 on wheels starting at 3 and 1.
    QTest::newRow("kilograms") << true << int(EditProfileVC::WeightPicker) << QList<int>{40, 5} << "70.5"
                               << QStringList{"70", "5", "155", "10"};
    QTest::newRow("pounds") << false << int(EditProfileVC::WeightPicker) << QList<int>{89, 1} << "155.25"
                            << QStringList{"70", "57", "155", "25"};
    QTest::newRow("metres below ten centimetres") << true << int(EditProfileVC::HeightPicker) << QList<int>{0, 5}
                                                  << "1.05" << QStringList{"1", "5", "3", "5"};
    QTest::newRow("metres whole") << true << int(EditProfileVC::HeightPicker) << QList<int>{1, 0} << "2.00"
                                  << QStringList{"2", "0", "6", "6"};
    QTest::newRow("feet") << false << int(EditProfileVC::HeightPicker) << QList<int>{2, 9} << "5' 10\""
                          << QStringList{"1", "78", "5", "10"};
}

void TestEditProfile::pickedValuesFillBothUnits()
{
    QFETCH(bool, metric);
    QFETCH(int, tag);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, fields);
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    // Sets both unit flags directly, so no toggle action runs before the pick.
    screen->kilograms = screen->meters = metric;
    screen->pickerSelectedRows(tag, rows);
    if (tag == EditProfileVC::WeightPicker) {
        QTEST(screen->weightButton()->title(), "title");
        QCOMPARE((QStringList{screen->weightInKG, screen->weightInGrams, screen->weightInPounds,
                              screen->weightInPoundsAfterComma}),
                 fields);
    } else {
        QTEST(screen->heightButton()->title(), "title");
        QCOMPARE((QStringList{screen->heightInMeters, screen->heightInCentimeters, screen->heightInFeet,
                              screen->heightInInches}),
                 fields);
    }
}

void TestEditProfile::wheelsFollowTagAndUnit_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("components");
    QTest::addColumn<int>("rows0");
    QTest::addColumn<int>("rows1");
    QTest::addColumn<QString>("title0");
    QTest::addColumn<QString>("title1");
    // Second-component columns are 0 rows and an empty title where the wheel has one component. A
    // tag that names no picker yields one empty row.
    QTest::newRow("age") << 0 << true << 1 << 91 << 0 << "10" << "";
    QTest::newRow("kilograms") << 1 << true << 2 << 171 << 10 << "30" << ".0 kg";
    QTest::newRow("pounds") << 1 << false << 2 << 595 << 4 << "66" << ".0 lbs";
    QTest::newRow("metres") << 2 << true << 2 << 2 << 100 << "1 m" << "0 cm";
    QTest::newRow("feet") << 2 << false << 2 << 7 << 11 << "3" << "1";
    QTest::newRow("other tag") << 7 << true << 1 << 1 << 0 << "" << "";
}

void TestEditProfile::wheelsFollowTagAndUnit()
{
    QFETCH(int, tag);
    QFETCH(bool, metric);
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    screen->kilograms = screen->meters = metric;
    QTEST(screen->numberOfComponentsInPickerView(tag), "components");
    QTEST(screen->numberOfRowsInComponent(tag, 0), "rows0");
    QTEST(screen->numberOfRowsInComponent(tag, 1), "rows1");
    QTEST(screen->titleForRow(tag, 0, 0), "title0");
    // The second title is read only when the wheel has a second component.
    if (screen->numberOfComponentsInPickerView(tag) > 1)
        QTEST(screen->titleForRow(tag, 0, 1), "title1");
}

void TestEditProfile::pickerSheetsCancelOrSelect()
{
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    tap(screen->ageButton());
    PickerSheet *sheet = PickerSheet::shownOver(screen);
    QVERIFY(sheet);
    QCOMPARE(sheet->buttonTitles(), (QStringList{"Select", "Cancel"}));
    // Moving the wheel alone changes nothing. The value is only taken when Select is tapped.
    sheet->picker()->selectRow(21, 0, false);
    // The log is cleared so the only line left is the one Cancel writes.
    stage.sandbox.clearLog();
    tap(sheet->button("Cancel"));
    QCOMPARE(stage.sandbox.logLines(), QStringList{"Row selection was canceled"});
    QCOMPARE(screen->ageButton()->title(), "Age");
    QVERIFY(screen->userAge.isNull());

    // The same wheel taken with "Select".
    tap(screen->ageButton());
    sheet = PickerSheet::shownOver(screen);
    QVERIFY(sheet);
    QCOMPARE(sheet->picker()->tag(), int(EditProfileVC::AgePicker));
    QCOMPARE(sheet->picker()->titleForRow(21, 0), "31");
    sheet->picker()->selectRow(21, 0, false);
    tap(sheet->button("Select"));
    QCOMPARE(screen->ageButton()->title(), "31");
    QCOMPARE(screen->userAge, "31");

    tap(screen->weightButton());
    sheet = PickerSheet::shownOver(screen);
    QVERIFY(sheet);
    QCOMPARE(sheet->picker()->titleForRow(5, 1), ".5 kg");
    sheet->picker()->selectRow(40, 0, false);
    sheet->picker()->selectRow(5, 1, false);
    tap(sheet->button("Select"));
    QCOMPARE(screen->weightButton()->title(), "70.5");
    // Selecting through the sheet also fills the pound form: 70.5 kg gives a comma part of "10".
    QCOMPARE(screen->weightInPoundsAfterComma, "10");
}

void TestEditProfile::togglesConvertTheShownValue()
{
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    screen->meters = false;
    // In feet mode, rows 0 and 4 read 3 ft and 5 in.
    screen->pickerSelectedRows(EditProfileVC::HeightPicker, {0, 4}); // 3 ft 5 in
    tap(screen->metersInch());
    QCOMPARE(screen->heightButton()->title(), "1.04");
    QCOMPARE(screen->metersInch()->title(), "M");
    tap(screen->metersInch());
    // Inches are cut on the way back: 1.04 m is 3.41 ft.
    QCOMPARE(screen->heightButton()->title(), "3' 4\" ");
    QCOMPARE(screen->metersInch()->title(), "FT");

    screen->pickerSelectedRows(EditProfileVC::WeightPicker, {40, 5}); // 70.5 kg
    tap(screen->kgButton());
    QCOMPARE(screen->weightButton()->title(), "155.1");
    tap(screen->kgButton());
    // A title converted back to kilograms carries the " kg" suffix, while a picked one is the bare
    // number "70.5".
    QCOMPARE(screen->weightButton()->title(), "70.5 kg");
    tap(screen->maleButton());
    QCOMPARE(screen->maleButton()->title(), "Female");
}

void TestEditProfile::alertTextsComeFromTheStringTable()
{
    Sandbox::Options options;
    // Pseudo translation returns every translated string in brackets, so bracketed titles show
    // which texts go through translation.
    options.pseudoTranslate = true;
    ProfileStage<EditProfileVC> stage(options);
    EditProfileVC *screen = stage.show();
    QCOMPARE(screen->kgButton()->title(), "[Kilograms]");
    screen->saveAction();
    AlertView *alert = AlertView::shownOver(screen);
    QCOMPARE(alert->title(), "[Can't Save]");
    QCOMPARE(alert->message(), "[User name text field is empty. Please add your name there!]");
    QCOMPARE(alert->buttonTitles(), QStringList{"[Ok]"});
}

void TestEditProfile::cancelOnlyOpensTheRightPanel()
{
    ProfileStage<EditProfileVC> stage;
    EditProfileVC *screen = stage.show();
    QTest::keyClicks(screen->enterYourTextField(), "Ana");
    // Cancel only switches panels: nothing is stored, and the typed name stays in the screen.
    tap(screen->cancelButton());
    QCOMPARE(stage.panels->state(), SidePanelController::State::RightVisible);
    QVERIFY(!CoreDataHelper::getUser());
    QCOMPARE(screen->nameOfUser, "Ana");
}

void TestEditProfile::layoutFitsPhoneAndTablet_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::newRow("phone") << Device::Idiom::Phone;
    QTest::newRow("tablet") << Device::Idiom::Pad;
}

void TestEditProfile::layoutFitsPhoneAndTablet()
{
    QFETCH(Device::Idiom, idiom);
    Sandbox::Options options;
    options.idiom = idiom;
    ProfileStage<EditProfileVC> stage(options);
    EditProfileVC *screen = stage.show();
    enterEverything(screen);
    // Every outlet must lie wholly inside the view on both device idioms. A failing check names
    // the widget's class.
    const QRect inside = screen->view()->rect();
    const QList<QWidget *> outlets{
        screen->enterYourTextField(), screen->manImageView(), screen->selectPicture(), screen->ageButton(),
        screen->maleButton(),         screen->weightButton(), screen->kgButton(),     screen->heightButton(),
        screen->metersInch(),         screen->cancelButton(), screen->saveButton(),   screen->weNeedYourAgeText()};
    for (QWidget *outlet : outlets)
        QVERIFY2(inside.contains(outlet->geometry()), qPrintable(outlet->metaObject()->className()));
    // A screenshot is kept per row, named after the data tag.
    stage.keepScreenshot(QStringLiteral("editprofile-%1").arg(QTest::currentDataTag()));
}

QTEST_MAIN(TestEditProfile)
#include "tst_editprofile.moc"
