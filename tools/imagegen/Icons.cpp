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


// The menus' group icons are 24 x 24 point tiles: lit (the selected row's light
// gradient) in the app's orange with a white sign, dim (the plain row's dark
// gradient) in charcoal with a light grey sign. Both read on either gradient.
struct TileLook
{
    QColor top;
    QColor bottom;
    QColor border;
    QColor sign;
};

TileLook tileLook(bool lit)
{
    if (lit)
        return {QColor(0xf0, 0x8a, 0x32), QColor(0xd8, 0x66, 0x14), QColor(0xa8, 0x4a, 0x08), Qt::white};
    return {QColor(0x4a, 0x4a, 0x4c), QColor(0x2e, 0x2e, 0x30), QColor(0x74, 0x74, 0x78), QColor(0xd4, 0xd4, 0xd8)};
}

QImage tile(bool lit, const std::function<void(QPainter &, const QColor &)> &sign)
{
    return canvas(24, 24, [&](QPainter &p) {
        const TileLook look = tileLook(lit);
        QLinearGradient fill(0, 0, 0, 24);
        fill.setColorAt(0, look.top);
        fill.setColorAt(1, look.bottom);
        p.setPen(QPen(look.border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 5, 5);
        sign(p, look.sign);
    });
}

// A dumbbell: the workouts.
void dumbbell(QPainter &p, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(6, 11, 12, 2), 1, 1);
    p.drawRoundedRect(QRectF(3.5, 7, 3, 10), 1, 1);
    p.drawRoundedRect(QRectF(17.5, 7, 3, 10), 1, 1);
    p.drawRoundedRect(QRectF(1.8, 9, 2.2, 6), 0.8, 0.8);
    p.drawRoundedRect(QRectF(20, 9, 2.2, 6), 0.8, 0.8);
}

// A plus: make a routine of one's own.
void plus(QPainter &p, const QColor &ink)
{
    p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 5.5), QPointF(12, 18.5));
    p.drawLine(QPointF(5.5, 12), QPointF(18.5, 12));
}

// Three rising bars: the difficulty levels.
void levels(QPainter &p, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(4.5, 13, 4, 6), 1, 1);
    p.drawRoundedRect(QRectF(10, 9, 4, 10), 1, 1);
    p.drawRoundedRect(QRectF(15.5, 5, 4, 14), 1, 1);
}

// A flexed arm: the muscle groups. The upper arm lies level with the biceps
// bulging over it, the forearm stands up from the elbow to the fist.
void flexedArm(QPainter &p, const QColor &ink)
{
    QPainterPath upperArm;
    upperArm.addRoundedRect(QRectF(2.5, 14, 17, 6), 3, 3);
    QPainterPath biceps;
    biceps.addEllipse(QRectF(5.5, 9.5, 10, 8));
    QPainterPath forearm;
    forearm.addRoundedRect(QRectF(14.5, 6.5, 5.5, 13.5), 2.75, 2.75);
    QPainterPath fist;
    fist.addRoundedRect(QRectF(13, 3, 8.5, 6), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(upperArm.united(biceps).united(forearm).united(fist));
}

// A speech bubble with three dots: feedback.
void bubble(QPainter &p, const QColor &ink, const QColor &tileColour)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(3.5, 5, 17, 11.5), 3.5, 3.5);
    QPainterPath tail;
    tail.moveTo(7, 15);
    tail.lineTo(6.5, 20);
    tail.lineTo(11.5, 15.5);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(shape.united(tail));
    p.setBrush(tileColour);
    for (double x : {8.0, 12.0, 16.0})
        p.drawEllipse(QPointF(x, 10.75), 1.3, 1.3);
}

// A calendar page: progress and statistics.
void calendarPage(QPainter &p, const QColor &ink, const QColor &tileColour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2.5, 2.5);
    p.setBrush(tileColour);
    p.drawRect(QRectF(5.6, 9.5, 12.8, 8.9));
    p.setBrush(ink);
    for (double x : {8.0, 16.0})
        p.drawRoundedRect(QRectF(x - 1, 3.5, 2, 4), 1, 1);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(7.2 + column * 3.6, 11.2 + row * 3.6, 2.2, 2.2));
    }
}

