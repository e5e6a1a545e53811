/*
 * Plays a routine on screen. A WorkoutPlayer owned by the controller holds the workout's state and
 * clocks; the controller forwards button presses to it and redraws the widgets in answer to its
 * signals. loadView builds every widget in code from NewRoutinesInterface frames, viewDidLoad
 * styles them, and updateTheScreenWithDetails loads the routine and hooks up two collection views.
 * Both views are served by this controller and told apart by their tags: the exercise grid, paged
 * vertically eight at a time, and the horizontal repetition picker inside a rest panel. That panel
 * slides up from the bottom during rests, and the picker's scroll offset is read back as the value
 * handed to the player.
 */
#include "NewRoutines.h"

#include "AddressAlert.h"
#include "AlertView.h"
#include "BlurView.h"
#include "Bundle.h"
#include "Button.h"
#include "CollectionView.h"
#include "ContainerView.h"
#include "CountdownRing.h"
#include "Device.h"
#include "Font.h"
#include "HowManyRepsCell.h"
#include "ImageView.h"
#include "Label.h"
#include "Log.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NewRoutineCollectionViewCell.h"
#include "NewRoutinesInterface.h"
#include "PageControl.h"
#include "PlayedRoutine.h"
#include "PopupCard.h"
#include "ScrollView.h"
#include "Services.h"
#include "StoreNotices.h"
#include "StringTable.h"
#include "View.h"
#include "ViewAnimation.h"
#include "ViewTag.h"
#include "WorkoutPlayer.h"

#include <QUrl>

#include <cmath>

namespace {
// Bundle identifier compared in viewDidLoad to set m_hasImageBackground. That flag switches on
// applyEditionLook, dimmer help buttons and the lighter grid codes.
const QString editionWithImageBackground = QStringLiteral("Ixor.Trelvo");

constexpr QSizeF phoneGridCell(80, 80);
constexpr QSizeF padGridCell(192, 150);
constexpr QSizeF phonePickerCell(64, 60);
// The picker cell's width also becomes m_widthOfCollectionCell, the unit that turns the picker's
// offset into a count.
constexpr QSizeF padPickerCell(153.6, 110);
// Fixes m_heightOfBlurView, used for the panel's first placement and for its shown frame.
constexpr double phoneRestPanelHeight = 188;
constexpr double padRestPanelHeight = 289;
// moveCurrentShape pages the grid when the current index is a multiple of this, and
// numberOfGridPages rounds up by it.
constexpr int exercisesPerGridPage = 8;
// Used both to place the rest panel at first and to shorten the scroll view in viewDidLoad.
constexpr int navigationBarHeight = 64;
constexpr int skipButtonWidth = 80;
constexpr int ringMargin = 10;
// Slide time for a rest's start and end. The settle time is used for the two moves in
// prepareRestPanel.
constexpr double restPanelSlideSeconds = 0.5;
constexpr double restPanelSettleSeconds = 0.1;
// A vertical offset applied to back button titles through the shared navigation bar appearance.
constexpr double backButtonTitleRise = -60;
// Opacity of every grid cell but the current one.
constexpr double otherCellAlpha = 0.5;
// Picker numbers from 100 up are drawn at 35 points instead of 50.
constexpr int pickerLargeNumbersFrom = 100;

const QColor mainButtonColor(218, 195, 0);
// Over the image edition's green grid the cells' yellow codes, dimmed by half, stood out by
// 2.3:1: the same hue lightened to 3:1.
const QColor imageEditionCodeColor(255, 241, 118);
const QColor helpButtonColor(12, 155, 199);
const QColor buttonTitleColor(25, 32, 44);
const QColor screenBackground(22, 34, 52);
const QColor captionColor(190, 204, 220);
// The design's light blue (0.46,0.8,1.0) left the white title at 1.8:1; the same hue darkened to 3:1.
const QColor closeMeColor(0, 152, 241);
const QColor restPanelTint = QColor::fromRgbF(0, 0.5f, 0.5f, 1);
const QColor restPanelBase(14, 52, 60, 235);

// Builds an opaque RGB colour, then sets alpha from 0 to 1. For example, withAlpha(21, 137, 87,
// 0.5) gives a half-transparent green.
QColor withAlpha(int r, int g, int b, double alpha)
{
    QColor color(r, g, b);
    color.setAlphaF(float(alpha));
    return color;
}

// Gives white text in a bold or regular face, centred unless an alignment is passed; the frame is
// in the parent's coordinates.
Label *makeLabel(QWidget *parent, const QRect &frame, double fontSize, bool bold,
                 Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *label = new Label(parent);
    label->setGeometry(frame);
    label->setFont(Font::named(bold ? QStringLiteral("HelveticaNeue-Bold") : QStringLiteral("HelveticaNeue"),
                               fontSize));
    label->setTextColor(Qt::white);
    label->setAlignment(alignment);
    return label;
}

// Sets a bold face and a dark title colour; each caller sets its own background.
Button *makeButton(QWidget *parent, const QRect &frame, double fontSize)
{
    auto *button = new Button(parent);
    button->setGeometry(frame);
    button->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), fontSize));
    button->setTitleColor(buttonTitleColor);
    return button;
}

