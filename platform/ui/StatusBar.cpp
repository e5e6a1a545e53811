#include "StatusBar.h"

#include "Animation.h"
#include "Clock.h"
#include "Font.h"

#include <QAbstractScrollArea>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace {
const char *const scrollsToTopName = "trelvoScrollsToTop";
constexpr double timeFontSize = 12;
constexpr double scrollToTopSeconds = 0.3;
constexpr int barMargin = 6;
constexpr int signalDots = 5;
constexpr double signalDotSize = 5.5;
constexpr double dotStep = 7;
constexpr QSizeF batterySize(24, 11);
} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    scheduleMinute();
}

StatusBar::~StatusBar()
{
    stopFade();
}

StatusBar::Style StatusBar::styleOver(const QColor &background)
{
    return background.lightnessF() < 0.5 ? Style::LightContent : Style::Default;
}

void StatusBar::setStyle(Style style)
{
    if (m_style == style)
        return;
    m_style = style;
    update();
}

QColor StatusBar::contentColor() const
{
    return m_style == Style::LightContent ? Qt::white : Qt::black;
}

QString StatusBar::timeText() const
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(Clock::now().toLocalTime().time(), QStringLiteral("h:mm AP"));
}

// The text changes on the clock's minute, not a minute after the bar was made.
void StatusBar::scheduleMinute()
{
    const qint64 intoMinute = Clock::nowMSecs() % 60000;
    m_minute.start((60000 - intoMinute) / 1000.0, false, [this] {
        update();
        scheduleMinute();
    });
}

void StatusBar::setStatusBarHidden(bool hidden, Transition transition)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    stopFade();
    const int duration = transition == Transition::Fade ? Animation::milliseconds(FadeSeconds) : 0;
    if (duration <= 0) {
        setOpacity(1);
        setVisible(!hidden);
        return;
    }
    show();
    auto *fade = new QVariantAnimation(this);
    m_fade = fade;
    fade->setDuration(duration);
    fade->setStartValue(hidden ? 1.0 : 0.0);
    fade->setEndValue(hidden ? 0.0 : 1.0);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOpacity(value.toDouble()); });
    connect(fade, &QAbstractAnimation::finished, this, [this] {
        stopFade();
        setOpacity(1);
        setVisible(!m_hidden);
    });
    fade->start();
}

void StatusBar::stopFade()
{
    if (QVariantAnimation *fade = m_fade) {
        m_fade = nullptr;
        fade->disconnect(this);
        fade->stop();
        fade->deleteLater();
    }
}

void StatusBar::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void StatusBar::setScrollsToTop(QAbstractScrollArea *area, bool scrolls)
{
    if (area)
        area->setProperty(scrollsToTopName, scrolls);
}

void StatusBar::scrollToTop()
{
    const QList<QAbstractScrollArea *> areas = window()->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *area : areas) {
        if (!area->property(scrollsToTopName).toBool() || !area->isVisible())
            continue;
        QScrollBar *bar = area->verticalScrollBar();
        const int duration = Animation::milliseconds(scrollToTopSeconds);
        if (duration <= 0) {
            bar->setValue(bar->minimum());
            continue;
        }
        auto *scroll = new QVariantAnimation(bar);
        scroll->setDuration(duration);
        scroll->setStartValue(bar->value());
        scroll->setEndValue(bar->minimum());
        scroll->setEasingCurve(QEasingCurve::OutCubic);
        connect(scroll, &QVariantAnimation::valueChanged, bar,
                [bar](const QVariant &value) { bar->setValue(value.toInt()); });
        scroll->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void StatusBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void StatusBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        scrollToTop();
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QColor color = contentColor();
    const double middle = height() / 2.0;

    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (int i = 0; i < signalDots; ++i)
        painter.drawEllipse(QPointF(barMargin + signalDotSize / 2 + i * dotStep, middle), signalDotSize / 2,
                            signalDotSize / 2);

    // Wifi: a quarter-circle fan pointing down, in three bands.
    const QPointF fanTip(barMargin + signalDots * dotStep + 10, middle + 5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::FlatCap));
    for (double radius : {4.0, 7.0, 10.0}) {
        const QRectF circle(fanTip.x() - radius, fanTip.y() - radius, 2 * radius, 2 * radius);
        painter.drawArc(circle, 45 * 16, 90 * 16);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(fanTip - QPointF(0, 1), 1.2, 1.2);

    // Battery: an outline, full, with its nub on the right.
    const QRectF battery(width() - barMargin - 2 - batterySize.width(), middle - batterySize.height() / 2,
                         batterySize.width(), batterySize.height());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1));
    painter.drawRoundedRect(battery.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(battery.adjusted(2, 2, -2, -2));
    painter.drawRect(QRectF(battery.right() + 0.5, middle - 2, 1.5, 4));

    painter.setPen(color);
    painter.setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), timeFontSize));
    painter.drawText(rect(), Qt::AlignCenter, timeText());
}
