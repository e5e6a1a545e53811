/*
 * Builds the right side panel: a profile header of name, photo, weight box and body-mass-index
 * box, above the tree of progress screens and feedback items that SideMenu draws. viewDidLoad
 * fills the tree data, lays out the header, which also places the tree below it, and then copies
 * the stored user record into the header. A tap on a menu row runs the accordion step, opens the
 * matching screen in the centre panel or presents feedback or credits, and moves the selection
 * when the row is a root. The profile editor and the weight screen call back so the header reloads
 * its figures after they save.
 */
#include "Right.h"

#include "AddressAlert.h"
#include "AlertView.h"
#include "Bundle.h"
#include "Button.h"
#include "CoreDataHelper.h"
#include "CUser.h"
#include "Credits.h"
#include "Device.h"
#include "EditProfileVC.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "MailComposeViewController.h"
#include "NavigationController.h"
#include "BodyResults.h"
#include "BodyTrackerVC.h"
#include "CalendarVC.h"
#include "ExerciseProgress.h"
#include "OverviewProgress.h"
#include "WorkoutsProgress.h"
#include "SidePanelController.h"
#include "StringTable.h"
#include "TextNumber.h"
#include "TutorialVC.h"
#include "User.h"
#include "View.h"

#include <QPixmap>
#include <cmath>

const QString Right::bmiInfoTitle = QStringLiteral("BMI Info for Adults");
const QString Right::bmiInfoMessage = QString::fromUtf8("Underweight = BMI <18.5\nNormal weight = 18.5\u201324.9\n"
                                                        "Overweight = 25\u201329.9\nObesity = BMI of 30 or greater");

namespace {
const QColor boxBackground(67, 66, 67);
const QColor barTop(56, 56, 56);
const QColor barBottom(39, 39, 39);
const QString kilograms = QStringLiteral("Kilograms");

// Converts the stored history into a list through the user record and returns its last element as
// text. The result is empty when the conversion fails or the list has no entries.
QString lastEntry(const User *user, const QByteArray &history)
{
    const std::optional<QVariantList> list = user->transformNSDataToNSArray(history);
    return list && !list->isEmpty() ? list->last().toString() : QString();
}

bool hasEntries(const User *user, const QByteArray &history)
{
    const std::optional<QVariantList> list = user->transformNSDataToNSArray(history);
    return list && !list->isEmpty();
}

// A weight figure; empty when either part is, so that the last readable figure stays.
QString weightFigure(const QString &whole, const QString &decimals)
{
    // For example, "80" and "5" give "80.5", while "80" and "" give an empty figure, which
    // showWeight ignores.
    if (whole.isEmpty() || decimals.isEmpty())
        return {};
    return QStringLiteral("%1.%2").arg(whole, decimals);
}

// The figure of the stored weight history in the chosen unit; empty when it has none.
QString storedWeight(const User *user)
{
    // The weight unit is chosen by comparing the stored choice with the exact text "Kilograms".
    // Any other value reads the pounds histories instead.
    const bool metric = user->userWeightChoose() == kilograms;
    return weightFigure(lastEntry(user, metric ? user->userWeightKilograms() : user->userWeightPounds()),
                        lastEntry(user, metric ? user->userWeightGrams() : user->userWeightPoundsComma()));
}

constexpr double boxTextMinimumScale = 0.6;

// Each label is a child of its box, so the frame is relative to that box. The same helper makes
// both the figure line and the caption line.
Label *boxLabel(QWidget *box, const QRect &frame, const QFont &font, const QString &text)
{
    auto *label = new Label(box);
    label->setGeometry(frame);
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setAlignment(Qt::AlignCenter);
    // "Weight" is wider than its box in both forms; it shrinks rather than being cut.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(boxTextMinimumScale);
    label->setText(text);
    return label;
}
}

Right::Right(QObject *parent)
    : SideMenu(parent)
{
}

