/*
 * Runs the custom-routine editor, which has a title field, an Add Exercises button that pushes a
 * chooser, and a reorderable table of the chosen exercises. Each exercise needs a repetition or
 * time code picked from a two-column picker sheet. Three parallel lists describe the rows: the
 * shared exercise objects, a mark per slot set to 1 once a code is picked, and the code text per
 * slot. The last two always hold slotCount entries, and every move or delete changes all three
 * together. An existing routine fills the lists in viewDidLoad, and saveRoutine checks them before
 * handing a Rutina to the next step.
 */
#include "CreateCustomRoutinesVC.h"

#include "AddExercisesVC.h"
#include "AlertView.h"
#include "Button.h"
#include "CreateCustomRoutinesTableViewCell.h"
#include "Device.h"
#include "Exercise.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NextStepVC.h"
#include "PickerSheet.h"
#include "PickerView.h"
#include "PickerViewDataSource.h"
#include "PlainBarButton.h"
#include "PlayedRoutine.h"
#include "ReorderTableView.h"
#include "RepetitionCode.h"
#include "Routine.h"
#include "Rutina.h"
#include "StringTable.h"
#include "TooltipSequence.h"

#include <QHash>
#include <QLineEdit>

namespace {
// Key under which viewDidLoad registers the row class and under which cellForRowAtIndexPath
// dequeues it; both places must use this same string.
const QString rowCellIdentifier = QStringLiteral("CreateCustomRoutinesTableViewCell");
const QColor rowColor(12, 155, 199);
// The design's orange (255,149,0) left the white title at 2.2:1; the same hue darkened to 3:1.
const QColor addButtonColor(206, 120, 0);
const QColor helpColor(0, 122, 255);
constexpr int margin = 15;
constexpr int fieldTop = 12;
constexpr int fieldHeight = 36;
constexpr int addButtonTop = 110;
constexpr int addButtonHeight = 40;
constexpr int helpAbove = 50;
constexpr int helpWidth = 100;
constexpr int helpHeight = 20;
constexpr int tableGap = 12;
constexpr int tabletContentWidth = 540;
// Rows of the picker's first component: row 0 chooses repetitions and row 1 chooses times. Both
// didSelectRow and selectCode read the component through these values.
constexpr int repsColumn = 0;
constexpr int timedColumn = 1;
constexpr double tooltipWidth = 260;

// One empty code per slot. Because the list has a fixed length, a row index can be written
// directly without growing the list.
QStringList emptySlots()
{
    return QStringList(CreateCustomRoutinesVC::slotCount, QString());
}

// One 0 mark per slot, meaning no code has been chosen for that row yet.
QList<int> clearMarks()
{
    return QList<int>(CreateCustomRoutinesVC::slotCount, 0);
}

// Moves one element of a list as a drag moves a row: the ones between shift one place.
template<typename List>
void moveElement(List &list, int from, int to)
{
    // Out-of-range or equal indices leave the list untouched, because QList::move needs both
    // indices to be valid. For example, moving 0 to 2 turns A,B,C,D into B,C,A,D.
    if (from < 0 || to < 0 || from >= list.size() || to >= list.size() || from == to)
        return;
    list.move(from, to);
}
} // namespace

// The mark and code lists start at full length, so indexing them is valid even before the view
// loads.
CreateCustomRoutinesVC::CreateCustomRoutinesVC()
    : m_repsSelectedArray(clearMarks())
    , m_repsArrayWithElements(emptySlots())
{
}

void CreateCustomRoutinesVC::setMyRoutine(Routine *routine)
{
    m_myRoutine = routine;
}

Routine *CreateCustomRoutinesVC::myRoutine() const
{
    return m_myRoutine;
}

Button *CreateCustomRoutinesVC::cancelButton() const
{
    // navigationItem() is not const, so this const accessor casts; viewDidLoad installs the left
    // item that the button is read from.
    return PlainBarButton::buttonOf(const_cast<CreateCustomRoutinesVC *>(this)->navigationItem()->leftBarButtonItem());
}

Button *CreateCustomRoutinesVC::nextButton() const
{
    return PlainBarButton::buttonOf(const_cast<CreateCustomRoutinesVC *>(this)->navigationItem()->rightBarButtonItem());
}