// The row arrows: a chevron pointing right (closed) or down (open), 24 x 24 points.
QImage chevron(const QColor &ink, bool down)
{
    return canvas(24, 24, [&](QPainter &p) {
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        if (down) {
            path.moveTo(6.5, 9.5);
            path.lineTo(12, 15);
            path.lineTo(17.5, 9.5);
        } else {
            path.moveTo(9.5, 6.5);
            path.lineTo(15, 12);
            path.lineTo(9.5, 17.5);
        }
        p.drawPath(path);
    });
}

// The profile header's picture until the user picks a photo: a man's head and
// shoulders on a slate square, 120 x 120 points (the tablet's avatar size).
QImage avatar()
{
    return canvas(120, 120, [&](QPainter &p) {
        QLinearGradient fill(0, 0, 0, 120);
        fill.setColorAt(0, QColor(0x6e, 0x7a, 0x8e));
        fill.setColorAt(1, QColor(0x4a, 0x54, 0x66));
        p.fillRect(QRectF(0, 0, 120, 120), fill);
        const QColor figure(0xe8, 0xec, 0xf2);
        p.setPen(Qt::NoPen);
        p.setBrush(figure);
        QPainterPath shoulders;
        shoulders.moveTo(14, 120);
        shoulders.cubicTo(16, 92, 36, 80, 60, 80);
        shoulders.cubicTo(84, 80, 104, 92, 106, 120);
        shoulders.closeSubpath();
        p.drawPath(shoulders);
        p.drawRoundedRect(QRectF(52, 64, 16, 20), 6, 6); // neck
        p.drawEllipse(QRectF(38, 22, 44, 50));           // head
        // Short hair over the top of the head.
        p.setBrush(QColor(0x3a, 0x40, 0x4c));
        QPainterPath hair;
        hair.moveTo(37.5, 46);
        hair.cubicTo(35, 26, 48, 19, 60, 19.5);
        hair.cubicTo(73, 19, 85, 26, 82.5, 46);
        hair.cubicTo(80, 37, 76, 32, 69, 31);
        hair.cubicTo(60, 34, 48, 33, 42, 31.5);
        hair.cubicTo(40, 35, 38.5, 40, 37.5, 46);
        hair.closeSubpath();
        p.drawPath(hair);
    });
}

// A sign cut out of its shape shows the tile's own colour through it.
QImage cutOutTile(bool lit, void (*sign)(QPainter &, const QColor &, const QColor &))
{
    const QColor tileColour = lit ? QColor(0xe4, 0x78, 0x22) : QColor(0x3c, 0x3c, 0x3e);
    return tile(lit, [&](QPainter &p, const QColor &ink) { sign(p, ink, tileColour); });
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
        {QStringLiteral("arrow-right"), chevron(QColor(0xee, 0xee, 0xee), false)},
        {QStringLiteral("arrow-right_Gray"), chevron(QColor(85, 85, 85), false)},
        {QStringLiteral("arrow-down"), chevron(QColor(85, 85, 85), true)},
        {QStringLiteral("GymIcon"), tile(true, dumbbell)},
        {QStringLiteral("GymIcon_No"), tile(false, dumbbell)},
        {QStringLiteral("create"), tile(true, plus)},
        {QStringLiteral("create_No"), tile(false, plus)},
        {QStringLiteral("difficultyLevel"), tile(true, levels)},
        {QStringLiteral("difficultyLevel_No"), tile(false, levels)},
        {QStringLiteral("muscle2"), tile(true, flexedArm)},
        {QStringLiteral("muscle3"), tile(false, flexedArm)},
        {QStringLiteral("coment"), cutOutTile(true, bubble)},
        {QStringLiteral("coment_No"), cutOutTile(false, bubble)},
        {QStringLiteral("Calendar2_Selected"), cutOutTile(true, calendarPage)},
        {QStringLiteral("Calendar2_No"), cutOutTile(false, calendarPage)},
        {QStringLiteral("avatar-man"), avatar()},
    };
}
