/*
 * Draws a posed stick figure with its equipment and motion marks onto a rounded tile, working in a
 * 100-unit square that drawPictogram scales to the requested pixel size. A Pose is first turned
 * into a Skeleton by build, which places the torso and head and solves each limb through solve.
 * The skeleton then feeds bounds, which gives the box the figure is fitted into, and anchorPoint,
 * which places the props. paintFigure draws back to front, so the far limbs, the behind props and
 * the near limbs overlap in a fixed order. A, T and F are the three ways a pose states a limb.
 */
#include "Pictogram.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

// Body proportions in pose units (the canvas is 100 units wide).
constexpr double torsoLength = 21;
constexpr double shoulderDrop = 2.5;
constexpr double headDistance = 8.5;
constexpr double headRadius = 6.5;
constexpr double upperArm = 11;
constexpr double forearm = 10;
constexpr double thigh = 16;
constexpr double shin = 15;
// Serves both as the line width of every limb and as the padding bounds adds around each joint, so
// round caps are not clipped.
constexpr double stroke = 5.5;
// Gap on each side of the tile, leaving a 72 x 72 area for the figure.
constexpr double margin = 14;

const QColor figureColour(0x27, 0x34, 0x4a);
const QColor propColour(0x56, 0x64, 0x7c);

// Angles count from straight down and turn toward +x: 0 gives (0, 1), 90 gives (1, 0), 180 gives
// (0, -1), which is up on screen.
QPointF direction(double degrees)
{
    const double radians = qDegreesToRadians(degrees);
    return {std::sin(radians), std::cos(radians)};
}

double length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// Blends per channel in floating point: t = 0 gives a, t = 1 gives b, and alpha is not carried
// over.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t,
                            a.blueF() * (1 - t) + b.blueF() * t);
}

struct Segment
{
    QPointF root, middle, end;
};

// Angles mode chains the two lengths along fixed directions. Relative and Floor modes aim the end
// at a point and find the middle joint with the law of cosines. In Floor mode the target sits half
// a stroke above floorY, so the round cap of the foot meets the floor line.
Segment solve(QPointF root, const Limb &limb, double first, double second, double floorY)
{
    if (limb.mode == Limb::Mode::Angles) {
        const QPointF middle = root + first * direction(limb.upper);
        return {root, middle, middle + second * direction(limb.lower)};
    }
    const QPointF target = limb.mode == Limb::Mode::Relative
        ? root + limb.target
        : QPointF(root.x() + limb.target.x(), floorY - stroke / 2);
    const QPointF toTarget = target - root;
    // Keeps the target distance inside what two segments can form, so the cosine stays valid. For
    // example, thigh 16 and shin 15 aimed 40 away give a reach of 30.99. Because the end is placed
    // at this clamped reach, a target that is too far leaves the limb short of it.
    const double reach = std::clamp(length(toTarget), std::abs(first - second) + 0.01,
                                    first + second - 0.01);
    // The 1e-6 floor avoids dividing by zero. A target on the root gives a zero direction, which
    // puts both the joint and the end on the root.
    const QPointF along = toTarget / std::max(length(toTarget), 1e-6);
    // The sign of bend picks the side the joint bows out to. A bend of 0 cancels the sideways
    // part, so the joint lies on the straight line.
    const QPointF across = QPointF(-along.y(), along.x()) * limb.bend;
    const double cosine = std::clamp((first * first + reach * reach - second * second)
                                         / (2 * first * reach), -1.0, 1.0);
    // Always zero or positive, so only bend decides the side of the bow.
    const double sine = std::sqrt(1 - cosine * cosine);
    return {root, root + first * (along * cosine + across * sine), root + along * reach};
}

struct Skeleton
{
    QPointF hip, neck, shoulder, head;
    Segment arms[2];
    Segment legs[2];
};