// Builds the widgets and lays them out before the table gets its delegate and data source. If a
// routine was set beforehand, its title and rows then fill the screen.
void CreateCustomRoutinesVC::viewDidLoad()
{
    QWidget *container = view();
    m_titleTextField = new QLineEdit(container);
    m_titleTextField->setFont(Font::named(QStringLiteral("HelveticaNeue"), 16));
    m_titleTextField->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid rgb(200,200,200); border-radius: 5px; padding: 0 8px; background: white; }"));
    m_addExercises = new Button(container);
    m_addExercises->setBackgroundColor(addButtonColor);
    m_addExercises->setTitleColor(Qt::white);
    m_addExercises->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 16));
    m_addExercises->layer()->setCornerRadius(6);
    m_addExercises->layer()->setMasksToBounds(true);
    connect(m_addExercises, &QAbstractButton::clicked, this, &CreateCustomRoutinesVC::addExercisesAction);
    m_myTableView = new ReorderTableView(container);
    m_myTableView->setRowHeight(CreateCustomRoutinesTableViewCell::rowHeight);
    // Every dequeued row is a CreateCustomRoutinesTableViewCell, which is what lets
    // cellForRowAtIndexPath use a static_cast.
    m_myTableView->registerClass(rowCellIdentifier, [] { return new CreateCustomRoutinesTableViewCell; });

    // 1
    m_addExercises->setTitle(localized(QStringLiteral("Add Exercises")));
    m_titleTextField->setPlaceholderText(localized(QStringLiteral("Enter Workout Name")));
    // 2
    m_repsArrayWithElements = emptySlots();
    m_repsSelectedArray = clearMarks();
    // 3
    m_helpButton = new Button(localized(QStringLiteral("Help")), container);
    m_helpButton->setTitleColor(helpColor);
    m_helpButton->setFont(Font::named(QStringLiteral("HelveticaNeue"), 14));
    connect(m_helpButton, &QAbstractButton::clicked, this, [this] { showWithBackdropButtonPressed(); });
    // 4
    m_repsArray = RepetitionCode::repsCaptions();
    m_timesArray = RepetitionCode::timedCaptions();
    m_arrayWithTimes = RepetitionCode::timedCodes();
    // 5
    connect(m_titleTextField, &QLineEdit::returnPressed, this, &CreateCustomRoutinesVC::textFieldShouldReturn);
    // Both Return and the end of editing copy the field into the stored title, so the typed name
    // is kept however editing ends. Taking it twice gives the same result.
    connect(m_titleTextField, &QLineEdit::editingFinished, this, &CreateCustomRoutinesVC::textFieldDidEndEditing);
    m_exerciseObjects.clear();
    // 6
    navigationItem()->setLeftBarButtonItem(
        PlainBarButton::make(localized(QStringLiteral("Cancel")), [this] { backButtonAction(); }));
    navigationItem()->setRightBarButtonItem(PlainBarButton::make(
        QStringLiteral("   %1").arg(localized(QStringLiteral("Next"))), [this] { saveRoutine(); }));
    // Layout needs every widget created above. The table starts at height 0 and only grows in
    // sizeTableToRows.
    layoutScreen();
    m_myTableView->setDelegate(this);
    m_myTableView->setDataSource(this);
    // 8
    if (m_myRoutine) {
        // The field and the stored name both take the routine's title, so saving without touching
        // the field keeps that title.
        m_titleTextField->setText(m_myRoutine->titleName());
        m_titleRoutineName = m_myRoutine->titleName();
        fillRowsFromRoutine();
        sizeTableToRows();
        m_myTableView->reloadData();
    }
}

