/*
 * Lists routines as full-width cards alternating blue and orange, and picks the list from the
 * screen's title: one of the built-in filters, or else a category of that name. When
 * SeedImport::importAllPicsInCoreData returns true, a cover image and a loading animation sit over
 * the grid. viewDidAppear and the event filter hold the import until the cover has painted once;
 * importOnAppearance then reloads the list and removes both. Cards report star and edit presses
 * here, and a tap pushes NewRoutines. While shown, the screen reloads on reloadNotification.
 */
#include "CenterVC.h"

#include "AlertView.h"
#include "Bundle.h"
#include "Categories.h"
#include "Cells.h"
#include "CellsInterface.h"
#include "CollectionView.h"
#include "ContainerView.h"
#include "CoreDataHelper.h"
#include "CreateCustomRoutinesVC.h"
#include "Device.h"
#include "Exercise.h"
#include "InnerShadow.h"
#include "ImageView.h"
#include "Label.h"
#include "LoadingAnimation.h"
#include "ManagedObjectContext.h"
#include "NavigationController.h"
#include "NewRoutines.h"
#include "NotificationCenter.h"
#include "PanelButtons.h"
#include "Pozitions.h"
#include "Routine.h"
#include "SeedImport.h"
#include "StopPoint.h"
#include "StoreNotices.h"
#include "Sets.h"
#include "StringTable.h"

#include <QDir>
#include <QEvent>
#include <QTimer>

// Posting this name makes the screen re-read its list while it is shown; viewWillAppear adds the
// observer.
const QString CenterVC::reloadNotification = QStringLiteral("reloadcolectionView");

namespace {
// Compared with the bundle identifier; only a match gets the image background, the black icons and
// the translucent cards.
const QString thisEdition = QStringLiteral("Ixor.Trelvo");
// Two identifiers for the same Cells class keep even and odd rows in separate reuse pools.
const QString oddCard = QStringLiteral("Cells");
const QString evenCard = QStringLiteral("Cells2");
const QColor oddCardColor(255, 149, 0);
// Under white titles the design's orange stood out by 2.2:1: the same hue darkened to 3:1.
const QColor oddOpaqueCardColor(206, 120, 0);
const QColor evenCardColor(0, 122, 255);
constexpr double translucentCardAlpha = 0.2;
const QColor translucentPanelColor = QColor::fromRgbF(105 / 255.0, 105 / 255.0, 105 / 255.0, 0.4);
constexpr double shadowDepth = 17.5;
const QColor shadowColor = QColor::fromRgbF(0, 0, 0, 0.27);
const QString favoriteOn = QStringLiteral("favorite_On_Testing");
const QString favoriteOff = QStringLiteral("favorite_Off_Testing");

bool isFavorite(const Routine *routine)
{
    // A routine with no mark set counts as not a favorite, and so does a null one.
    return routine && routine->isFavorite().value_or(0) != 0;
}

QString numberText(std::optional<qint64> number)
{
    // With no number the text is empty, so the card reads "Cycles: " with nothing after it.
    return number ? QString::number(*number) : QString();
}
} // namespace

CenterVC::CenterVC(QObject *parent)
    : ViewController(parent)
{
}

