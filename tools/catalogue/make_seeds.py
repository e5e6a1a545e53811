#!/usr/bin/env python3
"""Writes the seed files of every edition into resources/bundle/.

The catalogue lives here as data; the JSON files are generated from it and committed,
so the app build never runs this script. After changing anything below:

    python3 tools/catalogue/make_seeds.py

and, when an exercise was added or renamed, remake its picture (see
tools/imagegen/main.cpp). Standard library only.

Exercises are numbered in list order (bodyweight first); the same exercise keeps its
identifier, text and picture in every edition, so a custom routine built from the
"exercise" file finds its exercises in any edition that lists them. Routines of the
main catalogue keep their identifiers wherever another edition reuses them; each
edition's own routines are numbered from the edition's base. All identifiers stay
below 10000, where the identifiers of custom routines begin.
"""

import json
import os
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLE = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "bundle"))

# The sixteen muscle-group categories, stored untranslated by the import and sent
# untranslated by the left menu.
CATEGORIES = {
    "Abs": "Abs Routines",
    "Arms": "Arms Routines",
    "Back": "Back Routines",
    "Cardio": "Cardio Routines",
    "Chest": "Chest Routines",
    "Full Body": "Full Body Routines",
    "Leg": "Leg Routines",
    "Triceps": "Triceps Routines",
    "Upper Body": "Upper Body Routines",
    "Biceps": "Biceps Routines",
    "Core": "Core Routines",
    "Shoulders": "Shoulders Routines",
    "Upper Back": "Upper Back Routines",
    "Trapezius": "Trapezius Routines",
    "Legs": "Legs Routines",
    "Front Lever": "Front Lever Routines",
}

# Every timed code the workout player knows by name.
TIMED_CODES = [
    "5SEC", "7SEC", "10SEC", "15SEC", "20SEC", "25SEC", "30SEC", "35SEC", "45SEC", "60SEC",
    "1MIN", "1MIN30SEC", "2MIN", "3MIN", "4MIN", "5MIN", "7MIN", "10MIN", "15MIN", "20MIN",
    "30MIN", "MAX",
]

LEVELS = ("Beginner", "Intermediate", "Advanced")
DIFFICULTIES = ("easy", "medium", "hard")

NONE = "None"
BAR = "Pull-up Bar"
LOW_BAR = "Low Bar or Sturdy Table"
BENCH = "Bench or Chair"
DUMBBELLS = "Dumbbells"

BW = "Bodyweight"
STRENGTH = "Strength"
CARDIO = "Cardio"
PLYO = "Plyometric"
HOLD = "Isometric"
MOBILITY = "Mobility"


def ex(key, title, level, equipment, main, secondary, types, text):
    return dict(key=key, title=title, level=level, equipment=equipment, main=main,
                secondary=secondary, types=types, text=text)


