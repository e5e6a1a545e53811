#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Looks at a window as a person sees it: views that leave it, texts that are cut,
// controls whose text or icon does not stand out from what lies behind it.
namespace ScreenCheck {

struct Fault
{
    QString description;
    QWidget *view = nullptr;
    // The width the whole text needs, for a cut text; 0 for any other fault.
    int textWidth = 0;
};

// Views the user sees that lie outside the window, one-line texts cut by their view,
// wrapped texts cut at its bottom or sides (a word too long for a line), read-only text
// boxes that do not show all of their text, and texts shrunk to fit below 10 px (or below
// the size they were given, when that is smaller). What scrolls inside a scroll view is checked
// through the scroll view; a panel slid away to no size shows nothing; views set aside
// (a centre panel slid over by a side menu) and what they hold are not checked.
QList<Fault> viewFaults(QWidget *root, const QList<QWidget *> &aside = {});
QStringList descriptions(const QList<Fault> &faults);

// Whether the user sees the view: shown, at least half of it in sight, and its text not
// covered by another view that draws there (an alert's backdrop, a screen presented over it).
bool isUncovered(QWidget *view, QWidget *root);

// Where the view shows its text: a button's title may sit at one end of a wide button.
QRect textFrame(QWidget *view);

// WCAG's contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);

// Controls (buttons, bar buttons and back buttons, text fields and boxes, segmented controls) and
// labels that the user can see, not covered by another view, whose text or icon stands
// out from what lies behind it by less than the given ratio. Measured on grabs of the
// window with and without the control's text or icon.
QStringList contrastFaults(QWidget *root, double minimumRatio = 3.0);

// The status bar's content, part by part (signal, wifi, time, battery: runs of the
// columns it draws in, a few columns apart), that stands out from what lies under it
// by less than the given ratio. Measured on grabs of the window with and without it.
QStringList statusBarFaults(QWidget *window, double minimumRatio = 3.0);

// Writes the window to <folder>/<name>.png when TRELVO_SCREENSHOTS names a folder.
void keepScreenshot(QWidget *window, const QString &name);

} // namespace ScreenCheck
