#pragma once

#include "Overlay.h"

#include <QList>

// Tooltips shown one after the other over the view of the screen that owns them: each
// a rounded box of text whose arrow points at a target view, over a dimming backdrop
// when that is on. A tap on the backdrop or the tooltip shows the next one; after the
// last the sequence ends and goes. Keep it in a QPointer.
class TooltipSequence : public Overlay
{
    Q_OBJECT

public:
    // Up: the tooltip lies below its target and points up at the middle of its bottom
    // edge. Down: above it, pointing down at the middle of its top edge.
    enum class ArrowDirection { Up, Down };

    explicit TooltipSequence(ViewController *owner);

    void addTooltip(QWidget *targetView, const QString &text, ArrowDirection direction, double width);
    int count() const { return int(m_tooltips.size()); }
    bool showsBackdrop() const { return m_showsBackdrop; }
    void setShowsBackdrop(bool shows);

    // Shows the first tooltip, then each next one; past the last the sequence ends.
    void showNextTooltip();
    bool isShowing() const { return m_current >= 0; }
    int currentIndex() const { return m_current; }
    QString currentText() const;
    // In the host view's coordinates.
    QRect currentTooltipFrame() const;
    QPoint currentArrowTip() const;

    // The sequence showing over a host view, or nullptr.
    static TooltipSequence *shownOver(QWidget *hostView);

    static constexpr int ArrowHeight = 10;

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void didWithdraw() override { m_current = -1; }

private:
    struct Tooltip
    {
        QPointer<QWidget> target;
        QString text;
        ArrowDirection direction;
        int width;
    };

    void place();
    QRect textFrame() const;

    QList<Tooltip> m_tooltips;
    int m_current = -1;
    QRect m_frame;
    QPoint m_tip;
    bool m_showsBackdrop = false;
    bool m_pressed = false;
};