Skeleton build(const Pose &pose)
{
    Skeleton s;
    s.hip = pose.hip;
    // torsoShortening scales the torso length, for example to draw a torso leaning toward or away
    // from the viewer. With torso 180 the neck lies 21 units straight above the hip.
    s.neck = pose.hip + torsoLength * pose.torsoShortening * direction(pose.torso);
    // The shoulders sit 2.5 units back down the torso from the neck, and both arms hang from
    // there.
    s.shoulder = s.neck - shoulderDrop * direction(pose.torso);
    // A NaN head angle means the head simply continues the torso line.
    s.head = s.neck + headDistance * direction(std::isnan(pose.head) ? pose.torso : pose.head);
    for (int i = 0; i < 2; ++i) {
        s.arms[i] = solve(s.shoulder, pose.arms[i], upperArm, forearm, pose.floorY);
        s.legs[i] = solve(s.hip, pose.legs[i], thigh, shin, pose.floorY);
    }
    return s;
}

// Index 0 of arms and legs is the near side and index 1 the far side. With Anchor::None the origin
// is returned, so the prop's offset alone places it.
QPointF anchorPoint(const Skeleton &s, Anchor anchor)
{
    switch (anchor) {
    case Anchor::NearHand:
        return s.arms[0].end;
    case Anchor::FarHand:
        return s.arms[1].end;
    case Anchor::Hands:
        return (s.arms[0].end + s.arms[1].end) / 2;
    case Anchor::Feet:
        return (s.legs[0].end + s.legs[1].end) / 2;
    case Anchor::NearFoot:
        return s.legs[0].end;
    case Anchor::FarFoot:
        return s.legs[1].end;
    case Anchor::Shoulder:
        return s.shoulder;
    case Anchor::Hip:
        return s.hip;
    case Anchor::Head:
        return s.head;
    case Anchor::None:
        break;
    }
    return {};
}