// Sets opacity on the layer of a Label or a View; a widget that casts to neither is left
// unchanged.
void setViewAlpha(QWidget *view, double alpha)
{
    if (auto *label = qobject_cast<Label *>(view))
        label->layer()->setOpacity(alpha);
    else if (auto *plain = qobject_cast<View *>(view))
        plain->layer()->setOpacity(alpha);
}
} // namespace

// The player is parented to the controller. The first two handlers check their widget, because
// loadView creates the widgets only after these connections exist.
NewRoutines::NewRoutines(QObject *parent)
    : ViewController(parent)
    , m_player(new WorkoutPlayer(this))
{
    connect(m_player, &WorkoutPlayer::stateChanged, this, [this] {
        if (m_nextButton)
            m_nextButton->setTitle(m_player->mainButtonTitle());
    });
    connect(m_player, &WorkoutPlayer::workoutClockTicked, this, [this](const QString &text) {
        if (m_totalTimerLabel)
            m_totalTimerLabel->setText(text);
    });
    connect(m_player, &WorkoutPlayer::exerciseClockStarted, this, &NewRoutines::startTimerViews);
    connect(m_player, &WorkoutPlayer::exerciseClockTicked, this, &NewRoutines::exerciseClockTicked);
    connect(m_player, &WorkoutPlayer::exerciseClockStopped, this, &NewRoutines::stopTimerViews);
    connect(m_player, &WorkoutPlayer::restStarted, this, &NewRoutines::drawTimerOnScreenWithTime);
    connect(m_player, &WorkoutPlayer::restTicked, this, &NewRoutines::changeTimer);
    connect(m_player, &WorkoutPlayer::restEnded, this, &NewRoutines::pauseIsOver);
    connect(m_player, &WorkoutPlayer::currentExerciseChanged, this, &NewRoutines::moveCurrentShape);
    connect(m_player, &WorkoutPlayer::congratulationsDue, this, &NewRoutines::showCongratulations);
}

// Stops the player's clocks before the members go; viewDidDisappear does the same each time the
// screen leaves.
NewRoutines::~NewRoutines()
{
    m_player->stop();
}

// ---------------------------------------------------------------------------------------
// Loading

void NewRoutines::loadView()
{
    // The container calls layoutView whenever it lays out, so the rest panel follows the view's
    // bottom edge; it starts at the device's screen size.
    auto *root = new ContainerView([this] { layoutView(); });
    root->setBackgroundColor(screenBackground);
    root->resize(Device::screenSize());
    setView(root);
    buildInterface();
}