EXERCISES = [
    # Bodyweight
    ex("push_up", "Push-Up", "Beginner", NONE, ["Chest"], ["Triceps", "Shoulders", "Abs"], [STRENGTH, BW],
       "Start in a high plank with your hands a little wider than your shoulders and your body in one "
       "straight line from head to heels. Lower your chest until it almost touches the floor, elbows at "
       "about 45 degrees from your sides. Press the floor away to return to the top without letting your "
       "hips sag."),
    ex("knee_push_up", "Knee Push-Up", "Beginner", NONE, ["Chest"], ["Triceps", "Shoulders"], [STRENGTH, BW],
       "Set up as for a push-up but rest on your knees, keeping a straight line from your head to your "
       "knees. Lower your chest between your hands with control and press back up. Keep your stomach "
       "braced so your hips stay in line; this is the way to build up to full push-ups."),
    ex("wide_push_up", "Wide Push-Up", "Intermediate", NONE, ["Chest"], ["Shoulders", "Triceps"], [STRENGTH, BW],
       "Place your hands about one and a half shoulder widths apart with your fingers turned slightly out. "
       "Lower yourself until your chest is level with your hands, then push back up. The wide grip puts "
       "more of the work on your chest, so move slowly and keep your shoulders away from your ears."),
    ex("diamond_push_up", "Diamond Push-Up", "Intermediate", NONE, ["Triceps"], ["Chest", "Shoulders"],
       [STRENGTH, BW],
       "Bring your hands together under your chest so that your thumbs and index fingers form a diamond. "
       "Lower your chest towards your hands while keeping your elbows close to your ribs. Press up until "
       "your arms are straight, and drop to your knees if your hips start to sag."),
    ex("pike_push_up", "Pike Push-Up", "Intermediate", NONE, ["Shoulders"], ["Triceps", "Upper Back"],
       [STRENGTH, BW],
       "From a push-up position walk your feet in and lift your hips high, so your body makes an "
       "upside-down V. Bend your elbows to lower the top of your head towards the floor just in front of "
       "your hands, then push back up. The more upright your torso, the harder your shoulders work."),
    ex("archer_push_up", "Archer Push-Up", "Advanced", NONE, ["Chest"], ["Triceps", "Shoulders", "Abs"],
       [STRENGTH, BW],
       "Take a very wide hand position with your fingers pointing outwards. Shift your weight to one side "
       "and lower your chest towards that hand while the other arm stays almost straight. Press back to "
       "the middle and alternate sides, keeping your body rigid throughout."),
    ex("clap_push_up", "Clap Push-Up", "Advanced", NONE, ["Chest"], ["Triceps", "Shoulders"], [PLYO, BW],
       "Lower into a push-up, then push off the floor hard enough for your hands to leave it. Clap quickly "
       "and bring your hands back under your shoulders. Land with soft, slightly bent elbows and start the "
       "next repetition only when your body is straight again."),
    ex("plank", "Plank", "Beginner", NONE, ["Abs"], ["Shoulders", "Lower Back", "Glutes"], [HOLD, BW],
       "Rest on your forearms with your elbows under your shoulders and your legs straight behind you. "
       "Squeeze your glutes and draw your belly button in so your body forms one straight line. Breathe "
       "steadily and end the set when your hips start to drop or rise."),
    ex("side_plank", "Side Plank", "Beginner", NONE, ["Obliques"], ["Abs", "Shoulders", "Glutes"], [HOLD, BW],
       "Lie on your side and prop yourself up on one forearm, elbow under your shoulder. Lift your hips "
       "until your body is straight from head to feet and hold there. Keep your top hip stacked over the "
       "bottom one and change sides halfway through the time."),
    ex("crunch", "Crunch", "Beginner", NONE, ["Abs"], ["Obliques"], [STRENGTH, BW],
       "Lie on your back with your knees bent, feet flat and fingertips lightly at your temples. Curl your "
       "shoulders off the floor by tightening your stomach, not by pulling on your neck. Pause briefly at "
       "the top and lower slowly."),
    ex("bicycle_crunch", "Bicycle Crunch", "Intermediate", NONE, ["Obliques"], ["Abs", "Hip Flexors"],
       [STRENGTH, BW],
       "Lie on your back with your hands by your head and your legs raised. Bring one elbow towards the "
       "opposite knee while you straighten the other leg, then switch sides in a smooth pedalling motion. "
       "Turn from your ribs rather than just moving your elbows, and keep your lower back on the floor."),
    ex("lying_leg_raise", "Lying Leg Raise", "Beginner", NONE, ["Abs"], ["Hip Flexors"], [STRENGTH, BW],
       "Lie flat with your legs straight and your hands under your hips or by your sides. Keep your lower "
       "back pressed into the floor as you lift your legs until they point at the ceiling. Lower them "
       "slowly and stop just before your heels touch the floor."),
    ex("flutter_kicks", "Flutter Kicks", "Beginner", NONE, ["Abs"], ["Hip Flexors", "Quadriceps"], [STRENGTH, BW],
       "Lie on your back with your legs straight and lift your heels a hand's width off the floor. Kick "
       "your legs up and down in small, quick alternating movements. Keep your lower back flat and raise "
       "your legs higher if it starts to arch."),
    ex("russian_twist", "Russian Twist", "Intermediate", NONE, ["Obliques"], ["Abs"], [STRENGTH, BW],
       "Sit with your knees bent and lean back until you feel your stomach working, chest lifted. Clasp "
       "your hands and turn your torso to touch the floor beside one hip, then the other. Lift your feet "
       "off the floor to make it harder, and let your shoulders turn with your hands."),
    ex("mountain_climbers", "Mountain Climbers", "Beginner", NONE, ["Abs"],
       ["Shoulders", "Hip Flexors", "Cardiovascular"], [CARDIO, BW],
       "Start in a high plank with your hands under your shoulders. Drive one knee towards your chest, "
       "then switch legs quickly as if running in place. Keep your hips low and your shoulders over your "
       "hands the whole time."),
    ex("v_up", "V-Up", "Intermediate", NONE, ["Abs"], ["Hip Flexors", "Obliques"], [STRENGTH, BW],
       "Lie flat with your arms stretched overhead and your legs straight. Lift your arms and legs at the "
       "same time and reach for your toes, so your body forms a V. Lower back down with control instead "
       "of dropping."),
    ex("hollow_body_hold", "Hollow Body Hold", "Intermediate", NONE, ["Abs"], ["Hip Flexors", "Quadriceps"],
       [HOLD, BW],
       "Lie on your back and press your lower back firmly into the floor. Lift your shoulders and your "
       "straight legs a little off the ground, arms reaching past your head. Hold this banana shape "
       "without letting your lower back lift; bend your knees to make it easier."),
    ex("dead_bug", "Dead Bug", "Beginner", NONE, ["Abs"], ["Lower Back", "Hip Flexors"], [STRENGTH, BW],
       "Lie on your back with your arms pointing at the ceiling and your knees bent at right angles above "
       "your hips. Slowly lower one arm behind your head and the opposite leg towards the floor, then "
       "return and switch. Go only as far as you can while your lower back stays on the floor."),
    ex("bird_dog", "Bird Dog", "Beginner", NONE, ["Lower Back"], ["Glutes", "Abs", "Shoulders"], [STRENGTH, BW],
       "Kneel on all fours with your hands under your shoulders and your knees under your hips. Reach one "
       "arm forward and the opposite leg back until both are level with your body. Hold for a moment "
       "without twisting your hips, then switch sides."),
    ex("superman", "Superman", "Beginner", NONE, ["Lower Back"], ["Glutes", "Upper Back"], [STRENGTH, BW],
       "Lie face down with your arms stretched out in front of you. Lift your arms, chest and legs a few "
       "centimetres off the floor together and squeeze your glutes. Hold briefly, keep your neck long by "
       "looking at the floor, and lower slowly."),
    ex("glute_bridge", "Glute Bridge", "Beginner", NONE, ["Glutes"], ["Hamstrings", "Lower Back"], [STRENGTH, BW],
       "Lie on your back with your knees bent and your feet flat, hip-width apart. Push through your heels "
       "to lift your hips until your body is straight from knees to shoulders. Squeeze your glutes at the "
       "top, then lower without resting on the floor."),
    ex("squat", "Bodyweight Squat", "Beginner", NONE, ["Quadriceps"], ["Glutes", "Hamstrings"], [STRENGTH, BW],
       "Stand with your feet shoulder-width apart and your toes turned slightly out. Sit your hips back "
       "and down as if onto a chair, knees following your toes, until your thighs are about parallel to "
       "the floor. Keep your chest up and your heels down, then stand up tall."),
    ex("jump_squat", "Jump Squat", "Intermediate", NONE, ["Quadriceps"], ["Glutes", "Calves", "Cardiovascular"],
       [PLYO, BW],
       "Squat down with your weight in your heels and your arms back. Jump up explosively, swinging your "
       "arms up, and straighten your body in the air. Land softly on the balls of your feet and sink "
       "straight into the next squat."),
    ex("forward_lunge", "Forward Lunge", "Beginner", NONE, ["Quadriceps"], ["Glutes", "Hamstrings"], [STRENGTH, BW],
       "Stand tall and take a long step forward. Lower your back knee towards the floor until both knees "
       "are bent at about 90 degrees, with the front knee above the ankle. Push off the front foot to "
       "step back and alternate legs."),
    ex("reverse_lunge", "Reverse Lunge", "Beginner", NONE, ["Glutes"], ["Quadriceps", "Hamstrings"], [STRENGTH, BW],
       "Stand tall and step one foot a long way back. Lower until your back knee almost touches the floor, "
       "keeping your torso upright and your weight in the front heel. Drive through the front leg to come "
       "back and switch sides."),
    ex("side_lunge", "Side Lunge", "Intermediate", NONE, ["Adductors"], ["Quadriceps", "Glutes"], [STRENGTH, BW],
       "Stand with your feet together and take a wide step to one side. Bend the stepping knee and push "
       "your hips back while the other leg stays straight, both feet flat. Push off to return to the "
       "middle and repeat on the other side."),
    ex("wall_sit", "Wall Sit", "Beginner", NONE, ["Quadriceps"], ["Glutes"], [HOLD, BW],
       "Lean your back against a wall and walk your feet forward, then slide down to a sitting position. "
       "Stop when your thighs are parallel to the floor and your knees are above your ankles. Hold with "
       "your back flat on the wall and your hands off your legs."),
    ex("calf_raise", "Calf Raise", "Beginner", NONE, ["Calves"], [], [STRENGTH, BW],
       "Stand with your feet hip-width apart, touching a wall lightly for balance if you need to. Rise "
       "onto the balls of your feet as high as you can and pause. Lower slowly until your heels touch the "
       "floor; stand on a step for a bigger range."),
    ex("pistol_squat", "Pistol Squat", "Advanced", NONE, ["Quadriceps"], ["Glutes", "Abs"], [STRENGTH, BW],
       "Stand on one leg and hold the other leg straight out in front of you. Lower yourself on the "
       "standing leg as far as you can, heel down and arms forward for balance. Rise again without "
       "touching down; hold a door frame for help while you learn it."),
    ex("jumping_jacks", "Jumping Jacks", "Beginner", NONE, ["Cardiovascular"], ["Calves", "Shoulders"],
       [CARDIO, BW],
       "Stand with your feet together and your arms at your sides. Jump your feet out wide while you "
       "raise your arms overhead, then jump back to the start. Stay light on the balls of your feet and "
       "keep a steady rhythm."),
    ex("high_knees", "High Knees", "Beginner", NONE, ["Cardiovascular"], ["Hip Flexors", "Quadriceps"],
       [CARDIO, BW],
       "Run in place and drive each knee up to hip height. Pump your arms in time with your legs and land "
       "on the balls of your feet. Keep your torso upright rather than leaning back."),
    ex("butt_kicks", "Butt Kicks", "Beginner", NONE, ["Cardiovascular"], ["Hamstrings"], [CARDIO, BW],
       "Jog in place and bring each heel up towards your glutes. Keep your knees pointing down and your "
       "upper body tall. Pick up the pace once you feel warm."),
    ex("burpee", "Burpee", "Intermediate", NONE, ["Quadriceps", "Chest"], ["Shoulders", "Abs", "Cardiovascular"],
       [CARDIO, PLYO, BW],
       "From standing, squat down and place your hands on the floor. Jump your feet back into a plank, do "
       "one push-up, then jump your feet back towards your hands. Stand up and jump with your arms "
       "overhead; step instead of jumping to make it easier."),
    ex("skater_jumps", "Skater Jumps", "Intermediate", NONE, ["Glutes"], ["Quadriceps", "Calves", "Cardiovascular"],
       [CARDIO, PLYO, BW],
       "Stand on one leg and leap sideways to land on the other foot, letting the trailing leg swing "
       "behind you. Swing your arms across your body like a speed skater. Land softly on a bent knee and "
       "hold your balance briefly before you bound back."),
    ex("brisk_walk", "Brisk Walk", "Beginner", NONE, ["Cardiovascular"], ["Calves", "Quadriceps"], [CARDIO],
       "Walk at a pace that makes you breathe faster but still lets you talk. Swing your arms naturally "
       "and roll from heel to toe with each step. Keep your head up and your shoulders relaxed."),
    ex("easy_run", "Easy Run", "Intermediate", NONE, ["Cardiovascular"], ["Quadriceps", "Hamstrings", "Calves"],
       [CARDIO],
       "Run at a relaxed pace at which you could still hold a conversation, outdoors or on a treadmill. "
       "Take short, quick steps and land with your foot under your hips rather than far in front. Slow "
       "down or walk for a minute whenever you cannot speak in full sentences."),
    ex("shadow_boxing", "Shadow Boxing", "Beginner", NONE, ["Shoulders"], ["Cardiovascular", "Obliques", "Triceps"],
       [CARDIO],
       "Stand in a boxing stance with your hands guarding your chin and your knees soft. Throw quick "
       "straight punches and hooks at an imaginary opponent, turning your hips into each one. Stay light "
       "on your feet and bring each hand straight back to guard."),
    ex("bear_crawl", "Bear Crawl", "Intermediate", NONE, ["Shoulders"], ["Abs", "Quadriceps"], [STRENGTH, CARDIO, BW],
       "Start on all fours with your knees hovering a few centimetres off the floor. Crawl forward by "
       "moving the opposite hand and foot together in small steps. Keep your back flat and your hips low, "
       "then crawl backwards to where you started."),
    ex("inchworm", "Inchworm", "Beginner", NONE, ["Hamstrings"], ["Shoulders", "Abs"], [MOBILITY, BW],
       "Stand tall, bend at the hips and put your hands on the floor, bending your knees only as much as "
       "you need. Walk your hands forward until you reach a high plank. Then walk your feet up towards "
       "your hands and stand up."),
    ex("plank_shoulder_taps", "Plank Shoulder Taps", "Intermediate", NONE, ["Abs"], ["Shoulders", "Obliques"],
       [STRENGTH, BW],
       "Hold a high plank with your feet a little wider than your hips. Lift one hand to tap the opposite "
       "shoulder, put it down and switch. Keep your hips still, and widen your feet if they start to rock."),
    ex("plank_up_down", "Plank Up-Down", "Intermediate", NONE, ["Triceps"], ["Abs", "Shoulders"], [STRENGTH, BW],
       "Start in a forearm plank. Press up onto one hand and then the other until you are in a high "
       "plank. Lower back down one forearm at a time, and lead with the other arm on the next repetition."),
    ex("prone_y_t_raise", "Prone Y-T Raise", "Beginner", NONE, ["Upper Back"], ["Trapezius", "Shoulders"],
       [STRENGTH, BW],
       "Lie face down with your arms stretched overhead in a Y, thumbs pointing up. Lift your arms by "
       "squeezing your shoulder blades together, then lower them. Move your arms out to a T and repeat, "
       "keeping your neck relaxed and your forehead just off the floor."),
    ex("scapular_push_up", "Scapular Push-Up", "Beginner", NONE, ["Shoulders"], ["Upper Back", "Chest"],
       [STRENGTH, BW],
       "Hold a high plank with straight arms. Without bending your elbows, let your chest sink so that "
       "your shoulder blades come together, then push the floor away to spread them apart. The movement "
       "is small, so go slowly and feel it around your shoulder blades."),
    ex("arm_circles", "Arm Circles", "Beginner", NONE, ["Shoulders"], ["Trapezius"], [MOBILITY],
       "Stand with your arms straight out to the sides at shoulder height. Draw small circles forwards, "
       "slowly making them bigger, then change direction. Keep your shoulders down and your arms long."),
    ex("sit_up", "Sit-Up", "Beginner", NONE, ["Abs"], ["Hip Flexors"], [STRENGTH, BW],
       "Lie on your back with your knees bent and your feet flat or tucked under something sturdy. Cross "
       "your arms over your chest and curl all the way up until your chest meets your thighs. Roll back "
       "down one vertebra at a time."),
    ex("heel_touches", "Heel Touches", "Beginner", NONE, ["Obliques"], ["Abs"], [STRENGTH, BW],
       "Lie on your back with your knees bent and your feet flat, a little wider than your hips. Lift "
       "your shoulders slightly and reach your right hand to your right heel, then your left hand to your "
       "left heel. Keep your shoulders off the floor for the whole set."),
    ex("sumo_squat", "Sumo Squat", "Beginner", NONE, ["Adductors"], ["Quadriceps", "Glutes"], [STRENGTH, BW],
       "Stand with your feet wide and your toes turned out about 45 degrees. Lower your hips straight "
       "down, pushing your knees out over your toes, until your thighs are parallel to the floor. Keep "
       "your chest lifted and press through your heels to stand."),
    # Simple equipment
    ex("pull_up", "Pull-Up", "Intermediate", BAR, ["Lats"], ["Biceps", "Upper Back", "Forearms"], [STRENGTH],
       "Hang from the bar with your palms facing away and your hands slightly wider than your shoulders. "
       "Draw your shoulder blades down, then pull until your chin is over the bar. Lower yourself all the "
       "way to straight arms without swinging."),
    ex("chin_up", "Chin-Up", "Intermediate", BAR, ["Biceps"], ["Lats", "Upper Back"], [STRENGTH],
       "Hang from the bar with your palms facing you and your hands shoulder-width apart. Pull your chest "
       "towards the bar, leading with your chest rather than your chin. Lower slowly to a full hang."),
    ex("inverted_row", "Inverted Row", "Beginner", LOW_BAR, ["Upper Back"], ["Lats", "Biceps", "Trapezius"],
       [STRENGTH],
       "Lie under a low bar or a sturdy table and grip its edge with your hands shoulder-width apart. "
       "Keeping your body straight from heels to head, pull your chest up to the bar. Lower with control, "
       "and bend your knees to make it easier."),
    ex("hanging_knee_raise", "Hanging Knee Raise", "Intermediate", BAR, ["Abs"], ["Hip Flexors", "Forearms"],
       [STRENGTH],
       "Hang from the bar with straight arms and your shoulders engaged. Lift your knees towards your "
       "chest by curling your pelvis up, then lower them slowly. Avoid swinging, and pause at the bottom "
       "if you start to sway."),
    ex("hanging_leg_raise", "Hanging Leg Raise", "Advanced", BAR, ["Abs"], ["Hip Flexors", "Forearms", "Lats"],
       [STRENGTH],
       "Hang from the bar with your legs straight and together. Raise them until they are at least level "
       "with your hips, or all the way to the bar. Lower them slowly so your body does not swing."),
    ex("dead_hang", "Dead Hang", "Beginner", BAR, ["Forearms"], ["Lats", "Shoulders"], [HOLD],
       "Grip the bar with your palms facing away, slightly wider than your shoulders, and let your body "
       "hang with straight arms. Relax your legs and breathe calmly. When your grip gives out, step down "
       "rather than dropping."),
    ex("scapular_pull_up", "Scapular Pull-Up", "Beginner", BAR, ["Trapezius"], ["Lats", "Upper Back"], [STRENGTH],
       "Hang from the bar with straight arms. Pull your shoulder blades down and together so your body "
       "rises a few centimetres without your elbows bending. Hold for a second and lower back to a full "
       "hang."),
    ex("tuck_front_lever", "Tuck Front Lever Hold", "Advanced", BAR, ["Lats"], ["Abs", "Upper Back", "Forearms"],
       [HOLD],
       "Hang from the bar, pull your knees tight to your chest and press the bar down with straight arms "
       "until your back is level with the floor. Hold your hips up at the height of your shoulders and "
       "keep your arms locked. Start with short holds and add time as you get stronger."),
    ex("tuck_front_lever_raise", "Tuck Front Lever Raise", "Advanced", BAR, ["Lats"], ["Abs", "Upper Back"],
       [STRENGTH],
       "From a hang with your knees tucked, press the bar down with straight arms and lift your body until "
       "your back is level. Pause there, then lower slowly back to the hang. Keep your elbows locked so "
       "that your back muscles do the work."),
    ex("one_leg_front_lever", "One-Leg Front Lever Hold", "Advanced", BAR, ["Lats"],
       ["Abs", "Upper Back", "Glutes"], [HOLD],
       "Get into a tuck front lever, then straighten one leg in line with your body while the other stays "
       "tucked. Keep your hips level and your arms straight. Change the extended leg on each hold."),
    ex("bench_dip", "Bench Dip", "Beginner", BENCH, ["Triceps"], ["Chest", "Shoulders"], [STRENGTH],
       "Sit on the edge of a sturdy bench or chair with your hands beside your hips, and slide forward "
       "until your hips are just off the edge. Bend your elbows straight back to about 90 degrees, then "
       "press up. Keep your back close to the bench and your shoulders down."),
    ex("step_up", "Step-Up", "Beginner", BENCH, ["Quadriceps"], ["Glutes", "Calves"], [STRENGTH],
       "Stand in front of a sturdy bench, box or step and put one whole foot on it. Push through that heel "
       "to stand up on it, then step down with control. Do all repetitions on one leg before switching, "
       "or alternate."),
    ex("bulgarian_split_squat", "Bulgarian Split Squat", "Intermediate", BENCH, ["Quadriceps"],
       ["Glutes", "Hamstrings"], [STRENGTH],
       "Stand a long step in front of a bench and rest the top of your back foot on it. Lower your back "
       "knee towards the floor while your front shin stays nearly upright. Push through the front heel to "
       "stand, and switch legs after the set."),
    ex("decline_push_up", "Decline Push-Up", "Intermediate", BENCH, ["Chest"], ["Shoulders", "Triceps"],
       [STRENGTH],
       "Put your feet on a bench or chair and your hands on the floor a little wider than your shoulders. "
       "Lower your chest towards the floor while keeping your body straight, then push back up. The higher "
       "your feet, the more your upper chest and shoulders work."),
    ex("dumbbell_curl", "Dumbbell Biceps Curl", "Beginner", DUMBBELLS, ["Biceps"], ["Forearms"], [STRENGTH],
       "Stand with a dumbbell in each hand, arms straight and palms facing forward. Curl the weights up to "
       "your shoulders while your elbows stay at your sides. Lower them slowly, without swinging your "
       "body."),
    ex("hammer_curl", "Hammer Curl", "Beginner", DUMBBELLS, ["Biceps"], ["Forearms"], [STRENGTH],
       "Hold the dumbbells at your sides with your palms facing each other. Curl them up without turning "
       "your wrists, keeping your elbows close to your body. Lower with control to straight arms."),
    ex("overhead_triceps_extension", "Overhead Triceps Extension", "Beginner", DUMBBELLS, ["Triceps"],
       ["Shoulders"], [STRENGTH],
       "Hold one dumbbell with both hands above your head, arms straight. Bend your elbows to lower the "
       "weight behind your head while your upper arms stay close to your ears. Straighten your arms to "
       "lift it again, keeping your ribs down."),
    ex("shoulder_press", "Dumbbell Shoulder Press", "Intermediate", DUMBBELLS, ["Shoulders"],
       ["Triceps", "Trapezius"], [STRENGTH],
       "Hold the dumbbells at shoulder height with your palms facing forward. Press them overhead until "
       "your arms are straight, without arching your lower back. Lower them back to your shoulders "
       "slowly."),
    ex("lateral_raise", "Lateral Raise", "Beginner", DUMBBELLS, ["Shoulders"], ["Trapezius"], [STRENGTH],
       "Stand with light dumbbells at your sides and a slight bend in your elbows. Raise your arms out to "
       "the sides until they are level with your shoulders, leading with your elbows. Lower slowly and "
       "keep your shoulders away from your ears."),
    ex("dumbbell_row", "Bent-Over Dumbbell Row", "Intermediate", DUMBBELLS, ["Upper Back"], ["Lats", "Biceps"],
       [STRENGTH],
       "Hinge forward at the hips with a flat back and a dumbbell in each hand, arms hanging straight. "
       "Pull the weights towards your hips, squeezing your shoulder blades together. Lower them slowly "
       "without rounding your back."),
    ex("dumbbell_shrug", "Dumbbell Shrug", "Beginner", DUMBBELLS, ["Trapezius"], ["Forearms"], [STRENGTH],
       "Stand tall with a dumbbell in each hand at your sides. Lift your shoulders straight up towards "
       "your ears as high as you can and hold for a second. Lower slowly without rolling your shoulders."),
    ex("goblet_squat", "Goblet Squat", "Intermediate", "Dumbbell or Kettlebell", ["Quadriceps"],
       ["Glutes", "Abs"], [STRENGTH],
       "Hold a dumbbell or kettlebell upright against your chest with both hands. Squat down between your "
       "knees, keeping your elbows inside your knees and your chest up. Drive through your heels to stand."),
    ex("romanian_deadlift", "Romanian Deadlift", "Intermediate", DUMBBELLS, ["Hamstrings"],
       ["Glutes", "Lower Back"], [STRENGTH],
       "Stand with the dumbbells in front of your thighs and your knees slightly bent. Push your hips back "
       "and slide the weights down your legs until you feel a stretch in your hamstrings, keeping your "
       "back flat. Squeeze your glutes to stand back up."),
    ex("floor_press", "Dumbbell Floor Press", "Beginner", DUMBBELLS, ["Chest"], ["Triceps", "Shoulders"],
       [STRENGTH],
       "Lie on your back with your knees bent and a dumbbell in each hand, upper arms on the floor. Press "
       "the weights straight up over your chest until your arms are straight. Lower until your elbows "
       "lightly touch the floor, then press again."),
    ex("reverse_fly", "Reverse Fly", "Intermediate", DUMBBELLS, ["Upper Back"], ["Shoulders", "Trapezius"],
       [STRENGTH],
       "Hinge forward with a flat back and light dumbbells hanging under your chest, elbows slightly bent. "
       "Raise your arms out to the sides until they are level with your back, squeezing your shoulder "
       "blades. Lower slowly, with weights light enough that you never need to swing."),
    ex("upright_row", "Upright Row", "Intermediate", DUMBBELLS, ["Trapezius"], ["Shoulders", "Biceps"],
       [STRENGTH],
       "Stand with the dumbbells in front of your thighs, palms facing you. Lead with your elbows and pull "
       "the weights up along your body to chest height. Lower slowly, and stop lower if you feel any "
       "pinching in your shoulders."),
    ex("kettlebell_swing", "Kettlebell Swing", "Intermediate", "Kettlebell", ["Glutes"],
       ["Hamstrings", "Lower Back", "Shoulders", "Cardiovascular"], [STRENGTH, CARDIO],
       "Stand with your feet wider than your hips and hold the kettlebell in both hands. Hinge at the "
       "hips to swing it back between your legs, then snap your hips forward to swing it up to chest "
       "height. Let your arms only guide the bell while your hips do the work, and keep your back flat."),
    ex("jump_rope", "Jump Rope", "Beginner", "Jump Rope", ["Cardiovascular"], ["Calves", "Shoulders"], [CARDIO],
       "Hold the handles at hip height and turn the rope with your wrists, not your arms. Jump just high "
       "enough for the rope to pass and land softly on the balls of your feet. Start with short rounds and "
       "rest whenever you trip."),
    ex("band_pull_apart", "Band Pull-Apart", "Beginner", "Resistance Band", ["Upper Back"],
       ["Shoulders", "Trapezius"], [STRENGTH],
       "Hold a resistance band in front of you at shoulder height with straight arms, hands "
       "shoulder-width apart. Pull the band apart by squeezing your shoulder blades until it touches your "
       "chest. Return slowly without letting your shoulders shrug."),
]