void CreateCustomRoutinesVC::layoutScreen()
{
    QWidget *container = view();
    // On a 375-wide phone, content is 345 wide starting at x 15. On a tablet it is a fixed 540,
    // centred; a 768-wide view gives a left edge of 114.
    const int contentWidth = Device::isPad() ? tabletContentWidth : container->width() - 2 * margin;
    const int left = (container->width() - contentWidth) / 2;
    m_titleTextField->setGeometry(left, fieldTop, contentWidth, fieldHeight);
    m_addExercises->setGeometry(left, addButtonTop, contentWidth, addButtonHeight);
    // The help button sits one margin left of the content and 50 above the Add button, at y 60.
    m_helpButton->setGeometry(left - margin, addButtonTop - helpAbove, helpWidth, helpHeight);
    // The table's top is 110 + 40 + 12 = 162, just below the Add button.
    m_myTableView->setGeometry(left, addButtonTop + addButtonHeight + tableGap, contentWidth, 0);
}

// Rows are the routine's exercises and their codes, so an edit starts from what it edits.
void CreateCustomRoutinesVC::fillRowsFromRoutine()
{
    // The exercise list and the code list are read at the same index i, so entry i of one belongs
    // to entry i of the other.
    const PlayedRoutine played(m_myRoutine);
    // Appearances that share an identifier map to one Exercitiu, so a repeated exercise becomes
    // repeated pointers to the same object, as the chooser's output does. selectCode relies on
    // this when it redraws every copy.
    QHash<qint64, std::shared_ptr<Exercitiu>> byIdentifier;
    const QList<Exercise *> &exercises = played.exerciseArray();
    // Reading stops at slotCount rows, because the mark and code lists have only that many slots.
    for (int i = 0; i < exercises.size() && m_exerciseObjects.size() < slotCount; ++i) {
        Exercise *stored = exercises.at(i);
        // Entries without an identifier can't be grouped and are skipped.
        if (!stored || !stored->entity_id())
            continue;
        std::shared_ptr<Exercitiu> &exercise = byIdentifier[*stored->entity_id()];
        if (!exercise) {
            exercise = std::make_shared<Exercitiu>();
            exercise->descriere = stored->descriere();
            exercise->equipment = stored->equipment();
            exercise->imagePng = stored->imagePng();
            exercise->level = stored->level();
            exercise->titleText = stored->titleText();
            exercise->videoLink = stored->videoLink();
            exercise->entity_id = stored->entity_id();
            // Only the first appearance sets the code, so a later appearance of the same exercise
            // shows the code of its first one.
            exercise->numberOfRepetitions = played.eachRepetitionArray().value(i);
        }
        const int row = int(m_exerciseObjects.size());
        m_exerciseObjects.append(exercise);
        // A row counts as coded only when its code text is non-empty. An empty code leaves the
        // mark at 0, so saveRoutine will ask for it.
        if (!exercise->numberOfRepetitions.isEmpty()) {
            m_repsSelectedArray[row] = 1;
            m_repsArrayWithElements[row] = exercise->numberOfRepetitions;
        }
    }
}

void CreateCustomRoutinesVC::sizeTableToRows()
{
    const QRect frame = m_myTableView->geometry();
    const int rows = int(m_exerciseObjects.size());
    // With a 600-high view and the table top at 162, 438 pixels are available. Eight rows need 320
    // and fit; twelve rows need 480 and are cut to 438.
    const int available = view()->height() - frame.top();
    m_myTableView->resize(frame.width(), qMin(rows * CreateCustomRoutinesTableViewCell::rowHeight, available));
}

void CreateCustomRoutinesVC::textFieldShouldReturn()
{
    // Dropping focus before taking the title ends editing, just as the end-of-editing path does.
    m_titleTextField->clearFocus();
    takeTitle();
}

void CreateCustomRoutinesVC::textFieldDidEndEditing()
{
    takeTitle();
}

void CreateCustomRoutinesVC::takeTitle()
{
    m_titleRoutineName = m_titleTextField->text();
    // The screen's title follows the typed name.
    setTitle(m_titleRoutineName);
}

void CreateCustomRoutinesVC::addExercisesAction()
{
    // The chooser starts from the current rows and reports back to this object, its delegate.
    auto *chooser = new AddExercisesVC;
    chooser->setDelegateForReturningSelectedExercises(this);
    chooser->setAlreadySelectedExercises(m_exerciseObjects);
    // Without a navigation stack there is nowhere to show the chooser, so it is deleted rather
    // than left unowned.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(chooser, true);
    else
        delete chooser;
}

