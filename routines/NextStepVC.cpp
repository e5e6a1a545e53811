/*
 * Builds the second step of the editor and stores its result. viewDidLoad stacks three
 * question-and-choice blocks through addChoice, each placed below the last through its bottom
 * out-parameter. saveRoutine maps the three selections to numbers, first stores any chosen
 * exercise the store lacks, then inserts the routine under a fresh identifier inside one save
 * group, posts newRoutineNotification and closes the editor.
 */
#include "NextStepVC.h"

#include "AlertView.h"
#include "Button.h"
#include "CoreDataHelper.h"
#include "Font.h"
#include "Label.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "PlainBarButton.h"
#include "RepetitionCode.h"
#include "Routine.h"
#include "SegmentedControl.h"
#include "StoreNotices.h"
#include "StringContains.h"
#include "StringTable.h"
#include "View.h"

#include <QSet>

// Posted after a successful save; listeners must match this exact name.
const QString NextStepVC::newRoutineNotification = QStringLiteral("New Routine12");

namespace {
constexpr int labelLeft = 15;
constexpr int labelWidth = 290;
constexpr int labelHeight = 20;
constexpr int firstLabelTop = 50;
constexpr int blockGap = 10;
constexpr int controlBelowLabel = 25;
const QColor containerColor = QColor::fromRgbF(0.96, 0.96, 0.96);
const QColor controlColor = QColor::fromRgbF(0.9, 0.9, 0.9);
const QColor labelColor = Qt::darkGray;
// Qt::lightGray in the design stood out by 1.5:1 from the control's grey.
const QColor captionColor(124, 124, 124);
const QColor selectedCaptionColor = Qt::darkGray;

// The seconds each rest segment stands for; "0 Sec" keeps a short rest.
const QList<qint64> exerciseRestSeconds{10, 30, 60};
// Matched by index to m_pauseBetweenCycless, so "1 Min" at index 1 gives 60 and "3 Min" at index 3
// gives 180; index 0 gives 20.
const QList<qint64> cycleRestSeconds{20, 60, 120, 180};
// Segment indexes, not values: when the screen opens, 1 selects "3" cycles, 1 selects "30 Sec" and
// 3 selects "3 Min".
constexpr int defaultCycles = 1;
constexpr int defaultExerciseRest = 1;
constexpr int defaultCycleRest = 3;
} // namespace

Button *NextStepVC::saveButton() const
{
    // navigationItem is not const, hence the cast; the result is null when the bar item is missing
    // or its custom view is no Button.
    return PlainBarButton::buttonOf(const_cast<NextStepVC *>(this)->navigationItem()->rightBarButtonItem());
}

void NextStepVC::viewDidLoad()
{
    navigationItem()->setRightBarButtonItem(PlainBarButton::make(QStringLiteral("Save"), [this] { saveRoutine(); }));
    // The screen's own view takes the colour: it is sized below the bar, a child made
    // at load would keep the whole window's height.
    auto *container = static_cast<View *>(view());
    container->setBackgroundColor(containerColor);
    int bottom = 0;
    // Each call writes the lower edge of its control into bottom, which places the next block
    // blockGap below it.
    m_numberOfCyclesSegmentControl = addChoice(container, firstLabelTop,
                                               localized(QStringLiteral("How many cycles do you want?")),
                                               m_numberOfCyclesArray, defaultCycles, &bottom);
    m_pauseBetweenExercises =
        addChoice(container, bottom + blockGap,
                  localized(QStringLiteral("How many seconds of rest between each exercise?")), m_pauseBetweenEx,
                  defaultExerciseRest, &bottom);
    m_pauseBetweenCycles = addChoice(container, bottom + blockGap,
                                     localized(QStringLiteral("How many seconds of rest between each Cycle?")),
                                     m_pauseBetweenCycless, defaultCycleRest, &bottom);
}

SegmentedControl *NextStepVC::addChoice(View *container, int top, const QString &question, const QStringList &items,
                                        int selected, int *bottom)
{
    auto *label = new Label(question, container);
    // The block stays centred on wider screens; a question too long for one line wraps.
    const int left = labelLeft + (container->width() - (labelWidth + 2 * labelLeft)) / 2;
    label->setGeometry(left, top, labelWidth, labelHeight);
    label->setFont(Font::named(QStringLiteral("HelveticaNeue"), 12));
    label->setNumberOfLines(0);
    // Only a question that wraps changes the label: it keeps the 290 width and grows to the height
    // the text needs, never below 20.
    if (label->sizeHint().width() > labelWidth || label->heightForWidth(labelWidth) > labelHeight)
        label->resize(labelWidth, qMax(labelHeight, label->heightForWidth(labelWidth)));
    label->setTextColor(labelColor);
    label->setAlignment(Qt::AlignCenter);

    auto *control = new SegmentedControl(items, container);
    control->setBackgroundColor(controlColor);
    control->setSegmentIndicatorBackgroundColor(Qt::white);
    control->setSegmentIndicatorInset(0);
    control->setTitleTextColor(captionColor);
    control->setSelectedTitleTextColor(selectedCaptionColor);
    control->sizeToFit();
    // geometry().bottom() is the last pixel row, so + 1 is the label's lower edge; the control's
    // centre sits 25 below it, at the middle of the container's width.
    const QPoint centre(container->width() / 2, label->geometry().bottom() + 1 + controlBelowLabel);
    QRect frame(QPoint(), control->size());
    frame.moveCenter(centre);
    control->setGeometry(frame);
    control->setSelectedSegmentIndex(selected);
    *bottom = control->geometry().bottom() + 1;
    return control;
}