CenterVC::~CenterVC()
{
    // Drops every registration of this object, among them the one viewWillAppear adds.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void CenterVC::loadView()
{
    // The container calls layoutViews back, so the grid and any loading animation are fitted to it
    // again.
    auto *view = new ContainerView([this] { layoutViews(); });
    view->setBackgroundColor(Qt::white);
    view->resize(Device::screenSize());
    m_myCollectionView = new CollectionView(view);
    m_myCollectionView->setBackgroundColor(Qt::white);
    m_myCollectionView->setMinimumLineSpacing(0);
    m_myCollectionView->setMinimumInteritemSpacing(0);
    m_myCollectionView->registerClass(oddCard, [] { return new Cells; });
    m_myCollectionView->registerClass(evenCard, [] { return new Cells; });
    setView(view);
    layoutViews();
}

void CenterVC::layoutViews()
{
    QWidget *container = view();
    // Either may be absent: the animation exists only from the import's start until it is deleted.
    if (m_myCollectionView)
        m_myCollectionView->setGeometry(container->rect());
    if (m_loadingAnimationView)
        m_loadingAnimationView->setGeometry(container->rect());
}

void CenterVC::viewDidLoad()
{
    // Read once here; it decides the menu icons below and the card colors in
    // cellForItemAtIndexPath.
    m_hasImageBackground = Bundle::bundleIdentifier() == thisEdition;
    importAllPicsInCoreData();
    PanelButtons::installLeftButton(this, [this] { openLeftMenu(); },
                                    m_hasImageBackground ? QStringLiteral("menuOptions_black")
                                                         : QStringLiteral("menuOptions"));
    PanelButtons::installRightButton(this, [this] { openRightMenu(); },
                                     m_hasImageBackground ? QStringLiteral("options_Test_black")
                                                          : QStringLiteral("options_Test"));
    // showElementsOnScreen picks the list by this title, so the title must be set before the
    // screen appears; an empty category means all routines.
    setTitle(m_category.isEmpty() ? localized(QStringLiteral("All Routines")) : m_category);
    m_myCollectionView->setDelegate(this);
    m_myCollectionView->setDataSource(this);
}

void CenterVC::importAllPicsInCoreData()
{
    // False means nothing waits to be imported, and neither cover nor animation is made.
    if (!SeedImport::importAllPicsInCoreData())
        return;
    QWidget *container = view();
    const int side = container->width();
    m_imageViewOf = new ImageView(container);
    // The cover is a square as wide as the view, at its top.
    m_imageViewOf->setGeometry(0, 0, side, side);
    m_imageViewOf->setImageNamed(QStringLiteral("640"));
    // Its paint events come to eventFilter, which learns from the first one that the cover is on
    // screen.
    m_imageViewOf->installEventFilter(this);
    m_imageViewOf->show();
    m_imageViewOf->raise();
    m_loadingAnimationView = new LoadingAnimation(Qt::red, container);
    m_loadingAnimationView->setGeometry(container->rect());
    m_loadingAnimationView->show();
    m_loadingAnimationView->raise();
    m_loadingAnimationView->startAnimating();
}

void CenterVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Removing any earlier registration first keeps one observer however often the screen appears.
    addUniqueObserver(this, [this] { reloadTable(); }, reloadNotification, nullptr);
    showElementsOnScreen();
    // The list may have changed while the screen was covered: the cards follow it.
    m_myCollectionView->reloadData();
}

void CenterVC::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    showStoreNotices();
    // The phone has drawn a screen by the time it reports it on screen; this window may
    // not have drawn it yet. The import waits for the cover's first frame, so that it
    // runs under the cover rather than behind a window that shows nothing.
    if (m_imageViewOf && !m_coverDrawn && view()->isVisible()) {
        // The import waits only for a cover that exists, has not painted yet and sits in a visible
        // view; in every other case it runs at once.
        m_importWaitsForCover = true;
        return;
    }
    importOnAppearance();
}

bool CenterVC::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: the cover being destroyed still sends events here, and
    // comparing with the QPointer then casts an object that is no image view any more.
    if (event->type() == QEvent::Paint && !m_coverDrawn && watched == m_imageViewOf) {
        // Set on the first paint only, so later paints never start the import twice.
        m_coverDrawn = true;
        if (m_importWaitsForCover) {
            m_importWaitsForCover = false;
            // After this frame has reached the screen.
            QTimer::singleShot(0, this, [this] { importOnAppearance(); });
        }
    }
    return ViewController::eventFilter(watched, event);
}

void CenterVC::importOnAppearance()
{
    // Once this turn's saves have landed, the list is what the store holds.
    QTimer::singleShot(0, [] { StopPoint::reached("listed"); });
    // On false the list is not reloaded, and the cover and animation stay where they are.
    if (!SeedImport::importOnAppearance())
        return;
    reloadTable();
    if (m_loadingAnimationView) {
        m_loadingAnimationView->stopAnimating();
        m_loadingAnimationView->hide();
        // Hidden now, and deleted once control returns to the event loop.
        m_loadingAnimationView->deleteLater();
    }
    if (m_imageViewOf) {
        m_imageViewOf->hide();
        m_imageViewOf->deleteLater();
    }
    // Any notices queued by now are shown after the cover is hidden.
    showStoreNotices();
}