def r(key, title, difficulty, cycles, rest_exercises, rest_cycles, categories, items):
    return dict(key=key, title=title, difficulty=difficulty, cycles=cycles, rest_exercises=rest_exercises,
                rest_cycles=rest_cycles, categories=categories, items=items)


# A code is a repetition target (a number) or a timed code.
ROUTINES = [
    r("abs_starter", "Abs Starter", "easy", 2, 20, 60, ["Abs", "Core"],
      [("crunch", 15), ("heel_touches", 20), ("lying_leg_raise", 10), ("dead_bug", 12),
       ("flutter_kicks", "20SEC"), ("plank", "30SEC")]),
    r("six_pack_burner", "Six-Pack Burner", "medium", 3, 15, 60, ["Abs"],
      [("bicycle_crunch", 20), ("v_up", 12), ("russian_twist", 20), ("lying_leg_raise", 15),
       ("mountain_climbers", "30SEC"), ("hollow_body_hold", "25SEC"), ("plank_shoulder_taps", 16),
       ("sit_up", 15), ("plank", "1MIN")]),
    r("hanging_abs", "Hanging Abs", "hard", 4, 10, 90, ["Abs", "Core"],
      [("hanging_knee_raise", 12), ("hanging_leg_raise", 8), ("v_up", 15), ("hollow_body_hold", "45SEC"),
       ("russian_twist", 30), ("plank", "MAX")]),
    r("arm_sculpt", "Arm Sculpt", "easy", 2, 20, 60, ["Arms", "Biceps", "Triceps"],
      [("dumbbell_curl", 12), ("overhead_triceps_extension", 12), ("hammer_curl", 12), ("bench_dip", 10),
       ("knee_push_up", 10), ("arm_circles", "30SEC")]),
    r("arms_on_fire", "Arms on Fire", "medium", 3, 15, 90, ["Arms", "Biceps", "Triceps"],
      [("chin_up", 6), ("diamond_push_up", 10), ("dumbbell_curl", 12), ("bench_dip", 15), ("hammer_curl", 12),
       ("overhead_triceps_extension", 12), ("plank_up_down", 10)]),
    r("no_equipment_arms", "No-Equipment Arms", "medium", 3, 20, 60, ["Arms", "Triceps"],
      [("diamond_push_up", 12), ("plank_up_down", 12), ("pike_push_up", 10), ("knee_push_up", 15),
       ("shadow_boxing", "45SEC"), ("arm_circles", "35SEC")]),
    r("back_basics", "Back Basics", "easy", 2, 20, 60, ["Back", "Upper Back"],
      [("superman", 12), ("bird_dog", 12), ("prone_y_t_raise", 10), ("inverted_row", 8),
       ("band_pull_apart", 15), ("glute_bridge", 15)]),
    r("strong_back", "Strong Back", "medium", 3, 30, 90, ["Back", "Upper Back"],
      [("pull_up", 6), ("dumbbell_row", 12), ("inverted_row", 10), ("reverse_fly", 12), ("superman", 15),
       ("scapular_pull_up", 10), ("romanian_deadlift", 12)]),
    r("pull_up_power", "Pull-Up Power", "hard", 5, 30, 120, ["Back", "Biceps", "Upper Back"],
      [("pull_up", 8), ("chin_up", 8), ("scapular_pull_up", 12), ("inverted_row", 15), ("dead_hang", "MAX")]),
    r("cardio_kick_off", "Cardio Kick-Off", "easy", 2, 15, 60, ["Cardio"],
      [("jumping_jacks", "30SEC"), ("high_knees", "20SEC"), ("butt_kicks", "30SEC"),
       ("shadow_boxing", "45SEC"), ("mountain_climbers", "20SEC"), ("inchworm", 6)]),
    r("steady_cardio", "Steady Cardio", "medium", 1, 30, 0, ["Cardio"],
      [("arm_circles", "1MIN"), ("butt_kicks", "1MIN"), ("brisk_walk", "5MIN"), ("jump_rope", "3MIN"),
       ("easy_run", "20MIN"), ("inchworm", 5)]),
    r("long_walk", "Long Walk", "easy", 1, 20, 0, ["Cardio"],
      [("arm_circles", "1MIN"), ("high_knees", "20SEC"), ("brisk_walk", "30MIN"), ("calf_raise", 15),
       ("inchworm", 5)]),
    r("hiit_inferno", "HIIT Inferno", "hard", 4, 0, 60, ["Cardio", "Full Body"],
      [("burpee", 10), ("jump_squat", 15), ("mountain_climbers", "45SEC"), ("high_knees", "30SEC"),
       ("skater_jumps", 20), ("clap_push_up", 8), ("jumping_jacks", "45SEC"), ("plank_shoulder_taps", 20),
       ("jump_rope", "1MIN")]),
    r("jump_rope_rounds", "Jump Rope Rounds", "medium", 5, 10, 60, ["Cardio", "Legs"],
      [("jump_rope", "2MIN"), ("calf_raise", 20), ("jumping_jacks", "1MIN"), ("squat", 15),
       ("high_knees", "35SEC")]),
    r("chest_starter", "Chest Starter", "easy", 2, 30, 60, ["Chest", "Upper Body"],
      [("knee_push_up", 10), ("floor_press", 12), ("push_up", 6), ("scapular_push_up", 10), ("plank", "30SEC")]),
    r("push_up_pyramid", "Push-Up Pyramid", "medium", 3, 20, 90, ["Chest", "Triceps", "Upper Body"],
      [("push_up", 10), ("wide_push_up", 10), ("diamond_push_up", 8), ("decline_push_up", 8),
       ("knee_push_up", 15), ("plank_up_down", 10)]),
    r("chest_destroyer", "Chest Destroyer", "hard", 4, 15, 120, ["Chest", "Upper Body"],
      [("clap_push_up", 8), ("archer_push_up", 6), ("decline_push_up", 12), ("wide_push_up", 15),
       ("diamond_push_up", 12), ("floor_press", 15), ("push_up", 20)]),
    r("full_body_wake_up", "Full Body Wake-Up", "easy", 2, 15, 45, ["Full Body"],
      [("jumping_jacks", "30SEC"), ("squat", 12), ("knee_push_up", 8), ("glute_bridge", 12), ("bird_dog", 10),
       ("plank", "20SEC"), ("arm_circles", "15SEC")]),
    r("total_body_circuit", "Total Body Circuit", "medium", 3, 20, 90, ["Full Body", "Cardio"],
      [("burpee", 8), ("squat", 20), ("push_up", 12), ("reverse_lunge", 12), ("mountain_climbers", "30SEC"),
       ("superman", 12), ("bear_crawl", "30SEC"), ("plank", "45SEC"), ("jumping_jacks", "1MIN")]),
    r("kettlebell_complex", "Kettlebell Complex", "hard", 4, 20, 120, ["Full Body", "Legs"],
      [("kettlebell_swing", 20), ("goblet_squat", 12), ("shoulder_press", 10), ("burpee", 10),
       ("romanian_deadlift", 12), ("bear_crawl", "45SEC")]),
    r("spartan_challenge", "Spartan Challenge", "hard", 5, 10, 180, ["Full Body", "Cardio", "Upper Body"],
      [("burpee", 15), ("pull_up", 10), ("jump_squat", 20), ("archer_push_up", 8), ("pistol_squat", 6),
       ("hanging_leg_raise", 10), ("skater_jumps", 20), ("mountain_climbers", "1MIN"), ("v_up", 15),
       ("plank_up_down", 12), ("jump_rope", "2MIN"), ("hollow_body_hold", "35SEC")]),
    r("leg_day_lite", "Leg Day Lite", "easy", 2, 20, 60, ["Leg"],
      [("squat", 15), ("forward_lunge", 10), ("glute_bridge", 15), ("calf_raise", 20), ("wall_sit", "30SEC"),
       ("sumo_squat", 12)]),
    r("leg_builder", "Leg Builder", "medium", 3, 30, 90, ["Leg"],
      [("goblet_squat", 12), ("bulgarian_split_squat", 10), ("romanian_deadlift", 12), ("step_up", 12),
       ("side_lunge", 10), ("calf_raise", 25), ("wall_sit", "1MIN")]),
    r("pistol_path", "Pistol Path", "hard", 4, 30, 120, ["Leg", "Legs"],
      [("pistol_squat", 5), ("bulgarian_split_squat", 12), ("jump_squat", 15), ("skater_jumps", 20),
       ("reverse_lunge", 16), ("wall_sit", "MAX"), ("calf_raise", 30)]),
    r("legs_and_glutes", "Legs and Glutes", "easy", 2, 15, 60, ["Legs"],
      [("glute_bridge", 15), ("sumo_squat", 12), ("reverse_lunge", 10), ("side_lunge", 8), ("calf_raise", 15),
       ("wall_sit", "20SEC"), ("squat", 12)]),
    r("lower_body_blast", "Lower Body Blast", "medium", 3, 10, 60, ["Legs", "Cardio"],
      [("jump_squat", 12), ("forward_lunge", 12), ("skater_jumps", 16), ("step_up", 12), ("squat", 25),
       ("high_knees", "25SEC"), ("butt_kicks", "20SEC")]),
    r("triceps_toner", "Triceps Toner", "easy", 2, 20, 60, ["Triceps", "Arms"],
      [("bench_dip", 10), ("overhead_triceps_extension", 10), ("knee_push_up", 10), ("plank_up_down", 6),
       ("arm_circles", "20SEC")]),
    r("triceps_overload", "Triceps Overload", "hard", 4, 15, 90, ["Triceps"],
      [("diamond_push_up", 15), ("bench_dip", 20), ("overhead_triceps_extension", 15), ("plank_up_down", 16),
       ("pike_push_up", 12), ("push_up", 20)]),
    r("upper_body_basics", "Upper Body Basics", "easy", 2, 20, 60, ["Upper Body"],
      [("knee_push_up", 10), ("inverted_row", 8), ("lateral_raise", 10), ("dumbbell_curl", 10),
       ("bench_dip", 8), ("band_pull_apart", 12)]),
    r("upper_body_strength", "Upper Body Strength", "medium", 3, 30, 90, ["Upper Body"],
      [("push_up", 12), ("pull_up", 5), ("shoulder_press", 10), ("dumbbell_row", 12), ("decline_push_up", 10),
       ("chin_up", 5), ("lateral_raise", 12), ("plank_shoulder_taps", 20)]),
    r("biceps_builder", "Biceps Builder", "medium", 3, 20, 60, ["Biceps", "Arms"],
      [("dumbbell_curl", 12), ("hammer_curl", 10), ("chin_up", 6), ("inverted_row", 10), ("dead_hang", "45SEC")]),
    r("core_stability", "Core Stability", "easy", 2, 15, 60, ["Core", "Back"],
      [("dead_bug", 10), ("bird_dog", 12), ("plank", "45SEC"), ("side_plank", "30SEC"), ("glute_bridge", 12),
       ("superman", 10)]),
    r("iron_core", "Iron Core", "hard", 3, 10, 90, ["Core"],
      [("hollow_body_hold", "1MIN"), ("v_up", 20), ("plank_shoulder_taps", 30), ("side_plank", "45SEC"),
       ("hanging_knee_raise", 15), ("russian_twist", 30), ("mountain_climbers", "60SEC"), ("plank", "2MIN"),
       ("bicycle_crunch", 30), ("flutter_kicks", "35SEC")]),
    r("shoulder_mobility", "Shoulder Mobility", "easy", 2, 15, 45, ["Shoulders"],
      [("arm_circles", "30SEC"), ("scapular_push_up", 10), ("prone_y_t_raise", 10), ("band_pull_apart", 15),
       ("pike_push_up", 6), ("plank", "30SEC")]),
    r("boulder_shoulders", "Boulder Shoulders", "medium", 3, 20, 90, ["Shoulders", "Upper Body"],
      [("shoulder_press", 12), ("lateral_raise", 12), ("pike_push_up", 10), ("upright_row", 10),
       ("reverse_fly", 12), ("plank_shoulder_taps", 20), ("shadow_boxing", "1MIN")]),
    r("posture_fix", "Posture Fix", "easy", 2, 15, 45, ["Upper Back", "Trapezius", "Back"],
      [("band_pull_apart", 15), ("prone_y_t_raise", 12), ("superman", 12), ("scapular_push_up", 12),
       ("bird_dog", 10), ("arm_circles", "25SEC")]),
    r("trap_attack", "Trap Attack", "medium", 3, 20, 60, ["Trapezius", "Shoulders"],
      [("dumbbell_shrug", 15), ("upright_row", 12), ("scapular_pull_up", 10), ("reverse_fly", 12),
       ("prone_y_t_raise", 12), ("dead_hang", "1MIN")]),
    r("yoke_builder", "Yoke Builder", "hard", 4, 15, 120, ["Trapezius", "Upper Back"],
      [("dumbbell_shrug", 20), ("upright_row", 15), ("pull_up", 8), ("dumbbell_row", 15), ("band_pull_apart", 25),
       ("scapular_pull_up", 15), ("shoulder_press", 12)]),
    r("front_lever_foundations", "Front Lever Foundations", "medium", 3, 30, 120, ["Front Lever", "Core"],
      [("dead_hang", "30SEC"), ("scapular_pull_up", 10), ("hollow_body_hold", "30SEC"),
       ("hanging_knee_raise", 10), ("inverted_row", 10), ("tuck_front_lever", "10SEC")]),
    r("front_lever_progression", "Front Lever Progression", "hard", 5, 45, 180, ["Front Lever", "Back"],
      [("tuck_front_lever", "15SEC"), ("tuck_front_lever_raise", 6), ("one_leg_front_lever", "7SEC"),
       ("pull_up", 8), ("hanging_leg_raise", 10), ("hollow_body_hold", "45SEC")]),
    r("front_lever_holds", "Front Lever Holds", "hard", 4, 60, 180, ["Front Lever"],
      [("scapular_pull_up", 8), ("tuck_front_lever", "20SEC"), ("one_leg_front_lever", "5SEC"),
       ("tuck_front_lever_raise", 8), ("dead_hang", "25SEC")]),
    r("tabata_express", "Tabata Express", "medium", 4, 10, 60, ["Cardio", "Full Body"],
      [("jumping_jacks", "20SEC"), ("burpee", "20SEC"), ("mountain_climbers", "20SEC"), ("jump_squat", "20SEC"),
       ("high_knees", "20SEC"), ("skater_jumps", "20SEC"), ("plank_shoulder_taps", "20SEC"),
       ("butt_kicks", "20SEC")]),
    r("twelve_station_circuit", "Twelve-Station Circuit", "medium", 1, 10, 0, ["Full Body"],
      [("jumping_jacks", "30SEC"), ("wall_sit", "30SEC"), ("push_up", "30SEC"), ("crunch", "30SEC"),
       ("step_up", "30SEC"), ("squat", "30SEC"), ("bench_dip", "30SEC"), ("plank", "30SEC"),
       ("high_knees", "30SEC"), ("forward_lunge", "30SEC"), ("plank_up_down", "30SEC"), ("side_plank", "30SEC")]),
    r("morning_stretch_and_move", "Morning Stretch and Move", "easy", 1, 10, 0, ["Full Body", "Cardio"],
      [("inchworm", 6), ("arm_circles", "1MIN30SEC"), ("bird_dog", 10), ("glute_bridge", 10), ("side_lunge", 8),
       ("brisk_walk", "10MIN")]),
    r("run_and_jump", "Run and Jump", "hard", 2, 30, 120, ["Cardio", "Legs"],
      [("easy_run", "15MIN"), ("jump_rope", "4MIN"), ("burpee", 10), ("jump_squat", 20), ("brisk_walk", "7MIN")]),
    r("isometric_holds", "Isometric Holds", "hard", 3, 30, 90, ["Core", "Abs", "Legs"],
      [("plank", "1MIN30SEC"), ("wall_sit", "2MIN"), ("side_plank", "1MIN"), ("hollow_body_hold", "45SEC"),
       ("glute_bridge", "60SEC"), ("dead_hang", "MAX")]),
    r("ten_minute_abs", "Ten-Minute Abs", "easy", 1, 0, 0, ["Abs", "Core"],
      [("crunch", "1MIN"), ("heel_touches", "1MIN"), ("dead_bug", "1MIN"), ("flutter_kicks", "45SEC"),
       ("side_plank", "1MIN"), ("lying_leg_raise", "1MIN"), ("bicycle_crunch", "1MIN"), ("plank", "1MIN"),
       ("sit_up", "1MIN"), ("russian_twist", "1MIN")]),
]

