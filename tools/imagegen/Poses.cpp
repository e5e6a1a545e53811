/*
 * Builds the pose of each exercise picture, keyed by image name, and the splash figure. Helpers in
 * the anonymous namespace fill a Pose from a hip point, a torso angle and four Limbs made with A,
 * T and F, and shared starting poses reuse them with fixed numbers. exercisePoses starts from one
 * of these or from side or front, then chains Pose::add to attach props; for a few curls it
 * changes the arms after the pose is already in the hash. Coordinates are pose units with the
 * floor line at y 80, and poses that hang pass NaN as their floor.
 */
#include "Poses.h"

#include <cmath>

namespace {

constexpr double floorY = 80;
// NaN compares unequal to every number, so it serves as the floor of poses that stand on nothing:
// the bar poses and the splash figure.
constexpr double noFloor = std::numeric_limits<double>::quiet_NaN();
// A limb end that rests on the floor has its centre this far above the floor line.
constexpr double onFloor = floorY - 2.75;

// Fills every field that a side view needs and leaves head as NaN, so the head follows the torso.
// arms[0] and legs[0] are the near side.
Pose side(QPointF hip, double torso, Limb nearArm, Limb farArm, Limb nearLeg, Limb farLeg,
          double floor = floorY)
{
    Pose pose;
    pose.hip = hip;
    pose.torso = torso;
    pose.arms[0] = nearArm;
    pose.arms[1] = farArm;
    pose.legs[0] = nearLeg;
    pose.legs[1] = farLeg;
    pose.floorY = floor;
    return pose;
}

// A front view reuses side with the torso at 180, pointing straight up. The left limbs land in the
// "near" slots, so bends and angles on the left are mirrored by sign on the right.
Pose front(QPointF hip, Limb leftArm, Limb rightArm, Limb leftLeg, Limb rightLeg,
           double floor = floorY)
{
    Pose pose = side(hip, 180, leftArm, rightArm, leftLeg, rightLeg, floor);
    pose.front = true;
    return pose;
}

// The pose is taken by value, so chained calls change a copy and return it.
Pose withHead(Pose pose, double head)
{
    pose.head = head;
    return pose;
}

// Radius, span and rect stay zero, so only kinds placed by anchor, offset and angle should be
// built here.
Prop at(Prop::Kind kind, Anchor anchor, QPointF offset = {}, double angle = 0)
{
    Prop prop;
    prop.kind = kind;
    prop.anchor = anchor;
    prop.offset = offset;
    prop.angle = angle;
    return prop;
}

// The rect height is fixed at 1 because the kinds that use a rect only read its left, top and
// width. A wall is given a width of 0.
Prop furniture(Prop::Kind kind, double left, double top, double width)
{
    Prop prop;
    prop.kind = kind;
    prop.rect = QRectF(left, top, width, 1);
    return prop;
}

// The start angle is stored in the angle field, and the radius and span are added on top of an
// anchored prop.
Prop arc(Anchor anchor, QPointF offset, double radius, double start, double span)
{
    Prop prop = at(Prop::Kind::Arc, anchor, offset, start);
    prop.radius = radius;
    prop.span = span;
    return prop;
}

Prop dumbbell(Anchor hand, double angle = 0)
{
    return at(Prop::Kind::Dumbbell, hand, {}, angle);
}

Prop arrow(Anchor anchor, QPointF offset, double angle)
{
    return at(Prop::Kind::Arrow, anchor, offset, angle);
}

// Shared starting points.
Pose standing(double x = 50)
{
    // The feet rest 2 units either side of the hip. The arms hang at ±6 and ±4 degrees from
    // straight down, so they sit just off the body.
    return side({x, onFloor - 30.8}, 180, A(6, 4), A(-6, -4), F(2, -1), F(-2, -1));
}

Pose highPlank()
{
    // A torso at 114 lies between forward (90) and up (180), so it rises from the hips to the
    // shoulders. The hands plant near the hip's x, and the feet plant 26 to 28 units behind it.
    return side({50, 64.75}, 114, F(1, 1), F(-2, 1), F(-28, -1), F(-26, -1));
}

Pose pushUpBottom(double nearHand, double farHand)
{
    // The hip sits lower and the torso flatter than in highPlank. Only the hand offsets vary, so
    // the wide, diamond and archer variants differ by these two numbers; the archer's far hand
    // reaches 20 forward.
    return side({50, 72.5}, 100, F(nearHand, 1), F(farHand, 1), F(-30, -1), F(-29, -1));
}

Pose forearmPlank()
{
    // Each upper arm points straight down (0) and each forearm lies forward (90), which puts the
    // forearm flat on the floor.
    return side({50, 70.1}, 102, A(0, 90), A(-4, 88), F(-30, -1), F(-29, -1));
}

Pose hanging(Limb nearLeg, Limb farLeg)
{
    // Arms near 180 point straight up to the bar. There is no floor, and only the legs change
    // between the hanging variants.
    return side({50, 62}, 180, A(178, 180), A(175, 178), nearLeg, farLeg, noFloor)
        .add(at(Prop::Kind::Bar, Anchor::Hands));
}

Pose hangingFront()
{
    // The mirrored arm angles of -152/-158 and 152/158 spread the hands wider than the shoulders
    // on the bar.
    return front({50, 62}, A(-152, -158), A(152, 158), A(-2, -2), A(2, 2), noFloor)
        .add(at(Prop::Kind::Bar, Anchor::Hands));
}

Pose lyingBack(double torso, Limb nearArm, Limb farArm, Limb nearLeg, Limb farLeg, double x = 58)
{
    // The hip sits at onFloor, so it rests on the floor. Negative torso angles point back (left):
    // -90 lies flat. The default x of 58 shifts the figure right so that the torso has room behind
    // it.
    return side({x, onFloor}, torso, nearArm, farArm, nearLeg, farLeg);
}

Pose squatting(Limb nearArm, Limb farArm)
{
    // The head at 150 is set slightly more upright than the torso at 145.
    return withHead(side({44, 62}, 145, nearArm, farArm, F(6, -1), F(4, -1)), 150);
}

Pose bentOver(double torso, Limb nearArm, Limb farArm)
{
    return side({44, 47}, torso, nearArm, farArm, F(6, -1), F(3, -1));
}

Pose frontStanding(Limb leftArm, Limb rightArm)
{
    // Legs at -6 and 6 splay a little to each side, with the hip 30.6 above the resting height of
    // the feet.
    return front({50, onFloor - 30.6}, leftArm, rightArm, A(-6, -6), A(6, 6));
}

} // namespace

