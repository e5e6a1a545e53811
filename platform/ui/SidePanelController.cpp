#include "SidePanelController.h"

#include "ContainerView.h"
#include "Device.h"
#include "View.h"
#include "ViewAnimation.h"

#include <QMouseEvent>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr double slideSeconds = 0.25;
constexpr double panelCornerRadius = 6;

// Lies over the slid-aside centre: a tap on the centre brings it back.
class TapCatcher : public QWidget
{
public:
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
    if (old == panel)
        return;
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
    if (old == panel || !panel)
        return;
    if (old)
        old->withdrawOverlays();
    addChildViewController(panel);
    m_center = panel;
    if (m_centerHolder) {
        QWidget *view = panel->view();
        view->setParent(m_centerHolder);
        view->setGeometry(m_centerHolder->rect());
        view->show();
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
    auto *container = new ContainerView([this] { layoutPanels(); });
    container->resize(Device::screenSize());
    container->setBackgroundColor(Qt::black);
    m_centerHolder = new ContainerView(
        [this] {
            if (m_center && m_center->isViewLoaded())
                m_center->view()->setGeometry(m_centerHolder->rect());
        },
        container);
    m_tapCatcher = new TapCatcher([this] { showCenterPanel(true); }, container);
    m_tapCatcher->hide();
    setView(container);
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
    if (!ViewAnimation::isAnimating(m_centerHolder))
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
    view();
    const bool visible = isVisible();
    ViewController *previous = m_showing;
    if (previous && previous != panel) {
        if (visible)
            previous->beginAppearanceTransition(false, animated);
        if (previous->isViewLoaded())
            previous->view()->hide();
        if (visible)
            previous->endAppearanceTransition();
    }
    sideView(panel);
    m_state = side;
    m_showing = panel;
    if (visible)
        panel->beginAppearanceTransition(true, animated);

    const QRect frame = centerFrame();
    m_tapCatcher->setGeometry(frame);
    m_tapCatcher->show();
    m_tapCatcher->raise();
    QPointer<ViewController> guardPanel(panel);
    ViewAnimation::moveTo(m_centerHolder, frame, animated ? slideSeconds : 0, [guardPanel] {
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
    ViewController *gone = m_showing;
    m_state = State::CenterVisible;
    m_showing = nullptr;
    m_tapCatcher->hide();
    if (gone && isVisible())
        gone->beginAppearanceTransition(false, animated);
    QPointer<ViewController> guardGone(gone);
    QPointer<SidePanelController> self(this);
    ViewAnimation::moveTo(m_centerHolder, centerFrame(), animated ? slideSeconds : 0,
                          [guardGone, self] {
                              // A side panel shown again meanwhile stays.
                              if (!guardGone || (self && self->m_showing == guardGone))
                                  return;
                              if (guardGone->isViewLoaded())
                                  guardGone->view()->hide();
                              guardGone->endAppearanceTransition();
                          });
}