// Replaces every row with the returned list. Each exercise appears timesAddedInCustom times in a
// row, and all its copies share one object. All marks and codes are cleared, so each row needs a
// code again before saving.
void CreateCustomRoutinesVC::showSelectedExercise(const ExercitiuList &exercises)
{
    m_exerciseObjects.clear();
    m_repsSelectedArray = clearMarks();
    m_repsArrayWithElements = emptySlots();
    for (const std::shared_ptr<Exercitiu> &exercise : exercises) {
        if (!exercise || exercise->timesAddedInCustom <= 0)
            continue;
        for (qint32 i = 0; i < exercise->timesAddedInCustom; ++i)
            m_exerciseObjects.append(exercise);
        // The counter is reset on the shared object, so the chooser's next round counts from zero.
        exercise->timesAddedInCustom = 0;
    }
    showAlertAboutHowToEdit();
    sizeTableToRows();
    m_myTableView->reloadData();

    // One "What now?" button serves every list that comes back.
    if (!m_helpButton2) {
        m_helpButton2 = new Button(localized(QStringLiteral("What now?")), view());
        m_helpButton2->setTitleColor(helpColor);
        m_helpButton2->setFont(Font::named(QStringLiteral("HelveticaNeue"), 14));
        const QRect add = m_addExercises->geometry();
        // QRect::right() is one short of the true edge, hence the +1. With the Add button at x 15
        // and 345 wide, the edge is 360, so this button spans 275 to 375. It sticks out one margin
        // past the right edge, mirroring the first help button on the left.
        m_helpButton2->setGeometry(add.right() + 1 + margin - helpWidth, add.top() - helpAbove, helpWidth,
                                   helpHeight);
        connect(m_helpButton2, &QAbstractButton::clicked, this, [this] { showWithBackdropButtonPressed2(); });
    }
    m_helpButton2->show();
}

void CreateCustomRoutinesVC::showAlertAboutHowToEdit()
{
    auto *alert = new AlertView;
    alert->showOver(this, localized(QStringLiteral("Editing Exercises")),
                    localized(QStringLiteral("Swipe Left to delete exercise from current routine.\n Drag an exercise "
                                             "to reorder the routine and drop it wherever you want.\n Tap on exercise "
                                             "to select the number of repetitions or the time you want to do it")),
                    localized(QStringLiteral("Got It")));
}

void CreateCustomRoutinesVC::showWithBackdropButtonPressed()
{
    // The sequence is parented to this screen; showTooltips keeps it and replaces any earlier one.
    auto *tooltips = new TooltipSequence(this);
    tooltips->addTooltip(m_titleTextField,
                         localized(QStringLiteral("Think about an awesome title for your workout and type it here!")),
                         TooltipSequence::ArrowDirection::Up, tooltipWidth);
    tooltips->addTooltip(m_addExercises, localized(QStringLiteral("Add exercises to your workout taping this button.")),
                         TooltipSequence::ArrowDirection::Down, tooltipWidth);
    showTooltips(tooltips);
}

void CreateCustomRoutinesVC::showWithBackdropButtonPressed2()
{
    auto *tooltips = new TooltipSequence(this);
    tooltips->addTooltip(m_myTableView,
                         QStringLiteral("You have to add how many reps or time to each exercise you added. Tap on "
                                        "every exercise and add reps/time!"),
                         TooltipSequence::ArrowDirection::Up, tooltipWidth);
    tooltips->addTooltip(m_myTableView,
                         QStringLiteral("If you change your mind with one of the exercise just swipe Left and Delete It."),
                         TooltipSequence::ArrowDirection::Down, tooltipWidth);
    tooltips->addTooltip(m_myTableView,
                         QStringLiteral("If you want to change the order of the exercises just tap long on a an "
                                        "exercise to drag and drop wherever you want."),
                         TooltipSequence::ArrowDirection::Up, tooltipWidth);
    showTooltips(tooltips);
}

void CreateCustomRoutinesVC::showTooltips(TooltipSequence *tooltips)
{
    // A sequence still showing gives way to the new one.
    if (m_tooltipManager)
        m_tooltipManager->deleteLater();
    m_tooltipManager = tooltips;
    // The tooltips run with a backdrop, starting from the first one added.
    tooltips->setShowsBackdrop(true);
    tooltips->showNextTooltip();
}

