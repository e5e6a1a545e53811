/*
 * Lays out and runs a modal alert card over a dim backdrop that covers a screen's window. The
 * card's picture view and selectable text field are created or deleted as they are set, and
 * showOver() adds the closing button after the extra buttons, covers the screen and lays the card
 * out. layoutCard() stacks picture, visible labels, text and buttons from the top and centers the
 * card at the height that stacking reaches. m_showing guards the alert's lifetime: close() and
 * every button tap do nothing once it is false, and close() deletes the alert later, after
 * emitting closed().
 */
#include "AlertView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Overlay.h"
#include "View.h"
#include "ViewController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

#include <cmath>

namespace {
constexpr int padding = 12;
constexpr int buttonHeight = 35;
constexpr int pictureSize = 56;
const QColor backdrop(0, 0, 0, 140);
const QColor buttonColor(0, 122, 255);
const QColor closeColor(110, 110, 115);
} // namespace

// Starts hidden; nothing appears until showOver() covers a screen.
AlertView::AlertView(QWidget *parent)
    : Overlay(parent)
    , m_card(new View(this))
    , m_title(new Label(m_card))
    , m_message(new Label(m_card))
{
    m_card->setBackgroundColor(Qt::white);
    m_card->layer()->setCornerRadius(5);
    m_title->setFont(Font::boldSystem(20));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setNumberOfLines(0);
    m_message->setFont(Font::system(14));
    m_message->setTextColor(QColor(77, 77, 77));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setNumberOfLines(0);
    hide();
}

Button *AlertView::makeButton(const QString &title)
{
    auto *button = new Button(title, m_card);
    button->setFont(Font::boldSystem(14));
    button->setTitleColor(Qt::white);
    button->layer()->setCornerRadius(3);
    m_buttons << button;
    return button;
}

void AlertView::addButton(const QString &title, std::function<void()> action)
{
    Button *button = makeButton(title);
    button->setBackgroundColor(buttonColor);
    connect(button, &QAbstractButton::clicked, this, [this, action] {
        // A tap that arrives after the alert closed, such as a second quick tap before deletion,
        // is ignored, so the closure runs at most once.
        if (!m_showing)
            return;
        // Closed first, so the closure may show another alert or leave the screen.
        close();
        if (action)
            action();
    });
}

void AlertView::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // A null picture removes the picture view, so layoutCard() leaves no room for it.
    if (picture.isNull()) {
        delete m_pictureView;
        m_pictureView = nullptr;
        return;
    }
    if (!m_pictureView) {
        m_pictureView = new ImageView(m_card);
        m_pictureView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    }
    m_pictureView->setImage(picture);
}

void AlertView::setSelectableText(const QString &text)
{
    // An empty text deletes the field, so the card has no empty box.
    if (text.isEmpty()) {
        delete m_selectableText;
        m_selectableText = nullptr;
        return;
    }
    if (!m_selectableText) {
        m_selectableText = new QTextEdit(m_card);
        m_selectableText->setReadOnly(true);
        m_selectableText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_selectableText->setFont(Font::system(14));
        m_selectableText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_selectableText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_selectableText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_selectableText->setFrameShape(QFrame::NoFrame);
        m_selectableText->setStyleSheet(QStringLiteral("QTextEdit { color: black; background: rgb(239, 239, 244);"
                                                       " border: none; border-radius: 3px; }"));
    }
    m_selectableText->setPlainText(text);
    // All of it selected, with the cursor at its start.
    QTextCursor cursor(m_selectableText->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    m_selectableText->setTextCursor(cursor);
    // While hidden there is nothing to lay out; showOver() lays the card out when it shows.
    if (m_showing)
        layoutCard();
}

QString AlertView::selectableText() const
{
    return m_selectableText ? m_selectableText->toPlainText() : QString();
}

void AlertView::showOver(ViewController *controller, const QString &title, const QString &message,
                         const QString &closeButtonTitle)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    // Made here, after the extra buttons added before showing, so the closing button sits last,
    // under them.
    if (!closeButtonTitle.isEmpty()) {
        Button *button = makeButton(closeButtonTitle);
        button->setBackgroundColor(closeColor);
        connect(button, &QAbstractButton::clicked, this, &AlertView::close);
    }
    cover(controller);
    m_showing = true;
    layoutCard();
}

void AlertView::close()
{
    if (!m_showing)
        return;
    m_showing = false;
    hide();
    // closed() goes out while the alert still exists, and deleteLater() keeps it alive until
    // control returns to the event loop, so a button's slot that called close() can still run its
    // closure.
    emit closed();
    deleteLater();
}

QString AlertView::title() const
{
    return m_title->text();
}

QString AlertView::message() const
{
    return m_message->text();
}

QStringList AlertView::buttonTitles() const
{
    QStringList titles;
    for (const Button *button : m_buttons)
        titles << button->title();
    return titles;
}

Button *AlertView::button(const QString &title) const
{
    // Returns the first button with that title; a later one with the same title is never found.
    for (Button *button : m_buttons) {
        if (button->title() == title)
            return button;
    }
    return nullptr;
}

AlertView *AlertView::shownOver(ViewController *controller)
{
    return controller ? shownOverView(controller->view()) : nullptr;
}

AlertView *AlertView::shownOverView(QWidget *view)
{
    // Only alerts still showing count, so one already closed but not yet deleted is passed over.
    return topmost<AlertView>(view, [](const AlertView *alert) { return alert->isShowing(); });
}

void AlertView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Paints the translucent black backdrop over the whole overlay, dimming the screen beneath the
    // card.
    Layer::fillInBands(painter, rect(), backdrop);
}

void AlertView::mousePressEvent(QMouseEvent *event)
{
    // The alert is modal: nothing beneath it takes a touch.
    event->accept();
}

void AlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCard();
}

void AlertView::layoutCard()
{
    // Example: with no picture, a title 24 high, a message 34 high and one button, y runs 12, 48,
    // 94, then 135 after the button and 141 after the final half padding, so a card 216 wide
    // inside and 141 high is centered.
    const int inner = CardWidth - 2 * padding;
    int y = padding;
    if (m_pictureView) {
        m_pictureView->setGeometry((CardWidth - pictureSize) / 2, y, pictureSize, pictureSize);
        y += pictureSize + padding;
    }
    for (Label *label : {m_title, m_message}) {
        if (label->isHidden())
            continue;
        label->setGeometry(padding, y, inner, label->heightForWidth(inner));
        y += label->height() + padding;
    }
    if (m_selectableText) {
        QTextDocument *text = m_selectableText->document();
        text->setTextWidth(inner);
        // Rounded up so the last line of wrapped text is not clipped by a fractional height.
        const int height = int(std::ceil(text->size().height()));
        m_selectableText->setGeometry(padding, y, inner, height);
        y += height + padding;
    }
    for (Button *button : std::as_const(m_buttons)) {
        button->setGeometry(padding, y, inner, buttonHeight);
        // Buttons sit half a padding apart; the extra half added after the loop leaves a full
        // padding under the last one.
        y += buttonHeight + padding / 2;
    }
    if (!m_buttons.isEmpty())
        y += padding / 2;
    m_card->setGeometry((width() - CardWidth) / 2, (height() - y) / 2, CardWidth, y);
}
