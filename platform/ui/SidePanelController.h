#pragma once

#include "FingerTrack.h"
#include "ViewController.h"

#include <QPointer>

class QWidget;

// A centre panel between a left and a right side panel. Showing a side panel slides
// the centre aside to uncover the side panel's visible width; the side panel's view
// is as large as the container and loads the first time the panel shows.
// A finger dragging the centre sideways moves it along and, once lifted, opens the
// panel it uncovered past OpenDistance (or half the panel, when that is less) or on a
// flick; a tap or drag on the centre
// left in sight beside an open panel closes it. A drag that a view in the centre takes
// itself (View::takesSidewaysDrag), or begun while the centre's screen does not allow
// panel gestures, moves nothing.
class SidePanelController : public ViewController
{
    Q_OBJECT

public:
    enum class State { CenterVisible, LeftVisible, RightVisible };

    explicit SidePanelController(QObject *parent = nullptr);

    ViewController *leftPanel() const { return m_left; }
    ViewController *centerPanel() const { return m_center; }
    ViewController *rightPanel() const { return m_right; }
    // A panel that is replaced goes.
    void setLeftPanel(ViewController *panel);
    void setRightPanel(ViewController *panel);
    // Replaces the centre and shows it; the old centre screen goes.
    void setCenterPanel(ViewController *panel);

    // 0 means unset: the panel then shows the container's default width.
    double leftFixedWidth() const { return m_leftFixedWidth; }
    void setLeftFixedWidth(double width);
    double rightFixedWidth() const { return m_rightFixedWidth; }
    void setRightFixedWidth(double width);
    double leftVisibleWidth() const;
    double rightVisibleWidth() const;

    State state() const { return m_state; }
    void toggleLeftPanel();
    void toggleRightPanel();
    void showLeftPanel(bool animated);
    void showRightPanel(bool animated);
    void showCenterPanel(bool animated);

    // The centre's screen, at the top of its navigation controller, decides.
    ViewController *childViewControllerForStatusBarHidden() const override { return m_center; }

    // Share of the container's width that a side panel shows when no fixed width is set.
    static constexpr double DefaultWidthShare = 0.8;
    // Points per second of a flick that opens or closes a panel whatever its position.
    static constexpr double FlickSpeed = 300;
    // Points a slow drag uncovers a panel by to open it: a hand's sweep across a phone's
    // panel; a tablet's panel is over twice as wide as a hand sweeps.
    static constexpr double OpenDistance = 120;

protected:
    void loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<ViewController *> visibleChildViewControllers() const override;
    // Runs on each side panel's view the first time the panel shows: rounded corners
    // and clipping. A container may replace it.
    virtual void stylePanel(QWidget *panel);

private:
    void replacePanel(QPointer<ViewController> &slot, ViewController *panel);
    void showSide(State side, bool animated);
    QWidget *sideView(ViewController *panel);
    QRect centerFrame() const;
    void layoutPanels();
    double containerWidth() const;

    bool inCentre(const QWidget *widget) const;
    bool mayPan(const QWidget *pressed) const;
    void beginPan();
    void panTo(double x);
    void endPan(const QPointF &velocity);
    void reveal(ViewController *panel);

    QPointer<ViewController> m_left;
    QPointer<ViewController> m_center;
    QPointer<ViewController> m_right;
    QPointer<ViewController> m_showing;
    QWidget *m_centerHolder = nullptr;
    QWidget *m_tapCatcher = nullptr;
    QList<QPointer<QWidget>> m_styled;
    // A finger on the centre: pressed, then moving the centre or leaving the touch to
    // what it pressed on.
    enum class Touch { None, Pressed, Panning, Refused };
    Touch m_touch = Touch::None;
    QPointer<QWidget> m_pressed;
    quint64 m_pressTime = 0;
    QPointF m_pressPoint;
    FingerTrack m_track;
    int m_panStartX = 0;
    bool m_cancellingPress = false;
    State m_panStartState = State::CenterVisible;
    // A side panel uncovered by a drag, not (yet) the one showing.
    QPointer<ViewController> m_revealed;
    double m_leftFixedWidth = 0;
    double m_rightFixedWidth = 0;
    State m_state = State::CenterVisible;
};
