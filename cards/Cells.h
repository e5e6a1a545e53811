/*
 * Declares the routine card whose widgets the constructor builds. Each named thumbnail accessor
 * reads a fixed index of one of four parallel lists, and the index accessors read the same lists;
 * both work because the constructor fills all four with exactly ThumbnailCount entries. The
 * delegate, routine and index path are set by the screen and only passed on by the two press
 * handlers when a button is clicked.
 */
#pragma once

#include "CollectionViewCell.h"
#include "IndexPath.h"

#include <QList>

class Button;
class CellDelegateLikeAndEdit;
struct CellsInterface;
class ImageView;
class Label;
class Routine;
class View;

// The routine card: a routine's title, two lines of figures, up to eight exercise
// thumbnails (frame, name, number and image each), a favourite star and an edit button,
// and three statistics labels. The card only holds its parts and reports its two
// buttons to its delegate; the screens that show it fill it.
class Cells : public CollectionViewCell
{
    Q_OBJECT

public:
    // Fixes how many thumbnails the constructor builds; the named accessors reach up to index 7
    // and rely on it staying at least 8.
    static constexpr int ThumbnailCount = 8;

    // Laid out by the device's interface file, or by the one a screen gives.
    explicit Cells(QWidget *parent = nullptr);
    explicit Cells(const CellsInterface &ui, QWidget *parent = nullptr);

    View *backGroundWithPics() const { return m_backGroundWithPics; }
    // operator[] does no range check in release builds, so these rely on the constructor having
    // filled every list.
    View *firstShapeView() const { return m_shapeViews[0]; }
    View *secondShapeView() const { return m_shapeViews[1]; }
    View *thirdShapeView() const { return m_shapeViews[2]; }
    View *fourthShapeView() const { return m_shapeViews[3]; }
    View *fifthShapeView() const { return m_shapeViews[4]; }
    View *sixthShapeView() const { return m_shapeViews[5]; }
    View *seventhView() const { return m_shapeViews[6]; }
    View *eightthView() const { return m_shapeViews[7]; }
    Label *firstShapeName() const { return m_shapeNames[0]; }
    Label *firstShapeNumber() const { return m_shapeNumbers[0]; }
    ImageView *firstShapeImageView() const { return m_shapeImages[0]; }
    Label *secondShapeName() const { return m_shapeNames[1]; }
    Label *thirdShapeName() const { return m_shapeNames[2]; }
    Label *fourthShapeName() const { return m_shapeNames[3]; }
    Label *fifthShapeName() const { return m_shapeNames[4]; }
    Label *sixthShapeName() const { return m_shapeNames[5]; }
    Label *seventhShapeName() const { return m_shapeNames[6]; }
    Label *eightShapeName() const { return m_shapeNames[7]; }
    Label *secondShapeNumber() const { return m_shapeNumbers[1]; }
    Label *thirdShapeNumber() const { return m_shapeNumbers[2]; }
    Label *fourthShapeNumber() const { return m_shapeNumbers[3]; }
    Label *fifthShapeNumber() const { return m_shapeNumbers[4]; }
    Label *sixthShapeNumber() const { return m_shapeNumbers[5]; }
    Label *seventhShapeNumber() const { return m_shapeNumbers[6]; }
    Label *eightShapeNumber() const { return m_shapeNumbers[7]; }
    ImageView *secondShapeImage() const { return m_shapeImages[1]; }
    ImageView *thirdShapeImage() const { return m_shapeImages[2]; }
    ImageView *fourthShapeImage() const { return m_shapeImages[3]; }
    ImageView *fifthImageView() const { return m_shapeImages[4]; }
    ImageView *sixthImageView() const { return m_shapeImages[5]; }
    ImageView *seventhImageView() const { return m_shapeImages[6]; }
    ImageView *eigthImageView() const { return m_shapeImages[7]; }
    Label *titleName() const { return m_titleName; }
    Label *cycleNumbers() const { return m_cycleNumbers; }
    Label *difficulty() const { return m_difficulty; }
    Button *likeAction() const { return m_likeAction; }
    Button *editAction() const { return m_editAction; }
    ImageView *favoriteImageView() const { return m_favoriteImageView; }
    ImageView *editImageView() const { return m_editImageView; }
    Label *workoutLength() const { return m_workoutLength; }
    Label *performingTime() const { return m_performingTime; }
    Label *lastDate() const { return m_lastDate; }

    // Thumbnail i (0 to 7) by number, for the screens that fill all eight alike.
    View *shapeView(int index) const { return m_shapeViews.value(index); }
    // Like shapeView above, these use value(), which returns nullptr for an index outside 0 to 7
    // instead of failing; callers must check the result when the index may be out of range.
    Label *shapeName(int index) const { return m_shapeNames.value(index); }
    Label *shapeNumber(int index) const { return m_shapeNumbers.value(index); }
    ImageView *shapeImage(int index) const { return m_shapeImages.value(index); }

    bool hasShadow() const { return m_hasShadow; }
    void setHasShadow(bool hasShadow) { m_hasShadow = hasShadow; }
    CellDelegateLikeAndEdit *delegate() const { return m_delegate; }
    // The delegate is not owned; it must outlive the card's taps or be reset to nullptr.
    void setDelegate(CellDelegateLikeAndEdit *delegate) { m_delegate = delegate; }
    Routine *routine() const { return m_routine; }
    // Not owned and passed to the delegate as is; nullptr until a screen sets it.
    void setRoutine(Routine *routine) { m_routine = routine; }
    IndexPath indexPathOfCell() const { return m_indexPathOfCell; }
    // The card never works out its own position; whatever was set last is reported with each tap.
    void setIndexPathOfCell(const IndexPath &indexPath) { m_indexPathOfCell = indexPath; }

    // Connected to the buttons' clicked signals in the constructor; calling them directly has the
    // same effect.
    void likeActionPressed();
    void editActionPressed();

private:
    // All widget pointers are children of the card and are deleted with it; they are set in the
    // constructor and never null after it.
    View *m_backGroundWithPics;
    // Index i of these four lists is thumbnail i.
    QList<View *> m_shapeViews;
    QList<Label *> m_shapeNames;
    QList<Label *> m_shapeNumbers;
    QList<ImageView *> m_shapeImages;
    Label *m_titleName;
    Label *m_cycleNumbers;
    Label *m_difficulty;
    bool m_hasShadow = false;
    Button *m_likeAction;
    Button *m_editAction;
    ImageView *m_favoriteImageView;
    ImageView *m_editImageView;
    CellDelegateLikeAndEdit *m_delegate = nullptr;
    Routine *m_routine = nullptr;
    IndexPath m_indexPathOfCell;
    Label *m_workoutLength;
    Label *m_performingTime;
    Label *m_lastDate;
};
