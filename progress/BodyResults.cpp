/*
 * Weight-progress screen that keeps the user's weight history as archived byte arrays, one pair
 * per unit, and unarchives a unit only when it is first shown. fillFinalKgArray then joins whole
 * and decimal parts into display texts for the line graph, the latest-weight label and the
 * date-range line. The screen serves as the graph's data source and delegate and as the two-column
 * picker's data source. A picked weight is converted to the other unit so that both are saved
 * together. After a save the histories are re-read, everything is redrawn and the delegate is told
 * to update BMI.
 */
#include "BodyResults.h"

#include "AlertView.h"
#include "ArchivedArray.h"
#include "Button.h"
#include "Clock.h"
#include "CoreDataHelper.h"
#include "Font.h"
#include "Label.h"
#include "LineGraphView.h"
#include "PickerView.h"
#include "PanelButtons.h"
#include "ProfileScreens.h"
#include "SidePanelController.h"
#include "StoreNotices.h"
#include "StringTable.h"
#include "UnitConversions.h"
#include "User.h"
#include "View.h"
#include "updateBMIAfterChangesinBodyResults.h"

#include <QHash>

using namespace ProfileScreens;

namespace {
// Fade times in seconds for restoring the labels after a touch on the graph ends.
constexpr double fadeOutSeconds = 0.2;
constexpr double fadeInSeconds = 0.5;
// Pixel offsets used only on short screens.
constexpr int shortScreenButtonLift = 50;
constexpr int shortScreenValueDrop = 70;
const QString kilogramsUnit = QStringLiteral("Kilograms");
const QString poundsUnit = QStringLiteral("Pounds");
} // namespace

BodyResults::BodyResults(QObject *parent)
    : ViewController(parent)
{
}

void BodyResults::viewDidLoad()
{
    // Picker rows, read by row index: whole kilograms, one decimal digit, whole pounds and the
    // pound fractions .0, .25, .5 and .75.
    kgArray = numberTexts(30, 200);
    kgArray2 = numberTexts(0, 9);
    kgArray_LBS = numberTexts(66, 660);
    kgArray2_LBS = {QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("5"), QStringLiteral("75")};
    buildInterface();
    PanelButtons::installRightButton(this, [this] { openRightMenu(); });
    setTitle(localized(QStringLiteral("Weight Progress")));

    // Must precede fillFinalKgArray, which unarchives from the raw pairs set here.
    copyHistories();
    User *user = CoreDataHelper::getUser();
    // Pounds unless a user exists whose choice is exactly "Kilograms".
    kilograms = user && user->userWeightChoose() == kilogramsUnit;
    m_kilogramButton->setTitle(localized(kilograms ? kilogramsUnit : poundsUnit));
    fillFinalKgArray();

    configureGraph(m_lineGraphView);
    // One entry goes to the label and two or more reload the graph; an empty history is handled
    // just below.
    showEntriesOrReload();
    m_labelValues->setTextColor(Qt::white);

    if (!finalKgArray.isEmpty())
        m_labelValues->setText(finalKgArray.last());
    else
        showNoEntries();

    styleGradient(m_weightButtonOutlet, darkButtonTop, darkButtonBottom);
    styleGradient(m_kilogramButton, darkButtonTop, darkButtonBottom);
    styleGradient(m_saveButton, greenButtonTop, greenButtonBottom);
    m_weightButtonOutlet->setTitle(localized(QStringLiteral("Enter New Weight")));
    m_saveButton->setTitle(localized(QStringLiteral("Save New Weight")));

    // Hides the dates line, lifts both buttons by 50 and drops the value label by 70.
    if (isShortScreen()) {
        m_labelDates->hide();
        m_saveButton->move(m_saveButton->pos() - QPoint(0, shortScreenButtonLift));
        m_weightButtonOutlet->move(m_weightButtonOutlet->pos() - QPoint(0, shortScreenButtonLift));
        m_labelValues->move(m_labelValues->pos() + QPoint(0, shortScreenValueDrop));
    }
}