void NewRoutines::buildInterface()
{
    // Every frame comes from the interface for the current device. This method only creates and
    // places widgets; colours and titles are applied in viewDidLoad.
    const NewRoutinesInterface f = NewRoutinesInterface::current();
    QWidget *root = view();

    // All content but the rest panel goes into the scroll view's content view, so it scrolls as
    // one strip; viewDidLoad and viewDidAppear resize the scroll view later.
    m_windowScrollView = new ScrollView(root);
    m_windowScrollView->setGeometry(0, 0, root->width(), root->height());
    QWidget *content = m_windowScrollView->contentView();

    m_imageWithPictures = new View(content);
    m_imageWithPictures->setGeometry(f.imageWithPictures);
    m_totalTimerLabel = makeLabel(m_imageWithPictures, f.totalTimerLabel, f.timerFontSize, true);
    m_totalTimerLabel->setText(QStringLiteral("00:00"));
    m_blueBallFrame = new ImageView(m_imageWithPictures);
    m_blueBallFrame->setGeometry(f.blueBallFrame);
    m_blueBallFrame->setImageNamedAtViewSize(QStringLiteral("ball_frame"));
    m_bigShapeInOrangeBall = new ImageView(m_imageWithPictures);
    m_bigShapeInOrangeBall->setGeometry(f.bigShapeInOrangeBall);
    m_bigShapeInOrangeBall->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_helpButton = makeButton(m_imageWithPictures, f.helpButton, f.smallButtonFontSize);
    m_videoButton = makeButton(m_imageWithPictures, f.videoButton, f.smallButtonFontSize);
    m_bigTitle = makeLabel(m_imageWithPictures, f.bigTitle, f.bigTitleFontSize, true);
    m_nextButton = makeButton(m_imageWithPictures, f.nextButton, f.mainButtonFontSize);
    m_bottomViewFromImageWithPictures = new View(m_imageWithPictures);
    m_bottomViewFromImageWithPictures->setGeometry(f.bottomViewFromImageWithPictures);
    m_numberOfCycles = makeLabel(m_bottomViewFromImageWithPictures, f.numberOfCycles, f.counterFontSize,
                                 true, Qt::AlignLeft | Qt::AlignVCenter);
    m_numberOfExercise = makeLabel(m_bottomViewFromImageWithPictures, f.numberOfExercise,
                                   f.counterFontSize, true, Qt::AlignRight | Qt::AlignVCenter);

    m_viewAboveCollectioNView = new View(content);
    m_viewAboveCollectioNView->setGeometry(f.viewAboveCollectioNView);
    m_myPageControl = new PageControl(m_viewAboveCollectioNView);
    m_myPageControl->setGeometry(f.myPageControl);

    // The tag lets the shared data source methods pick the grid out. Zero spacing tiles the cells,
    // so page n starts at n times the view's height, as pageGridTo and
    // scrollViewDidEndDecelerating assume.
    m_imagesCollectionView = new CollectionView(content);
    m_imagesCollectionView->setGeometry(f.imagesCollectionView);
    m_imagesCollectionView->setTag(ExerciseGridTag);
    m_imagesCollectionView->setPagingEnabled(true);
    m_imagesCollectionView->setMinimumLineSpacing(0);
    m_imagesCollectionView->setMinimumInteritemSpacing(0);
    m_imagesCollectionView->registerClass(NewRoutineCollectionViewCell::reuseIdentifier(),
                                          [] { return new NewRoutineCollectionViewCell; });

    m_bottomRestView = new View(content);
    m_bottomRestView->setGeometry(f.bottomRestView);
    m_restBetweenExBottomTitle = makeLabel(m_bottomRestView, f.restBetweenExBottomTitle,
                                           f.captionFontSize, false);
    m_restBetweenExBottomTitle->setTextColor(captionColor);
    m_restBetweenCyclesBottomTitle = makeLabel(m_bottomRestView, f.restBetweenCyclesBottomTitle,
                                               f.captionFontSize, false);
    m_restBetweenCyclesBottomTitle->setTextColor(captionColor);
    m_do4CyclesView = new View(m_bottomRestView);
    m_do4CyclesView->setGeometry(f.do4CyclesView);
    m_do4CyclesLabel = makeLabel(m_do4CyclesView, f.do4CyclesLabel, f.cyclesFontSize, true);

    // The rest panel lies over everything; it starts where the interface file draws it.
    m_blurView = new BlurView(root);
    m_blurView->layer()->setBackgroundColor(restPanelBase);
    m_heightOfBlurView = Device::isPad() ? padRestPanelHeight : phoneRestPanelHeight;
    // The panel's bottom sits at the interface view's height plus the bar. For example, a 504-high
    // view on a phone gives y = 504 + 64 − 188 = 380.
    m_blurView->setGeometry(0, f.view.height() + navigationBarHeight - int(m_heightOfBlurView),
                            f.view.width(), int(m_heightOfBlurView));
    m_howManyQuestion = makeLabel(m_blurView, f.howManyQuestion, f.questionFontSize, true);
    // Gets PickerTag only on the first rest. Until then the data source methods still treat it as
    // the picker, since they test only for the grid's tags, but snapPicker ignores it.
    m_myCollectionView = new CollectionView(m_blurView);
    m_myCollectionView->setGeometry(f.myCollectionView);
    m_myCollectionView->setScrollDirection(Qt::Horizontal);
    m_myCollectionView->setMinimumLineSpacing(0);
    m_myCollectionView->setMinimumInteritemSpacing(0);
    m_myCollectionView->registerClass(HowManyRepsCell::reuseIdentifier(), [] { return new HowManyRepsCell; });
    // A label used only as the white 4-point frame set in prepareRestPanel. It lets mouse events
    // through, so drags reach the picker under it.
    m_rectangleMargin = new Label(m_blurView);
    m_rectangleMargin->setGeometry(f.rectangleMargin);
    m_rectangleMargin->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_skipButtonInActions = makeButton(m_blurView, f.skipButtonInActions, f.mainButtonFontSize);
    m_skipButtonInActions->setBackgroundColor(mainButtonColor);
    m_skipButtonInActions->layer()->setCornerRadius(3);
    // Hands the picker's reading to the player before the skip, in skipActionInPause.
    connect(m_skipButtonInActions, &QAbstractButton::clicked, this, &NewRoutines::skipActionInPause);
    m_pauseButton = makeButton(m_blurView, f.pauseButton, f.mainButtonFontSize);
    connect(m_pauseButton, &QAbstractButton::clicked, this, &NewRoutines::waitForMe);

    connect(m_nextButton, &QAbstractButton::clicked, this, &NewRoutines::nextButtonPressed);
    connect(m_helpButton, &QAbstractButton::clicked, this, &NewRoutines::helpAction);
    connect(m_videoButton, &QAbstractButton::clicked, this, &NewRoutines::videoAction);
}

