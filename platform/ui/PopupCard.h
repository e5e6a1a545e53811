#pragma once

#include "Overlay.h"

#include <QList>

class PopupCardDelegate;
class View;
class ViewController;

// A card centred over the window of the screen that owns it, holding the views given
// to it, top to bottom in order (labels that wrap take the card's width; other views
// keep their size and are centred). It slides in and out; the delegate hears when each
// slide is over. The card goes once dismissed: keep it in a QPointer.
class PopupCard : public Overlay
{
    Q_OBJECT

public:
    explicit PopupCard(const QList<QWidget *> &contents, QWidget *parent = nullptr);

    void setDelegate(PopupCardDelegate *delegate) { m_delegate = delegate; }
    PopupCardDelegate *delegate() const { return m_delegate; }

    void presentOver(ViewController *controller, bool animated);
    // The button title is handed to the delegate as the reason for the dismissal.
    void dismiss(bool animated, const QString &buttonTitle = {});

    bool isPresented() const { return m_presented; }
    View *card() const { return m_card; }
    QList<QWidget *> contents() const { return m_contents; }

    static constexpr int MaximumWidth = 300;
    static constexpr double SlideSeconds = 0.3;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void didWithdraw() override { m_presented = false; }

private:
    QRect shownFrame();

    View *m_card;
    QList<QWidget *> m_contents;
    PopupCardDelegate *m_delegate = nullptr;
    bool m_presented = false;
    bool m_dismissing = false;
};
