/*
 * Lists one card per saved routine total and opens the detail screen for a tapped card.
 * viewDidLoad registers the card factory, loads all totals through CoreDataHelper and reloads the
 * list. When there are none, viewDidAppear shows an alert whose OK opens the right panel. Each
 * card is dequeued under "Cells", coloured by row parity and filled by fillCard.
 */
#include "WorkoutsProgress.h"

#include "AlertView.h"
#include "Button.h"
#include "Cells.h"
#include "ContainerView.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Device.h"
#include "Exercise.h"
#include "ImageView.h"
#include "InnerShadow.h"
#include "Label.h"
#include "PanelButtons.h"
#include "Pozitions.h"
#include "Routine.h"
#include "StringTable.h"
#include "Total_Time_Routines.h"
#include "Utils.h"
#include "WorkoutDetailViewController.h"
#include "WorkoutsProgressCard.h"

namespace {
const QColor workoutsBackground(22, 27, 44);
const QColor collectionBackground(36, 36, 36);
const QString cardIdentifier = QStringLiteral("Cells");
const QString secondCardIdentifier = QStringLiteral("Cells2");
constexpr double shadowDepth = 17.5;
// Black at 27% opacity: 0.27 × 255 = 68.85 rounds to 69.
const QColor shadowColor(0, 0, 0, qRound(0.27 * 255));

// A missing value prints as 0, and the value is cut to 32 bits.
QString numberText(const std::optional<qint64> &value)
{
    return QString::number(qint32(value.value_or(0)));
}
} // namespace

// The design's orange (230,119,30) and yellow (230,209,30) left the white texts at 3.0:1 and
// 1.6:1; the same hues darkened to 3:1.
const QColor WorkoutsProgress::evenCardColor(213, 108, 24);
const QColor WorkoutsProgress::oddCardColor(153, 138, 17);

WorkoutsProgress::WorkoutsProgress(QObject *parent)
    : ViewController(parent)
{
}

void WorkoutsProgress::loadView()
{
    // Keeps the collection view filling the root, and guards calls made before it exists.
    auto *root = new ContainerView([this] {
        if (m_myCollectionView)
            m_myCollectionView->setGeometry(view()->rect());
    });
    root->resize(Device::screenSize());
    setView(root);

    m_myCollectionView = new CollectionView(root);
    m_myCollectionView->setGeometry(root->rect());
    // Zero spacing, so the cards touch.
    m_myCollectionView->setMinimumLineSpacing(0);
    m_myCollectionView->setMinimumInteritemSpacing(0);
    m_myCollectionView->setDelegate(this);
    m_myCollectionView->setDataSource(this);
}

void WorkoutsProgress::viewDidLoad()
{
    PanelButtons::installRightButton(this, [this] { openRightMenu(); });
    setTitle(localized(QStringLiteral("Workouts Progress")));
    static_cast<View *>(view())->setBackgroundColor(workoutsBackground);
    // Every card comes from "Cells"; the phone's second identifier stays registered
    // for the same card.
    m_myCollectionView->registerClass(cardIdentifier, [] { return WorkoutsProgressCard::make(); });
    if (!Device::isPad())
        m_myCollectionView->registerClass(secondCardIdentifier, [] { return WorkoutsProgressCard::make(); });
    // Read once here; later changes to the stored totals show only after a new load.
    m_arrayOfRoutines = CoreDataHelper::getAllTotalTimes();
    // The alert covers the window, which the view only has once it is shown.
    m_alertPending = m_arrayOfRoutines.isEmpty();
    m_myCollectionView->setBackgroundColor(collectionBackground);
    m_myCollectionView->reloadData();
}

// Shows the empty-list alert once; the flag is cleared first so a later appearance does not repeat
// it.
void WorkoutsProgress::viewDidAppear(bool animated)
{
    Q_UNUSED(animated)
    if (!m_alertPending)
        return;
    m_alertPending = false;
    auto *alert = new AlertView;
    alert->addButton(QStringLiteral("OK"), [this] { openRightMenu(); });
    alert->showOver(this, QStringLiteral("There are no workouts"),
                    QStringLiteral("First you need to workout at least one routine before accessing informations!"),
                    QString());
}

void WorkoutsProgress::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}

// The section is ignored, so any section asked reports every routine.
int WorkoutsProgress::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView)
    Q_UNUSED(section)
    return int(m_arrayOfRoutines.size());
}