void NewRoutines::viewDidLoad()
{
    // Must be known before styling, because both applyEditionLook and styleButtons branch on it.
    m_hasImageBackground = Bundle::bundleIdentifier() == editionWithImageBackground;
    applyEditionLook();
    styleButtons();

    // The navigation bar tells the bottom of the upper strip; the scroll view ends there.
    QWidget *root = view();
    m_windowScrollView->setGeometry(m_windowScrollView->x(), m_windowScrollView->y(),
                                    root->width(), root->height() - navigationBarHeight);
    const QRect bottom = m_bottomRestView->geometry();
    // The content ends at the bottom of the rest strip, so the scroll view can reach its last
    // widget.
    m_windowScrollView->setContentSize(QSizeF(m_windowScrollView->width(), bottom.y() + bottom.height()));

    // Once the player has been seen, back buttons carry their titles out of sight.
    NavigationBarAppearance appearance = NavigationBar::appearance();
    appearance.backButtonTitleOffset = QPointF(0, backButtonTitleRise);
    NavigationBar::setAppearance(appearance);

    m_skipButtonInActions->setTitle(localized(QStringLiteral("SKIP")));
    m_pauseButton->hide();

    // Runs last, once the labels exist and are styled; it fills them with the player's texts.
    updateTheScreenWithDetails();
}

void NewRoutines::applyEditionLook()
{
    // Every other edition keeps the colours set in buildInterface.
    if (!m_hasImageBackground)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->navigationBar()->setTintColor(Qt::black);
    m_blueBallFrame->layer()->setOpacity(0.3);
    m_imagesCollectionView->setBackgroundColor(withAlpha(21, 137, 87, 0.5));
    m_viewAboveCollectioNView->setBackgroundColor(withAlpha(10, 174, 222, 0.1));
    m_bottomRestView->setBackgroundColor(withAlpha(12, 155, 199, 0.1));
    const QColor lightBlue = withAlpha(0, 169, 218, 0.1);
    m_do4CyclesView->setBackgroundColor(lightBlue);
    m_bottomViewFromImageWithPictures->setBackgroundColor(lightBlue);
    m_imageWithPictures->setBackgroundColor(lightBlue);
    m_restBetweenExBottomTitle->setTextColor(Qt::white);
    m_restBetweenCyclesBottomTitle->setTextColor(Qt::white);
}

void NewRoutines::styleButtons()
{
    m_nextButton->setBackgroundColor(mainButtonColor);
    m_nextButton->layer()->setCornerRadius(3);
    // The image edition shows its help and video buttons at 0.3 opacity; others at full opacity.
    const QColor helpColor = withAlpha(helpButtonColor.red(), helpButtonColor.green(), helpButtonColor.blue(),
                                       m_hasImageBackground ? 0.3 : 1.0);
    for (Button *button : {m_helpButton, m_videoButton}) {
        button->setBackgroundColor(helpColor);
        button->layer()->setCornerRadius(3);
        button->setTitleColor(Qt::white);
    }
    m_helpButton->setTitle(localized(QStringLiteral("HELP")));
    m_videoButton->setTitle(localized(QStringLiteral("VIDEO")));
}

void NewRoutines::updateTheScreenWithDetails()
{
    // Uses m_obiectRutina, so that must be set before the view loads. The player is loaded first,
    // because the titles and texts below are read from it.
    m_played = std::make_unique<PlayedRoutine>(m_obiectRutina);
    m_routine = m_played->playerRoutine();
    m_player->load(m_routine);
    m_nextButton->setTitle(m_player->mainButtonTitle());
    setTitle(m_player->screenTitle());

    showCurrentExercise();
    m_myPageControl->setNumberOfPages(numberOfGridPages());
    m_myPageControl->setCurrentPage(0);
    m_restBetweenExBottomTitle->setText(m_player->restBetweenExBottomTitleText());
    m_restBetweenCyclesBottomTitle->setText(m_player->restBetweenCyclesBottomTitleText());
    m_do4CyclesLabel->setText(m_player->do4CyclesLabelText());

    // Hooked up only after the routine is loaded, so the first reload counts its positions.
    m_imagesCollectionView->setDataSource(this);
    m_imagesCollectionView->setDelegate(this);
    m_myCollectionView->setDataSource(this);
    m_myCollectionView->setDelegate(this);
    prepareRestPanel();
}

void NewRoutines::prepareRestPanel()
{
    m_blurView->setTintColor(restPanelTint);
    // The guard drops the callback's work if the controller is destroyed before the blur update
    // finishes.
    QPointer<NewRoutines> self(this);
    m_blurView->updateAsynchronously([self] {
        // A rest begun before the copy was ready keeps its panel up.
        if (self && !self->m_player->isRestPanelUp())
            self->m_blurView->setGeometry(self->restPanelHiddenFrame());
    });
    ViewAnimation::moveTo(m_blurView, restPanelShownFrame(), restPanelSettleSeconds);
    ViewAnimation::moveTo(m_blurView, restPanelHiddenFrame(), restPanelSettleSeconds);
    m_rectangleMargin->layer()->setBorderColor(Qt::white);
    m_rectangleMargin->layer()->setBorderWidth(4);
}

// ---------------------------------------------------------------------------------------
// Appearance

void NewRoutines::layoutView()
{
    // The container lays the screen out under its bar; the panel follows the bottom.
    if (m_blurView && !ViewAnimation::isAnimating(m_blurView))
        m_blurView->setGeometry(m_player->isRestPanelUp() ? restPanelShownFrame() : restPanelHiddenFrame());
}

