/*
 * Holds a centre panel and optional left and right panels in one container. The centre view sits
 * in a holder and side views fill the container beneath it. Showing a side slides the holder aside
 * by that side's visible width, while a TapCatcher covers the moved centre so a tap closes it. An
 * application-wide event filter follows each left-button touch that starts in the centre through
 * None, Pressed, Refused and Panning. A sideways pan moves the holder and uncovers the panel
 * behind; on release, distance and speed decide whether it opens or closes. m_showing is the panel
 * shown and m_revealed one only uncovered by a drag; appearance transitions begin before a slide
 * and end when it is done.
 */
#include "SidePanelController.h"

#include "ContainerView.h"
#include "Device.h"
#include "View.h"
#include "ViewAnimation.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double panelSlideSeconds = 0.25;
constexpr double panelCornerRadius = 6;
// Distance a finger moves before its touch becomes a drag, as in a scroll view.
constexpr double panelTouchSlop = 5;

// Lies over the slid-aside centre: a tap on the centre brings it back.
class TapCatcher : public QWidget
{
public:
    // Calls tapped on a release inside itself; the press is accepted so the release comes here.
    TapCatcher(std::function<void()> tapped, QWidget *parent)
        : QWidget(parent)
        , m_tapped(std::move(tapped))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};
} // namespace

SidePanelController::SidePanelController(QObject *parent)
    : ViewController(parent)
{
}

void SidePanelController::setLeftPanel(ViewController *panel)
{
    replacePanel(m_left, panel);
}

void SidePanelController::setRightPanel(ViewController *panel)
{
    replacePanel(m_right, panel);
}

void SidePanelController::replacePanel(QPointer<ViewController> &slot, ViewController *panel)
{
    ViewController *old = slot;
    // Setting the panel already there does nothing; a null panel removes the side.
    if (old == panel)
        return;
    // An old panel that is open is first closed, without a slide.
    if (old && old == m_showing)
        showCenterPanel(false);
    if (panel)
        addChildViewController(panel);
    slot = panel;
    if (old) {
        old->withdrawOverlays();
        removeChildViewController(old);
        old->deleteLater();
    }
}

void SidePanelController::setCenterPanel(ViewController *panel)
{
    ViewController *old = m_center;
    // A null panel is ignored, so the centre cannot be cleared through here.
    if (old == panel || !panel)
        return;
    if (old)
        old->withdrawOverlays();
    addChildViewController(panel);
    m_center = panel;
    // The holder exists only after loadView; before that, the new view is moved in when loadView
    // runs.
    if (m_centerHolder) {
        QWidget *view = panel->view();
        view->setParent(m_centerHolder);
        view->setGeometry(m_centerHolder->rect());
        view->show();
        // Transitions run only while this controller is visible: both begin, the old view hides,
        // then both end.
        const bool visible = isVisible();
        if (visible) {
            if (old)
                old->beginAppearanceTransition(false, false);
            panel->beginAppearanceTransition(true, false);
        }
        if (old && old->isViewLoaded())
            old->view()->hide();
        if (visible) {
            if (old)
                old->endAppearanceTransition();
            panel->endAppearanceTransition();
        }
    }
    if (old) {
        removeChildViewController(old);
        old->deleteLater();
    }
    // Setting a centre closes any open side, with a slide.
    showCenterPanel(true);
}

void SidePanelController::setLeftFixedWidth(double width)
{
    m_leftFixedWidth = width;
}

void SidePanelController::setRightFixedWidth(double width)
{
    m_rightFixedWidth = width;
}

double SidePanelController::containerWidth() const
{
    if (m_centerHolder && m_centerHolder->parentWidget())
        return m_centerHolder->parentWidget()->width();
    return Device::screenSize().width();
}

double SidePanelController::leftVisibleWidth() const
{
    // A positive fixed width wins; zero or less falls back to the whole points of the container
    // width times DefaultWidthShare.
    return m_leftFixedWidth > 0 ? m_leftFixedWidth
                                : std::floor(containerWidth() * DefaultWidthShare);
}

double SidePanelController::rightVisibleWidth() const
{
    return m_rightFixedWidth > 0 ? m_rightFixedWidth
                                 : std::floor(containerWidth() * DefaultWidthShare);
}

void SidePanelController::toggleLeftPanel()
{
    if (m_state == State::LeftVisible)
        showCenterPanel(true);
    else
        showLeftPanel(true);
}

