/*
 * Lays the given views out on a white card and slides the card over a covered screen. The delegate
 * is told when the slide in ends, and when the slide out ends, along with the dismissing button's
 * title; after that the card hides itself and deletes itself later. shownFrame both places the
 * contents and returns the card's centred frame.
 */
#include "PopupCard.h"

#include "Overlay.h"
#include "PopupCardDelegate.h"
#include "View.h"
#include "ViewAnimation.h"
#include "ViewController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int cardMargin = 20;
constexpr int inset = 16;
constexpr int cardSpacing = 12;
const QColor cardBackdrop(0, 0, 0, 110);
} // namespace

PopupCard::PopupCard(const QList<QWidget *> &contents, QWidget *parent)
    : Overlay(parent)
    , m_card(new View(this))
    , m_contents(contents)
{
    m_card->setBackgroundColor(Qt::white);
    m_card->layer()->setCornerRadius(4);
    for (QWidget *content : contents) {
        if (content) {
            content->setParent(m_card);
            // Reparenting hides a widget, so each one is shown again. Null entries are skipped and
            // then dropped from the list.
            content->show();
        }
    }
    m_contents.removeAll(nullptr);
    hide();
}

void PopupCard::presentOver(ViewController *controller, bool animated)
{
    if (m_presented || isWithdrawn())
        return;
    cover(controller);
    m_presented = true;
    QPointer<PopupCard> self(this);
    slideIn(m_card, shownFrame(), animated ? SlideSeconds : 0, [self] {
        // A card withdrawn before the slide in ends tells the delegate nothing.
        if (self && self->m_presented && self->m_delegate)
            self->m_delegate->popupControllerDidPresent(self);
    });
}

void PopupCard::dismiss(bool animated, const QString &buttonTitle)
{
    if (!m_presented || m_dismissing)
        return;
    m_dismissing = true;
    QPointer<PopupCard> self(this);
    slideOut(m_card, animated ? SlideSeconds : 0, [self, buttonTitle] {
        // If the card was withdrawn in the meantime, it is neither hidden nor deleted here, and
        // the delegate hears nothing.
        if (!self || self->isWithdrawn())
            return;
        self->m_presented = false;
        self->hide();
        if (self->m_delegate)
            self->m_delegate->popupControllerDidDismiss(self, buttonTitle);
        self->deleteLater();
    });
}

QRect PopupCard::shownFrame()
{
    // Example: a width of 375 gives a 300-wide card with an inner width of 268. A wrapping label
    // of height 40 sits at y 16, a 100 by 30 view sits at x 100, y 68, and the card is 68 + 30 +
    // 16 = 114 tall.
    const int cardWidth = qMin(MaximumWidth, width() - 2 * cardMargin);
    const int inner = cardWidth - 2 * inset;
    int y = inset;
    for (QWidget *content : std::as_const(m_contents)) {
        auto *label = qobject_cast<QLabel *>(content);
        if (label && label->wordWrap()) {
            label->setGeometry(inset, y, inner, label->heightForWidth(inner));
        } else {
            const QSize size(qMin(content->width(), inner), content->height());
            content->setGeometry((cardWidth - size.width()) / 2, y, size.width(), size.height());
        }
        y += content->height() + cardSpacing;
    }
    const int cardHeight = y - cardSpacing + inset;
    return QRect((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
}

void PopupCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Layer::fillInBands(painter, rect(), cardBackdrop);
}

void PopupCard::mousePressEvent(QMouseEvent *event)
{
    // Takes every press so nothing beneath the card is touched; a press beside the card does not
    // dismiss it.
    event->accept();
}

void PopupCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_presented && !m_dismissing && !ViewAnimation::isAnimating(m_card))
        m_card->setGeometry(shownFrame());
}