void BodyResults::buildInterface()
{
    QWidget *root = view();
    // Colours the background only when the root is a View.
    if (auto *background = qobject_cast<View *>(root))
        background->setBackgroundColor(darkBackground);

    m_labelValues = new Label(root);
    m_labelValues->setGeometry(frame(0, 8, 320, 40));
    m_labelValues->setAlignment(Qt::AlignCenter);
    m_labelValues->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), fontSize(28)));
    m_labelDates = new Label(root);
    m_labelDates->setGeometry(frame(10, 48, 300, 36));
    m_labelDates->setAlignment(Qt::AlignCenter);
    m_labelDates->setNumberOfLines(0);
    m_labelDates->setTextColor(QColor(200, 200, 200));
    m_labelDates->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(13)));

    m_lineGraphView = new LineGraphView(root);
    m_lineGraphView->setGeometry(frame(0, 90, 320, 230));
    // The graph pulls its points and labels from the data-source methods below and reports touches
    // to the delegate methods.
    m_lineGraphView->setDataSource(this);
    m_lineGraphView->setDelegate(this);

    // Shared builder giving the three buttons the same font.
    auto button = [root](const QRect &frame) {
        auto *b = new Button(root);
        b->setGeometry(frame);
        b->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(15)));
        return b;
    };
    m_kilogramButton = button(frame(20, 336, 280, 40));
    m_weightButtonOutlet = button(frame(20, 386, 280, 40));
    m_saveButton = button(frame(20, 446, 280, 44));
    connect(m_kilogramButton, &QAbstractButton::clicked, this, &BodyResults::kilogramAction);
    connect(m_weightButtonOutlet, &QAbstractButton::clicked, this, &BodyResults::weightButton);
    connect(m_saveButton, &QAbstractButton::clicked, this, &BodyResults::saveAction);
}

void BodyResults::copyHistories()
{
    // The weights are unarchived in their unit when it is first shown: a load shows
    // one unit of two, and a history of years takes a while to unarchive.
    User *user = CoreDataHelper::getUser();
    kilogramsArray.clear();
    gramsArray.clear();
    poundsArray.clear();
    pounds2Array.clear();
    // An engaged optional means that unit's archives are not yet unarchived; without a user, both
    // hold empty byte arrays.
    m_unshownKilograms = {user ? user->userWeightKilograms() : QByteArray(), user ? user->userWeightGrams() : QByteArray()};
    m_unshownPounds = {user ? user->userWeightPounds() : QByteArray(), user ? user->userWeightPoundsComma() : QByteArray()};
    // Dates are read at once, unlike the weights.
    dateArray = user ? history(user, user->userDateAddWeight()) : QVariantList();
}

void BodyResults::fillFinalKgArray()
{
    finalKgArray.clear();
    // Only the first show of a unit unarchives it; a failed unarchive leaves an empty list.
    if (std::optional<std::pair<QByteArray, QByteArray>> &unshown = kilograms ? m_unshownKilograms : m_unshownPounds) {
        (kilograms ? kilogramsArray : poundsArray) = ArchivedArray::unarchive(unshown->first).value_or(QVariantList());
        (kilograms ? gramsArray : pounds2Array) = ArchivedArray::unarchive(unshown->second).value_or(QVariantList());
        // Later toggles reuse the lists instead of unarchiving again.
        unshown.reset();
    }
    const QVariantList &whole = kilograms ? kilogramsArray : poundsArray;
    const QVariantList &decimals = kilograms ? gramsArray : pounds2Array;
    finalKgArray.reserve(whole.size());
    // Years of weighings repeat a few weights: each text is made once and shared.
    QHash<std::pair<QString, QString>, QString> made;
    // A missing decimal entry reads as an empty string.
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const std::pair<QString, QString> parts{whole.at(i).toString(), decimals.value(i).toString()};
        // Repeated (whole, decimal) pairs reuse the text already made.
        auto text = made.constFind(parts);
        if (text == made.cend())
            text = made.insert(parts, joined(parts.first, parts.second));
        finalKgArray.append(*text);
    }
}

