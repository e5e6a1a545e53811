/*
 * Shows every exercise of the bundled JSON catalogue as a grid of AddExCell and keeps the
 * selection in three places that move together: each exercise's timesAddedInCustom, the total
 * m_totalExercitii and the list m_exSelected. viewDidLoad clears the list and loads the catalogue,
 * counting in the exercises already in the routine. Only then does it build the total bar and the
 * grid. Plus and minus presses update all three and the pressed cell directly. Save hands the list
 * to the delegate and pops the screen.
 */
#include "AddExercisesVC.h"

#include "AddExCell.h"
#include "AlertView.h"
#include "Bundle.h"
#include "Button.h"
#include "CollectionView.h"
#include "CustomExerciseDelegate.h"
#include "Device.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "PlainBarButton.h"
#include "StringTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
const QString cellIdentifier = QStringLiteral("AddExCell");
const QString totalFormat = QStringLiteral("%1 exercises selected");
constexpr int totalBarHeight = 44;
constexpr double gridSpacing = 8;
const QColor totalBarColor(12, 155, 199);
const QColor gridBackground(240, 240, 240);

// A count of 3 reads "x3" on the badge.
QString badgeText(qint32 count)
{
    return QStringLiteral("x%1").arg(count);
}
} // namespace

Button *AddExercisesVC::saveButton() const
{
    return PlainBarButton::buttonOf(const_cast<AddExercisesVC *>(this)->navigationItem()->rightBarButtonItem());
}

void AddExercisesVC::viewDidLoad()
{
    // loadCatalogue appends the preselected exercises it finds to this list, so the list starts
    // empty.
    m_exSelected.clear();
    // The rule is shown only when the screen opens with nothing preselected.
    if (m_alreadySelectedExercises.isEmpty()) {
        auto *alert = new AlertView;
        alert->showOver(this, localized(QStringLiteral("Custom Workouts")),
                        localized(QStringLiteral("You need to select at least 5 exercises and a maximum of 8 "
                                                 "exercises to create a routine")),
                        localized(QStringLiteral("Got It")));
    }
    loadCatalogue();
    navigationItem()->setRightBarButtonItem(
        PlainBarButton::make(localized(QStringLiteral("Save")), [this] { saveExercises(); }));

    QWidget *container = view();
    m_totalExercitiiSelected = new Button(container);
    m_totalExercitiiSelected->setBackgroundColor(totalBarColor);
    m_totalExercitiiSelected->setTitleColor(Qt::white);
    m_totalExercitiiSelected->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 15));

    m_myCollectionView = new CollectionView(container);
    m_myCollectionView->setBackgroundColor(gridBackground);
    m_myCollectionView->setMinimumLineSpacing(gridSpacing);
    m_myCollectionView->setMinimumInteritemSpacing(gridSpacing);
    m_myCollectionView->setSectionInset(QMarginsF(gridSpacing, gridSpacing, gridSpacing, gridSpacing));
    m_myCollectionView->registerClass(cellIdentifier, [] { return new AddExCell; });
    layoutScreen();
    // Runs after loadCatalogue, so the bar opens with the preselected count, e.g. "3 exercises
    // selected".
    showTotal();
    m_myCollectionView->setDelegate(this);
    // Both are set last, once m_exercitii is filled and the grid has its geometry.
    m_myCollectionView->setDataSource(this);
}

void AddExercisesVC::viewWillAppear(bool)
{
    // The container gives the view its height only once the screen is placed.
    layoutScreen();
}

void AddExercisesVC::layoutScreen()
{
    const QWidget *container = view();
    // The bar takes the bottom 44 points and the grid the rest: in a view 568 high the bar starts
    // at 524.
    m_totalExercitiiSelected->setGeometry(0, container->height() - totalBarHeight, container->width(),
                                          totalBarHeight);
    m_myCollectionView->setGeometry(0, 0, container->width(), container->height() - totalBarHeight);
}

void AddExercisesVC::loadCatalogue()
{
    // The catalogue file is part of the app; a missing or damaged one lists nothing.
    QFile file(Bundle::pathForResource(QStringLiteral("exercise"), QStringLiteral("json")));
    QJsonArray elements;
    if (file.open(QIODevice::ReadOnly))
        elements = QJsonDocument::fromJson(file.readAll()).array();

    ExercitiuList exercises;
    for (const QJsonValue &element : std::as_const(elements)) {
        if (!element.isObject())
            continue;
        std::shared_ptr<Exercitiu> exercise = Exercitiu::fromDictionary(element.toObject().toVariantMap());
        // The store keeps an exercise by its identifier; one without could not stand in a routine.
        if (!exercise->entity_id)
            continue;
        // Each entry of the preselected list that carries this exercise's identifier adds one. An
        // exercise listed twice therefore starts at a count of 2, adds 2 to the total and is
        // appended to m_exSelected once per match. The counts go onto the catalogue's own object,
        // which is what m_exSelected then holds.
        for (const std::shared_ptr<Exercitiu> &row : std::as_const(m_alreadySelectedExercises)) {
            if (row && row->entity_id && row->entity_id == exercise->entity_id) {
                ++exercise->timesAddedInCustom;
                ++m_totalExercitii;
                m_exSelected.append(exercise);
            }
        }
        exercises.append(exercise);
    }
    // The sort runs after the counting, so m_exSelected stays in file order. The stable sort keeps
    // file order among equal titles, and the grid's item numbers index this sorted list.
    std::stable_sort(exercises.begin(), exercises.end(),
                     [](const auto &a, const auto &b) { return a->titleText < b->titleText; });
    m_exercitii = exercises;
}