void CenterVC::addUniqueObserver(const void *observer, std::function<void()> selector, const QString &name,
                                 const void *object)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Removing by the same observer, name and object before adding makes the registration unique;
    // an empty selector is registered but does nothing.
    center.removeObserver(observer, name, object);
    center.addObserver(observer, name, object, [selector = std::move(selector)](const Notification &) {
        if (selector)
            selector();
    });
}

void CenterVC::showElementsOnScreen()
{
    // Cleared first, so a title that matches no filter and no category leaves an empty grid.
    m_arrayOfObjectsToShowOnScreen.clear();
    const QString current = title();
    // The title is compared with the localized names. For example, a title equal to the localized
    // "Favorites" fetches the favorites and explains the star when there are none. A category is
    // looked up only after every built-in name fails.
    if (current == localized(QStringLiteral("My Workouts"))) {
        m_arrayOfObjectsToShowOnScreen = CoreDataHelper::getAllCustomRoutines();
        if (m_arrayOfObjectsToShowOnScreen.isEmpty())
            showAlert(localized(QStringLiteral("My Workouts")),
                      localized(QStringLiteral("Hey, looks like you haven't created any workouts yet. Go to "
                                               "create Custom Routines to Get Started")));
    } else if (current == localized(QStringLiteral("All Routines"))) {
        m_arrayOfObjectsToShowOnScreen = CoreDataHelper::getAllRoutines();
    } else if (current == localized(QStringLiteral("Favorites"))) {
        m_arrayOfObjectsToShowOnScreen = CoreDataHelper::getFavoriteRoutines();
        if (m_arrayOfObjectsToShowOnScreen.isEmpty())
            showAlert(localized(QStringLiteral("Favorites")),
                      localized(QStringLiteral("To add a workout to your favorites just press the star that is on "
                                               "the right of the workout. When pressed, these workouts (custom & "
                                               "presets) will then appear here in your personal favorites "
                                               "collection")));
    } else if (current == localized(QStringLiteral("Easy Routines"))) {
        m_arrayOfObjectsToShowOnScreen = CoreDataHelper::getEasyRoutines();
    } else if (current == localized(QStringLiteral("Medium Routines"))) {
        m_arrayOfObjectsToShowOnScreen = CoreDataHelper::getMediumRoutines();
    } else if (current == localized(QStringLiteral("Hard Routines"))) {
        m_arrayOfObjectsToShowOnScreen = CoreDataHelper::getHardRoutines();
    } else if (Categories *category = CoreDataHelper::GetCategoriesWithName(current)) {
        m_arrayOfObjectsToShowOnScreen = category->haveRoutines();
    }
    setTitle(localized(current));
}

void CenterVC::reloadTable()
{
    showElementsOnScreen();
    if (m_myCollectionView)
        m_myCollectionView->reloadData();
}

void CenterVC::showStoreNotices()
{
    for (const StoreNotices::Notice &notice : StoreNotices::take())
        showAlert(notice.title, notice.message, QDir::toNativeSeparators(notice.path));
}

void CenterVC::showSaveFailed()
{
    const StoreNotices::Notice notice = StoreNotices::saveFailed();
    showAlert(notice.title, notice.message);
}

void CenterVC::showAlert(const QString &title, const QString &subtitle, const QString &selectable)
{
    auto *alert = new AlertView;
    alert->setSelectableText(selectable);
    alert->showOver(this, title, subtitle, QStringLiteral("OK"));
}

void CenterVC::openLeftMenu()
{
    PanelButtons::openLeftPanel(this);
}

void CenterVC::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}

int CenterVC::numberOfItemsInSection(CollectionView *, int)
{
    // One section, with one card per listed routine.
    return int(m_arrayOfObjectsToShowOnScreen.size());
}

QSizeF CenterVC::sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &)
{
    // Cards span the grid's width; their height follows the device's card layout.
    return QSizeF(collectionView->width(), CellsInterface::current().cell.height());
}