qint64 NextStepVC::newRoutineIdentifier()
{
    // With two custom routines the search starts at 10002; if 10002 and 10003 are held, the result
    // is 10004.
    qint64 identifier = firstCustomIdentifier + CoreDataHelper::getAllCustomRoutines().size();
    QSet<qint64> held;
    for (Routine *routine : CoreDataHelper::getAllRoutines()) {
        // Null routines and routines without an identifier add nothing to the held set.
        if (routine && routine->entity_id())
            held.insert(*routine->entity_id());
    }
    while (held.contains(identifier))
        ++identifier;
    return identifier;
}

bool NextStepVC::storeChosenExercises() const
{
    // The chooser lists the app's catalogue file, while the store was filled from the
    // edition's own: an exercise it does not hold comes from the file first, so that
    // every slot of the routine holds its exercise.
    for (const std::shared_ptr<Exercitiu> &exercise : m_rutina.exercises) {
        // Looked up by the possibly empty optional identifier; an exercise found in the store is
        // left as it is.
        if (CoreDataHelper::getExerciseWithID(exercise->entity_id))
            continue;
        // Each insert is saved at once, and the first failed insert or save stops the loop with
        // false, leaving the later exercises unstored.
        if (!CoreDataHelper::insertExerciseWithDictionary(exercise->dictionary()) || !CoreDataHelper::Save())
            return false;
    }
    return true;
}

void NextStepVC::saveRoutine()
{
    QVariantList identifiers;
    QStringList codes;
    for (const std::shared_ptr<Exercitiu> &exercise : std::as_const(m_rutina.exercises)) {
        // An exercise without an identifier adds a null entry, so identifiers and codes stay
        // aligned position for position.
        identifiers.append(exercise->entity_id ? QVariant(*exercise->entity_id) : QVariant());
        const QString &code = exercise->numberOfRepetitions;
        // Only the part before the first space is kept, so "12 reps" is stored as "12", while a
        // code without a space goes in unchanged.
        codes.append(myContainsString(code, QStringLiteral(" ")) ? code.section(QLatin1Char(' '), 0, 0) : code);
    }
    // QList::value gives a default for an index out of range, such as -1, so such an index yields
    // an empty label here and 0 seconds for the rests below.
    const int cycles =
        RepetitionCode::leadingWholeNumber(m_numberOfCyclesArray.value(m_numberOfCyclesSegmentControl->selectedSegmentIndex()));
    const qint64 restExercises = exerciseRestSeconds.value(m_pauseBetweenExercises->selectedSegmentIndex());
    const qint64 restCycles = cycleRestSeconds.value(m_pauseBetweenCycles->selectedSegmentIndex());
    // An edited routine passes on its favourite flag when it has one; otherwise the new routine is
    // stored with 0.
    const QVariant favorite =
        m_routine && m_routine->isFavorite() ? QVariant(*m_routine->isFavorite()) : QVariant(qint64(0));

    // newRoutineIdentifier runs as the map is built, so every save takes a fresh identifier, also
    // when a routine was being edited.
    const QVariantMap dictionary{
        {QStringLiteral("cycles"), cycles},
        {QStringLiteral("eachRepetitionForExercise"), codes},
        {QStringLiteral("difficulty"), QStringLiteral("easy")},
        {QStringLiteral("titleName"), m_rutina.titleName},
        {QStringLiteral("entity_id"), newRoutineIdentifier()},
        {QStringLiteral("exercises"), identifiers},
        {QStringLiteral("partOfCategory"),
         QStringList{localized(QStringLiteral("All Routines")), localized(QStringLiteral("My Workouts"))}},
        {QStringLiteral("rest_Exercises"), restExercises},
        {QStringLiteral("rest_Cycles"), restCycles},
        {QStringLiteral("myWorkout"), 1},
        {QStringLiteral("favorite"), favorite},
    };
    // The routine's insert saves after each of its records: they stand or fall together.
    CoreDataHelper::SaveGroup group;
    // The exercises are stored first; if that fails, the routine is not inserted and the group is
    // not committed. A failed save after the routine insert or a failed commit shows the same
    // notice.
    if (!storeChosenExercises() || (CoreDataHelper::insertRoutineWithDictionary(dictionary) && !CoreDataHelper::Save())
        || !group.commit()) {
        // The editor stays open with everything entered, so "Save" can be tapped again.
        const StoreNotices::Notice notice = StoreNotices::saveFailed();
        (new AlertView)->showOver(this, notice.title, notice.message, QStringLiteral("OK"));
        return;
    }
    // Posted before the dismissal, while the editor still exists.
    NotificationCenter::defaultCenter().post(newRoutineNotification);
    dismissViewController(true);
}
