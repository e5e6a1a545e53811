#pragma once

#include "Timer.h"

#include <QWidget>

class QAbstractScrollArea;
class QPainter;
class QRegion;
class QVariantAnimation;

// The phone's status bar, drawn along the top of the window over what lies there: the
// time of the app's clock in the middle, signal and wifi on the left, the battery on
// the right. The window shows it as its screens prefer (ViewController's status-bar
// preferences); its content keeps the preferred style over what it stands out from and
// turns to the other where the pixels beneath would swallow it (a white bar, a dark
// side menu slid in beside it). A tap on it scrolls what asked for it to its top.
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
    // The preferred style; columns of the strip over pixels it does not stand out from
    // by MinimumContrast are drawn in the other.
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
    // WCAG's contrast for text.
    static constexpr double MinimumContrast = 4.5;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void scheduleMinute();
    void setOpacity(double opacity);
    void stopFade();
    void scrollToTop();
    QRegion columnsForOtherStyle(const QPainter &painter, const QRegion &painted) const;
    void drawContent(QPainter &painter, const QColor &color, const QRegion &where) const;
    void drawSignal(QPainter &painter, const QColor &color, const QPointF &fanTip) const;
    void drawBattery(QPainter &painter, const QColor &color, const QRectF &battery) const;

    Timer m_minute;
    QVariantAnimation *m_fade = nullptr;
    double m_opacity = 1;
    Style m_style = Style::Default;
    bool m_hidden = false;
};