void BodyResults::showEntriesOrReload()
{
    if (finalKgArray.size() == 1)
        m_labelValues->setText(finalKgArray.first());
    else if (finalKgArray.size() >= 2)
        m_lineGraphView->reloadGraph();
}

void BodyResults::showChangedHistory()
{
    // The graph, the figure and the dates line tell the same history, even the first
    // entry of one that was empty when the screen opened.
    m_lineGraphView->reloadGraph();
    // An emptied history shows the no-entries message instead of a stale figure.
    if (finalKgArray.isEmpty())
        showNoEntries();
    else
        showLastEntryAndRange();
}

void BodyResults::showNoEntries()
{
    m_labelValues->clear();
    m_labelDates->setText(
        localized(QStringLiteral("There is no Weight entries.You have to enter your Weight from Edit Profile!")));
}

void BodyResults::showLastEntryAndRange()
{
    m_labelValues->setText(finalKgArray.last());
    // The dates line names the first and last dates and is left unchanged when there are none.
    if (!dateArray.isEmpty()) {
        m_labelDates->setText(QStringLiteral("%1 %2 %3 %4")
                                  .arg(localized(QStringLiteral("between")), labelForDateAtIndex(0),
                                       localized(QStringLiteral("and")), labelForDateAtIndex(int(dateArray.size()) - 1)));
    }
}

void BodyResults::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}

void BodyResults::kilogramAction()
{
    kilograms = !kilograms;
    finalKgArray.clear();
    m_kilogramButton->setTitle(localized(kilograms ? kilogramsUnit : poundsUnit));
    // The first switch to the other unit unarchives that unit here.
    fillFinalKgArray();
    showChangedHistory();
}

void BodyResults::weightButton()
{
    // The sheet is tagged WeightPicker, which switches the picker methods below to weight rows.
    presentPickerSheet(this, WeightPicker, [this](const QList<int> &rows) { pickerSelectedRows(rows); });
}

void BodyResults::pickerSelectedRows(const QList<int> &rows)
{
    // A missing column reads as row 0.
    const int r0 = rows.value(0);
    const int r1 = rows.value(1);
    // Fills the picked unit's fields, and the conversion fills the other unit's fields, so a save
    // has all four.
    if (kilograms) {
        weightInKG = kgArray.value(r0);
        weightInGrams = kgArray2.value(r1);
        weightValue = joined(weightInKG, weightInGrams);
        transformKGInLbs(weightValue);
    } else {
        weightInPounds = kgArray_LBS.value(r0);
        weightInPoundsAfterComma = kgArray2_LBS.value(r1);
        weightValue = joined(weightInPounds, weightInPoundsAfterComma);
        transformLbsInKg(weightValue);
    }
    m_weightButtonOutlet->setTitle(weightValue);
}

QString BodyResults::transformKGInLbs(const QString &kilogramsText)
{
    const UnitConversions::Weight pounds = UnitConversions::transformKGInLbs(kilogramsText);
    // The conversion's results go into the pound fields, which saveAction reads.
    weightInPounds = pounds.whole;
    weightInPoundsAfterComma = pounds.decimals;
    return pounds.text;
}

QString BodyResults::transformLbsInKg(const QString &pounds)
{
    const UnitConversions::Weight kilos = UnitConversions::transformLbsInKg(pounds);
    weightInKG = kilos.whole;
    weightInGrams = kilos.decimals;
    return kilos.text;
}