void NewRoutines::viewWillAppear(bool animated)
{
    // Turns the idle timer off while the screen is up; viewWillDisappear turns it back on.
    Q_UNUSED(animated)
    IdleTimer::setDisabled(true);
}

void NewRoutines::viewDidAppear(bool animated)
{
    Q_UNUSED(animated)
    // Shown under the navigation bar, the screen's view already leaves the bar out: the
    // scroll view takes the whole view and scrolls its content inside it.
    QWidget *root = view();
    m_windowScrollView->setGeometry(0, 0, root->width(), root->height());
    const QRect bottom = m_bottomRestView->geometry();
    m_windowScrollView->setContentSize(QSizeF(root->width(), bottom.y() + bottom.height()));
    // Places the panel again against the view's final height.
    layoutView();
}

void NewRoutines::viewWillDisappear(bool animated)
{
    Q_UNUSED(animated)
    IdleTimer::setDisabled(false);
}

void NewRoutines::viewDidDisappear(bool animated)
{
    // The player stops every time the screen leaves view.
    Q_UNUSED(animated)
    m_player->stop();
}

// ---------------------------------------------------------------------------------------
// The current exercise

void NewRoutines::showCurrentExercise()
{
    // The picture changes only when the player has a current slot; the texts are always refreshed.
    if (const PlayerSlot *slot = m_player->currentSlot())
        m_bigShapeInOrangeBall->setImageNamedAtViewSize(slot->imagePng);
    m_bigTitle->setText(m_player->bigTitleText());
    m_numberOfCycles->setText(m_player->numberOfCyclesText());
    m_numberOfExercise->setText(m_player->numberOfExerciseText());
}

// Reloads the grid so the marker and the dimming move to the new index. The grid pages only on
// multiples of eight: index 8 goes to page 1, index 16 to page 2, and index 9 stays where it is.
void NewRoutines::moveCurrentShape(int index)
{
    showCurrentExercise();
    m_imagesCollectionView->reloadData();
    if (index % exercisesPerGridPage == 0) {
        const int page = index / exercisesPerGridPage;
        pageGridTo(page);
        // Logs the index, then the page as a one-based number.
        Log::write(QString::number(index));
        Log::write(QString::number(page + 1));
    }
}

void NewRoutines::pageGridTo(int page)
{
    m_myPageControl->setCurrentPage(page);
    // The offset is vertical and not animated. For example, page 2 of a 300-high grid gives y =
    // 600.
    m_imagesCollectionView->setContentOffset(QPointF(0, m_imagesCollectionView->height() * page), false);
}

int NewRoutines::numberOfGridPages() const
{
    const int count = int(m_routine.positions.size());
    // Rounds up: 17 positions give (17 + 7) / 8 = 3 pages, and an empty routine gives 0.
    return (count + exercisesPerGridPage - 1) / exercisesPerGridPage;
}

// ---------------------------------------------------------------------------------------
// Buttons

void NewRoutines::nextButtonPressed()
{
    m_player->nextButtonPressed();
}

// Hides the timed exercise's skip button before the player moves on.
void NewRoutines::skipAction()
{
    if (m_skipButton)
        m_skipButton->hide();
    m_player->skipAction();
}

void NewRoutines::skipActionInPause()
{
    // Reads the picker first, so the player skips with the value on screen now.
    m_player->setPickedValue(pickedValue());
    m_player->skipActionInPause();
}

void NewRoutines::waitForMe()
{
}

void NewRoutines::helpAction()
{
    // Passes the current index as the tag; presentMJDetailViewControllerWithText checks that it is
    // in range.
    if (const PlayerSlot *slot = m_player->currentSlot())
        presentMJDetailViewControllerWithText(slot->titleText, m_player->currentNumberOfExercise());
}

void NewRoutines::videoAction()
{
    if (const PlayerSlot *slot = m_player->currentSlot())
        AddressAlert::open(this, QUrl(slot->videoLink));
}

// ---------------------------------------------------------------------------------------
// Timed exercises

void NewRoutines::startTimerViews()
{
    // During a timed exercise the main button gives way to a clock in its frame and a skip button.
    m_nextButton->hide();
    const QRect main = m_nextButton->geometry();
    // Created once and reused. It sits at the view's right edge, level with the main button: a
    // 320-wide view puts it at x = 240.
    if (!m_skipButton) {
        m_skipButton = new Button(m_imageWithPictures);
        m_skipButton->setGeometry(view()->width() - skipButtonWidth, main.y(), skipButtonWidth, main.height());
        m_skipButton->setBackgroundColor(mainButtonColor);
        m_skipButton->layer()->setCornerRadius(3);
        m_skipButton->setTitle(m_player->skipButtonTitle());
        m_skipButton->setTitleColor(buttonTitleColor);
        m_skipButton->setFont(Font::named(QStringLiteral("HelveticaNeue"), 14));
        connect(m_skipButton, &QAbstractButton::clicked, this, &NewRoutines::skipAction);
    }
    m_skipButton->show();
    if (!m_timeLabel) {
        m_timeLabel = new Label(m_imageWithPictures);
        m_timeLabel->setAlignment(Qt::AlignCenter);
        m_timeLabel->setTextColor(Qt::white);
        m_timeLabel->setFont(Font::named(QStringLiteral("Helvetica"), 50));
    }
    // The clock takes the main button's frame each time and is raised above its siblings.
    m_timeLabel->setGeometry(main);
    m_timeLabel->setText(QStringLiteral("00:00"));
    m_timeLabel->show();
    m_timeLabel->raise();
}

