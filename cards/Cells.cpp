/*
 * Builds the routine card's widgets from a CellsInterface of rects and font sizes, either the
 * device's current one or one a screen passes. A translucent rounded panel holds eight thumbnail
 * frames, each with an image and centred name and number labels; the title, five figure labels,
 * the favourite and edit images and two clear buttons sit on the card itself. The constructor
 * appends each thumbnail's parts to four lists in the same order, and a tap on either button is
 * forwarded to the delegate with the routine and index path the screen set.
 */
#include "Cells.h"

#include "Button.h"
#include "CellDelegateLikeAndEdit.h"
#include "CellsInterface.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"

namespace {
// The interface file's own look; the screens may change it.
const QColor figuresColor = Qt::white;
// White at alpha 64 of 255, about a quarter opaque, so the background shows through the panel.
const QColor panelColor = QColor(255, 255, 255, 64);
const QColor thumbnailColor = QColor(255, 255, 255, 230);
const QColor thumbnailTextColor = QColor(28, 28, 30);
constexpr double panelCornerRadius = 8;
constexpr double thumbnailCornerRadius = 6;

// Labels default to left aligned and vertically centred; frame is in the parent's coordinates.
Label *makeLabel(QWidget *parent, const QRect &frame, const QFont &font, const QColor &color,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new Label(parent);
    label->setGeometry(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setAlignment(alignment);
    return label;
}
} // namespace

// Delegates to the other constructor with the device's own interface.
Cells::Cells(QWidget *parent)
    : Cells(CellsInterface::current(), parent)
{
}

Cells::Cells(const CellsInterface &ui, QWidget *parent)
    : CollectionViewCell(parent)
{
    // Only the card's size comes from the interface here; every other rect is relative to its
    // parent widget.
    resize(ui.cell);

    m_backGroundWithPics = new View(this);
    m_backGroundWithPics->setGeometry(ui.backGroundWithPics);
    m_backGroundWithPics->setBackgroundColor(panelColor);
    m_backGroundWithPics->layer()->setCornerRadius(panelCornerRadius);

    const QFont nameFont = Font::named(QStringLiteral("HelveticaNeue"), ui.thumbnailNameFontSize);
    const QFont numberFont = Font::named(QStringLiteral("HelveticaNeue-Bold"), ui.thumbnailNumberFontSize);
    // ui.thumbnails must hold at least ThumbnailCount rects, since at(i) is read for each of the
    // eight.
    for (int i = 0; i < ThumbnailCount; ++i) {
        auto *frame = new View(m_backGroundWithPics);
        // Only the frame rect differs per thumbnail; image, name and number share one rect inside
        // their frame.
        frame->setGeometry(ui.thumbnails.at(i));
        frame->setBackgroundColor(thumbnailColor);
        frame->layer()->setCornerRadius(thumbnailCornerRadius);
        auto *image = new ImageView(frame);
        image->setGeometry(ui.thumbnailImage);
        image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        Label *name = makeLabel(frame, ui.thumbnailName, nameFont, thumbnailTextColor, Qt::AlignCenter);
        name->setNumberOfLines(3);
        Label *number = makeLabel(frame, ui.thumbnailNumber, numberFont, thumbnailTextColor, Qt::AlignCenter);
        // Appending in one pass keeps index i pointing at the same thumbnail in all four lists.
        m_shapeViews.append(frame);
        m_shapeImages.append(image);
        m_shapeNames.append(name);
        m_shapeNumbers.append(number);
    }

    m_titleName = makeLabel(this, ui.titleName, Font::named(QStringLiteral("HelveticaNeue-Bold"), ui.titleFontSize),
                            figuresColor);
    const QFont figuresFont = Font::named(QStringLiteral("HelveticaNeue"), ui.figuresFontSize);
    m_cycleNumbers = makeLabel(this, ui.cycleNumbers, figuresFont, figuresColor);
    m_difficulty = makeLabel(this, ui.difficulty, figuresFont, figuresColor);
    m_workoutLength = makeLabel(this, ui.workoutLength, figuresFont, figuresColor);
    m_performingTime = makeLabel(this, ui.performingTime, figuresFont, figuresColor);
    m_lastDate = makeLabel(this, ui.lastDate, figuresFont, figuresColor);

    m_favoriteImageView = new ImageView(this);
    m_favoriteImageView->setGeometry(ui.favorite);
    m_favoriteImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_editImageView = new ImageView(this);
    m_editImageView->setGeometry(ui.edit);
    m_editImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // The edit image is fixed here; the favourite image is left empty for the screens to set.
    m_editImageView->setImageNamed(QStringLiteral("editRoutine"));

    // Clear buttons over the two images take the taps.
    m_likeAction = new Button(this);
    // The buttons are made after the images, so as later siblings they lie above them and get the
    // taps.
    m_likeAction->setGeometry(ui.favorite);
    m_editAction = new Button(this);
    m_editAction->setGeometry(ui.edit);
    connect(m_likeAction, &QAbstractButton::clicked, this, &Cells::likeActionPressed);
    connect(m_editAction, &QAbstractButton::clicked, this, &Cells::editActionPressed);
}

void Cells::likeActionPressed()
{
    // With no delegate set a tap does nothing; the routine passed may be nullptr.
    if (m_delegate)
        m_delegate->didpressedLikeonRoutine(this, m_routine, m_indexPathOfCell);
}

void Cells::editActionPressed()
{
    if (m_delegate)
        m_delegate->didpressedEditonRoutine(this, m_routine, m_indexPathOfCell);
}