QMarginsF CenterVC::insetForSectionAtIndex(CollectionView *, int)
{
    return {};
}

CollectionViewCell *CenterVC::cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    const int row = indexPath.row();
    // Row 0 is even and blue, row 1 odd and orange.
    const bool odd = row % 2 == 1;
    auto *cell = static_cast<Cells *>(collectionView->dequeueReusableCell(odd ? oddCard : evenCard, indexPath));

    // The image edition uses the design orange and puts both colors at 0.2 alpha; the other
    // edition draws opaque cards with the darker orange.
    QColor background = odd ? (m_hasImageBackground ? oddCardColor : oddOpaqueCardColor) : evenCardColor;
    background.setAlphaF(m_hasImageBackground ? translucentCardAlpha : 1.0);
    cell->setBackgroundColor(background);

    cell->setDelegate(this);
    // A reused card still shows its last routine, so every text and picture is cleared; a routine
    // with fewer positions than thumbnails leaves the rest blank.
    cell->titleName()->clear();
    cell->cycleNumbers()->clear();
    cell->difficulty()->clear();
    for (int i = 0; i < Cells::ThumbnailCount; ++i) {
        cell->shapeName(i)->clear();
        cell->shapeNumber(i)->clear();
        cell->shapeImage(i)->setImage({});
    }

    // value returns null for a row past the list's end, and the card then gets an empty star and
    // no texts.
    Routine *routine = m_arrayOfObjectsToShowOnScreen.value(row);
    cell->favoriteImageView()->setImageNamed(isFavorite(routine) ? favoriteOn : favoriteOff);
    cell->setRoutine(routine);
    cell->setIndexPathOfCell(indexPath);

    if (routine) {
        cell->titleName()->setText(localized(routine->titleName()));
        cell->cycleNumbers()->setText(
            QStringLiteral("%1: %2").arg(localized(QStringLiteral("Cycles")), numberText(routine->cyclesNumber())));
        const QString difficulty = localized(routine->difficultyLevel());
        // The tablet shows the level alone; the phone puts the localized "Difficulty" before it.
        cell->difficulty()->setText(Device::isPad() ? difficulty
                                                    : QStringLiteral("%1: %2").arg(
                                                          localized(QStringLiteral("Difficulty")), difficulty));
        const QList<Pozitions *> positions = routine->havePositions();
        // Every slot's code row in one fetch; what has no identifier to look up by is
        // fetched on its own.
        const QHash<qint64, Sets *> codes = CoreDataHelper::getSetsByExercise(routine);
        // The map is used only when both the routine and the slot's exercise have an identifier;
        // otherwise getSetsWith fetches that slot's row alone.
        const bool keyed = routine->entity_id().has_value();
        // At most ThumbnailCount slots are shown, and a slot without an exercise stays blank.
        for (int i = 0; i < Cells::ThumbnailCount && i < positions.size(); ++i) {
            Exercise *exercise = positions.at(i)->containsExercise();
            if (!exercise)
                continue;
            cell->shapeName(i)->setText(localized(exercise->titleText()));
            const std::optional<qint64> exerciseId = exercise->entity_id();
            Sets *code = keyed && exerciseId ? codes.value(*exerciseId) : CoreDataHelper::getSetsWith(exercise, routine);
            if (code)
                cell->shapeNumber(i)->setText(code->time());
            cell->shapeImage(i)->setImageNamedAtViewSize(exercise->imagePng());
        }
    }

    // The flag lives on the cell, so a reused card gets its inner shadow once rather than once per
    // showing.
    if (!cell->hasShadow()) {
        cell->setHasShadow(true);
        InnerShadow::addTo(cell->backGroundWithPics(), InnerShadow::AllSides, shadowDepth, shadowColor);
    }

    // Only the image edition recolors: the labels turn black and the panels translucent grey.
    if (m_hasImageBackground) {
        for (Label *label : {cell->titleName(), cell->cycleNumbers(), cell->difficulty()})
            label->setTextColor(Qt::black);
        cell->backGroundWithPics()->setBackgroundColor(translucentPanelColor);
        for (int i = 0; i < Cells::ThumbnailCount; ++i)
            cell->shapeView(i)->setBackgroundColor(translucentPanelColor);
    }
    return cell;
}