QPen roundPen(const QColor &colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The head is filled with the current pen colour, so callers set the pen before calling. side is
// back turned a quarter turn and scaled by 0.7, which makes the base 1.4 times the head's length.
void drawArrowHead(QPainter &p, QPointF tip, double degrees, double size)
{
    const QPointF back = -direction(degrees) * size;
    const QPointF side(-back.y() * 0.7, back.x() * 0.7);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + back + side);
    head.lineTo(tip + back - side);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

void drawArrow(QPainter &p, QPointF at, double degrees, double size)
{
    const QPointF tip = at + direction(degrees) * size / 2;
    // The shaft stops 1.5 short of the tip, so its round cap does not poke through the arrowhead.
    p.drawLine(at - direction(degrees) * size / 2, tip - direction(degrees) * 1.5);
    drawArrowHead(p, tip, degrees, 3.2);
}

// Props drawn behind the figure: furniture and bars.
bool isBehind(Prop::Kind kind)
{
    return kind == Prop::Kind::Bar || kind == Prop::Kind::LowBar || kind == Prop::Kind::Bench
        || kind == Prop::Kind::Wall || kind == Prop::Kind::Rope;
}

void drawDumbbell(QPainter &p, QPointF at, double degrees)
{
    p.save();
    p.translate(at);
    // Qt turns clockwise for positive angles while direction() turns the other way on screen, so
    // the angle is negated to keep one convention. An angle of 0 gives a level handle.
    p.rotate(-degrees);
    p.setPen(roundPen(propColour, 2.2));
    p.drawLine(QPointF(-5, 0), QPointF(5, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(propColour);
    p.drawRoundedRect(QRectF(-8.5, -4.5, 4, 9), 1.2, 1.2);
    p.drawRoundedRect(QRectF(4.5, -4.5, 4, 9), 1.2, 1.2);
    p.restore();
}

void drawProp(QPainter &p, const Prop &prop, const Skeleton &s, const Pose &pose,
              const QColor &mark)
{
    const QPointF at = anchorPoint(s, prop.anchor) + prop.offset;
    const QPointF nearHand = s.arms[0].end;
    const QPointF farHand = s.arms[1].end;
    switch (prop.kind) {
    case Prop::Kind::Bar:
    case Prop::Kind::LowBar: {
        // The bar is drawn level at the higher hand and runs 14 units past both hands, and bounds
        // widens the box by 15 to match.
        const double y = std::min(nearHand.y(), farHand.y());
        const double left = std::min(nearHand.x(), farHand.x()) - 14;
        const double right = std::max(nearHand.x(), farHand.x()) + 14;
        p.setPen(roundPen(propColour, 3.2));
        p.drawLine(QPointF(left, y), QPointF(right, y));
        if (prop.kind == Prop::Kind::LowBar) {
            p.setPen(roundPen(propColour, 2.4));
            p.drawLine(QPointF(left + 2, y), QPointF(left + 2, pose.floorY));
            p.drawLine(QPointF(right - 2, y), QPointF(right - 2, pose.floorY));
        }
        break;
    }
    case Prop::Kind::Bench: {
        const QRectF &r = prop.rect;
        p.setPen(Qt::NoPen);
        p.setBrush(propColour);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), 4), 1.5, 1.5);
        p.setPen(roundPen(propColour, 2.4));
        p.drawLine(QPointF(r.left() + 2.5, r.top() + 2), QPointF(r.left() + 2.5, pose.floorY));
        p.drawLine(QPointF(r.right() - 2.5, r.top() + 2), QPointF(r.right() - 2.5, pose.floorY));
        break;
    }
    case Prop::Kind::Wall:
        p.setPen(Qt::NoPen);
        p.setBrush(propColour);
        // The wall is a 3-unit strip just left of rect.left, running from the rect top down to the
        // floor.
        p.drawRect(QRectF(prop.rect.left() - 3, prop.rect.top(), 3, pose.floorY - prop.rect.top()));
        break;
    case Prop::Kind::Dumbbell:
        drawDumbbell(p, at, prop.angle);
        break;
    case Prop::Kind::Kettlebell: {
        p.setPen(roundPen(propColour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at + QPointF(0, 2), 3.2, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(propColour);
        p.drawEllipse(at + QPointF(0, 8), 5.5, 5.2);
        break;
    }
    case Prop::Kind::Rope: {
        QPainterPath rope;
        rope.moveTo(nearHand);
        // The rope passes 14 units above the top of the head, looping from the near hand over the
        // figure to the far hand.
        const QPointF top(s.head.x(), s.head.y() - headRadius - 14);
        rope.cubicTo(nearHand + QPointF(-8, -40), QPointF(top.x() - 22, top.y()), top);
        rope.cubicTo(QPointF(top.x() + 22, top.y()), farHand + QPointF(8, -40), farHand);
        p.setPen(roundPen(propColour, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rope);
        break;
    }
    case Prop::Kind::Band: {
        QPainterPath band;
        band.moveTo(nearHand);
        band.quadTo((nearHand + farHand) / 2 + QPointF(0, 4), farHand);
        p.setPen(roundPen(QColor(0xe4, 0x57, 0x2e), 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(band);
        break;
    }
    case Prop::Kind::JumpLines:
        p.setPen(roundPen(mark, 1.8));
        for (int i = -1; i <= 1; ++i)
            p.drawLine(at + QPointF(i * 7 - 2.5, 6 + std::abs(i) * -1.5),
                       at + QPointF(i * 7 + 2.5, 6 + std::abs(i) * -1.5));
        break;
    case Prop::Kind::Burst:
        p.setPen(roundPen(mark, 1.6));
        for (double a : {110.0, 150.0, 180.0, 210.0, 250.0})
            p.drawLine(at + direction(a + prop.angle) * 6, at + direction(a + prop.angle) * 10);
        break;
    case Prop::Kind::Arrow:
        p.setPen(roundPen(mark, 1.8));
        drawArrow(p, at, prop.angle, prop.radius > 0 ? prop.radius : 9);
        break;
    case Prop::Kind::Arc: {
        const QRectF box(at.x() - prop.radius, at.y() - prop.radius, 2 * prop.radius, 2 * prop.radius);
        p.setPen(roundPen(mark, 1.8));
        p.setBrush(Qt::NoBrush);
        // Qt counts from three o'clock anticlockwise; our angles count from six o'clock.
        const double qtStart = prop.angle - 90;
        p.drawArc(box, qRound(qtStart * 16), qRound(prop.span * 16));
        const double endAngle = prop.angle + prop.span;
        const QPointF tip = at + direction(endAngle) * prop.radius;
        // Adding ±90 turns the radius direction into the tangent, and the sign follows the sweep
        // so the head points the way the arc travels.
        drawArrowHead(p, tip, endAngle + (prop.span > 0 ? 90 : -90), 3.2);
        break;
    }
    case Prop::Kind::Diamond: {
        QPainterPath diamond;
        // The diamond ignores the anchor's y and always sits 5 units above the floor, so it needs
        // a floorY.
        const QPointF c(at.x(), pose.floorY - 5);
        diamond.moveTo(c + QPointF(0, -4));
        diamond.lineTo(c + QPointF(5, 0));
        diamond.lineTo(c + QPointF(0, 4));
        diamond.lineTo(c + QPointF(-5, 0));
        diamond.closeSubpath();
        p.setPen(roundPen(mark, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(diamond);
        break;
    }
    case Prop::Kind::WideArrows: {
        p.setPen(roundPen(mark, 1.8));
        // The pair of arrows sits 6 units below the floor line, pointing left (-90) and right (90)
        // from a shared centre.
        const QPointF c(at.x(), pose.floorY + 6);
        drawArrow(p, c + QPointF(-7, 0), -90, 9);
        drawArrow(p, c + QPointF(7, 0), 90, 9);
        break;
    }
    case Prop::Kind::Circles:
        p.setPen(roundPen(mark, 1.8));
        p.setBrush(Qt::NoBrush);
        for (QPointF hand : {nearHand, farHand}) {
            const QRectF box(hand.x() - 6, hand.y() - 6, 12, 12);
            p.drawArc(box, 30 * 16, 280 * 16);
            const QPointF tip = hand + QPointF(std::cos(qDegreesToRadians(310.0)) * 6,
                                               -std::sin(qDegreesToRadians(310.0)) * 6);
            drawArrowHead(p, tip, 130, 3);
        }
        break;
    case Prop::Kind::Foot:
        p.setPen(roundPen(figureColour, stroke * 0.8));
        p.drawLine(at, at + direction(prop.angle) * 5.5);
        break;
    }
}

// Starts from the head circle and widens by half a stroke around the hip, the neck and each limb
// joint and end. Of the props, only benches, walls, bars and ropes widen it; the others are drawn
// without entering the box.
QRectF bounds(const Skeleton &s, const Pose &pose)
{
    QRectF box(s.head.x() - headRadius, s.head.y() - headRadius, 2 * headRadius, 2 * headRadius);
    auto include = [&box](QPointF point) {
        box = box.united(QRectF(point.x() - stroke / 2, point.y() - stroke / 2, stroke, stroke));
    };
    include(s.hip);
    include(s.neck);
    for (int i = 0; i < 2; ++i) {
        for (const Segment &limb : {s.arms[i], s.legs[i]}) {
            include(limb.middle);
            include(limb.end);
        }
    }
    for (const Prop &prop : pose.props) {
        if (prop.kind == Prop::Kind::Bench || prop.kind == Prop::Kind::Wall)
            box = box.united(QRectF(prop.rect.left() - 3, prop.rect.top(), std::max(prop.rect.width(), 3.0),
                                    1));
        if (prop.kind == Prop::Kind::Bar || prop.kind == Prop::Kind::LowBar) {
            const double y = std::min(s.arms[0].end.y(), s.arms[1].end.y());
            box = box.united(QRectF(std::min(s.arms[0].end.x(), s.arms[1].end.x()) - 15, y - 2, 1, 1));
            box = box.united(QRectF(std::max(s.arms[0].end.x(), s.arms[1].end.x()) + 15, y - 2, 1, 1));
        }
        if (prop.kind == Prop::Kind::Rope)
            box = box.united(QRectF(s.head.x(), s.head.y() - headRadius - 16, 1, 1));
    }
    if (!std::isnan(pose.floorY))
        box.setBottom(std::max(box.bottom(), pose.floorY + 1.5));
    return box;
}

} // namespace

// Angle mode is the Limb default, so only the two angles are set here.
Limb A(double upper, double lower)
{
    Limb limb;
    limb.upper = upper;
    limb.lower = lower;
    return limb;
}

Limb T(double dx, double dy, int bend)
{
    Limb limb;
    limb.mode = Limb::Mode::Relative;
    limb.target = QPointF(dx, dy);
    limb.bend = bend;
    return limb;
}

// Only the horizontal offset is given; the height comes from the pose's floorY when solving.
Limb F(double dx, int bend)
{
    Limb limb;
    limb.mode = Limb::Mode::Floor;
    limb.target = QPointF(dx, 0);
    limb.bend = bend;
    return limb;
}

void paintFigure(QPainter &p, const Pose &pose, const QColor &figure, const QColor &background,
                 const QRectF &area, bool grow)
{
    const Skeleton s = build(pose);
    const QRectF box = bounds(s, pose);
    // Fits the box into the area. A box of 40 x 80 in a 72 x 72 area gives min(1.8, 0.9) = 0.9.
    // With grow false the scale is capped at 1, so small poses are not enlarged.
    double scale = std::min(area.width() / box.width(), area.height() / box.height());
    if (!grow)
        scale = std::min(scale, 1.0);
    p.save();
    p.translate(area.center());
    p.scale(scale, scale);
    // Together with the two lines above, this maps the box centre onto the area centre.
    p.translate(-box.center());

    // Unless the pose is marked front, the far limbs are faded 45% toward the background to show
    // depth.
    const QColor farColour = pose.front ? figure : mix(figure, background, 0.45);
    const QColor mark = mix(figure, background, 0.35);

    if (!std::isnan(pose.floorY)) {
        p.setPen(roundPen(background.darker(118), 2.2));
        p.drawLine(QPointF(box.left() - 4, pose.floorY), QPointF(box.right() + 4, pose.floorY));
    }
    for (const Prop &prop : pose.props) {
        if (isBehind(prop.kind))
            drawProp(p, prop, s, pose, mark);
    }
    auto drawLimb = [&p](const Segment &limb, const QColor &colour) {
        p.setPen(roundPen(colour, stroke));
        p.drawPolyline(QList<QPointF>{limb.root, limb.middle, limb.end});
    };
    // The drawing order sets the overlaps: far arm, far leg, torso, near leg, head, then the near
    // arm, so the near arm crosses over the head and body.
    drawLimb(s.arms[1], farColour);
    drawLimb(s.legs[1], farColour);
    p.setPen(roundPen(figure, stroke));
    p.drawLine(s.hip, s.neck);
    drawLimb(s.legs[0], figure);
    p.setPen(Qt::NoPen);
    p.setBrush(figure);
    p.drawEllipse(s.head, headRadius, headRadius);
    drawLimb(s.arms[0], figure);
    for (const Prop &prop : pose.props) {
        if (!isBehind(prop.kind))
            drawProp(p, prop, s, pose, mark);
    }
    p.restore();
}

QImage drawPictogram(const Pose &pose, const QColor &background, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on all drawing uses 100-unit coordinates whatever the pixel size.
    p.scale(size / 100.0, size / 100.0);

    QLinearGradient fill(0, 0, 0, 100);
    fill.setColorAt(0, background.lighter(108));
    fill.setColorAt(1, background);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The tile is inset by one unit and fades from a slightly lighter shade at the top down to the
    // given background.
    p.drawRoundedRect(QRectF(1, 1, 98, 98), 20, 20);
    paintFigure(p, pose, figureColour, background, QRectF(margin, margin, 100 - 2 * margin, 100 - 2 * margin),
                false);
    return image;
}
