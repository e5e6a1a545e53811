#pragma once

#include "AddExCell.h"
#include "AddExercisesVC.h"
#include "AlertView.h"
#include "Bundle.h"
#include "Button.h"
#include "CollectionView.h"
#include "CoreDataHelper.h"
#include "CreateCustomRoutinesTableViewCell.h"
#include "CreateCustomRoutinesVC.h"
#include "Exercise.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NextStepVC.h"
#include "PickerSheet.h"
#include "PickerView.h"
#include "ReorderTableView.h"
#include "Routine.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "Touch.h"
#include "ViewController.h"
#include "Window.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <memory>

// A shown window whose main screen presents the routine editor in its own navigation
// controller, as the menus and the routine cards do, over a store holding the catalogue.
struct EditorStage
{
    Sandbox sandbox;
    std::unique_ptr<Window> windowHolder;
    ViewController *mainScreen;
    QPointer<NavigationController> navigation;
    QPointer<CreateCustomRoutinesVC> editor;
    QList<qint64> catalogue;

    // The store holds the app's catalogue file, or with editionsImport what the edition's
    // first launch imports from its own seed files.
    explicit EditorStage(const Sandbox::Options &options = {}, bool present = true, bool editionsImport = false)
        : sandbox(options)
        , windowHolder(std::make_unique<Window>())
        , mainScreen(new ViewController)
    {
        CoreDataHelper::forgetStackForTesting();
        QFile file(Bundle::pathForResource(QStringLiteral("exercise"), QStringLiteral("json")));
        if (editionsImport) {
            SeedImport::importAllPicsInCoreData();
            SeedImport::importOnAppearance();
            for (const Exercise *exercise : CoreDataHelper::getAllExercise())
                catalogue.append(exercise->entity_id().value_or(0));
        } else if (file.open(QIODevice::ReadOnly)) {
            for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
                const QVariantMap exercise = value.toObject().toVariantMap();
                CoreDataHelper::insertExerciseWithDictionary(exercise);
                catalogue.append(exercise.value(QStringLiteral("entity_id")).toLongLong());
            }
        }
        CoreDataHelper::Save();
        windowHolder->resize(Device::screenSize());
        windowHolder->setRootViewController(mainScreen);
        windowHolder->makeKeyAndVisible();
        if (present)
            presentEditor();
    }

    ~EditorStage()
    {
        windowHolder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreDataHelper::forgetStackForTesting();
    }

    void presentEditor(Routine *routine = nullptr)
    {
        editor = new CreateCustomRoutinesVC;
        if (routine)
            editor->setMyRoutine(routine);
        navigation = new NavigationController(editor);
        mainScreen->presentViewController(navigation, true);
    }

    bool editorIsOpen() const { return mainScreen->presentedViewController() != nullptr; }

    static void tap(QAbstractButton *button)
    {
        QVERIFY2(button && button->isVisible(), "the button is not showing");
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The alert over the window, answered with its only button.
    QString closeAlert()
    {
        AlertView *alert = AlertView::shownOver(mainScreen);
        if (!alert)
            return QString();
        const QString title = alert->title();
        QTest::mouseClick(alert->button(alert->buttonTitles().constLast()), Qt::LeftButton);
        return title;
    }

    AddExercisesVC *openChooser()
    {
        tap(editor->addExercises());
        return qobject_cast<AddExercisesVC *>(navigation->topViewController());
    }

    // The chooser's grid item of the exercise with the identifier.
    static int itemOf(AddExercisesVC *chooser, qint64 identifier)
    {
        for (int i = 0; i < chooser->exercitii().size(); ++i) {
            if (chooser->exercitii().at(i)->entity_id == identifier)
                return i;
        }
        return -1;
    }

    // Scrolls the item into sight and gives its cell.
    static AddExCell *cellOf(AddExercisesVC *chooser, int item)
    {
        CollectionView *grid = chooser->myCollectionView();
        const QRectF frame = grid->frameForItemAtIndexPath({0, item});
        grid->setContentOffset(QPointF(0, frame.top() - 8), false);
        return static_cast<AddExCell *>(grid->cellForItemAtIndexPath({0, item}));
    }

    static void plus(AddExercisesVC *chooser, qint64 identifier, int times = 1)
    {
        AddExCell *cell = cellOf(chooser, itemOf(chooser, identifier));
        QVERIFY(cell);
        for (int i = 0; i < times; ++i)
            tap(cell->plusButton());
    }

    static void minus(AddExercisesVC *chooser, qint64 identifier)
    {
        AddExCell *cell = cellOf(chooser, itemOf(chooser, identifier));
        QVERIFY(cell);
        tap(cell->minusButton());
    }

    // Through the chooser: each identifier as often as it is listed, then "Save" and the
    // editor's "Editing Exercises" alert answered.
    void chooseExercises(const QList<qint64> &identifiers)
    {
        AddExercisesVC *chooser = openChooser();
        QVERIFY(chooser);
        if (AlertView::shownOver(mainScreen))
            closeAlert();
        for (qint64 identifier : identifiers)
            plus(chooser, identifier);
        tap(chooser->saveButton());
        QVERIFY(closeAlert().contains(QStringLiteral("Editing Exercises")));
    }

    void typeTitle(const QString &title)
    {
        QLineEdit *field = editor->titleTextField();
        field->clear();
        QTest::keyClicks(field, title);
        QTest::keyClick(field, Qt::Key_Return);
    }

    CreateCustomRoutinesTableViewCell *rowCell(int row) const
    {
        return static_cast<CreateCustomRoutinesTableViewCell *>(editor->myTableView()->cellForRowAtIndexPath({0, row}));
    }

    // The middle of a row where the finger meets it, in the table's own coordinates.
    QPoint middleOfRow(int row) const
    {
        ReorderTableView *table = editor->myTableView();
        return (QRectF(table->rectForRowAtIndexPath({0, row})).center() - table->contentOffset()).toPoint();
    }

    // Swipes the row to the left and taps the delete button it uncovers.
    void deleteRow(int row)
    {
        const QPoint from = middleOfRow(row) + QPoint(60, 0);
        Touch::drag(editor->myTableView(), from, from - QPoint(120, 0));
        CreateCustomRoutinesTableViewCell *cell = rowCell(row);
        QVERIFY(cell);
        tap(cell->deleteButton());
        sandbox.advance(1);
    }

    // A long press on one row, then a drag to another and the finger lifted.
    void dragRow(int from, int to)
    {
        ReorderTableView *table = editor->myTableView();
        Touch::press(table, middleOfRow(from));
        sandbox.advance(ReorderTableView::LongPressSeconds);
        const QPoint target = middleOfRow(to);
        Touch::move(table, target, 12);
        Touch::release(table, target);
        sandbox.advance(1);
    }

    QString rowCode(int row) const
    {
        CreateCustomRoutinesTableViewCell *cell = rowCell(row);
        return cell ? cell->numberOfReps()->text() : QStringLiteral("<no row>");
    }

    PickerSheet *tapRow(int row)
    {
        QTest::mouseClick(editor->myTableView(), Qt::LeftButton, {}, middleOfRow(row));
        return PickerSheet::shownOver(mainScreen);
    }

    // Turns a column of the open sheet's wheel as a finger tapping a row in sight does.
    static void turn(PickerSheet *sheet, int component, int row)
    {
        PickerView *picker = sheet->picker();
        if (!picker->rowFrame(row, component).intersects(picker->rect()))
            picker->selectRow(row, component, false);
        else
            QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rowFrame(row, component).center());
        QCOMPARE(picker->selectedRowInComponent(component), row);
    }

    // Taps a row and selects the kind ("Reps" 0, "Timed" 1) and the caption at the row.
    void chooseCode(int row, int kind, int caption)
    {
        PickerSheet *sheet = tapRow(row);
        QVERIFY(sheet);
        turn(sheet, 0, kind);
        turn(sheet, 1, caption);
        QTest::mouseClick(sheet->button(QStringLiteral("Select")), Qt::LeftButton);
    }

    // Five to eight coded rows and a title, ready for "Next".
    void composeRoutine(const QList<qint64> &identifiers, const QString &title = QStringLiteral("Morning"))
    {
        chooseExercises(identifiers);
        for (int row = 0; row < identifiers.size(); ++row)
            chooseCode(row, 0, 11);
        typeTitle(title);
    }

    NextStepVC *nextStep() const { return qobject_cast<NextStepVC *>(navigation->topViewController()); }
};