# Routines that only one edition ships.
FERROX_ROUTINES = [
    r("f_day_1", "Day 1: First Steps", "easy", 2, 20, 60, ["Full Body", "Cardio"],
      [("jumping_jacks", "30SEC"), ("squat", 10), ("knee_push_up", 8), ("glute_bridge", 12),
       ("plank", "20SEC"), ("arm_circles", "20SEC")]),
    r("f_day_3", "Day 3: Core Wake-Up", "easy", 2, 15, 60, ["Abs", "Core"],
      [("crunch", 12), ("dead_bug", 10), ("flutter_kicks", "15SEC"), ("bird_dog", 10), ("side_plank", "15SEC"),
       ("plank", "25SEC")]),
    r("f_day_5", "Day 5: Lower Body Base", "easy", 2, 20, 60, ["Leg", "Legs"],
      [("squat", 15), ("reverse_lunge", 10), ("glute_bridge", 15), ("calf_raise", 20), ("wall_sit", "30SEC")]),
    r("f_day_8", "Day 8: Push Day", "medium", 3, 20, 90, ["Chest", "Triceps", "Arms", "Upper Body"],
      [("push_up", 10), ("wide_push_up", 8), ("diamond_push_up", 8), ("pike_push_up", 8), ("plank_up_down", 10),
       ("knee_push_up", 12)]),
    r("f_day_10", "Day 10: Pull Day", "medium", 3, 20, 90, ["Back", "Biceps", "Upper Back", "Trapezius"],
      [("inverted_row", 10), ("superman", 12), ("prone_y_t_raise", 12), ("bird_dog", 12), ("scapular_push_up", 12),
       ("inverted_row", 10)]),
    r("f_day_12", "Day 12: Cardio Sprint", "medium", 4, 10, 60, ["Cardio"],
      [("high_knees", "30SEC"), ("jumping_jacks", "45SEC"), ("butt_kicks", "30SEC"), ("mountain_climbers", "30SEC"),
       ("burpee", 8), ("brisk_walk", "2MIN")]),
    r("f_day_15", "Day 15: Shoulder Strength", "medium", 3, 20, 60, ["Shoulders", "Upper Body", "Trapezius"],
      [("pike_push_up", 10), ("arm_circles", "45SEC"), ("scapular_push_up", 12), ("plank_shoulder_taps", 20),
       ("prone_y_t_raise", 12), ("plank", "45SEC")]),
    r("f_day_18", "Day 18: Front Lever Prep", "medium", 3, 30, 90, ["Front Lever", "Core"],
      [("hollow_body_hold", "30SEC"), ("superman", 15), ("inverted_row", 12), ("lying_leg_raise", 12),
       ("prone_y_t_raise", 12), ("plank", "1MIN")]),
    r("f_day_21", "Day 21: Abs Challenge", "hard", 4, 10, 60, ["Abs", "Core"],
      [("v_up", 15), ("bicycle_crunch", 30), ("russian_twist", 30), ("hollow_body_hold", "45SEC"),
       ("mountain_climbers", "45SEC"), ("plank_shoulder_taps", 24), ("lying_leg_raise", 15), ("plank", "MAX")]),
    r("f_day_24", "Day 24: Leg Burner", "hard", 4, 15, 90, ["Leg", "Legs"],
      [("jump_squat", 20), ("forward_lunge", 20), ("pistol_squat", 5), ("wall_sit", "1MIN30SEC"),
       ("calf_raise", 30), ("squat", 30)]),
    r("f_day_27", "Day 27: Upper Body Power", "hard", 4, 15, 120, ["Upper Body", "Chest", "Triceps", "Arms"],
      [("clap_push_up", 8), ("archer_push_up", 8), ("diamond_push_up", 15), ("pike_push_up", 12),
       ("plank_up_down", 16), ("push_up", 20)]),
    r("f_day_30", "Day 30: Final Test", "hard", 5, 10, 120, ["Full Body", "Cardio", "Biceps"],
      [("burpee", 15), ("jump_squat", 20), ("push_up", 20), ("inverted_row", 15), ("mountain_climbers", "1MIN"),
       ("high_knees", "45SEC"), ("v_up", 15), ("forward_lunge", 20), ("plank", "2MIN")]),
]