// The keys must equal the imagePng names in the seed files, because main skips and reports any
// picture whose name has no entry here. If a key is assigned twice, the later pose replaces the
// earlier one.
QHash<QString, Pose> exercisePoses()
{
    QHash<QString, Pose> p;
    using K = Prop::Kind;

    // Push-ups and planks
    p["ex_push_up"] = highPlank();
    // Absolute leg angles replace the floor targets here. The thighs slope back (-53), and the
    // shins at -100 point back and slightly up, so the knees take the weight.
    p["ex_knee_push_up"] = side({50, 67.6}, 125, F(0, 1), F(-3, 1), A(-53, -100), A(-50, -97));
    p["ex_wide_push_up"] = pushUpBottom(4, 1).add(at(K::WideArrows, Anchor::Hands));
    p["ex_diamond_push_up"] = pushUpBottom(-1, -1).add(at(K::Diamond, Anchor::Hands));
    p["ex_pike_push_up"] = withHead(side({44, 47}, 50, F(3, 1), F(1, 1), F(-9, -1), F(-7, -1)), 40);
    p["ex_archer_push_up"] = pushUpBottom(0, 20);
    p["ex_clap_push_up"] = side({50, 62}, 118, T(6, 13, 1), T(5, 13, 1), F(-27, -1), F(-25, -1))
                               .add(at(K::Burst, Anchor::Hands, {}, 0));
    p["ex_plank"] = forearmPlank();
    p["ex_side_plank"] = side({50, 70.1}, 102, A(0, 90), A(178, 180), F(-30, -1), F(-30, -1));
    // The near hand reaches a point 3 right and 3 below its root instead of the floor, while the
    // far hand stays planted.
    p["ex_plank_shoulder_taps"] = side({50, 64.75}, 114, T(3, 3, -1), F(-1, 1), F(-28, -1), F(-26, -1));
    p["ex_plank_up_down"] = side({50, 68}, 108, F(0, 1), A(0, 90), F(-29, -1), F(-28, -1))
                                .add(arrow(Anchor::NearHand, {8, -8}, 180));
    p["ex_scapular_push_up"] = highPlank()
                                   .add(arrow(Anchor::Shoulder, {-7, -12}, 180))
                                   .add(arrow(Anchor::Shoulder, {-1, -12}, 0));
    // The near foot's target 10 forward and 8 down draws that knee in under the body.
    p["ex_mountain_climbers"] = side({50, 64.75}, 114, F(1, 1), F(-2, 1), T(10, 8, -1), F(-27, -1));
    p["ex_bear_crawl"] = side({44, 58}, 94, F(2, 1), F(5, 1), F(-4, -1), F(-1, -1));
    p["ex_inchworm"] = withHead(side({42, 47}, 62, F(10, 1), F(12, 1), F(-6, -1), F(-4, -1)), 55)
                           .add(arrow(Anchor::NearHand, {4, 9}, 90));

    // Lying on the back
    p["ex_crunch"] = withHead(lyingBack(-112, T(-5, -7, 1), T(-4, -7, 1), F(17, -1), F(15, -1)), -115);
    p["ex_bicycle_crunch"] =
        withHead(lyingBack(-115, T(-5, -7, 1), T(-4, -7, 1), A(-165, 95), A(96, 96), 56), -118);
    p["ex_lying_leg_raise"] = lyingBack(-90, A(-90, -90), A(-92, -92), A(155, 155), A(150, 150));
    p["ex_flutter_kicks"] = withHead(lyingBack(-95, A(92, 92), A(94, 94), A(100, 100), A(110, 110)), -100);
    p["ex_v_up"] = lyingBack(-140, A(107, 107), A(104, 104), A(140, 140), A(137, 137), 50);
    p["ex_hollow_body_hold"] =
        withHead(lyingBack(-100, A(-100, -100), A(-98, -98), A(100, 100), A(98, 98), 56), -102);
    // The near arm and near thigh point straight up (180), with that shin forward (90). The far
    // arm and far leg reach out lower, at -115 and 100.
    p["ex_dead_bug"] = lyingBack(-90, A(180, 180), A(-115, -115), A(180, 90), A(100, 100), 56);
    // This uses side instead of lyingBack, so the hip is lifted to 62. The torso at -55 then
    // slopes back and down to the shoulders.
    p["ex_glute_bridge"] = withHead(side({52, 62}, -55, A(88, 88), A(90, 90), F(14, -1), F(12, -1)), -100);
    // The positive 158 leans the torso forward of vertical, which differs from the negative angles
    // of the lying poses.
    p["ex_sit_up"] = lyingBack(158, A(118, 110), A(114, 106), F(23, -1), F(21, -1), 42);
    p["ex_heel_touches"] = withHead(lyingBack(-108, A(82, 82), A(85, 85), F(16, -1), F(14, -1)), -110);
    p["ex_russian_twist"] = lyingBack(-150, T(12, 6, 1), T(12, 5, 1), A(130, 75), A(127, 72), 50)
                                .add(arc(Anchor::Shoulder, {4, 2}, 13, 60, 80));
    p["ex_floor_press"] = lyingBack(-90, A(180, 180), A(178, 178), F(15, -1), F(13, -1), 56)
                              .add(dumbbell(Anchor::NearHand))
                              .add(dumbbell(Anchor::FarHand));

    // Lying face down and on all fours
    p["ex_superman"] =
        withHead(side({50, onFloor}, 100, A(115, 115), A(112, 112), A(-108, -108), A(-105, -105)), 104);
    p["ex_prone_y_t_raise"] =
        withHead(side({50, onFloor}, 97, A(128, 128), A(124, 124), A(-90, -90), A(-91, -91)), 100);
    // The near arm points forward and the far leg points back, roughly level, while the other hand
    // and knee stay down.
    p["ex_bird_dog"] = side({50, 61.25}, 92, A(95, 95), F(0, 1), A(0, -90), A(-95, -95));

    // Standing, legs
    p["ex_squat"] = squatting(A(95, 90), A(92, 88));
    p["ex_jump_squat"] = squatting(A(-40, -30), A(-45, -35)).add(arrow(Anchor::Head, {0, -14}, 180));
    p["ex_forward_lunge"] = side({48, 58}, 180, A(8, 5), A(-8, -5), F(15, -1), F(-17, -1))
                                .add(arrow(Anchor::NearFoot, {2, -12}, 90));
    p["ex_reverse_lunge"] = side({48, 58}, 180, A(80, 80), A(78, 78), F(15, -1), F(-17, -1))
                                .add(arrow(Anchor::FarFoot, {-2, -12}, -90));
    p["ex_side_lunge"] = front({46, 60}, T(3, 13, 1), T(3, 13, -1), F(-12, 1), F(24, -1));
    p["ex_sumo_squat"] = front({50, 62}, T(2, 12, 1), T(-2, 12, -1), F(-19, 1), F(19, -1));
    // The floor is raised to 78.75 and the wall stands at x 31.5, just behind the hip at 37.
    p["ex_wall_sit"] = side({37, 61}, 180, A(5, 5), A(0, 0), A(90, 0), A(88, 0), 78.75)
                           .add(furniture(K::Wall, 31.5, 22, 0));
    // The floor drops to 85 with the hip at 46. The Foot props at 35 degrees draw the feet angled
    // up onto the toes.
    p["ex_calf_raise"] = side({50, 46}, 180, A(6, 4), A(-6, -4), A(2, 0), A(-2, 0), 85)
                             .add(at(K::Foot, Anchor::NearFoot, {}, 35))
                             .add(at(K::Foot, Anchor::FarFoot, {}, 35))
                             .add(arrow(Anchor::NearFoot, {-8, -3}, 180));
    p["ex_pistol_squat"] = withHead(side({44, 68}, 140, A(100, 95), A(97, 92), F(8, -1), A(88, 88)), 145);
    // 14.25 below the hip's y of 47 is 61.25. That is 2.75 above the bench top at 64, the same gap
    // that onFloor keeps over the floor.
    p["ex_step_up"] = side({50, 47}, 175, A(-25, -20), A(25, 50), T(10, 14.25, -1), F(-4, -1))
                          .add(furniture(K::Bench, 52, 64, 26));
    p["ex_bulgarian_split_squat"] = side({46, 58}, 178, A(5, 0), A(-5, 0), F(12, -1), T(-20, -0.75, -1))
                                        .add(furniture(K::Bench, 8, 59.5, 22));

    // Cardio
    p["ex_jumping_jacks"] = front({50, 50}, A(-135, -155), A(135, 155), A(-18, -18), A(18, 18), 82.5);
    // The near thigh at 100 rises just past forward, with the shin hanging straight down.
    p["ex_high_knees"] = side({50, onFloor - 30.7}, 180, A(-40, 40), A(45, 150), A(100, 0), F(-1, -1));
    p["ex_butt_kicks"] = side({50, onFloor - 30.7}, 178, A(-40, 40), A(45, 150), A(-8, -165), F(0, -1));
    p["ex_burpee"] = withHead(side({44, 64}, 128, F(8, 1), F(6, 1), F(4, -1), F(2, -1)), 120)
                         .add(arrow(Anchor::Head, {0, -14}, 180))
                         .add(arrow(Anchor::Hip, {-14, 4}, -90));
    p["ex_skater_jumps"] = side({48, 60}, 150, A(-60, -50), A(60, 80), F(4, -1), A(-50, -40))
                               .add(arrow(Anchor::Head, {-6, -12}, 90));
    p["ex_brisk_walk"] = side({50, 47.5}, 178, A(-25, -15), A(25, 45), F(9, -1), F(-9, -1));
    p["ex_easy_run"] = side({50, 50}, 168, A(-45, 30), A(40, 130), A(55, -10), A(-25, -50));
    p["ex_shadow_boxing"] = side({50, 47.8}, 172, A(92, 92), A(35, 165), F(9, -1), F(-9, -1))
                                .add(arrow(Anchor::NearHand, {7, 0}, 90));
    p["ex_jump_rope"] = front({50, 46}, A(-30, -70), A(30, 70), A(-3, -3), A(3, 3), 84)
                            .add(at(K::Rope, Anchor::None))
                            .add(at(K::JumpLines, Anchor::Feet, {0, 1}));

    // Standing, upper body
    p["ex_arm_circles"] = frontStanding(A(-90, -90), A(90, 90)).add(at(K::Circles, Anchor::None));
    p["ex_band_pull_apart"] = frontStanding(A(-84, -84), A(84, 84)).add(at(K::Band, Anchor::None));
    // The hash entry is overwritten in place through operator[] after insertion, which swaps the
    // arms of the standing pose while keeping its dumbbells. The near forearm at 150 is curled up,
    // and the far arm hangs straight.
    p["ex_dumbbell_curl"] = Pose(standing())
                                .add(dumbbell(Anchor::NearHand))
                                .add(dumbbell(Anchor::FarHand));
    p["ex_dumbbell_curl"].arms[0] = A(14, 150);
    p["ex_dumbbell_curl"].arms[1] = A(0, 0);
    p["ex_hammer_curl"] = Pose(standing()).add(dumbbell(Anchor::NearHand, 90)).add(dumbbell(Anchor::FarHand, 90));
    p["ex_hammer_curl"].arms[0] = A(14, 115);
    p["ex_hammer_curl"].arms[1] = A(0, 0);
    // Upper arms at 170 rise overhead, and forearms at -30 drop behind the head. Anchor::Hands
    // puts one dumbbell between them.
    p["ex_overhead_triceps_extension"] = Pose(standing()).add(dumbbell(Anchor::Hands, 90));
    p["ex_overhead_triceps_extension"].arms[0] = A(170, -30);
    p["ex_overhead_triceps_extension"].arms[1] = A(167, -27);
    p["ex_shoulder_press"] = frontStanding(A(-130, -178), A(130, 178))
                                 .add(dumbbell(Anchor::NearHand))
                                 .add(dumbbell(Anchor::FarHand));
    p["ex_lateral_raise"] = frontStanding(A(-93, -95), A(93, 95))
                                .add(dumbbell(Anchor::NearHand, 90))
                                .add(dumbbell(Anchor::FarHand, 90));
    p["ex_dumbbell_shrug"] = frontStanding(A(-8, -8), A(8, 8))
                                 .add(dumbbell(Anchor::NearHand))
                                 .add(dumbbell(Anchor::FarHand))
                                 .add(arrow(Anchor::Shoulder, {-11, -9}, 180))
                                 .add(arrow(Anchor::Shoulder, {11, -9}, 180));
    p["ex_upright_row"] = frontStanding(A(-115, 25), A(115, -25))
                              .add(dumbbell(Anchor::NearHand, 90))
                              .add(dumbbell(Anchor::FarHand, 90));
    p["ex_dumbbell_row"] = bentOver(105, A(-95, 0), A(2, 2))
                               .add(dumbbell(Anchor::NearHand))
                               .add(dumbbell(Anchor::FarHand));
    // Seen from the front while hinged: the torso points at the viewer, the head hangs
    // in front of it and the arms open like wings.
    p["ex_reverse_fly"] = withHead(frontStanding(A(-70, -78), A(70, 78)), 0)
                              .add(dumbbell(Anchor::NearHand, 90))
                              .add(dumbbell(Anchor::FarHand, 90))
                              .add(arrow(Anchor::NearHand, {0, -10}, 180))
                              .add(arrow(Anchor::FarHand, {0, -10}, 180));
    // The value is below 1 because the hinged torso points at the viewer.
    p["ex_reverse_fly"].torsoShortening = 0.55;
    p["ex_romanian_deadlift"] = side({44, 49}, 105, A(2, 2), A(0, 0), F(4, -1), F(2, -1))
                                    .add(dumbbell(Anchor::NearHand))
                                    .add(dumbbell(Anchor::FarHand));
    p["ex_goblet_squat"] = squatting(T(7, 5, -1), T(6, 5, -1)).add(dumbbell(Anchor::Hands, 90));
    p["ex_kettlebell_swing"] = side({48, onFloor - 30.5}, 178, A(88, 88), A(86, 86), F(4, -1), F(-4, -1))
                                   .add(at(K::Kettlebell, Anchor::Hands))
                                   .add(arc(Anchor::Shoulder, {}, 26, 15, 60));
    p["ex_bench_dip"] = side({40, 64}, 178, T(-4.6, 9.75, 1), T(-5, 9.75, 1), F(28, -1), F(26, -1))
                            .add(furniture(K::Bench, 14, 57, 24));
    p["ex_decline_push_up"] = side({40, 58.5}, 76, F(0, 1), F(-2, 1), A(-96, -96), A(-95, -95))
                                  .add(furniture(K::Bench, 4, 58.5, 22));

    // On the bar
    p["ex_pull_up"] = front({50, 62}, T(-12, -7.5, -1), T(12, -7.5, 1), A(-3, -3), A(3, 3), noFloor)
                          .add(at(K::Bar, Anchor::Hands));
    p["ex_chin_up"] = side({46, 62}, 176, T(6, -1, 1), T(5, -1, 1), A(5, -5), A(2, -10), noFloor)
                          .add(at(K::Bar, Anchor::Hands));
    p["ex_inverted_row"] = side({42, 66}, 112, T(1, -13, -1), T(0, -13, -1), A(-68, -68), A(-66, -66))
                               .add(at(K::LowBar, Anchor::Hands));
    p["ex_hanging_knee_raise"] = hanging(A(95, 10), A(92, 8));
    p["ex_hanging_leg_raise"] = hanging(A(92, 92), A(90, 90));
    p["ex_dead_hang"] = hangingFront();
    p["ex_scapular_pull_up"] = hangingFront()
                                   .add(arrow(Anchor::Shoulder, {-10, 3}, 180))
                                   .add(arrow(Anchor::Shoulder, {10, 3}, 180));
    // The torso at 90 lies level with the hip, and the arms at -170 reach up and back to the bar.
    // The thighs at 70 and shins at -100 fold the legs into a tuck.
    p["ex_tuck_front_lever"] = withHead(side({40, 52}, 90, A(-170, -170), A(-168, -168), A(70, -100),
                                             A(66, -104), noFloor), 90)
                                   .add(at(K::Bar, Anchor::Hands));
    p["ex_tuck_front_lever_raise"] = withHead(side({42, 56}, 118, A(-165, -165), A(-163, -163), A(75, -95),
                                                   A(71, -99), noFloor), 118)
                                         .add(at(K::Bar, Anchor::Hands))
                                         .add(arc(Anchor::Hip, {8, -6}, 14, -10, -60));
    // The far leg at -90 points straight back, in line with the level torso, while the near leg
    // stays tucked.
    p["ex_one_leg_front_lever"] = withHead(side({40, 52}, 90, A(-170, -170), A(-168, -168), A(70, -100),
                                                A(-90, -90), noFloor), 90)
                                      .add(at(K::Bar, Anchor::Hands));
    return p;
}

Pose splashPose()
{
    // This matches the jumping-jacks spread, but with the legs at 20 degrees and no floor line.
    return front({50, 50}, A(-135, -155), A(135, 155), A(-20, -20), A(20, 20), noFloor);
}
