/*
 * Runs the body tracker screen: an entry form of ten measurement fields with a unit button and
 * Save, and below it a graph panel that plots one measurement's stored history. The measurements()
 * table drives nearly everything. Each row ties a field tag, titles, a history key and member
 * pointers to the typed text and to the graph list, and every loop walks the rows in order. Saving
 * converts to centimetres and writes one history record. afterSave then reloads the raw histories
 * and dates, and showMeasurement unarchives a history only when its button is first pressed,
 * copying it into finalKgArray for the graph callbacks.
 */
#include "BodyTrackerVC.h"

#include "AlertView.h"
#include "ArchivedArray.h"
#include "Button.h"
#include "Clock.h"
#include "CoreDataHelper.h"
#include "Device.h"
#include "Font.h"
#include "Label.h"
#include "LineGraphView.h"
#include "PanelButtons.h"
#include "ProfileScreens.h"
#include "ScrollView.h"
#include "SegmentedControl.h"
#include "SidePanelController.h"
#include "StoreNotices.h"
#include "StringTable.h"
#include "TextField.h"
#include "TextNumber.h"
#include "User.h"
#include "View.h"
#include "ViewTag.h"

#include <algorithm>

using namespace ProfileScreens;

namespace {
// Going to centimetres, values are multiplied by this; going to inches, they are divided by it.
constexpr double centimetresPerInch = 2.54;
// Unselected segment titles: Qt::lightGray stood out by 1.5:1 from the control's grey.
const QColor segmentTitleColor(124, 124, 124);
// Releasing a graph touch fades the labels out over this time, swaps their text, then fades them
// in over the next constant.
constexpr double trackerFadeOutSeconds = 0.2;
constexpr double trackerFadeInSeconds = 0.5;
// On a tablet the segmented control's fitted size is scaled by this, so 100 x 30 becomes 130 x 39.
constexpr double padSegmentScale = 1.3;

// The entry panel fits above the graph panel: three columns of four rows, the ten
// fields first, then the unit button and Save.
QRect entrySlot(int index)
{
    // The column is index modulo 3 and the row is index divided by 3. Index 10 lands in column 1,
    // row 3, so x = 16 + 99 = 115 and y = 48 + 138 = 186.
    return frame(16 + (index % 3) * 99, 48 + (index / 3) * 46, 90, 36);
}

QString twoDecimals(double value)
{
    // Always two decimals, so converted values read like 25.40. The same text goes back into the
    // fields and into the store.
    return QString::asprintf("%.2f", value);
}
} // namespace

const QList<BodyTrackerVC::Measurement> &BodyTrackerVC::measurements()
{
    // Built once, on the first call, and shared by every instance. textField matches a field to
    // its row by the tags 100–109. A row's list position is the index used by m_fields, m_buttons
    // and m_unshownHistories.
    static const QList<Measurement> list = {
        {100, "Shoulder", "Shoulder", "shoulderCm", &BodyTrackerVC::shoulderText, &BodyTrackerVC::shoulderArray},
        {101, "U. Arm", "Upper Arm", "upperArmCm", &BodyTrackerVC::upperArmText, &BodyTrackerVC::upperArmArray},
        {102, "L. Arm", "Lower Arm", "lowerArm", &BodyTrackerVC::lowArmText, &BodyTrackerVC::lowerArmArray},
        {103, "Calf", "Calf", "calfCm", &BodyTrackerVC::calfText, &BodyTrackerVC::calfArray},
        {104, "Ankle", "Ankle", "ankleCm", &BodyTrackerVC::ankleText, &BodyTrackerVC::ankleArray},
        {105, "Neck", "Neck", "neckCm", &BodyTrackerVC::neckText, &BodyTrackerVC::neckArray},
        {106, "Chest", "Chest", "chestCm", &BodyTrackerVC::chestText, &BodyTrackerVC::chestArray},
        {107, "Waist", "Waist", "waistCm", &BodyTrackerVC::waistText, &BodyTrackerVC::waistArray},
        {108, "Hip", "Hip", "hipCm", &BodyTrackerVC::hipText, &BodyTrackerVC::hipArray},
        {109, "Thigh", "Thigh", "thigh", &BodyTrackerVC::thighText, &BodyTrackerVC::thighArray},
    };
    return list;
}

