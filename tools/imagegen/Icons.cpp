#include "Icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

constexpr double scale = 2; // @2x

QImage canvas(double width, double height, const std::function<void(QPainter &)> &draw)
{
    QImage image(int(width * scale), int(height * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    return image;
}

// Three rounded bars, 17 x 15 points.
QImage menu(const QColor &colour)
{
    return canvas(17, 15, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (double y : {1.0, 6.25, 11.5})
            p.drawRoundedRect(QRectF(0.5, y, 16, 2.5), 1.25, 1.25);
    });
}

// A person in a ring (profile and progress live in the right panel), 24 x 24 points.
QImage person(const QColor &colour)
{
    return canvas(24, 24, [&](QPainter &p) {
        p.setPen(QPen(colour, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(8.5, 5.5, 7, 7));
        QPainterPath body;
        body.moveTo(5.6, 18.6);
        body.cubicTo(6.6, 14.6, 9.2, 13.6, 12, 13.6);
        body.cubicTo(14.8, 13.6, 17.4, 14.6, 18.4, 18.6);
        body.cubicTo(16.6, 20.4, 14.4, 21.2, 12, 21.2);
        body.cubicTo(9.6, 21.2, 7.4, 20.4, 5.6, 18.6);
        p.drawPath(body);
    });
}

QPainterPath starPath(const QPointF &centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A five-pointed star, 28 x 28 points: filled gold when on, a dark outline when off.
QImage star(bool on)
{
    return canvas(28, 28, [&](QPainter &p) {
        const QPainterPath path = starPath(QPointF(14, 15), 12.5, 5.4);
        if (on) {
            p.setPen(QPen(QColor(0xd9, 0x8c, 0x00), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0xff, 0xc4, 0x1f));
        } else {
            p.setPen(QPen(QColor(0x3a, 0x3a, 0x3c), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(255, 255, 255, 140));
        }
        p.drawPath(path);
    });
}

// A pencil across a square, 28 x 28 points.
QImage pencil()
{
    return canvas(28, 28, [&](QPainter &p) {
        const QColor ink(0x3a, 0x3a, 0x3c);
        p.translate(14, 14);
        p.rotate(-45);
        p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 255, 255, 140));
        QPainterPath body;
        body.addRoundedRect(QRectF(-8, -3, 14, 6), 1, 1);
        p.drawPath(body);
        p.drawLine(QPointF(3, -3), QPointF(3, 3));
        QPainterPath tip;
        tip.moveTo(-8, -3);
        tip.lineTo(-12.5, 0);
        tip.lineTo(-8, 3);
        p.drawPath(tip);
        p.setBrush(ink);
        QPainterPath lead;
        lead.moveTo(-11, -1);
        lead.lineTo(-12.5, 0);
        lead.lineTo(-11, 1);
        lead.closeSubpath();
        p.drawPath(lead);
    });
}

} // namespace

QList<Icon> drawIcons()
{
    return {
        {QStringLiteral("menuOptions"), menu(Qt::white)},
        {QStringLiteral("menuOptions_black"), menu(Qt::black)},
        {QStringLiteral("options_Test"), person(Qt::white)},
        {QStringLiteral("options_Test_black"), person(Qt::black)},
        {QStringLiteral("favorite_On_Testing"), star(true)},
        {QStringLiteral("favorite_Off_Testing"), star(false)},
        {QStringLiteral("editRoutine"), pencil()},
    };
}
