/*
 * Builds a modal sheet and runs it: one sliding widget holds a white rounded box with the picker
 * wheel, a separator and the select button, and below it a second box with the cancel button.
 * presentOver covers a screen, lays the boxes out and slides the sheet up. A button tap, or a
 * press and release beside the sheet, goes through trigger, which starts dismiss and then runs the
 * action's closure. When the slide out ends, the sheet hides itself and deletes itself later.
 */
#include "PickerSheet.h"

#include "Button.h"
#include "Font.h"
#include "Overlay.h"
#include "PickerView.h"
#include "View.h"
#include "ViewAnimation.h"
#include "ViewController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
constexpr int margin = 10;
constexpr int gap = 8;
constexpr int sheetButtonHeight = 44;
constexpr double cornerRadius = 4;
const QColor sheetBackdrop(0, 0, 0, 80);
const QColor sheetTint(0, 122, 255);
const QColor separatorColor(0, 0, 0, 40);
} // namespace

PickerSheet::PickerSheet(const PickerAction &select, const PickerAction &cancel, QWidget *parent)
    : Overlay(parent)
    , m_select(select)
    , m_cancel(cancel)
    , m_sheet(new QWidget(this))
    , m_pickerBox(new View(m_sheet))
    , m_cancelBox(new View(m_sheet))
    , m_picker(new PickerView(m_pickerBox))
    , m_separator(new View(m_pickerBox))
{
    // Both boxes look the same; masking to bounds clips the wheel and buttons to the rounded
    // corners.
    for (View *box : {m_pickerBox, m_cancelBox}) {
        box->setBackgroundColor(Qt::white);
        box->layer()->setCornerRadius(cornerRadius);
        box->layer()->setMasksToBounds(true);
    }
    m_separator->setBackgroundColor(separatorColor);
    makeButton(m_select, m_pickerBox);
    makeButton(m_cancel, m_cancelBox);
    hide();
}

Button *PickerSheet::makeButton(const PickerAction &action, QWidget *box)
{
    auto *button = new Button(action.title, box);
    button->setTitleColor(sheetTint);
    button->setFont(action.style == PickerAction::Style::Cancel ? Font::boldSystem(18) : Font::system(18));
    // The closure chooses the stored action by box instead of keeping the argument, so it always
    // runs m_select or m_cancel. The select button is made first, so m_buttons holds it at index 0
    // and the cancel button at 1, and layoutSheet depends on that order.
    const bool select = box == m_pickerBox;
    connect(button, &QAbstractButton::clicked, this, [this, select] { trigger(select ? m_select : m_cancel); });
    m_buttons << button;
    return button;
}

void PickerSheet::trigger(const PickerAction &action)
{
    // A tap before the sheet is shown, or any tap after dismissal has begun, does nothing, so a
    // closure runs at most once.
    if (!m_presented || m_dismissing)
        return;
    // Dismissal only ends on a later turn of the loop, so the closure still reads the
    // wheel.
    QPointer<PickerSheet> self(this);
    dismiss(true);
    if (self && action.handler)
        action.handler(this);
}

void PickerSheet::presentOver(ViewController *controller, bool animated)
{
    if (m_presented || isWithdrawn())
        return;
    cover(controller);
    m_presented = true;
    // Layout must come before shownFrame, because shownFrame takes its height from the box sizes
    // set here.
    layoutSheet();
    slideIn(m_sheet, shownFrame(), animated ? SlideSeconds : 0);
}

void PickerSheet::dismiss(bool animated)
{
    if (!m_presented || m_dismissing)
        return;
    // Marking the dismissal at once stops trigger, shownOverView and resizeEvent from treating the
    // sheet as shown while it slides away.
    m_dismissing = true;
    QPointer<PickerSheet> self(this);
    slideOut(m_sheet, animated ? SlideSeconds : 0, [self] {
        if (!self)
            return;
        self->m_presented = false;
        self->hide();
        self->deleteLater();
    });
}

QStringList PickerSheet::buttonTitles() const
{
    QStringList titles;
    for (const Button *button : m_buttons)
        titles << button->title();
    return titles;
}

Button *PickerSheet::button(const QString &title) const
{
    for (Button *button : m_buttons) {
        if (button->title() == title)
            return button;
    }
    return nullptr;
}

PickerSheet *PickerSheet::shownOver(ViewController *controller)
{
    return controller ? shownOverView(controller->view()) : nullptr;
}

PickerSheet *PickerSheet::shownOverView(QWidget *view)
{
    return topmost<PickerSheet>(
        view, [](const PickerSheet *sheet) { return sheet->isPresented() && !sheet->m_dismissing; });
}

QRect PickerSheet::shownFrame() const
{
    // Example: an overlay 375 by 667 gives a width of min(400, 355) = 355 and a left edge of 10.
    // The height is 261 + 8 + 44 = 313, so the top is 667 - 10 - 313 = 344, which leaves the sheet
    // resting 10 above the bottom.
    const int width = std::min(MaximumWidth, this->width() - 2 * margin);
    const int height = m_pickerBox->height() + gap + m_cancelBox->height();
    return QRect((this->width() - width) / 2, this->height() - margin - height, width, height);
}

void PickerSheet::layoutSheet()
{
    const int width = std::min(MaximumWidth, this->width() - 2 * margin);
    m_picker->setGeometry(0, 0, width, PickerView::StandardHeight);
    m_separator->setGeometry(0, PickerView::StandardHeight, width, 1);
    m_buttons.at(0)->setGeometry(0, PickerView::StandardHeight + 1, width, sheetButtonHeight);
    m_pickerBox->setGeometry(0, 0, width, PickerView::StandardHeight + 1 + sheetButtonHeight);
    m_cancelBox->setGeometry(0, m_pickerBox->height() + gap, width, sheetButtonHeight);
    m_buttons.at(1)->setGeometry(0, 0, width, sheetButtonHeight);
    m_sheet->resize(width, m_pickerBox->height() + gap + sheetButtonHeight);
}

void PickerSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Layer::fillInBands(painter, rect(), sheetBackdrop);
}

void PickerSheet::mousePressEvent(QMouseEvent *event)
{
    // Modal: nothing beneath takes a touch; one beside the sheet cancels.
    m_pressedOutside = !m_sheet->geometry().contains(event->position().toPoint());
    event->accept();
}

void PickerSheet::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Cancelling needs both the press and the release to be beside the sheet, so a drag that
    // starts or ends on the sheet does not cancel.
    const bool outside = m_pressedOutside && !m_sheet->geometry().contains(event->position().toPoint());
    m_pressedOutside = false;
    if (outside)
        trigger(m_cancel);
}

void PickerSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While the sheet slides, or once it is leaving, its frame is left to the animation. Otherwise
    // it is laid out again and placed for the new size.
    if (!m_presented || m_dismissing || ViewAnimation::isAnimating(m_sheet))
        return;
    layoutSheet();
    m_sheet->setGeometry(shownFrame());
}