void AddExercisesVC::showTotal()
{
    if (m_totalExercitiiSelected)
        m_totalExercitiiSelected->setTitle(totalFormat.arg(m_totalExercitii));
}

int AddExercisesVC::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_exercitii.size());
}

QSizeF AddExercisesVC::sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &)
{
    // Two columns on a phone, four on a tablet.
    const int columns = Device::isPad() ? 4 : 2;
    // There are three gaps per row on a phone, two insets and one between. A 375-wide grid gives
    // (375 - 24) / 2 = 175.5, floored to a 175 by 205 cell; a 768-wide tablet grid gives (768 -
    // 40) / 4 = 182.
    const double width = (collectionView->width() - gridSpacing * (columns + 1)) / columns;
    return QSizeF(std::floor(width), std::floor(width) + 30);
}

CollectionViewCell *AddExercisesVC::cellForItemAtIndexPath(CollectionView *collectionView,
                                                           const IndexPath &indexPath)
{
    // The cast holds because viewDidLoad registered cellIdentifier with an AddExCell factory.
    auto *cell = static_cast<AddExCell *>(collectionView->dequeueReusableCell(cellIdentifier, indexPath));
    const std::shared_ptr<Exercitiu> &exercise = m_exercitii.at(indexPath.item);
    Label *badge = cell->multiplicatorEx();
    // A reused cell still carries the last exercise's badge, so text and style are reset before
    // the count decides whether the badge shows.
    badge->setText(QString());
    badge->setBackgroundColor(QColor(255, 149, 0));
    badge->setTextColor(Qt::white);
    badge->layer()->setCornerRadius(5);
    badge->layer()->setMasksToBounds(true);
    // These are set on every hand-out, so a reused cell's buttons report this item and not the one
    // the cell showed before.
    cell->delegate = this;
    cell->indexPathOfCell = indexPath;
    cell->pozaShape()->setImageNamedAtViewSize(exercise->imagePng);
    cell->numeShape()->setText(exercise->titleText);
    if (exercise->timesAddedInCustom <= 0) {
        badge->hide();
    } else {
        badge->show();
        badge->setText(badgeText(exercise->timesAddedInCustom));
    }
    return cell;
}

void AddExercisesVC::didpressedPlusatIndexPath(AddExCell *cell, const IndexPath &indexPath)
{
    // With eight already chosen, the ninth is refused: a total of 8 shows the alert and changes
    // nothing, while a total of 7 goes on to 8.
    if (m_totalExercitii > maximumExercises - 1) {
        auto *alert = new AlertView;
        alert->showOver(this, localized(QStringLiteral("Too many exercises")),
                        localized(QStringLiteral("You can add a maximum of 8 exercises to a routine")),
                        localized(QStringLiteral("OK")));
        return;
    }
    const std::shared_ptr<Exercitiu> &exercise = m_exercitii.at(indexPath.item);
    ++exercise->timesAddedInCustom;
    // contains compares the shared pointers, so an exercise pressed twice is listed once and its
    // repeats live in timesAddedInCustom.
    if (!m_exSelected.contains(exercise))
        m_exSelected.append(exercise);
    cell->multiplicatorEx()->show();
    cell->multiplicatorEx()->setText(badgeText(exercise->timesAddedInCustom));
    ++m_totalExercitii;
    showTotal();
}

void AddExercisesVC::didpressedMinusatIndexPath(AddExCell *cell, const IndexPath &indexPath)
{
    const std::shared_ptr<Exercitiu> &exercise = m_exercitii.at(indexPath.item);
    // A minus at zero is ignored, so no count or total goes below what was added.
    if (exercise->timesAddedInCustom <= 0)
        return;
    --exercise->timesAddedInCustom;
    --m_totalExercitii;
    if (exercise->timesAddedInCustom > 0) {
        cell->multiplicatorEx()->setText(badgeText(exercise->timesAddedInCustom));
    } else {
        cell->multiplicatorEx()->hide();
        cell->multiplicatorEx()->setText(QString());
        // removeAll drops every entry of this exercise, including repeats appended by
        // loadCatalogue.
        m_exSelected.removeAll(exercise);
    }
    showTotal();
}

void AddExercisesVC::saveExercises()
{
    // Without a delegate, Save does nothing and the screen stays.
    if (!m_delegateForReturningSelectedExercises)
        return;
    m_delegateForReturningSelectedExercises->showSelectedExercise(m_exSelected);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