void NewRoutines::exerciseClockTicked(const QString &text)
{
    if (m_timeLabel)
        m_timeLabel->setText(text);
}

// Brings the main button back titled Done. A later stateChanged signal retitles it from the
// player.
void NewRoutines::stopTimerViews()
{
    if (m_timeLabel)
        m_timeLabel->hide();
    if (m_skipButton)
        m_skipButton->hide();
    m_nextButton->show();
    m_nextButton->setTitle(localized(QStringLiteral("Done")));
}

// ---------------------------------------------------------------------------------------
// Rests

QRect NewRoutines::restPanelShownFrame() const
{
    // view() is not const, hence the cast. The panel sits on the bottom edge: a 504-high phone
    // view gives y = 316 and a height of 188.
    const QWidget *root = const_cast<NewRoutines *>(this)->view();
    return QRect(0, root->height() - int(m_heightOfBlurView), root->width(), int(m_heightOfBlurView));
}

QRect NewRoutines::restPanelHiddenFrame() const
{
    const QWidget *root = const_cast<NewRoutines *>(this)->view();
    // Zero height on the bottom edge, so slides between the two frames change both y and height.
    return QRect(0, root->height(), root->width(), 0);
}

void NewRoutines::drawTimerOnScreenWithTime(int seconds, int pickerPresetValue)
{
    QWidget *root = view();
    // The ball's frame in root coordinates, grown by ringMargin on each side. A 100-point ball at
    // (110, 50) gives a 120-point ring at (100, 40); as a child of root, the ring does not scroll
    // with the content.
    const QRect ball(m_blueBallFrame->mapTo(root, QPoint(0, 0)), m_blueBallFrame->size());
    const QRect ringFrame = ball.adjusted(-ringMargin, -ringMargin, ringMargin, ringMargin);

    m_bigShapeInOrangeBall->hide();
    m_bigTitle->setText(m_player->bigTitleText());

    m_myCollectionView->reloadData();
    m_myCollectionView->setTag(PickerTag);
    const double w = m_widthOfCollectionCell;
    // The preset value p puts cell p − 2 at the left edge, which pickedValue reads back as p:
    // preset 10 with 64-point cells gives offset 512, and 512 / 64 + 2 = 10. While
    // sizeForItemAtIndexPath has not yet set the width, the offset is 0.
    m_myCollectionView->setContentOffset(QPointF((pickerPresetValue - 2) * w, 0), false);
    m_howManyQuestion->setText(m_player->restQuestionText());

    // Any ring left from an earlier rest is released before a new one is made.
    if (m_timerControl3)
        m_timerControl3->deleteLater();
    m_timerControl3 = new CountdownRing(CountdownRing::Style::Solid, root);
    m_timerControl3->setColor(Qt::white);
    m_timerControl3->setHighlightColor(Qt::white);
    // A rest of zero or fewer seconds still gets a ring with a maximum of 1.
    m_timerControl3->setMaxValue(seconds < 1 ? 1 : seconds);
    m_timerControl3->setCaption(QStringLiteral("sec"));
    m_timerControl3->setTouchEnabled(false);
    m_timerControl3->setGeometry(ringFrame);
    // Starts from the seconds the player reports left, not from the rest's full length.
    m_timerControl3->setValue(m_player->restSecondsLeft());
    m_timerControl3->show();
    m_timerControl3->raise();

    // Raised above the ring before sliding up over half a second.
    m_blurView->raise();
    ViewAnimation::moveTo(m_blurView, restPanelShownFrame(), restPanelSlideSeconds);
}

void NewRoutines::changeTimer(int secondsLeft)
{
    if (m_timerControl3)
        m_timerControl3->setValue(secondsLeft);
    // The rest may end on this tick: it takes what the picker reads now.
    m_player->setPickedValue(pickedValue());
}

void NewRoutines::pauseIsOver()
{
    // The ring is hidden at once and deleted later, while the panel slides down.
    ViewAnimation::moveTo(m_blurView, restPanelHiddenFrame(), restPanelSlideSeconds);
    m_bigShapeInOrangeBall->show();
    if (m_timerControl3) {
        m_timerControl3->hide();
        m_timerControl3->deleteLater();
    }
}