void Right::loadData()
{
    // Names are localized when the node is made. Every later lookup by name, such as the icon
    // table and the tap actions, must therefore compare against localized text.
    auto node = [](const QString &key, const QList<RADataObjectPtr> &children = {}) {
        return RADataObject::dataObjectWithName(localized(key), children);
    };
    const RADataObjectPtr feedback = node(QStringLiteral("Feedback"),
                                          {node(QStringLiteral("Review on Appstore")), node(QStringLiteral("Send Feedback")),
                                           node(QStringLiteral("Credits"))});
    const RADataObjectPtr progress = node(QStringLiteral("Progress & Stats"),
                                          {node(QStringLiteral("Calendar")), node(QStringLiteral("Workouts Progress")),
                                           node(QStringLiteral("Exercises Progress")), node(QStringLiteral("Overview Progress")),
                                           node(QStringLiteral("Body Tracker")), node(QStringLiteral("Weight Progress"))});
    // Progress is the selected group at start, so setUpTreeView opens it when the tree is built.
    data = {feedback, progress};
    selectedItem = progress;
    // The tutorial row exists only under this one bundle identifier. It is a root with no
    // children.
    if (Bundle::bundleIdentifier() == QStringLiteral("com.Ixor.Quimb1"))
        data.prepend(node(QStringLiteral("Tutorial")));

    // These keys are the localized shown names, because cellForItem looks icons up by node->name.
    // Each pair holds the lit icon first and the dim icon second.
    m_icons = {
        {feedback->name, {QStringLiteral("coment"), QStringLiteral("coment_No")}},
        {progress->name, {QStringLiteral("Calendar2_Selected"), QStringLiteral("Calendar2_No")}},
    };
}

void Right::viewWillAppear(bool animated)
{
    Q_UNUSED(animated)
    SideMenu::viewWillAppear(true);
}

void Right::viewDidLoad()
{
    // The order matters. buildHeader ends by building the tree, which opens selectedItem, so the
    // data must exist first. fillFromStore writes into labels that buildHeader creates.
    loadData();
    static_cast<View *>(view())->setBackgroundColor(menuBackground);
    buildHeader();
    fillFromStore();
}