void CenterVC::didSelectItemAtIndexPath(CollectionView *, const IndexPath &indexPath)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *player = new NewRoutines;
    // A row past the list's end hands the player a null routine.
    player->setObiectRutina(m_arrayOfObjectsToShowOnScreen.value(indexPath.row()));
    navigation->pushViewController(player, true);
}

void CenterVC::didpressedLikeonRoutine(Cells *cell, Routine *routine, const IndexPath &)
{
    if (!routine)
        return;
    const bool wasFavorite = isFavorite(routine);
    routine->setIsFavorite(wasFavorite ? 0 : 1);
    if (!CoreDataHelper::Save()) {
        // The store kept the old mark, and so does the star.
        showSaveFailed();
        return;
    }
    cell->favoriteImageView()->setImageNamed(wasFavorite ? favoriteOff : favoriteOn);
    // On the Favorites screen the list is fetched again, so a routine just unstarred leaves it.
    if (title() == localized(QStringLiteral("Favorites"))) {
        m_arrayOfObjectsToShowOnScreen = CoreDataHelper::getFavoriteRoutines();
        m_myCollectionView->reloadData();
    }
}

void CenterVC::didpressedEditonRoutine(Cells *, Routine *routine, const IndexPath &)
{
    auto *alert = new AlertView;
    // The buttons hold a guarded pointer to the controller, so a press after it is destroyed does
    // nothing.
    alert->addButton(QStringLiteral("Edit"), [self = QPointer<CenterVC>(this), routine] {
        if (self)
            self->editRoutine(routine);
    });
    alert->addButton(QStringLiteral("Delete"), [self = QPointer<CenterVC>(this), routine] {
        if (self)
            self->confirmDeletion(routine);
    });
    alert->showOver(this, QStringLiteral("Edit or Delete"), QStringLiteral("Please select an option"),
                    QStringLiteral("Close"));
}

void CenterVC::editRoutine(Routine *routine)
{
    // The editor holds at most eight exercises; the user hears that before a longer
    // routine is copied shorter.
    const qsizetype length = routine ? routine->havePositions().size() : 0;
    // A routine of slotCount positions or fewer opens straight in the editor. A longer one first
    // gets an alert, whose Edit opens it and whose Cancel leaves it unopened.
    if (length <= CreateCustomRoutinesVC::slotCount) {
        openEditor(routine);
        return;
    }
    auto *alert = new AlertView;
    alert->addButton(QStringLiteral("Edit"), [self = QPointer<CenterVC>(this), routine] {
        if (self)
            self->openEditor(routine);
    });
    alert->showOver(this, localized(QStringLiteral("Too many exercises")),
                    QStringLiteral("This routine has %1 exercises. A routine of your own holds at most %2, so your "
                                   "copy keeps the first %2.")
                        .arg(length)
                        .arg(CreateCustomRoutinesVC::slotCount),
                    QStringLiteral("Cancel"));
}

void CenterVC::openEditor(Routine *routine)
{
    auto *editor = new CreateCustomRoutinesVC;
    editor->setMyRoutine(routine);
    // The editor comes in its own navigation controller, presented over this screen.
    presentViewController(new NavigationController(editor), true);
}

void CenterVC::confirmDeletion(Routine *routine)
{
    auto *alert = new AlertView;
    alert->addButton(QStringLiteral("YES"), [self = QPointer<CenterVC>(this), routine] {
        if (!self)
            return;
        // A null routine skips the deletion, but the save and the reload still run.
        if (routine)
            CoreDataHelper::ManagedObjectContext()->deleteObject(routine);
        const bool saved = CoreDataHelper::Save();
        // After a failed save the store still holds the routine, and the list shows it.
        self->showElementsOnScreen();
        self->m_myCollectionView->reloadData();
        if (!saved)
            self->showSaveFailed();
    });
    alert->showOver(this, QStringLiteral("Delete Routine"), QStringLiteral("Are you sure you want to delete this routine?"),
                    QStringLiteral("No"));
}