PRO_ROUTINES = [
    r("p_power_hour", "Pro Power Circuit", "hard", 5, 20, 150, ["Full Body", "Upper Body"],
      [("pull_up", 10), ("decline_push_up", 15), ("goblet_squat", 15), ("kettlebell_swing", 25),
       ("shoulder_press", 12), ("dumbbell_row", 12), ("hanging_leg_raise", 12), ("bulgarian_split_squat", 10),
       ("burpee", 12), ("jump_rope", "2MIN")]),
    r("p_dumbbell_arms", "Dumbbell Arm Pump", "medium", 4, 15, 90, ["Arms", "Biceps", "Triceps"],
      [("dumbbell_curl", 12), ("overhead_triceps_extension", 12), ("hammer_curl", 12), ("bench_dip", 15),
       ("diamond_push_up", 10)]),
    r("p_posterior_chain", "Posterior Chain", "medium", 3, 20, 90, ["Back", "Legs"],
      [("romanian_deadlift", 12), ("kettlebell_swing", 20), ("glute_bridge", 20), ("superman", 15),
       ("reverse_fly", 12), ("bird_dog", 12)]),
    r("p_warm_up", "Pro Warm-Up", "easy", 1, 0, 0, ["Full Body", "Cardio", "Shoulders"],
      [("jump_rope", "3MIN"), ("arm_circles", "30SEC"), ("inchworm", 6), ("band_pull_apart", 15),
       ("squat", 15), ("scapular_push_up", 10)]),
]

