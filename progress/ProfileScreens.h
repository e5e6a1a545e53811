#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QRect>
#include <QStringList>

#include <functional>

class Button;
class Label;
class LineGraphView;
class PickerViewDataSource;
class PickerViewDelegate;
class User;
class ViewController;

// What the profile, weight and body screens share: their colours, the button look,
// number lists for the wheels, where a view goes on a phone or a tablet, and the
// texts they read from the stored user.
namespace ProfileScreens {

inline const QColor darkButtonTop{56, 56, 56};
inline const QColor darkButtonBottom{39, 39, 39};
inline const QColor redButtonTop{196, 112, 112};
inline const QColor redButtonBottom{165, 62, 62};
// The design's green (156,193,138 to 139,175,121) left the white titles at 2.2:1; the same
// hue darkened to 3:1.
inline const QColor greenButtonTop{109, 159, 84};
inline const QColor greenButtonBottom{96, 131, 78};
inline const QColor fieldBackground{54, 53, 53};
inline const QColor placeholderColor{45, 255, 234, int(0.65 * 255 + 0.5)};
inline const QColor graphBlue{0, 140, 255};
inline const QColor darkBackground{36, 36, 36};
inline constexpr double buttonCornerRadius = 5;
inline constexpr int shortPhoneHeight = 480;

// The two-colour gradient under the title, corners of 5 points, clipped.
void styleGradient(Button *button, const QColor &top, const QColor &bottom);

// "%d" of every number from first to last.
QStringList numberTexts(int first, int last);

// "%@.%@": a whole number and its decimals.
QString joined(const QString &whole, const QString &decimals);
// A metric height as one text: 1.05 for 1 m 5 cm, 1.80 for 1 m 80 cm.
QString metricHeightText(const QString &metres, const QString &centimetres);

// A frame of the phone's layout; on a tablet the layout is drawn half as large again,
// centred across the screen.
QRect frame(int x, int y, int width, int height);
double fontSize(double phoneSize);
// The view under the bar on this device.
QSize viewSize();
// A phone with the 3.5-inch screen.
bool isShortScreen();

// A history of the user record as a list (empty for no user or no history).
QVariantList history(User *user, const QByteArray &archive);
// The last text of a history, or a null text.
QString lastText(User *user, const QByteArray &archive);

// Presents, animated, a picker sheet whose wheel has the tag and the screen's answers;
// "Select" hands over the selected row of every column, "Cancel" logs and changes
// nothing.
void presentPickerSheet(ViewController *screen, PickerViewDataSource *dataSource, PickerViewDelegate *delegate,
                        int tag, std::function<void(const QList<int> &rows)> selected);
template<class Screen>
void presentPickerSheet(Screen *screen, int tag, std::function<void(const QList<int> &rows)> selected)
{
    presentPickerSheet(screen, screen, screen, tag, std::move(selected));
}

// The look of the weight and body graphs: a curved white line over blue, a white
// gradient under it, dashed reference lines, fitted scale, pop-up with "%.1f", fade-in.
void configureGraph(LineGraphView *graph);

// Fades the labels to an alpha over the seconds (ease-out), then runs done.
void fadeLabels(const QList<Label *> &labels, double alpha, double seconds, std::function<void()> done = {});

// "MM/dd" in the device's calendar and time zone.
QString graphDateLabel(const QDateTime &date);

// The number a graph shows for an entry's text, read once per text into read: years
// of entries repeat a few texts thousands of times.
double graphValue(QHash<QString, double> &read, const QString &text);

} // namespace ProfileScreens