void SidePanelController::toggleRightPanel()
{
    if (m_state == State::RightVisible)
        showCenterPanel(true);
    else
        showRightPanel(true);
}

void SidePanelController::showLeftPanel(bool animated)
{
    showSide(State::LeftVisible, animated);
}

void SidePanelController::showRightPanel(bool animated)
{
    showSide(State::RightVisible, animated);
}

void SidePanelController::loadView()
{
    // Both ContainerViews get callbacks: the outer one lays out the panels, and the holder keeps
    // the centre view filling itself.
    auto *container = new ContainerView([this] { layoutPanels(); });
    container->resize(Device::screenSize());
    container->setBackgroundColor(Qt::black);
    m_centerHolder = new ContainerView(
        [this] {
            if (m_center && m_center->isViewLoaded())
                m_center->view()->setGeometry(m_centerHolder->rect());
        },
        container);
    // Made after the holder, so it lies above it.
    m_tapCatcher = new TapCatcher([this] { showCenterPanel(true); }, container);
    m_tapCatcher->hide();
    setView(container);
    // A drag on the centre reaches the widget under the finger first: the container
    // watches touches on their way there.
    qApp->installEventFilter(this);
    // A centre set before the view existed joins the holder now.
    if (m_center) {
        QWidget *view = m_center->view();
        view->setParent(m_centerHolder);
        view->show();
    }
    layoutPanels();
}

QList<ViewController *> SidePanelController::visibleChildViewControllers() const
{
    QList<ViewController *> list;
    if (m_center)
        list << m_center;
    if (m_showing)
        list << m_showing;
    return list;
}