HALVENT_ROUTINES = [
    r("h_bar_basics", "Bar Basics", "easy", 2, 30, 90, ["Back", "Front Lever", "Trapezius"],
      [("dead_hang", "20SEC"), ("scapular_pull_up", 8), ("inverted_row", 8), ("hollow_body_hold", "20SEC"),
       ("superman", 12)]),
    r("h_calisthenics_ladder", "Calisthenics Ladder", "hard", 5, 20, 150, ["Upper Body", "Back", "Chest"],
      [("pull_up", 10), ("push_up", 25), ("chin_up", 8), ("archer_push_up", 10), ("hanging_leg_raise", 10),
       ("pike_push_up", 12), ("pistol_squat", 6), ("bench_dip", 20), ("clap_push_up", 10)]),
    r("h_street_core", "Street Core", "medium", 3, 15, 60, ["Core", "Abs"],
      [("hanging_knee_raise", 12), ("hollow_body_hold", "30SEC"), ("v_up", 12), ("side_plank", "30SEC"),
       ("mountain_climbers", "30SEC"), ("plank", "45SEC")]),
    r("h_park_legs", "Park Legs", "medium", 3, 20, 90, ["Leg", "Legs", "Cardio"],
      [("jump_squat", 15), ("step_up", 12), ("bulgarian_split_squat", 10), ("skater_jumps", 16),
       ("calf_raise", 25), ("wall_sit", "45SEC")]),
    r("h_handstand_prep", "Handstand Prep", "medium", 3, 20, 90, ["Shoulders", "Upper Body"],
      [("arm_circles", "30SEC"), ("scapular_push_up", 12), ("pike_push_up", 10), ("decline_push_up", 10),
       ("plank_shoulder_taps", 20), ("prone_y_t_raise", 12)]),
]