int CreateCustomRoutinesVC::numberOfRowsInSection(TableView *, int)
{
    return int(m_exerciseObjects.size());
}

double CreateCustomRoutinesVC::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return CreateCustomRoutinesTableViewCell::rowHeight;
}

TableViewCell *CreateCustomRoutinesVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The cast holds because viewDidLoad registered only this row class under the identifier.
    auto *cell = static_cast<CreateCustomRoutinesTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(rowCellIdentifier));
    const std::shared_ptr<Exercitiu> &exercise = m_exerciseObjects.at(indexPath.row());
    cell->contentView()->setBackgroundColor(rowColor);
    cell->imageView()->setImageNamedAtViewSize(exercise->imagePng);
    cell->exName()->setText(exercise->titleText);
    // The code text comes from the shared object, so every copy of an exercise shows the same
    // code.
    cell->numberOfReps()->setText(exercise->numberOfRepetitions);
    return cell;
}

void CreateCustomRoutinesVC::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Saved for selectCode, which runs only later, when the sheet's Select is tapped.
    m_indexPathSelected = indexPath;
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The value list starts with repetitions to match the first component's repetitions row.
    // didSelectRow swaps in times when the kind changes.
    m_pickerSecondArray = m_repsArray;
    auto *sheet = new PickerSheet(
        {QStringLiteral("Select"), PickerAction::Style::Done, [this](PickerSheet *s) { selectCode(s); }},
        {QStringLiteral("Cancel"), PickerAction::Style::Cancel,
         [](PickerSheet *) { Log::write(QStringLiteral("Row selection was canceled")); }});
    m_myPickerView = sheet->picker();
    m_myPickerView->setDataSource(this);
    m_myPickerView->setDelegate(this);
    m_myPickerView->reloadAllComponents();
    sheet->presentOver(this, true);
}

void CreateCustomRoutinesVC::selectCode(PickerSheet *sheet)
{
    PickerView *picker = sheet->picker();
    const int row = m_indexPathSelected.row();
    // Rows may have changed while the sheet was open, for example through a delete, so the saved
    // row is checked again.
    if (row < 0 || row >= m_exerciseObjects.size())
        return;
    // Component 0 gives the kind and component 1 the value. For example, kind 1 with value 3
    // stores m_arrayWithTimes[3], while kind 0 with value 3 stores the fourth repetition caption
    // itself.
    const int value = picker->selectedRowInComponent(1);
    const bool timed = picker->selectedRowInComponent(0) == timedColumn;
    const QStringList &codes = timed ? m_arrayWithTimes : m_repsArray;
    if (value < 0 || value >= codes.size())
        return;
    const QString code = codes.at(value);
    // The code is written to the shared object, so every row holding that object shows it. Only
    // this row's mark and slot change, though.
    m_exerciseObjects.at(row)->numberOfRepetitions = code;
    m_repsSelectedArray[row] = 1;
    m_repsArrayWithElements[row] = code;
    // Every copy of the exercise shows the code, so each of its rows is drawn again.
    QList<IndexPath> rows;
    // Rows are matched by pointer, which finds every copy that fillRowsFromRoutine or
    // showSelectedExercise placed in the list.
    for (int i = 0; i < m_exerciseObjects.size(); ++i) {
        if (m_exerciseObjects.at(i) == m_exerciseObjects.at(row))
            rows.append({0, i});
    }
    m_myTableView->reloadRowsAtIndexPaths(rows, TableView::RowAnimation::Automatic);
}

int CreateCustomRoutinesVC::numberOfComponentsInPickerView(PickerView *)
{
    return 2;
}

int CreateCustomRoutinesVC::numberOfRowsInComponent(PickerView *, int component)
{
    // The kind column's length comes from the kind captions; the value column's length comes from
    // whichever list didSelectRow installed.
    return component == 0 ? int(RepetitionCode::kindCaptions().size()) : int(m_pickerSecondArray.size());
}