CollectionViewCell *WorkoutsProgress::cellForItemAtIndexPath(CollectionView *collectionView,
                                                              const IndexPath &indexPath)
{
    // Always dequeues under "Cells", on either device.
    auto *card = static_cast<Cells *>(collectionView->dequeueReusableCell(cardIdentifier, indexPath));
    // A row with no record returns the card as dequeued, unfilled.
    if (Total_Time_Routines *totals = m_arrayOfRoutines.value(indexPath.item))
        fillCard(card, indexPath.item, totals);
    return card;
}

// Resets what a reused card may still carry. The like and edit controls and their images are
// hidden, thumbnails past the routine's positions are hidden, and the shadow is added once.
void WorkoutsProgress::fillCard(Cells *card, int row, Total_Time_Routines *totals) const
{
    // Row 0 gets the even colour, row 1 the odd one, and so on alternately.
    card->setBackgroundColor(row % 2 ? oddCardColor : evenCardColor);
    for (QWidget *part : {static_cast<QWidget *>(card->likeAction()), static_cast<QWidget *>(card->editAction()),
                          static_cast<QWidget *>(card->favoriteImageView()),
                          static_cast<QWidget *>(card->editImageView())})
        part->hide();

    Routine *routine = totals->forRutina();
    card->titleName()->setText(routine ? routine->titleName() : QString());
    const auto line = [](const char *caption, const QString &value) {
        return QStringLiteral("%1: %2").arg(localized(QString::fromLatin1(caption)), value);
    };
    const Utils &utils = Utils::sharedTevvyUser();
    const qint32 length = qint32(totals->workoutLength().value_or(0));
    // Length minus pause, worked as on the detail screen: 3600 − 600 gives "00:50:00".
    const qint32 performing = qint32(quint32(length) - quint32(qint32(totals->totalPause().value_or(0))));
    card->cycleNumbers()->setText(line("Total Cycles", numberText(totals->cyclesFinished())));
    // The card's difficulty label carries the calorie total.
    card->difficulty()->setText(line("Total Calories", numberText(totals->caloriesBurned())));
    card->performingTime()->setText(
        line("Performing Time", utils.calculateHoursMinutesAndSecondsFromSeconds(performing)));
    card->workoutLength()->setText(line("Length", utils.calculateHoursMinutesAndSecondsFromSeconds(length)));
    const Date_Workouts *last = totals->dateLast();
    // The localized caption, then month/day,year; with no last date the numbers are empty.
    card->lastDate()->setText(QStringLiteral("%1 %2/%3,%4")
                                  .arg(localized(QStringLiteral("last Workout:")),
                                       last ? numberText(last->month()) : QString(),
                                       last ? numberText(last->day()) : QString(),
                                       last ? numberText(last->year()) : QString()));

    const QList<Pozitions *> positions = routine ? routine->havePositions() : QList<Pozitions *>();
    // Walks every thumbnail slot, not just the routine's positions, so the leftover slots get
    // hidden.
    for (int i = 0; i < Cells::ThumbnailCount; ++i) {
        Exercise *exercise = i < positions.size() ? positions.at(i)->containsExercise() : nullptr;
        // Thumbnails past the routine's positions would show what a reused card held before.
        card->shapeView(i)->setVisible(exercise);
        if (!exercise)
            continue;
        card->shapeName(i)->setText(exercise->titleText());
        // The exercise's repetition sum within this routine.
        card->shapeNumber(i)->setText(QString::number(CoreDataHelper::getRepsSumForExercise(exercise, routine)));
        card->shapeImage(i)->setImageNamedAtViewSize(exercise->imagePng());
    }

    // The flag marks a card that already has its inner shadow, so reuse does not stack another
    // one.
    if (!card->hasShadow()) {
        card->setHasShadow(true);
        InnerShadow::addTo(card->backGroundWithPics(), InnerShadow::AllSides, shadowDepth, shadowColor);
    }
}

// Full view width and one fixed card height for every row.
QSizeF WorkoutsProgress::sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    Q_UNUSED(collectionView)
    Q_UNUSED(indexPath)
    return QSizeF(view()->width(), WorkoutsProgressCard::height());
}

// A tap on a row with a record presents a new detail controller for it, animated. The record is
// set first so the detail can read it when its view loads.
void WorkoutsProgress::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    Q_UNUSED(collectionView)
    Total_Time_Routines *totals = m_arrayOfRoutines.value(indexPath.item);
    if (!totals)
        return;
    auto *detail = new WorkoutDetailViewController;
    detail->setTotalTimesRoutine(totals);
    presentViewController(detail, true);
}