void Right::buildHeader()
{
    QWidget *root = view();
    const bool phone = Device::idiom() != Device::Idiom::Pad;
    const int W = root->width();
    // V is the width the side panel actually shows. Without a side panel controller the whole view
    // width is used.
    const int V = int(sidePanelController() ? sidePanelController()->rightVisibleWidth() : W);
    const CUser &profile = CUser::sharedTevvyUser();

    nameLabel = new Label(root);
    nameLabel->setGeometry(phone ? QRect(80, 20, 200, 30) : QRect(80, 20, 500, 80));
    nameLabel->setFont(Font::named(QStringLiteral("Helvetica"), phone ? 17 : 34));
    nameLabel->setTextColor(Qt::white);
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameLabel->setText(localized(QStringLiteral("Your User Name")));
    // The shared profile name replaces the localized placeholder. When that name is empty, "User
    // Name" is shown instead.
    nameLabel->setText(!profile.username.isEmpty() ? profile.username : QStringLiteral("User Name"));

    imageView = new ImageView(root);
    imageView->setGeometry(phone ? QRect(W - 80, 20, 60, 60) : QRect(W - 140, 20, 120, 120));
    imageView->setImageNamed(QStringLiteral("avatar-man"));
    imageView->layer()->setMasksToBounds(true);

    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // it. On a phone the avatar spans 20 to 79 and avatarBottom is 80.
    const int avatarBottom = imageView->geometry().bottom() + 1;
    m_editProfile = new Button(root);
    // The bar runs from the left edge of the visible part (W - V) to the right edge of the view.
    m_editProfile->setGeometry(phone ? QRect(W - V, avatarBottom + 15, V, 40) : QRect(W - V, avatarBottom + 10, V, 60));
    m_editProfile->setContentHorizontalAlignment(Qt::AlignRight);
    m_editProfile->setTitle(localized(QStringLiteral("Edit Profile")));
    m_editProfile->setTitleColor(Qt::white);
    m_editProfile->setFont(Font::named(QStringLiteral("Helvetica"), phone ? 14 : 30));
    m_editProfile->layer()->setGradient(barTop, barBottom);
    m_editProfile->layer()->setCornerRadius(5);
    m_editProfile->layer()->setMasksToBounds(true);
    connect(m_editProfile, &QAbstractButton::clicked, this, &Right::goToEditProfile);

    const QRect bar = m_editProfile->geometry();
    // On a phone the boxes share the bar's top, which is 80 + 15 = 95. On a tablet they sit 10
    // points under the bar: avatarBottom 140, bar 150 to 209, so boxTop is 220.
    const int boxTop = phone ? bar.top() : bar.bottom() + 1 + 10;
    const QSize boxSize = phone ? QSize(60, 40) : QSize(120, 80);
    const QRect figureFrame = phone ? QRect(10, 0, 40, 20) : QRect(20, 0, 80, 40);
    const QRect captionFrame = phone ? QRect(10, 20, 40, 20) : QRect(20, 40, 80, 40);
    const QFont figureFont = Font::named(QStringLiteral("Helvetica-Bold"), phone ? 14 : 28);
    const QFont captionFont = Font::named(QStringLiteral("Helvetica"), phone ? 12 : 24);
    auto makeBox = [&](int x) {
        auto *box = new View(root);
        box->setGeometry(QRect(QPoint(x, boxTop), boxSize));
        box->setBackgroundColor(boxBackground);
        box->layer()->setCornerRadius(5);
        box->layer()->setMasksToBounds(true);
        return box;
    };

    weightView = makeBox(80);
    // These figures are placeholders. fillFromStore replaces them when a user record exists.
    weightValue = boxLabel(weightView, figureFrame, figureFont, QStringLiteral("85.4"));
    weightTitle = boxLabel(weightView, captionFrame, captionFont,
                           phone ? localized(QStringLiteral("Weight")) : QStringLiteral("Weight"));
    // The BMI box sits 15 points right of the weight box. On a phone that is 80 + 60 + 15 = 155.
    m_bmiView = makeBox(weightView->geometry().right() + 1 + 15);
    // This is an untitled button over the BMI box. It is a sibling made after the box, so it lies
    // above it and catches taps for bmiInfo.
    bmiBUtton = new Button(root);
    bmiBUtton->setTitle(QString());
    bmiBUtton->setGeometry(m_bmiView->geometry());
    connect(bmiBUtton, &QAbstractButton::clicked, this, &Right::bmiInfo);
    bmiValue = boxLabel(m_bmiView, figureFrame, figureFont, QStringLiteral("26.3"));
    boxLabel(m_bmiView, captionFrame, captionFont, phone ? localized(QStringLiteral("BMI")) : QStringLiteral("BMI"));

    const int boxBottom = weightView->geometry().bottom() + 1;
    // On a phone the tree fills the view from 20 points below the boxes to the bottom edge. On a
    // tablet its height is fixed at 704.
    const QRect treeFrame = phone ? QRect(W - V, boxBottom + 20, V, root->height() - boxBottom - 20)
                                  : QRect(W - V, boxBottom + 20, V, 704);
    setUpTreeView(treeFrame);
}

void Right::fillFromStore()
{
    User *user = CoreDataHelper::getUser();
    if (!user)
        return;
    if (!user->username().isEmpty())
        nameLabel->setText(user->username());
    QPixmap photo;
    // The photo is replaced only when the stored bytes decode as an image; otherwise the default
    // avatar stays.
    if (photo.loadFromData(user->userImage()))
        imageView->setImage(photo);
    showWeight(storedWeight(user));
    bmiValue->setText(calculateBMI());
}

void Right::showWeight(const QString &figure)
{
    if (!figure.isEmpty())
        weightValue->setText(figure);
}

QString Right::calculateBMI()
{
    const User *user = CoreDataHelper::getUser();
    // Without a user both texts give zero, so the index is 0/0 and the function returns "-".
    QString heightText = QStringLiteral(".00");
    QString weightText = QStringLiteral("0");
    if (user) {
        const int centimetres = TextNumber::intValue(user->userHeightCentimeters());
        // Height is built as metres "." centimetres, with centimetres padded to two digits. For
        // example, 1 and 5 give "1.05", and 1 and 75 give "1.75".
        heightText = QStringLiteral("%1.%2").arg(user->userHeightMeters()).arg(centimetres, 2, 10, QLatin1Char('0'));
        // Weight is read only from the kilogram and gram histories, and both must have entries;
        // otherwise it stays "0".
        if (hasEntries(user, user->userWeightKilograms()) && hasEntries(user, user->userWeightGrams())) {
            weightText = QStringLiteral("%1.%2").arg(lastEntry(user, user->userWeightKilograms()),
                                                     lastEntry(user, user->userWeightGrams()));
        }
    }
    const float height = TextNumber::floatValue(heightText);
    const float weight = TextNumber::floatValue(weightText);
    // For example, 80.5 / (1.75 × 1.75) = 26.28, which is shown as "26.3". A zero height makes the
    // quotient infinite or NaN.
    const float index = weight / (height * height);
    // No height stored yet: there is no index to show.
    if (!std::isfinite(index))
        return QStringLiteral("-");
    return QString::asprintf("%.1f", double(index));
}

