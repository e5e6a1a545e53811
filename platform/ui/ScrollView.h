#pragma once

#include "FingerTrack.h"
#include "Timer.h"
#include "View.h"

#include <QPointF>
#include <QSizeF>

class QVariantAnimation;
class ScrollViewDelegate;

// A view whose content is larger than itself and is drawn shifted by the content
// offset. The user drags it with a finger (the mouse) or the wheel; a flick glides on
// and comes to rest. An offset set from code is kept exactly as given, also outside
// the content, while a drag stays inside it.
class ScrollView : public View
{
    Q_OBJECT

public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    // Subviews of the content go here.
    QWidget *contentView() const { return m_content; }
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF &offset, bool animated = false);

    // Content that moves sideways takes sideways drags.
    bool takesSidewaysDrag() const override;

    // Scrolling comes to rest on multiples of the view's size.
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    ScrollViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate *delegate) { m_delegate = delegate; }
    int tag() const;
    void setTag(int tag);

    // Seconds a flick glides, and how far: its speed times this.
    static constexpr double DecelerationSeconds = 0.4;
    static constexpr double FlickReach = 0.25;

protected:
    // The offset changed (a subclass lays out what became visible).
    virtual void contentOffsetChanged() {}
    // A touch that did not drag, at a point of the content.
    virtual void tapped(const QPointF &contentPoint) { Q_UNUSED(contentPoint) }
    // Forgets the touch in progress, which a subclass has taken over.
    void cancelTracking();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyOffset(const QPointF &offset);
    void placeContent();
    QPointF maximumOffset() const;
    // Inside the content, or between it and a reference point lying outside it.
    QPointF bounded(const QPointF &offset, const QPointF &reference) const;
    QPointF pageFor(const QPointF &offset, const QPointF &velocity) const;
    void stopScrolling();
    void scrollTo(const QPointF &target, double seconds, bool reportRest);
    void wheelCameToRest();

    QWidget *m_content;
    ScrollViewDelegate *m_delegate = nullptr;
    QVariantAnimation *m_scroll = nullptr;
    Timer m_wheelRest;
    QSizeF m_contentSize;
    QPointF m_offset;
    QPointF m_pressPosition;
    QPointF m_pressOffset;
    FingerTrack m_track;
    bool m_paging = false;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
};