int NewRoutines::pickedValue() const
{
    const double w = m_widthOfCollectionCell;
    if (w <= 0)
        return 0;
    // A cell width such as 153.6 has no exact binary form: an offset set at a whole
    // number of cells may divide to just under that number, which must not lose one.
    const double cells = m_myCollectionView->contentOffset().x() / w + 2;
    // With 153.6-point cells, preset 7 sets offset 768, which may divide to just under 5. Adding 2
    // gives about 6.9999999, and the nudge makes it 7.0000009, which truncates to 7. Offsets below
    // zero, as in a bounce past the start, are nudged down instead.
    return int(std::trunc(cells + (cells < 0 ? -1e-6 : 1e-6)));
}

void NewRoutines::snapPicker(ScrollView *picker)
{
    // Ignores every scroll view but the tagged picker, including the grid.
    if (picker->tag() != PickerTag)
        return;
    const double w = m_widthOfCollectionCell;
    if (w <= 0)
        return;
    // Rounds to the nearest whole cell: offset 100 with 64-point cells gives 1.5625 + 0.5, which
    // truncates to 2, so the offset becomes 128.
    const int n = int(float(picker->contentOffset().x() / w) + 0.5f);
    picker->setContentOffset(QPointF(w * n, 0), false);
}

// ---------------------------------------------------------------------------------------
// Collection views

QSizeF NewRoutines::gridCellSize() const
{
    return Device::isPad() ? padGridCell : phoneGridCell;
}

QSizeF NewRoutines::pickerCellSize() const
{
    return Device::isPad() ? padPickerCell : phonePickerCell;
}

int NewRoutines::numberOfSectionsInCollectionView(CollectionView *)
{
    return 1;
}

int NewRoutines::numberOfItemsInSection(CollectionView *collectionView, int)
{
    // The grid shows one cell per position; any other view gets PickerCells.
    if (collectionView->tag() == ExerciseGridTag)
        return int(m_routine.positions.size());
    return PickerCells;
}

CollectionViewCell *NewRoutines::cellForItemAtIndexPath(CollectionView *collectionView,
                                                        const IndexPath &indexPath)
{
    if (collectionView->tag() == ExerciseGridTag) {
        auto *cell = static_cast<NewRoutineCollectionViewCell *>(
            collectionView->dequeueReusableCell(NewRoutineCollectionViewCell::reuseIdentifier(), indexPath));
        // Cells are reused, so the texts, opacity and marker are set again on every call.
        const PlayerSlot &slot = m_routine.positions.at(indexPath.item);
        cell->exerciseShape()->setImageNamedAtViewSize(slot.imagePng);
        cell->exerciseName()->setText(localized(slot.titleText));
        cell->numberOfRepetitions()->setText(slot.code);
        if (m_hasImageBackground)
            cell->numberOfRepetitions()->setTextColor(imageEditionCodeColor);

        const bool current = indexPath.item == m_player->currentNumberOfExercise();
        const double alpha = current ? 1.0 : otherCellAlpha;
        setViewAlpha(cell->exerciseShape(), alpha);
        setViewAlpha(cell->exerciseName(), alpha);
        setViewAlpha(cell->numberOfRepetitions(), alpha);

        // Old markers are deleted first, so a reused cell never keeps a stale marker or gets two.
        const QList<QWidget *> markers = ViewTag::findAll(cell, MarkerTag);
        for (QWidget *marker : markers)
            delete marker;
        if (current) {
            auto *marker = new ImageView(cell);
            ViewTag::set(marker, MarkerTag);
            marker->setGeometry(QRect(QPoint(0, 0), gridCellSize().toSize()));
            marker->setImageNamedAtViewSize(QStringLiteral("rectangle"));
            marker->setAttribute(Qt::WA_TransparentForMouseEvents);
            marker->show();
        }
        return cell;
    }

    auto *cell = static_cast<HowManyRepsCell *>(
        collectionView->dequeueReusableCell(HowManyRepsCell::reuseIdentifier(), indexPath));
    // Each picker cell shows its own index, so an item's index is the count it stands for.
    cell->numberOfReps()->setText(QString::number(indexPath.item));
    cell->numberOfReps()->setFont(
        Font::named(QStringLiteral("Helvetica"), indexPath.item < pickerLargeNumbersFrom ? 50 : 35));
    return cell;
}

// The picker's width is recorded here as a side effect. pickedValue, snapPicker and the offset
// setters all read it, and see 0 until layout has called this.
QSizeF NewRoutines::sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &)
{
    const int tag = collectionView->tag();
    if (tag == ExerciseGridTag || tag == ExerciseGridTwinTag)
        return gridCellSize();
    const QSizeF size = pickerCellSize();
    m_widthOfCollectionCell = size.width();
    return size;
}

QMarginsF NewRoutines::insetForSectionAtIndex(CollectionView *, int)
{
    return {};
}

void NewRoutines::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    if (collectionView->tag() == ExerciseGridTag) {
        if (indexPath.item >= 0 && indexPath.item < m_routine.positions.size())
            presentMJDetailViewControllerWithText(m_routine.positions.at(indexPath.item).titleText,
                                                  indexPath.item);
        return;
    }
    // Tapping a picker cell scrolls so that its number becomes the picked value.
    collectionView->setContentOffset(QPointF((indexPath.item - 2) * m_widthOfCollectionCell, 0), false);
}

