#pragma once

#include "Timer.h"

#include <QWidget>

class QAbstractScrollArea;
class QVariantAnimation;

// The phone's status bar, drawn along the top of the window over what lies there: the
// time of the app's clock in the middle, signal and wifi on the left, the battery on
// the right. The window shows it as its screens prefer (ViewController's status-bar
// preferences). A tap on it scrolls what asked for it to its top.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    // Default is dark content, for light backgrounds.
    enum class Style { Default, LightContent };
    enum class Transition { None, Fade };

    explicit StatusBar(QWidget *parent = nullptr);
    ~StatusBar() override;

    // The style that stands out from a background of that colour.
    static Style styleOver(const QColor &background);
    Style style() const { return m_style; }
    void setStyle(Style style);
    QColor contentColor() const;

    // Hidden as asked; a bar fading out still shows until its fade is over.
    bool isStatusBarHidden() const { return m_hidden; }
    void setStatusBarHidden(bool hidden, Transition transition);
    bool isFading() const { return m_fade != nullptr; }

    QString timeText() const;

    // The scroll area goes back to its top when the status bar is tapped while it shows.
    static void setScrollsToTop(QAbstractScrollArea *area, bool scrolls);

    static constexpr int Height = 20;
    static constexpr double FadeSeconds = 0.3;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void scheduleMinute();
    void setOpacity(double opacity);
    void stopFade();
    void scrollToTop();

    Timer m_minute;
    QVariantAnimation *m_fade = nullptr;
    double m_opacity = 1;
    Style m_style = Style::Default;
    bool m_hidden = false;
};