void Right::bmiInfo()
{
    auto *alert = new AlertView;
    alert->showOver(this, bmiInfoTitle, bmiInfoMessage, QStringLiteral("OK"));
}

void Right::updateBMIAfterChanges()
{
    const CUser &profile = CUser::sharedTevvyUser();
    // The header is refreshed from the shared in-memory profile that the editor wrote. The BMI is
    // still read from the stored record.
    nameLabel->setText(profile.username);
    imageView->setImage(QPixmap::fromImage(profile.userImage));
    if (profile.userWeightChoice == kilograms)
        showWeight(weightFigure(profile.userWeightKg, profile.userWeightGrams));
    else
        showWeight(weightFigure(profile.userWeightPounds, profile.userWeightPoundsComma));
    bmiValue->setText(calculateBMI());
}

void Right::updateBMIAfterChangesInBodyResults()
{
    // The stored record is read again, so the newest history entry from the weight screen is
    // shown.
    if (User *user = CoreDataHelper::getUser())
        showWeight(storedWeight(user));
    bmiValue->setText(calculateBMI());
}

void Right::didSelectRowForItem(TreeView *tree, TreeItem item)
{
    if (!tree || !item)
        return;
    // The shared reference is taken before anything else, so it holds the node for the rest of the
    // handler.
    const RADataObjectPtr node = sharedNode(item);
    const int level = tree->levelForCellForItem(item);
    // The accordion step runs before selectedItem changes, because it compares the tap with the
    // old selection and collapses it.
    accordionStep(item);

    const QString name = nodeOf(item)->name;
    if (name == localized(QStringLiteral("Tutorial")))
        putInCenter(new TutorialVC);

    // The keys are untranslated and compared after localizing, matching how loadData named the
    // nodes. The first match runs and the search stops.
    const QList<QPair<QString, std::function<void()>>> actions = {
        {QStringLiteral("Body Tracker"), [this] { putInCenter(new BodyTrackerVC); }},
        {QStringLiteral("Weight Progress"),
         [this] {
             auto *weights = new BodyResults;
             weights->setDelegate(this);
             putInCenter(weights);
         }},
        {QStringLiteral("Send Feedback"), [this] { goToFeedback(); }},
        {QStringLiteral("Review on Appstore"), [this] { rateApp(); }},
        {QStringLiteral("Credits"), [this] { goToCredits(); }},
        {QStringLiteral("Overview Progress"), [this] { putInCenter(new OverviewProgress); }},
        {QStringLiteral("Workouts Progress"), [this] { putInCenter(new WorkoutsProgress); }},
        {QStringLiteral("Exercises Progress"), [this] { putInCenter(new ExerciseProgress); }},
        {QStringLiteral("Calendar"), [this] { putInCenter(new CalendarVC); }},
    };
    for (const auto &[key, action] : actions) {
        if (name == localized(key)) {
            action();
            break;
        }
    }

    // Only a root row becomes the selection. Child rows open screens but leave the selected group
    // as it is.
    if (level == 0 && node)
        selectedItem = node;
}

void Right::goToEditProfile()
{
    auto *editor = new EditProfileVC;
    // The editor calls back updateBMIAfterChanges through this delegate once it saves.
    editor->setDelegate(this);
    putInCenter(editor);
}

void Right::goToFeedback()
{
    auto *form = new MailComposeViewController;
    form->setToRecipients({Bundle::supportAddress()});
    form->setMessageBody(QString(), false);
    // Feedback and credits are presented modally, each wrapped in its own navigation controller,
    // instead of replacing the centre panel.
    presentViewController(new NavigationController(form), true);
}

void Right::goToCredits()
{
    presentViewController(new NavigationController(new Credits), true);
}

void Right::rateApp()
{
    AddressAlert::open(this, QUrl(Bundle::storePageAddress()));
}