BodyTrackerVC::BodyTrackerVC(QObject *parent)
    : ViewController(parent)
{
}

void BodyTrackerVC::viewDidLoad()
{
    buildInterface();
    m_myView->setBackgroundColor(darkBackground);

    User *user = CoreDataHelper::getUser();
    // Centimetres unless a user exists whose height choice is exactly "FT". With no user record
    // the form starts in centimetres.
    centimeters = !(user && user->userHeightChoose() == QLatin1String("FT"));

    setTitle(localized(QStringLiteral("Body Tracker")));
    m_mysegmentedCOntrol->setSelectedSegmentIndex(0);
    connect(m_mysegmentedCOntrol, &SegmentedControl::valueChanged, this, &BodyTrackerVC::changeValueOf);
    m_myView->setContentOffset(QPointF(0, 0));
    // Starts on "Update": index 0 selected, scrolled to the top and the graph widgets hidden, the
    // same state changeValueOf sets for index 0.
    showGraphPanel(false);

    PanelButtons::installLeftButton(this, [this] { openLeftMenu(); });
    PanelButtons::installRightButton(this, [this] { openRightMenu(); });

    configureGraph(m_lineGraphView);
    m_labelValues->setTextColor(Qt::white);

    styleGradient(m_saveUser, greenButtonTop, greenButtonBottom);
    styleGradient(m_cmButton, redButtonTop, redButtonBottom);
    m_saveUser->setTitle(localized(QStringLiteral("Save")));
    m_cmButton->setTitle(localized(centimeters ? QStringLiteral("Centimeters") : QStringLiteral("Inches")));
    // Relies on buildInterface having made one field and one button per table row; at() on a
    // shorter list would fail.
    for (int i = 0; i < measurements().size(); ++i) {
        styleGradient(m_buttons.at(i), redButtonTop, redButtonBottom);
        m_buttons.at(i)->setTitle(localized(measurements().at(i).placeholder));
        m_fields.at(i)->setLook(fieldBackground, buttonCornerRadius);
        m_fields.at(i)->setPlaceholderText(localized(measurements().at(i).placeholder));
        m_fields.at(i)->setPlaceholderColor(placeholderColor);
    }

    // On a tablet the graph loads at once. On a phone it first loads when "Progress" is chosen.
    if (Device::isPad())
        afterSave();
}

