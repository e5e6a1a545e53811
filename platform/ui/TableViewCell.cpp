/*
 * Builds and lays out one table row's cell: a selected-background view at the back, and over it a
 * slider holding the content view (with the image view and detail label) and, right of the
 * content, the delete button. Every resize runs layoutCell, which keeps the current swipe offset
 * while resizing the parts. slideContent animates the slider's x, and swipeOffset reads it back
 * negated. The background view shows only while the cell is selected and its style is not None.
 */
#include "TableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ViewAnimation.h"

namespace {
constexpr int imageInset = 4;
constexpr int detailMargin = 15;
const QColor selectedColor(217, 217, 217);
const QColor deleteColor(255, 59, 48);
} // namespace

TableViewCell::TableViewCell(QWidget *parent)
    : View(parent)
    , m_selectedBackgroundView(new View(this))
    , m_slider(new QWidget(this))
    , m_contentView(new View(m_slider))
    , m_imageView(new ImageView(m_contentView))
    , m_detailTextLabel(new Label(m_contentView))
    , m_deleteButton(new Button(QStringLiteral("Delete"), m_slider))
{
    setBackgroundColor(Qt::white);
    m_selectedBackgroundView->setBackgroundColor(selectedColor);
    m_selectedBackgroundView->hide();
    m_imageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_detailTextLabel->setTextColor(Qt::gray);
    m_deleteButton->setBackgroundColor(deleteColor);
    m_deleteButton->setTitleColor(Qt::white);
    m_deleteButton->setFont(Font::system(15));
    connect(m_deleteButton, &QAbstractButton::clicked, this, &TableViewCell::deleteButtonTapped);
    resize(320, 44);
}

void TableViewCell::setSelectedBackgroundView(View *view)
{
    if (view == m_selectedBackgroundView)
        return;
    // The old view goes even when the new one is null; setSelected then checks for null.
    delete m_selectedBackgroundView;
    m_selectedBackgroundView = view;
    if (view) {
        view->setParent(this);
        // Lowered so it stays behind the slider and so behind the content.
        view->lower();
        view->setVisible(m_selected && m_selectionStyle != SelectionStyle::None);
        view->setGeometry(rect());
    }
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    // Reapplies the current selection so the background view's visibility follows the new style.
    setSelected(m_selected);
}

void TableViewCell::setSelected(bool selected)
{
    m_selected = selected;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setVisible(selected && m_selectionStyle != SelectionStyle::None);
}

int TableViewCell::swipeOffset() const
{
    // The slider sits at x = -offset, so an offset of 74 puts it at x -74 and fully uncovers the
    // 74-wide button.
    return -m_slider->x();
}

void TableViewCell::slideContent(int offset, double seconds)
{
    ViewAnimation::moveTo(m_slider, QRect(-offset, 0, m_slider->width(), height()), seconds);
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutCell();
}

void TableViewCell::layoutCell()
{
    // Ends any slide in progress before the offset is read and reapplied.
    ViewAnimation::finish(m_slider);
    const int offset = swipeOffset();
    // The slider is one delete-button width wider than the cell: a 320-wide cell gets a 394-wide
    // slider, with the button at 320..394, beyond the cell's edge until the row is swiped.
    m_slider->setGeometry(-offset, 0, width() + DeleteButtonWidth, height());
    m_contentView->setGeometry(0, 0, width(), height());
    m_deleteButton->setGeometry(width(), 0, DeleteButtonWidth, height());
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setGeometry(rect());
    // A square image inset 4 on each side: height 44 gives side 36 at (8, 4); max keeps cells
    // shorter than 8 from getting a negative size.
    const int side = std::max(0, height() - 2 * imageInset);
    m_imageView->setGeometry(imageInset * 2, imageInset, side, side);
    // The right half less a margin: width 320 gives x 160 and width 145.
    m_detailTextLabel->setGeometry(width() / 2, 0, width() / 2 - detailMargin, height());
}
