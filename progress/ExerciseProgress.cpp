/*
 * Shows a scrolling list of the exercises the store returns, one fixed-height cell per exercise,
 * each with its picture, title and summed repetitions. loadView builds the root container and the
 * collection view, and the container's layout callback keeps the list filling the root.
 * viewDidLoad registers the cell class, loads the exercises and reloads the list. When nothing
 * comes back it sets a flag that viewDidAppear consumes once, to show an alert whose button opens
 * the right panel. The controller is its own data source and delegate, so the count and the cells
 * both read m_arrayOfExercises.
 */
#include "ExerciseProgress.h"

#include "AlertView.h"
#include "CollectionView.h"
#include "ContainerView.h"
#include "CoreDataHelper.h"
#include "Device.h"
#include "Exercise.h"
#include "ExerciseProgressCellsCollectionViewCell.h"
#include "ImageView.h"
#include "Label.h"
#include "PanelButtons.h"
#include "StringTable.h"

namespace {
const QColor exercisesBackground(22, 27, 44);
constexpr double cellHeight = 60;
constexpr double cellSpacing = 2;
} // namespace

ExerciseProgress::ExerciseProgress(QObject *parent)
    : ViewController(parent)
{
}

void ExerciseProgress::loadView()
{
    // The null check covers a layout call made before the collection view below exists; after
    // that, each layout stretches the list over the root's rect.
    auto *root = new ContainerView([this] {
        if (m_myCollectionView)
            m_myCollectionView->setGeometry(view()->rect());
    });
    root->setBackgroundColor(exercisesBackground);
    root->resize(Device::screenSize());
    setView(root);

    m_myCollectionView = new CollectionView(root);
    m_myCollectionView->setGeometry(root->rect());
    // Only rows are spaced, by 2 points; with no inter-item spacing, two half-width cells on a
    // tablet fit side by side in one row.
    m_myCollectionView->setMinimumLineSpacing(cellSpacing);
    m_myCollectionView->setMinimumInteritemSpacing(0);
    m_myCollectionView->setDelegate(this);
    m_myCollectionView->setDataSource(this);
}

void ExerciseProgress::viewDidLoad()
{
    setTitle(localized(QStringLiteral("Exercises Progress")));
    PanelButtons::installRightButton(this, [this] { openRightMenu(); });
    // Registration has to come before reloadData, because cellForItemAtIndexPath dequeues cells by
    // this same identifier.
    m_myCollectionView->registerClass(ExerciseProgressCellsCollectionViewCell::reuseIdentifier(),
                                      [] { return new ExerciseProgressCellsCollectionViewCell; });
    m_arrayOfExercises = CoreDataHelper::getAllExercisesWithDateWorkouts();
    // The alert covers the window, which the view only has once it is shown.
    m_alertPending = m_arrayOfExercises.isEmpty();
    m_myCollectionView->reloadData();
}

void ExerciseProgress::viewDidAppear(bool animated)
{
    Q_UNUSED(animated)
    if (!m_alertPending)
        return;
    // Cleared before showing, so a later appearance of the screen does not raise the alert again.
    m_alertPending = false;
    auto *alert = new AlertView;
    // Dismissing the alert takes the user straight to the right menu, as the screen has nothing to
    // show.
    alert->addButton(QStringLiteral("OK"), [this] { openRightMenu(); });
    alert->showOver(this, QStringLiteral("There is no progress"),
                    QStringLiteral("First you need to workout before accessing informations!"), QString());
}

void ExerciseProgress::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}

int ExerciseProgress::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    // The list has one section, so the count is simply the number of loaded exercises.
    Q_UNUSED(collectionView)
    Q_UNUSED(section)
    return int(m_arrayOfExercises.size());
}

CollectionViewCell *ExerciseProgress::cellForItemAtIndexPath(CollectionView *collectionView,
                                                              const IndexPath &indexPath)
{
    auto *cell = static_cast<ExerciseProgressCellsCollectionViewCell *>(collectionView->dequeueReusableCell(
        ExerciseProgressCellsCollectionViewCell::reuseIdentifier(), indexPath));
    // QList::value gives a null pointer for an index outside the list, so a stale index yields an
    // unfilled cell instead of an out-of-range read.
    Exercise *exercise = m_arrayOfExercises.value(indexPath.item);
    if (!exercise)
        return cell;
    cell->titleName()->setText(exercise->titleText());
    // The total is asked of the store each time a cell is filled, so scrolling back to a cell
    // queries it again.
    const qint32 sum = CoreDataHelper::getRepsSumForExercise(exercise);
    cell->numberOfReps()->setText(QStringLiteral("%1 %2").arg(sum).arg(localized(QStringLiteral("reps/time done"))));
    cell->myImageView()->setImageNamedAtViewSize(exercise->imagePng());
    return cell;
}

QSizeF ExerciseProgress::sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    Q_UNUSED(collectionView)
    Q_UNUSED(indexPath)
    const double width = view()->width();
    // On a tablet two cells share a row: a 1024-point-wide view gives 512 by 60 cells. On a phone
    // each cell spans the full width.
    return QSizeF(Device::isPad() ? width / 2 : width, cellHeight);
}