void BodyTrackerVC::buildInterface()
{
    QWidget *root = view();
    const QSize size = viewSize();
    m_myView = new ScrollView(root);
    m_myView->setGeometry(0, 0, size.width(), size.height());
    // The content is one and a half views tall and the graph panel starts at half height, so
    // scrolling down by half a view shows the whole panel.
    m_myView->setContentSize(QSizeF(size.width(), size.height() * 1.5));
    QWidget *content = m_myView->contentView();
    const int graphPanel = size.height() / 2;
    // The graph panel's frames are laid out from its own top.
    auto inGraphPanel = [graphPanel](QRect r) { return r.translated(0, graphPanel); };

    auto makeButton = [](QWidget *parent, const QRect &frame, double font) {
        auto *b = new Button(parent);
        b->setGeometry(frame);
        b->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(font)));
        return b;
    };
    for (int i = 0; i < measurements().size(); ++i) {
        auto *field = new TextField(content);
        field->setGeometry(entrySlot(i));
        field->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(15)));
        ViewTag::set(field, measurements().at(i).tag);
        // Every keystroke goes through textField, which both filters the input and keeps the
        // matching text member current.
        field->setShouldChangeCharacters([this](TextField *f, int start, int length, const QString &replacement) {
            return textField(f, start, length, replacement);
        });
        m_fields.append(field);

        // Ten buttons in five columns and two rows. i = 7 gives column 2, row 1, so x = 8 + 122 =
        // 130 and y = 336 + 38 = 374 from the panel's top.
        Button *button = makeButton(content, inGraphPanel(frame(8 + (i % 5) * 61, 336 + (i / 5) * 38, 57, 32)), 11);
        connect(button, &QAbstractButton::clicked, this, [this, i] { showMeasurement(i); });
        m_buttons.append(button);
    }
    // Slots 10 and 11 continue the fields' grid, putting the unit button and Save side by side on
    // the fourth row.
    m_cmButton = makeButton(content, entrySlot(10), 14);
    m_saveUser = makeButton(content, entrySlot(11), 15);
    connect(m_cmButton, &QAbstractButton::clicked, this, &BodyTrackerVC::centimeterAction);
    connect(m_saveUser, &QAbstractButton::clicked, this, &BodyTrackerVC::saveActivity);

    m_graphTitle = new Label(content);
    m_graphTitle->setGeometry(inGraphPanel(frame(0, 44, 320, 24)));
    m_graphTitle->setAlignment(Qt::AlignCenter);
    m_graphTitle->setTextColor(Qt::white);
    m_graphTitle->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), fontSize(16)));
    m_labelValues = new Label(content);
    m_labelValues->setGeometry(inGraphPanel(frame(0, 68, 320, 30)));
    m_labelValues->setAlignment(Qt::AlignCenter);
    m_labelValues->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), fontSize(22)));
    m_labelDates = new Label(content);
    m_labelDates->setGeometry(inGraphPanel(frame(0, 98, 320, 20)));
    m_labelDates->setAlignment(Qt::AlignCenter);
    m_labelDates->setTextColor(QColor(200, 200, 200));
    m_labelDates->setFont(Font::named(QStringLiteral("HelveticaNeue"), fontSize(12)));
    m_lineGraphView = new LineGraphView(content);
    m_lineGraphView->setGeometry(inGraphPanel(frame(0, 124, 320, 200)));
    m_lineGraphView->setDataSource(this);
    m_lineGraphView->setDelegate(this);

    m_mysegmentedCOntrol = new SegmentedControl({localized(QStringLiteral("Update")), localized(QStringLiteral("Progress"))},
                                                root);
    m_mysegmentedCOntrol->setBackgroundColor(QColor::fromRgbF(0.9, 0.9, 0.9));
    m_mysegmentedCOntrol->setSegmentIndicatorBackgroundColor(Qt::white);
    m_mysegmentedCOntrol->setSegmentIndicatorInset(0);
    m_mysegmentedCOntrol->setTitleTextColor(segmentTitleColor);
    m_mysegmentedCOntrol->setSelectedTitleTextColor(Qt::darkGray);
    m_mysegmentedCOntrol->sizeToFit();
    QRect segments = m_mysegmentedCOntrol->geometry();
    // Centred horizontally near the top. On a tablet the control is enlarged and its centre moved
    // down to 40.
    segments.moveCenter(QPoint(size.width() / 2, 20));
    if (Device::isPad()) {
        segments.setSize(segments.size() * padSegmentScale);
        segments.moveCenter(QPoint(segments.center().x(), 40));
    }
    m_mysegmentedCOntrol->setGeometry(segments);
    // The control is parented to the root view rather than the scrolled content, so it stays put
    // while the panels scroll. raise keeps it above the scroll view.
    m_mysegmentedCOntrol->raise();
}

void BodyTrackerVC::openLeftMenu()
{
    PanelButtons::toggleLeftPanel(this);
}

void BodyTrackerVC::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}

bool BodyTrackerVC::textField(TextField *field, int start, int length, const QString &replacement)
{
    // Return ends editing instead of being inserted.
    if (replacement == QLatin1String("\n")) {
        field->clearFocus();
        return false;
    }
    // all_of is true for an empty replacement, so deletions pass. A lone "." also passes, but a
    // pasted string that mixes digits and a dot is refused.
    const bool digits = std::all_of(replacement.begin(), replacement.end(), [](QChar c) { return c.isDigit(); });
    if (!digits && replacement != QLatin1String("."))
        return false;
    const int tag = ViewTag::of(field);
    for (const Measurement &m : measurements()) {
        // Computes the text the field will hold once the change is accepted, so the member matches
        // it.
        if (m.tag == tag)
            this->*m.text = field->replacing(start, length, replacement);
    }
    return true;
}

