#pragma once

#include "Timer.h"

#include <QColor>
#include <QWidget>

// Five dots circling the middle of the view, one turn every 1.5 seconds, in the tint
// colour on a clear background. It runs on the platform's timers, so a virtual clock
// drives it in tests.
class LoadingAnimation : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingAnimation(const QColor &tintColor = Qt::red, QWidget *parent = nullptr);

    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    // Diameter of the circle the dots run on.
    double circleSize() const { return m_circleSize; }
    void setCircleSize(double size);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isRunning(); }
    // Degrees turned since the start, 0 to 360.
    double angle() const;

    static constexpr double TurnSeconds = 1.5;
    static constexpr int DotCount = 5;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Timer m_timer;
    QColor m_tintColor;
    double m_circleSize = 40;
    qint64 m_startMSecs = 0;
    qint64 m_stoppedAngleMSecs = 0;
};