LUMIQ_ROUTINES = [
    r("l_gentle_start", "Gentle Start", "easy", 1, 20, 0, ["Full Body", "Cardio"],
      [("arm_circles", "30SEC"), ("brisk_walk", "5MIN"), ("squat", 10), ("knee_push_up", 6),
       ("glute_bridge", 10), ("bird_dog", 8)]),
    r("l_desk_break", "Desk Break", "easy", 2, 10, 30, ["Upper Back", "Shoulders", "Trapezius"],
      [("arm_circles", "20SEC"), ("band_pull_apart", 12), ("prone_y_t_raise", 8), ("dumbbell_shrug", 12),
       ("lateral_raise", 10)]),
    r("l_first_pull", "First Pull-Ups", "medium", 3, 30, 90, ["Back", "Biceps", "Front Lever"],
      [("dead_hang", "30SEC"), ("scapular_pull_up", 10), ("inverted_row", 10), ("dumbbell_curl", 10),
       ("hanging_knee_raise", 8), ("hollow_body_hold", "20SEC")]),
    r("l_step_it_up", "Step It Up", "hard", 4, 15, 90, ["Legs", "Leg", "Cardio", "Full Body"],
      [("step_up", 20), ("jump_squat", 15), ("forward_lunge", 20), ("mountain_climbers", "45SEC"),
       ("burpee", 10), ("wall_sit", "1MIN"), ("high_knees", "45SEC"), ("plank", "1MIN")]),
]

VINTRA_ROUTINES = [
    r("v_fat_burner", "Fat Burner", "medium", 4, 10, 60, ["Cardio", "Full Body"],
      [("jumping_jacks", "45SEC"), ("burpee", 10), ("high_knees", "45SEC"), ("jump_squat", 15),
       ("mountain_climbers", "45SEC"), ("skater_jumps", 16), ("butt_kicks", "45SEC")]),
    r("v_sweat_20", "Twenty-Minute Sweat", "easy", 1, 15, 0, ["Cardio"],
      [("arm_circles", "1MIN"), ("brisk_walk", "10MIN"), ("jumping_jacks", "1MIN"), ("high_knees", "30SEC"),
       ("butt_kicks", "30SEC"), ("shadow_boxing", "2MIN"), ("inchworm", 5)]),
    r("v_rope_and_core", "Rope and Core", "hard", 5, 0, 60, ["Cardio", "Core", "Abs"],
      [("jump_rope", "1MIN"), ("v_up", 15), ("jump_rope", "1MIN"), ("hollow_body_hold", "30SEC"),
       ("mountain_climbers", "45SEC"), ("plank", "1MIN")]),
]


def video_link(title):
    return "https://www.youtube.com/results?search_query=" + urllib.parse.quote_plus(
        "how to do " + title.lower() + " exercise")


def exercise_dictionaries():
    out = {}
    for number, e in enumerate(EXERCISES, start=1):
        out[e["key"]] = {
            "entity_id": number,
            "titleText": e["title"],
            "descriere": e["text"],
            "imagePng": "ex_" + e["key"],
            "level": e["level"],
            "videoLink": video_link(e["title"]),
            "equipment": e["equipment"],
            "mainMuscle": e["main"],
            "secondaryMuscle": e["secondary"],
            "type": e["types"],
        }
    return out


def routine_dictionary(routine, identifier, exercises):
    return {
        "entity_id": identifier,
        "titleName": routine["title"],
        "difficulty": routine["difficulty"],
        "cycles": routine["cycles"],
        "rest_Exercises": routine["rest_exercises"],
        "rest_Cycles": routine["rest_cycles"],
        "favorite": 0,
        "exercises": [exercises[key]["entity_id"] for key, _ in routine["items"]],
        "eachRepetitionForExercise": [str(code) for _, code in routine["items"]],
        "partOfCategory": [CATEGORIES[c] for c in routine["categories"]],
    }


def check(condition, message):
    if not condition:
        raise SystemExit("make_seeds: " + message)


def check_routine(routine, available):
    name = routine["title"]
    check(routine["difficulty"] in DIFFICULTIES, name + ": difficulty")
    check(1 <= routine["cycles"] <= 5, name + ": cycles")
    check(5 <= len(routine["items"]) <= 12, name + ": 5 to 12 exercises")
    check(routine["categories"] and len(set(routine["categories"])) == len(routine["categories"]),
          name + ": categories")
    codes = {}
    for key, code in routine["items"]:
        check(key in available, "%s: %s is not in the edition's exercise file" % (name, key))
        code = str(code)
        check(code in TIMED_CODES or (code.isdigit() and 0 < int(code) <= 100), name + ": code " + code)
        # The store keeps one code row per exercise and routine; a repeated exercise shows its first code.
        check(codes.setdefault(key, code) == code, name + ": " + key + " twice with different codes")


def edition(exercise_file, routine_file, exercise_keys, shared_routine_keys, own_routines, own_base):
    return dict(exercise_file=exercise_file, routine_file=routine_file, exercise_keys=exercise_keys,
                shared=shared_routine_keys, own=own_routines, base=own_base)


ALL = [e["key"] for e in EXERCISES]
BODYWEIGHT = [e["key"] for e in EXERCISES if e["equipment"] == NONE]

