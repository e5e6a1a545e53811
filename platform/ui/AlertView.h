#pragma once

#include "Overlay.h"

#include <QList>
#include <QPixmap>

#include <functional>

class Button;
class ImageView;
class Label;
class QTextEdit;
class View;
class ViewController;

// A styled alert laid over the window of a screen, which owns it: an optional picture,
// a title, a message, extra buttons whose closures run on tap, and a closing button.
// Any button closes the alert; an extra button's closure runs right after. Nothing
// waits for it: show it and return.
class AlertView : public Overlay
{
    Q_OBJECT

public:
    explicit AlertView(QWidget *parent = nullptr);

    // Extra buttons show in the order they were added, above the closing button.
    void addButton(const QString &title, std::function<void()> action);
    void setPicture(const QPixmap &picture);
    // A text under the message that the user can select and copy (an address, a file's
    // path), shown whole and selected: it wraps anywhere, since such a text has no spaces
    // to break at. An empty text shows none.
    void setSelectableText(const QString &text);
    QString selectableText() const;
    QTextEdit *selectableTextField() const { return m_selectableText; }

    // An empty closing title shows no closing button.
    void showOver(ViewController *controller, const QString &title, const QString &message,
                  const QString &closeButtonTitle);
    void close();

    bool isShowing() const { return m_showing; }
    QString title() const;
    QString message() const;
    QPixmap picture() const { return m_picture; }
    // Extra buttons in order, then the closing button.
    QStringList buttonTitles() const;
    Button *button(const QString &title) const;

    // The alert showing on top over a screen's window (or a view's), or nullptr.
    static AlertView *shownOver(ViewController *controller);
    static AlertView *shownOverView(QWidget *view);

    static constexpr int CardWidth = 240;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void didWithdraw() override { m_showing = false; }

private:
    Button *makeButton(const QString &title);
    void layoutCard();

    View *m_card;
    ImageView *m_pictureView = nullptr;
    Label *m_title;
    Label *m_message;
    QTextEdit *m_selectableText = nullptr;
    QList<Button *> m_buttons;
    QPixmap m_picture;
    bool m_showing = false;
};