void NewRoutines::scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate)
{
    Q_UNUSED(willDecelerate)
    snapPicker(scrollView);
}

void NewRoutines::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    // The page is the vertical offset divided by the height: y = 600 in a 300-high grid gives page
    // 2.
    if (scrollView->tag() == ExerciseGridTag) {
        const double height = scrollView->height();
        if (height > 0)
            m_myPageControl->setCurrentPage(int(scrollView->contentOffset().y() / height));
        return;
    }
    snapPicker(scrollView);
}

// ---------------------------------------------------------------------------------------
// Help card

void NewRoutines::presentMJDetailViewControllerWithText(const QString &title, int buttonTag)
{
    // An index outside the routine shows nothing.
    if (buttonTag < 0 || buttonTag >= m_routine.positions.size())
        return;
    showPopupWithStyle(1, title, m_routine.positions.at(buttonTag).descriere);
}

// The labels and the button are built without a parent and handed to the card. The click handler's
// context is the card, and the guard keeps a click after dismissal from reaching a deleted card.
// m_popupController keeps the latest card.
void NewRoutines::showPopupWithStyle(int style, const QString &title, const QString &subtitle)
{
    Q_UNUSED(style)
    auto *titleLabel = new Label;
    titleLabel->setText(title);
    titleLabel->setFont(Font::named(QStringLiteral("HelveticaNeue"), 24));
    titleLabel->setNumberOfLines(0);
    titleLabel->setAlignment(Qt::AlignCenter);

    auto *textLabel = new Label;
    textLabel->setText(subtitle);
    textLabel->setFont(Font::named(QStringLiteral("HelveticaNeue"), 12));
    textLabel->setNumberOfLines(0);
    textLabel->setAlignment(Qt::AlignCenter);

    auto *button = new Button;
    button->resize(200, 60);
    button->setTitle(localized(QStringLiteral("Close Me")));
    button->setTitleColor(Qt::white);
    button->setFont(Font::boldSystem(18));
    button->setBackgroundColor(closeMeColor);
    button->layer()->setCornerRadius(4);

    auto *card = new PopupCard({titleLabel, textLabel, button});
    card->setDelegate(this);
    QPointer<PopupCard> guard(card);
    connect(button, &QAbstractButton::clicked, card, [guard, button] {
        if (guard)
            guard->dismiss(true, button->title());
        Log::write(QStringLiteral("Block for button: %1").arg(button->title()));
    });
    m_popupController = card;
    card->presentOver(this, true);
}

void NewRoutines::popupControllerDidPresent(PopupCard *)
{
    Log::write(QStringLiteral("Popup controller presented."));
}

void NewRoutines::popupControllerDidDismiss(PopupCard *, const QString &buttonTitle)
{
    Log::write(QStringLiteral("Dismissed with button title: %1").arg(buttonTitle));
}

// ---------------------------------------------------------------------------------------
// Alerts and leaving

void NewRoutines::showCongratulations()
{
    // Both choices end by leaving, one after saving; the last text is shown as a third choice.
    auto *alert = new AlertView;
    alert->addButton(QStringLiteral("Save And Exit"), [this] { addElementsToSaveAndExitButton(); });
    alert->addButton(QStringLiteral("Don't Save"), [this] { leave(); });
    alert->showOver(this, QStringLiteral("Congratulations"), QStringLiteral("You just finish a complete Routine"),
                    QStringLiteral("I want to work More"));
}

// The player decides whether the back button may pop at once; otherwise the exit question is shown
// and the pop is held back.
bool NewRoutines::navigationShouldPopOnBackButton()
{
    if (m_player->answerToBackButton())
        return true;
    showExitQuestion();
    return false;
}

void NewRoutines::showExitQuestion()
{
    auto *alert = new AlertView;
    alert->addButton(localized(QStringLiteral("Save and Exit")), [this] { addElementsToSaveAndExitButton(); });
    alert->addButton(localized(QStringLiteral("Exit Without Saving")), [this] { leave(); });
    alert->showOver(this, localized(QStringLiteral("Exit Workout")),
                    localized(QStringLiteral("Do you want to save this workout?")),
                    localized(QStringLiteral("Cancel")));
}

// Leaves when there is no played routine or the save succeeds. Otherwise it shows the store's
// save-failed notice and the screen stays.
void NewRoutines::addElementsToSaveAndExitButton()
{
    if (!m_played || m_played->addElementsToSaveAndExitButton(m_player->result())) {
        leave();
        return;
    }
    // The user stays with the workout and hears why; leaving is still one tap away.
    const StoreNotices::Notice notice = StoreNotices::saveFailed();
    (new AlertView)->showOver(this, notice.title, notice.message, QStringLiteral("OK"));
}

// Pops with animation when inside a navigation controller; otherwise nothing happens.
void NewRoutines::leave()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