void SidePanelController::stylePanel(QWidget *panel)
{
    // Views round their layer; any other widget gets a mask from the rounded rect at its present
    // size.
    if (auto *view = qobject_cast<View *>(panel)) {
        view->layer()->setCornerRadius(panelCornerRadius);
        view->layer()->setMasksToBounds(true);
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(panel->rect()), panelCornerRadius, panelCornerRadius);
    panel->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QRect SidePanelController::centerFrame() const
{
    QWidget *container = m_centerHolder ? m_centerHolder->parentWidget() : nullptr;
    if (!container)
        return {};
    // Example: a left width of 300 places the holder at x 300, with its right part off the
    // container; a right width of 300 places it at -300.
    int x = 0;
    if (m_state == State::LeftVisible)
        x = int(std::lround(leftVisibleWidth()));
    else if (m_state == State::RightVisible)
        x = -int(std::lround(rightVisibleWidth()));
    return QRect(x, 0, container->width(), container->height());
}

void SidePanelController::layoutPanels()
{
    QWidget *container = m_centerHolder ? m_centerHolder->parentWidget() : nullptr;
    if (!container)
        return;
    // A running slide or a finger pan owns the holder's position; only the tap catcher follows it
    // then.
    if (!ViewAnimation::isAnimating(m_centerHolder) && m_touch != Touch::Panning)
        m_centerHolder->setGeometry(centerFrame());
    m_tapCatcher->setGeometry(m_centerHolder->geometry());
    for (ViewController *side : {m_left.data(), m_right.data()}) {
        if (side && side->isViewLoaded() && side->view()->parentWidget() == container)
            side->view()->setGeometry(container->rect());
    }
}

QWidget *SidePanelController::sideView(ViewController *panel)
{
    QWidget *container = view();
    QWidget *panelView = panel->view();
    if (panelView->parentWidget() != container) {
        panelView->setParent(container);
        panelView->setGeometry(container->rect());
    }
    // Each view is styled once; null entries are dropped before a new one is added.
    if (!m_styled.contains(panelView)) {
        m_styled.removeAll(nullptr);
        m_styled << panelView;
        stylePanel(panelView);
    }
    // Side panels lie beneath the centre.
    panelView->stackUnder(m_centerHolder);
    panelView->show();
    return panelView;
}

void SidePanelController::showSide(State side, bool animated)
{
    ViewController *panel = side == State::LeftVisible ? m_left : m_right;
    if (!panel)
        return;
    // The result is unused: the call is there so the view is loaded before the holder and tap
    // catcher are used below.
    view();
    const bool visible = isVisible();
    ViewController *previous = m_showing;
    // Switching straight from the other side hides that panel at once, with its transitions,
    // before the new one is uncovered.
    if (previous && previous != panel) {
        if (visible)
            previous->beginAppearanceTransition(false, animated);
        if (previous->isViewLoaded())
            previous->view()->hide();
        if (visible)
            previous->endAppearanceTransition();
    }
    // A different panel left uncovered by a drag is hidden too.
    if (m_revealed && m_revealed != panel && m_revealed->isViewLoaded())
        m_revealed->view()->hide();
    m_revealed = nullptr;
    sideView(panel);
    m_state = side;
    m_showing = panel;
    if (visible)
        panel->beginAppearanceTransition(true, animated);

    const QRect frame = centerFrame();
    // The tap catcher goes straight to the final frame while the holder slides.
    m_tapCatcher->setGeometry(frame);
    m_tapCatcher->show();
    m_tapCatcher->raise();
    // Guarded because the panel may be deleted before the slide ends; its appearance ends when the
    // slide does.
    QPointer<ViewController> guardPanel(panel);
    ViewAnimation::moveTo(m_centerHolder, frame, animated ? panelSlideSeconds : 0, [guardPanel] {
        if (guardPanel)
            guardPanel->endAppearanceTransition();
    });
}

void SidePanelController::showCenterPanel(bool animated)
{
    if (!m_centerHolder) {
        m_state = State::CenterVisible;
        m_showing = nullptr;
        return;
    }
    // A panel only uncovered by a drag goes as a shown one does.
    ViewController *gone = m_showing ? m_showing.data() : m_revealed.data();
    m_revealed = nullptr;
    m_state = State::CenterVisible;
    m_showing = nullptr;
    m_tapCatcher->hide();
    if (gone && isVisible())
        gone->beginAppearanceTransition(false, animated);
    // Both are guarded: the closing panel or this controller may be gone when the slide ends.
    QPointer<ViewController> guardGone(gone);
    QPointer<SidePanelController> self(this);
    ViewAnimation::moveTo(m_centerHolder, centerFrame(), animated ? panelSlideSeconds : 0,
                          [guardGone, self] {
                              // A side panel shown again meanwhile stays.
                              if (!guardGone || (self && self->m_showing == guardGone))
                                  return;
                              if (guardGone->isViewLoaded())
                                  guardGone->view()->hide();
                              guardGone->endAppearanceTransition();
                          });
}

bool SidePanelController::inCentre(const QWidget *widget) const
{
    return m_centerHolder && widget
           && (widget == m_tapCatcher || widget == m_centerHolder || m_centerHolder->isAncestorOf(widget));
}

bool SidePanelController::mayPan(const QWidget *pressed) const
{
    // Beside an open panel (or on its way there) a drag closes it.
    if (m_state != State::CenterVisible || pressed == m_tapCatcher)
        return true;
    // The centre can refuse panel gestures altogether.
    if (!m_center || !m_center->allowsPanelGestures())
        return false;
    // A view between the pressed widget and the holder that takes sideways drags, such as a scroll
    // view with sideways room, keeps the touch.
    for (const QWidget *up = pressed; up && up != m_centerHolder; up = up->parentWidget()) {
        if (auto *view = qobject_cast<const View *>(up); view && view->takesSidewaysDrag())
            return false;
    }
    return m_left || m_right;
}

bool SidePanelController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The synthetic release sent by beginPan, and all non-mouse events, pass through untouched.
    if (m_cancellingPress
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return ViewController::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseButtonPress) {
        // The filter never consumes a press; it only watches where it lands.
        if (mouse->button() != Qt::LeftButton || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // The press goes on to the parents of a widget that ignores it: one touch.
        if (m_touch != Touch::None && mouse->timestamp() == m_pressTime
            && widget->isAncestorOf(m_pressed))
            return false;
        // A new press that arrives while still panning, its release never seen, ends the pan where
        // it is with no speed.
        if (m_touch == Touch::Panning)
            endPan({});
        m_touch = Touch::None;
        if (!inCentre(widget))
            return false;
        m_touch = Touch::Pressed;
        m_pressed = widget;
        m_pressTime = mouse->timestamp();
        // Points are kept in this controller's view coordinates, mapped from global, so they
        // compare across whichever widget gets the event.
        m_pressPoint = view()->mapFromGlobal(mouse->globalPosition());
        m_track.start(mouse->timestamp(), m_pressPoint);
        return false;
    }
    if (m_touch == Touch::None || m_touch == Touch::Refused) {
        if (type == QEvent::MouseButtonRelease)
            m_touch = Touch::None;
        return false;
    }
    const QPointF point = view()->mapFromGlobal(mouse->globalPosition());
    if (type == QEvent::MouseMove) {
        if (m_touch == Touch::Pressed) {
            const QPointF moved = point - m_pressPoint;
            if (std::hypot(moved.x(), moved.y()) < panelTouchSlop)
                return false;
            // Example: a move of (4, 5) is past the slop at 6.4 but more vertical than sideways,
            // so the touch is refused for good.
            if (std::abs(moved.x()) <= std::abs(moved.y()) || !mayPan(m_pressed)) {
                m_touch = Touch::Refused;
                return false;
            }
            beginPan();
        }
        m_track.add(mouse->timestamp(), point);
        // The move is consumed, so the pressed widget no longer sees the finger.
        panTo(m_panStartX + point.x() - m_pressPoint.x());
        return true;
    }
    // Releases of other buttons change nothing, and are consumed only during a pan.
    if (mouse->button() != Qt::LeftButton)
        return m_touch == Touch::Panning;
    if (std::exchange(m_touch, Touch::None) != Touch::Panning)
        return false;
    m_track.add(mouse->timestamp(), point);
    endPan(m_track.velocity(mouse->timestamp()));
    return true;
}

void SidePanelController::beginPan()
{
    m_touch = Touch::Panning;
    // A slide in progress stops where it is, under the finger.
    const QRect frame = m_centerHolder->geometry();
    ViewAnimation::moveTo(m_centerHolder, frame, 0);
    m_panStartX = frame.x();
    m_panStartState = m_state;
    // What the finger pressed on lets go of the touch, as when it is lifted elsewhere.
    if (QWidget *pressed = m_pressed; pressed && pressed != m_tapCatcher) {
        const QPointF away(-1e6, -1e6);
        QMouseEvent release(QEvent::MouseButtonRelease, away, pressed->mapToGlobal(away), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // The flag lets this release pass the event filter instead of being taken as part of the
        // pan.
        m_cancellingPress = true;
        QCoreApplication::sendEvent(pressed, &release);
        m_cancellingPress = false;
    }
}

void SidePanelController::panTo(double x)
{
    double low = 0;
    double high = 0;
    // A pan from the centre may go either way; one that began with a side open stays between 0 and
    // that side's width. Example: left width 300, pan from the centre, x 350 is held at 300.
    if (m_panStartState != State::RightVisible && m_left)
        high = leftVisibleWidth();
    if (m_panStartState != State::LeftVisible && m_right)
        low = -rightVisibleWidth();
    const int left = int(std::lround(std::clamp(x, low, high)));
    // The panel on the side the centre moved away from is uncovered; at 0 none is.
    reveal(left > 0 ? m_left.data() : left < 0 ? m_right.data() : nullptr);
    m_centerHolder->move(left, 0);
    m_tapCatcher->move(left, 0);
}

void SidePanelController::reveal(ViewController *panel)
{
    if (panel == m_revealed || (panel && panel == m_showing))
        return;
    if (m_revealed && m_revealed->isViewLoaded())
        m_revealed->view()->hide();
    m_revealed = panel;
    if (panel)
        sideView(panel);
}

void SidePanelController::endPan(const QPointF &velocity)
{
    m_touch = Touch::None;
    const int x = m_centerHolder->x();
    if (x == 0) {
        showCenterPanel(true);
        return;
    }
    const State side = x > 0 ? State::LeftVisible : State::RightVisible;
    const double width = side == State::LeftVisible ? leftVisibleWidth() : rightVisibleWidth();
    // Opening speed is positive toward the open position: rightward for the left panel, leftward
    // for the right.
    const double opening = side == State::LeftVisible ? velocity.x() : -velocity.x();
    // Beside an open panel a drag closes it, unless it ends flicking the panel open again.
    const bool open = m_panStartState == side ? opening >= FlickSpeed
                                              : opening >= FlickSpeed
                                                    || (std::abs(x) >= std::min(width / 2, OpenDistance)
                                                        && opening > -FlickSpeed);
    // Example from the centre with a left panel 300 wide: let go at 120 with no speed, it opens
    // only if 120 reaches the smaller of 150 and OpenDistance. Any flick back at FlickSpeed or
    // more closes it.
    if (open)
        showSide(side, true);
    else
        showCenterPanel(true);
}
