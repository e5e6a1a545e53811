#pragma once

#include "ViewController.h"

#include <QPointer>

class QWidget;

// A centre panel between a left and a right side panel. Showing a side panel slides
// the centre aside to uncover the side panel's visible width; the side panel's view
// is as large as the container and loads the first time the panel shows.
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

    // Share of the container's width that a side panel shows when no fixed width is set.
    static constexpr double DefaultWidthShare = 0.8;

protected:
    void loadView() override;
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

    QPointer<ViewController> m_left;
    QPointer<ViewController> m_center;
    QPointer<ViewController> m_right;
    QPointer<ViewController> m_showing;
    QWidget *m_centerHolder = nullptr;
    QWidget *m_tapCatcher = nullptr;
    QList<QPointer<QWidget>> m_styled;
    double m_leftFixedWidth = 0;
    double m_rightFixedWidth = 0;
    State m_state = State::CenterVisible;
};
