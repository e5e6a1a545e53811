#pragma once

#include <QSize>

class Cells;

// The routine card as the workouts progress screen lays it out: the title, four
// figure lines and the last day above the thumbnails, 200 points high on the phone and
// 400 on the tablet.
class WorkoutsProgressCard
{
public:
    static Cells *make();
    // The card's height by the device's idiom; a device that does not tell counts as a phone.
    static int height();
};
