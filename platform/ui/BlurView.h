#pragma once

#include "View.h"

#include <QImage>

#include <functional>

// Shows a blurred, tinted copy of what lies behind it (its ancestors and the views
// beneath it). The copy is taken only on request, never continuously: the request
// takes the copy at once, blurs it on the next turn of the event loop and then runs
// the completion. The copy fills the view at whatever size it has later.
class BlurView : public View
{
    Q_OBJECT

public:
    explicit BlurView(QWidget *parent = nullptr);

    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius) { m_blurRadius = radius; }

    void updateAsynchronously(std::function<void()> completion = {});
    bool isUpdating() const { return m_pending > 0; }
    QImage blurredImage() const { return m_blurred; }

    // How strongly the tint lies over the blurred copy.
    static constexpr double TintStrength = 0.3;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage snapshotBehind() const;
    static QImage blurred(QImage image, int radius);

    QImage m_blurred;
    QColor m_tintColor;
    double m_blurRadius = 20;
    int m_pending = 0;
};