void BodyTrackerVC::centimeterAction()
{
    // Converts every non-empty typed value in place, so 10 inches becomes "25.40" centimetres.
    // Each switch rounds to two decimals, so 1 cm becomes "0.39" inches and then "0.99" cm.
    centimeters = !centimeters;
    m_cmButton->setTitle(localized(centimeters ? QStringLiteral("Centimeters") : QStringLiteral("Inches")));
    for (int i = 0; i < measurements().size(); ++i) {
        QString &text = this->*measurements().at(i).text;
        if (text.isEmpty())
            continue;
        const double value = TextNumber::floatValue(text);
        text = twoDecimals(centimeters ? value * centimetresPerInch : value / centimetresPerInch);
        m_fields.at(i)->setText(text);
    }
}

bool BodyTrackerVC::checkIfEverythingIsOk()
{
    // Stops at the first empty text in table order and names that measurement, so one attempt
    // shows at most one alert.
    for (const Measurement &m : measurements()) {
        if (!(this->*m.text).isEmpty())
            continue;
        auto *alert = new AlertView;
        alert->showOver(this, localized(QStringLiteral("Can't Save")),
                        QStringLiteral("%1 %2").arg(localized(m.name), localized(QStringLiteral("text field is empty!"))),
                        QStringLiteral("Ok"));
        return false;
    }
    return true;
}

void BodyTrackerVC::saveActivity()
{
    if (!checkIfEverythingIsOk())
        return;
    // The store always receives centimetres. Centimetre text goes in as typed, and inches are
    // converted, so "10" becomes "25.40".
    QVariantMap dictionary;
    for (const Measurement &m : measurements()) {
        const QString &text = this->*m.text;
        dictionary.insert(m.historyKey,
                          centimeters ? text : twoDecimals(TextNumber::floatValue(text) * centimetresPerInch));
    }
    // The record's date is stored under its own key beside the ten values.
    dictionary.insert(QStringLiteral("dateCm"), Clock::now());
    // Save runs only after a successful insert. If Save fails, the alert shows and the graph is
    // not reloaded.
    if (CoreDataHelper::insertUserWithDictionary(dictionary) && !CoreDataHelper::Save()) {
        // The fields keep their texts for another try.
        const StoreNotices::Notice notice = StoreNotices::saveFailed();
        (new AlertView)->showOver(this, notice.title, notice.message, QStringLiteral("OK"));
        return;
    }
    if (Device::isPad())
        afterSave();
}

void BodyTrackerVC::changeValueOf(int index)
{
    // Each switch to "Progress" reloads from the store, so what was just saved appears. The scroll
    // is animated down by half the view height.
    if (index == 1) {
        afterSave();
        showGraphPanel(true);
        m_myView->setContentOffset(QPointF(0, m_myView->height() / 2.0), true);
    } else if (index == 0) {
        showGraphPanel(false);
        m_myView->setContentOffset(QPointF(0, 0), true);
    }
}

void BodyTrackerVC::showGraphPanel(bool shown)
{
    // The graph panel starts halfway down the view, so "Update" would show its upper
    // part under the form.
    for (QWidget *view : graphPanelViews())
        view->setVisible(shown);
}

QList<QWidget *> BodyTrackerVC::graphPanelViews() const
{
    QList<QWidget *> views{m_graphTitle, m_labelValues, m_labelDates, m_lineGraphView};
    for (Button *button : m_buttons)
        views.append(button);
    return views;
}

void BodyTrackerVC::afterSave()
{
    User *user = CoreDataHelper::getUser();
    // Histories are held only as raw bytes here. The graph arrays are emptied so each measurement
    // is rebuilt from this load. A missing user stores empty byte arrays.
    m_unshownHistories.clear();
    for (int i = 0; i < measurements().size(); ++i) {
        const Measurement &m = measurements().at(i);
        this->*m.graphArray = QStringList();
        m_unshownHistories.insert(i, user ? user->dataValue(m.historyKey) : QByteArray());
    }
    // Histories are saved in centimetres, so they are converted to inches later only if the form
    // was in inches at this load, even if the unit has changed since.
    m_loadedInCentimeters = centimeters;
    // Dates come from the user's date history, or from an empty byte array when there is no user.
    datesArray = history(user, user ? user->dateCm() : QByteArray());
    // Always ends on the first measurement, whichever one was shown before.
    showMeasurement(0);
}