EDITIONS = [
    edition("exercise", "routines", ALL, [x["key"] for x in ROUTINES], [], 0),
    # A thirty-day plan without equipment; a sturdy table stands in for a low bar.
    edition("exerciseFerrox", "routinesFerrox",
            [k for k in BODYWEIGHT if k not in ("easy_run", "bear_crawl", "side_lunge", "skater_jumps",
                                                 "shadow_boxing", "heel_touches", "sumo_squat")]
            + ["inverted_row"],
            [], FERROX_ROUTINES, 200),
    # The full gym: every exercise with equipment, the harder preset routines.
    edition("exerciseDrovikPro", "routinesDrovikPro",
            [k for k in ALL if k not in ("knee_push_up", "crunch", "heel_touches", "brisk_walk", "butt_kicks")],
            ["six_pack_burner", "hanging_abs", "arms_on_fire", "strong_back", "pull_up_power", "hiit_inferno",
             "chest_destroyer", "kettlebell_complex", "spartan_challenge", "leg_builder", "pistol_path",
             "triceps_overload", "upper_body_strength", "biceps_builder", "iron_core", "boulder_shoulders",
             "yoke_builder", "front_lever_progression", "front_lever_holds", "shoulder_mobility", "posture_fix",
             "core_stability"],
            PRO_ROUTINES, 300),
    # Calisthenics: bodyweight and the bar.
    edition("exerciseHalvent1", "routinesHalvent1",
            ["push_up", "wide_push_up", "diamond_push_up", "pike_push_up", "archer_push_up", "clap_push_up",
             "plank", "side_plank", "v_up", "hollow_body_hold", "mountain_climbers", "superman", "russian_twist",
             "bicycle_crunch", "squat", "jump_squat", "pistol_squat", "skater_jumps", "calf_raise", "wall_sit",
             "burpee", "plank_up_down", "plank_shoulder_taps", "scapular_push_up", "prone_y_t_raise",
             "pull_up", "chin_up", "inverted_row", "hanging_knee_raise", "hanging_leg_raise", "dead_hang",
             "scapular_pull_up", "tuck_front_lever", "tuck_front_lever_raise", "one_leg_front_lever",
             "bench_dip", "step_up", "bulgarian_split_squat", "decline_push_up", "jumping_jacks", "high_knees",
             "knee_push_up", "jump_rope", "reverse_lunge", "shadow_boxing", "arm_circles"],
            ["pull_up_power", "push_up_pyramid", "front_lever_foundations", "front_lever_progression",
             "front_lever_holds", "no_equipment_arms", "hiit_inferno", "pistol_path"],
            HALVENT_ROUTINES, 400),
    # Beginner friendly.
    edition("exerciseLumiqFree", "routinesLumiqFree",
            ["knee_push_up", "push_up", "plank", "side_plank", "crunch", "heel_touches", "dead_bug", "bird_dog",
             "lying_leg_raise", "flutter_kicks", "glute_bridge", "squat", "sumo_squat", "forward_lunge",
             "reverse_lunge", "side_lunge", "wall_sit", "calf_raise", "jumping_jacks", "high_knees", "butt_kicks",
             "brisk_walk", "arm_circles", "inchworm", "superman", "prone_y_t_raise", "scapular_push_up",
             "mountain_climbers", "burpee", "jump_squat", "hollow_body_hold", "inverted_row", "dead_hang",
             "scapular_pull_up", "hanging_knee_raise", "bench_dip", "step_up", "dumbbell_curl", "hammer_curl",
             "overhead_triceps_extension", "lateral_raise", "dumbbell_shrug", "floor_press", "band_pull_apart",
             "sit_up", "russian_twist", "shadow_boxing", "bicycle_crunch", "pike_push_up",
             "plank_up_down"],
            ["abs_starter", "arm_sculpt", "back_basics", "cardio_kick_off", "chest_starter", "full_body_wake_up",
             "leg_day_lite", "legs_and_glutes", "triceps_toner", "core_stability", "shoulder_mobility",
             "posture_fix", "ten_minute_abs"],
            LUMIQ_ROUTINES, 500),
    # Cardio first; reads the main exercise file.
    edition("exercise", "routinesVintra", ALL,
            ["hiit_inferno", "tabata_express", "cardio_kick_off", "steady_cardio", "long_walk", "jump_rope_rounds",
             "run_and_jump", "total_body_circuit", "twelve_station_circuit", "lower_body_blast", "six_pack_burner",
             "boulder_shoulders", "arms_on_fire", "strong_back", "chest_starter", "leg_day_lite", "trap_attack",
             "front_lever_foundations", "yoke_builder", "morning_stretch_and_move"],
            VINTRA_ROUTINES, 600),
]


def build_edition(ed, exercises, main_ids):
    by_key = {r_["key"]: r_ for r_ in ROUTINES}
    available = set(ed["exercise_keys"])
    check(len(available) == len(ed["exercise_keys"]), ed["exercise_file"] + ": an exercise listed twice")
    check(len(available) >= 20, ed["exercise_file"] + ": fewer than 20 exercises")
    routines = []
    for number, own in enumerate(ed["own"], start=1):
        check_routine(own, available)
        routines.append(routine_dictionary(own, ed["base"] + number, exercises))
    for key in ed["shared"]:
        check_routine(by_key[key], available)
        routines.append(routine_dictionary(by_key[key], main_ids[key], exercises))
    name = ed["routine_file"]
    check(len(routines) >= 10, name + ": fewer than 10 routines")
    check(len({x["entity_id"] for x in routines}) == len(routines), name + ": identifiers repeat")
    check(len({x["titleName"] for x in routines}) == len(routines), name + ": titles repeat")
    for title in CATEGORIES.values():
        check(any(title in x["partOfCategory"] for x in routines), name + ": nothing in " + title)
    for level in DIFFICULTIES:
        check(any(x["difficulty"] == level for x in routines), name + ": nothing " + level)
    # Exercises keep the catalogue's order, bodyweight first.
    chosen = sorted(ed["exercise_keys"], key=lambda k: exercises[k]["entity_id"])
    return [exercises[k] for k in chosen], routines


def check_main_catalogue(exercises, routines):
    check(len(exercises) >= 60, "exercise: fewer than 60 exercises")
    check(len(routines) >= 40, "routines: fewer than 40 routines")
    for title in CATEGORIES.values():
        count = sum(title in x["partOfCategory"] for x in routines)
        check(count >= 2, "routines: %s holds %d" % (title, count))
    for level in DIFFICULTIES:
        count = sum(x["difficulty"] == level for x in routines)
        check(count >= 8, "routines: %d %s routines" % (count, level))
    used = {code for x in routines for code in x["eachRepetitionForExercise"]}
    missing = [code for code in TIMED_CODES if code not in used]
    check(not missing, "routines: timed codes never used: " + ", ".join(missing))
    check(any(len(x["exercises"]) > 8 for x in routines), "routines: none above eight exercises")
    check(any(x["rest_Exercises"] == 0 for x in routines) and any(x["rest_Cycles"] == 0 for x in routines),
          "routines: no rest of 0")
    check({x["cycles"] for x in routines} == {1, 2, 3, 4, 5}, "routines: cycles 1 to 5")


def dumps(value, indent=0):
    """Pretty JSON that keeps arrays of plain values on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        items = ['%s  %s: %s' % (pad, json.dumps(k), dumps(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        items = [pad + "  " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def write(name, value):
    path = os.path.join(BUNDLE, name + ".json")
    with open(path, "w", encoding="utf-8") as out:
        out.write(dumps(value) + "\n")
    return path


def main():
    check(len({e["key"] for e in EXERCISES}) == len(EXERCISES), "exercise keys repeat")
    check(len({e["title"] for e in EXERCISES}) == len(EXERCISES), "exercise titles repeat")
    for e in EXERCISES:
        check(e["level"] in LEVELS, e["key"] + ": level")
        sentences = e["text"].count(". ") + 1
        check(2 <= sentences <= 4 and e["text"].endswith("."), e["key"] + ": two to four sentences")
    exercises = exercise_dictionaries()
    main_ids = {x["key"]: number for number, x in enumerate(ROUTINES, start=1)}
    written = {}
    for ed in EDITIONS:
        exercise_list, routines = build_edition(ed, exercises, main_ids)
        if ed["routine_file"] == "routines":
            check_main_catalogue(exercise_list, routines)
        if ed["exercise_file"] in written:
            check(written[ed["exercise_file"]] == exercise_list, ed["exercise_file"] + " built twice differently")
        else:
            written[ed["exercise_file"]] = exercise_list
            write(ed["exercise_file"], exercise_list)
        write(ed["routine_file"], routines)
        print("%-18s %3d exercises   %-18s %3d routines" % (ed["exercise_file"], len(exercise_list),
                                                          ed["routine_file"], len(routines)))


if __name__ == "__main__":
    main()