void BodyResults::saveAction()
{
    // Entries are taken in order up to the first null text; the date is stamped only when all five
    // texts are present.
    const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("userWeightChoose"), kilograms ? kilogramsUnit : poundsUnit},
        {QStringLiteral("userWeightKilograms"), weightInKG},
        {QStringLiteral("userWeightGrams"), weightInGrams},
        {QStringLiteral("userWeightPounds"), weightInPounds},
        {QStringLiteral("userWeightPoundsComma"), weightInPoundsAfterComma},
    };
    QVariantMap dictionary;
    bool complete = true;
    for (const auto &entry : texts) {
        if (entry.second.isNull()) {
            complete = false;
            break;
        }
        dictionary.insert(entry.first, entry.second);
    }
    if (complete)
        dictionary.insert(QStringLiteral("userDateAddWeight"), Clock::now());
    // A failed save is checked only when the insert reports success; on failure an alert shows and
    // the screen stays unchanged.
    if (CoreDataHelper::insertUserWithDictionary(dictionary) && !CoreDataHelper::Save()) {
        // The picked weight stays on its button for another try.
        const StoreNotices::Notice notice = StoreNotices::saveFailed();
        (new AlertView)->showOver(this, notice.title, notice.message, QStringLiteral("OK"));
        return;
    }
    // Restores the prompt once the weight is saved.
    m_weightButtonOutlet->setTitle(localized(QStringLiteral("Enter New Weight")));

    // The delegate is optional.
    if (m_delegate)
        m_delegate->updateBMIAfterChangesInBodyResults();

    finalKgArray.clear();
    // Re-engages both raw archives, so each unit is unarchived afresh when next shown.
    copyHistories();
    m_kilogramButton->setTitle(localized(kilograms ? kilogramsUnit : poundsUnit));
    fillFinalKgArray();
    showChangedHistory();
}

QString BodyResults::labelForDateAtIndex(int index) const
{
    return graphDateLabel(dateArray.value(index).toDateTime());
}

QDateTime BodyResults::dateForGraphAfterDate(const QDateTime &date)
{
    // Twelve hours after the given date.
    return date.addSecs(43200);
}

int BodyResults::numberOfPointsInLineGraph(LineGraphView *)
{
    // The point count follows the dates; a shorter weight list gives empty texts past its end.
    return int(dateArray.size());
}

double BodyResults::valueForPointAtIndex(LineGraphView *, int index)
{
    return graphValue(m_readValues, finalKgArray.value(index));
}

QString BodyResults::labelOnXAxisForIndex(LineGraphView *, int index)
{
    // Spaces become line breaks so axis labels stack.
    return labelForDateAtIndex(index).replace(QLatin1Char(' '), QLatin1Char('\n'));
}

void BodyResults::didTouchGraphWithClosestIndex(LineGraphView *, int index)
{
    // While touching, the labels show that point's weight and "in" with its date.
    m_labelValues->setText(finalKgArray.value(index));
    m_labelDates->setText(QStringLiteral("in %1").arg(labelForDateAtIndex(index)));
}

void BodyResults::didReleaseTouchFromGraphWithClosestIndex(LineGraphView *, int)
{
    const QList<Label *> labels{m_labelValues, m_labelDates};
    // Fades out over 0.2 s, restores the latest entry and range, then fades back in over 0.5 s.
    fadeLabels(labels, 0, fadeOutSeconds, [this, labels] {
        if (!finalKgArray.isEmpty())
            showLastEntryAndRange();
        fadeLabels(labels, 1, fadeInSeconds);
    });
}

void BodyResults::lineGraphDidFinishLoading(LineGraphView *)
{
    // The labels are set only after the graph has loaded.
    if (!finalKgArray.isEmpty())
        showLastEntryAndRange();
}

int BodyResults::numberOfComponentsInPickerView(PickerView *)
{
    return 2;
}

int BodyResults::numberOfRowsInComponent(PickerView *pickerView, int component)
{
    // Any other picker gets one row in each of its first two columns.
    if (pickerView->tag() != WeightPicker)
        return component < 2 ? 1 : 0;
    if (component == 0)
        return int(kilograms ? kgArray.size() : kgArray_LBS.size());
    return component == 1 ? int(kilograms ? kgArray2.size() : kgArray2_LBS.size()) : 0;
}

QString BodyResults::titleForRow(PickerView *pickerView, int row, int component)
{
    if (pickerView->tag() != WeightPicker)
        return QString();
    // The second column shows the fraction with a leading point and the unit, such as ".5 kg" or
    // ".25 lbs".
    if (kilograms)
        return component == 0 ? kgArray.value(row) : QStringLiteral(".%1 kg").arg(kgArray2.value(row));
    return component == 0 ? kgArray_LBS.value(row) : QStringLiteral(".%1 lbs").arg(kgArray2_LBS.value(row));
}
