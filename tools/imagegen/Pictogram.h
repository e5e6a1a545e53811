#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <limits>

// Angles are in degrees: 0 points down, 90 forward (right), 180 up, -90 back (left).

// One limb of the figure: two segments at absolute angles, or reaching for a point
// (relative to the limb's root, or on the floor at a horizontal offset) with the
// middle joint bent to one side: +1 puts it on the left of the root-to-target line
// as seen walking along it on screen, -1 on the right.
struct Limb
{
    enum class Mode { Angles, Relative, Floor };
    Mode mode = Mode::Angles;
    double upper = 0;
    double lower = 0;
    QPointF target;
    int bend = 1;
};

Limb A(double upper, double lower);
Limb T(double dx, double dy, int bend);
Limb F(double dx, int bend);

// Where a prop sits on the figure.
enum class Anchor { None, NearHand, FarHand, Hands, Feet, NearFoot, FarFoot, Shoulder, Hip, Head };

struct Prop
{
    enum class Kind {
        Bar,        // a horizontal bar gripped at the hands
        LowBar,     // a bar at the hands on two posts standing on the floor
        Bench,      // a box or bench: rect's left, top and width, legs to the floor
        Wall,       // a wall at rect's left
        Dumbbell,   // at the anchor, turned by angle (0 = handle horizontal)
        Kettlebell, // hanging from the anchor
        Rope,       // a skipping rope from hand to hand over the head
        Band,       // an elastic band from hand to hand
        JumpLines,  // dashes under the anchor
        Burst,      // short rays around the anchor
        Arrow,      // a small arrow at anchor + offset pointing along angle
        Arc,        // a motion arc around anchor + offset: radius, start angle, span
        Diamond,    // the hand position of a diamond push-up, on the floor
        WideArrows, // two arrows pointing apart, on the floor at the hands
        Circles,    // circular arrows around each hand
        Foot,       // a foot drawn from the anchor along angle
    };
    Kind kind = Kind::Arrow;
    Anchor anchor = Anchor::None;
    QPointF offset;
    double angle = 0;
    double radius = 0;
    double span = 0;
    QRectF rect;
};

struct Pose
{
    QPointF hip{50, 50};
    double torso = 180;
    double head = std::numeric_limits<double>::quiet_NaN(); // defaults to the torso's angle
    double torsoShortening = 1; // below 1 when the torso points at the viewer
    Limb arms[2];   // near, far
    Limb legs[2];   // near, far
    double floorY = std::numeric_limits<double>::quiet_NaN();
    bool front = false; // seen from the front: both sides in the same tone
    QList<Prop> props;

    Pose &add(const Prop &prop)
    {
        props.append(prop);
        return *this;
    }
};

class QPainter;

// Paints the figure fitted into area (pose units of the painter); it never grows
// beyond its natural size unless asked to.
void paintFigure(QPainter &painter, const Pose &pose, const QColor &figure,
                 const QColor &background, const QRectF &area, bool grow);

// Draws one exercise picture: the figure in its pose on a soft rounded square.
QImage drawPictogram(const Pose &pose, const QColor &background, int size);