QString CreateCustomRoutinesVC::titleForRow(PickerView *, int row, int component)
{
    return component == 0 ? RepetitionCode::kindCaptions().value(row) : m_pickerSecondArray.value(row);
}

void CreateCustomRoutinesVC::didSelectRow(PickerView *pickerView, int row, int component)
{
    // Only a change of kind swaps the value list; picking a value does nothing until Select is
    // tapped.
    if (component != 0)
        return;
    // Any kind row other than repsColumn shows the timed captions.
    m_pickerSecondArray = row == repsColumn ? m_repsArray : m_timesArray;
    pickerView->reloadComponent(1);
}

void CreateCustomRoutinesVC::moveRowAtIndexPath(TableView *, const IndexPath &from, const IndexPath &to)
{
    const int rows = int(m_exerciseObjects.size());
    if (from.row() < 0 || from.row() >= rows || to.row() < 0 || to.row() >= rows)
        return;
    // All three lists move with the same indices, so a row's mark and code follow its exercise.
    moveElement(m_exerciseObjects, from.row(), to.row());
    moveElement(m_repsSelectedArray, from.row(), to.row());
    moveElement(m_repsArrayWithElements, from.row(), to.row());
}

void CreateCustomRoutinesVC::commitEditingStyle(TableView *, TableViewCell::EditingStyle style,
                                                const IndexPath &indexPath)
{
    const int row = indexPath.row();
    if (style != TableViewCell::EditingStyle::Delete || row < 0 || row >= m_exerciseObjects.size())
        return;
    // Removing a row, then appending an empty mark and code, keeps both slot lists at slotCount
    // entries with the freed slot at the end.
    m_exerciseObjects.removeAt(row);
    m_repsSelectedArray.removeAt(row);
    m_repsSelectedArray.append(0);
    m_repsArrayWithElements.removeAt(row);
    m_repsArrayWithElements.append(QString());
    // The table shrinks to the new row count before it is redrawn.
    sizeTableToRows();
    m_myTableView->reloadData();
}

void CreateCustomRoutinesVC::showCantGoOn(const QString &title, const QString &message)
{
    auto *alert = new AlertView;
    // Title and message are localized here, so callers pass untranslated keys.
    alert->showOver(this, localized(title), localized(message), QStringLiteral("Ok"));
}

void CreateCustomRoutinesVC::saveRoutine()
{
    // A name still being typed is taken first, so it counts in the checks below.
    if (m_titleTextField->hasFocus()) {
        m_titleTextField->clearFocus();
        takeTitle();
    }
    const int rows = int(m_exerciseObjects.size());
    // Checks run in the order count, title, codes, and only the first failure is shown.
    if (rows < 5) {
        showCantGoOn(QStringLiteral("Not Enough Exercises"),
                     QStringLiteral("You should select at least 5 exercises for this routine. Tap on Add Exercises"));
        return;
    }
    if (m_titleRoutineName.isEmpty()) {
        showCantGoOn(QStringLiteral("No Title"), QStringLiteral("Your Routine should have a title. Please tap on Enter "
                                                                "Routine Name textfield and add a title"));
        return;
    }
    // count(1) equals the number of rows only when every row was coded, because slots past the
    // last row stay 0. For example, 6 rows with 5 marks fails.
    if (m_repsSelectedArray.count(1) != rows) {
        showCantGoOn(QStringLiteral("Error"),
                     QStringLiteral("All your exercises should have selected a number of reps/time. Please tap on the "
                                    "exercises that don't have the number of reps set."));
        return;
    }
    Rutina rutina;
    rutina.titleName = m_titleRoutineName;
    rutina.exercises = m_exerciseObjects;
    // The code list is passed whole, with slotCount entries including the empty ones past the last
    // row.
    rutina.eachRepetitionForExercise = m_repsArrayWithElements;
    auto *next = new NextStepVC;
    next->setRutina(rutina);
    // An edit also passes the routine it changes; a new routine passes none.
    if (m_myRoutine)
        next->setRoutine(m_myRoutine);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(next, true);
    else
        delete next;
}

void CreateCustomRoutinesVC::backButtonAction()
{
    // Closes the editor and keeps none of the changes.
    dismissViewController(true);
}