void BodyTrackerVC::showMeasurement(int index)
{
    const Measurement &m = measurements().at(index);
    // A history of years is unarchived into its graph array when first shown, in the
    // unit of the load that read it: a load shows one measurement of ten.
    if (const auto unshown = m_unshownHistories.constFind(index); unshown != m_unshownHistories.cend()) {
        // A history that fails to unarchive counts as empty. In inches each stored centimetre text
        // is divided, so "25.40" becomes "10.00".
        const QVariantList entries = ArchivedArray::unarchive(*unshown).value_or(QVariantList());
        QStringList values;
        values.reserve(entries.size());
        for (const QVariant &entry : entries) {
            const QString text = entry.toString();
            values.append(m_loadedInCentimeters ? text
                                                : twoDecimals(TextNumber::floatValue(text) / centimetresPerInch));
        }
        this->*m.graphArray = values;
        // Erased so that later presses reuse the converted array instead of unarchiving again.
        m_unshownHistories.erase(unshown);
    }
    // The graph callbacks read finalKgArray, so it must be set before reloadGraph.
    finalKgArray = this->*m.graphArray;
    m_lineGraphView->reloadGraph();
    m_graphTitle->setText(localized(m.name));
}

QString BodyTrackerVC::labelForDateAtIndex(int index) const
{
    return graphDateLabel(datesArray.value(index).toDateTime());
}

QDateTime BodyTrackerVC::dateForGraphAfterDate(const QDateTime &date)
{
    // Twelve hours later (43200 seconds).
    return date.addSecs(43200);
}

QString BodyTrackerVC::withUnit(const QString &value) const
{
    // Uses the current unit, giving for example "25.40 cm" or 10.00 followed by an inch mark.
    return centimeters ? QStringLiteral("%1 cm").arg(value) : QStringLiteral("%1\"").arg(value);
}

QString BodyTrackerVC::rangeText() const
{
    // Spans the first and last dates. With no dates, index −1 gives an invalid date, so callers
    // check datesArray first.
    return QStringLiteral("between %1 and %2").arg(labelForDateAtIndex(0), labelForDateAtIndex(int(datesArray.size()) - 1));
}

int BodyTrackerVC::numberOfPointsInLineGraph(LineGraphView *)
{
    // The point count follows the dates, not the values. finalKgArray.value gives an empty string
    // for any index past its end.
    return int(datesArray.size());
}

double BodyTrackerVC::valueForPointAtIndex(LineGraphView *, int index)
{
    return graphValue(m_readValues, finalKgArray.value(index));
}

QString BodyTrackerVC::labelOnXAxisForIndex(LineGraphView *, int index)
{
    // Every space becomes a line break, so a multi-word date label stacks under its point.
    return labelForDateAtIndex(index).replace(QLatin1Char(' '), QLatin1Char('\n'));
}

void BodyTrackerVC::didTouchGraphWithClosestIndex(LineGraphView *, int index)
{
    m_labelDates->setText(QStringLiteral("in %1").arg(labelForDateAtIndex(index)));
    m_labelValues->setText(withUnit(finalKgArray.value(index)));
}

void BodyTrackerVC::didReleaseTouchFromGraphWithClosestIndex(LineGraphView *, int)
{
    const QList<Label *> labels{m_labelValues, m_labelDates};
    // Fades both labels to 0 over 0.2 s, then shows the latest value and the whole date range,
    // then fades back to 1 over 0.5 s. The label list is captured by value for the callback.
    fadeLabels(labels, 0, trackerFadeOutSeconds, [this, labels] {
        if (!finalKgArray.isEmpty())
            m_labelValues->setText(withUnit(finalKgArray.last()));
        if (!datesArray.isEmpty())
            m_labelDates->setText(rangeText());
        fadeLabels(labels, 1, trackerFadeInSeconds);
    });
}

void BodyTrackerVC::lineGraphDidFinishLoading(LineGraphView *)
{
    // With no values the labels keep whatever text they already had.
    if (finalKgArray.isEmpty())
        return;
    m_labelValues->setText(withUnit(finalKgArray.last()));
    m_labelDates->setText(rangeText());
}
