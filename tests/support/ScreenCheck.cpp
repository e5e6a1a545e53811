/*
 * Checks a widget tree as a person sees it, from the widgets' geometry, fonts and grabbed pixels.
 * viewFaults walks every visible descendant of the root and collects frames that leave the window,
 * cut texts and shrunk fonts. It skips views set aside, views inside zero-size ancestors and a
 * scroll view's content. contrastFaults and statusBarFaults grab the same rectangle twice, once as
 * drawn and once with the foreground taken off or the bar hidden, then rate the changed pixels
 * with standOut. Each removal is undone right after its second grab, so the tree is left as it was
 * found. isUncovered picks the widgets worth measuring.
 */
#include "ScreenCheck.h"

#include "Button.h"
#include "CollectionView.h"
#include "Contrast.h"
#include "Label.h"
#include "NavigationBar.h"
#include "ScrollView.h"
#include "SegmentedControl.h"
#include "StatusBar.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <functional>

namespace ScreenCheck {

namespace {

QRect frameIn(QWidget *view, QWidget *root)
{
    // mapTo walks the parent chain, so the view must be the root or one of its descendants.
    return QRect(view->mapTo(root, QPoint(0, 0)), view->size());
}

QString nameOf(QWidget *widget)
{
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    // For example "QLabel#title" when an object name is set, otherwise the class name alone.
    return widget->objectName().isEmpty() ? name : name + QLatin1Char('#') + widget->objectName();
}

// The part of the view that its ancestors up to the root leave in sight.
QRect visiblePart(QWidget *view, QWidget *root)
{
    QRect visible = frameIn(view, root);
    // Each ancestor between the view and the root clips the frame, because a child is drawn only
    // inside its parents. The root is clipped by its own rect on the return.
    for (QWidget *up = view->parentWidget(); up && up != root; up = up->parentWidget())
        visible &= frameIn(up, root);
    return visible & root->rect();
}

// Each line is measured on its own, because a multi-line title is drawn line by line. For
// "ab\nlonger" the result is the advance of "longer". An empty text gives 0.
int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Only a QLabel, a read-only QTextEdit or a non-back QAbstractButton can give a fault. textWidth
// is filled only for one-line cuts and is 0 for wrapped or boxed text.
std::optional<Fault> cutText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QString text = label->text();
        // Rich text is laid out by its markup, so the advance of its raw string would not tell the
        // width it needs.
        if (text.trimmed().isEmpty() || Qt::mightBeRichText(text))
            return std::nullopt;
        // contentsRect leaves out the frame and contents margins but not margin(), so that margin
        // is taken off on all four sides.
        const QRect room = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        const QFontMetrics metrics = label->fontMetrics();
        // Our labels may shrink their font first, then end in an ellipsis.
        if (auto *ours = qobject_cast<Label *>(label); ours && !label->wordWrap() && !text.contains(QLatin1Char('\n'))) {
            // An equal shownText means the text fitted, perhaps after shrinking, which shrunkText
            // judges. The needed width uses fontMetrics, the label's font before any shrinking.
            if (ours->shownText() == text)
                return std::nullopt;
            const int needed = metrics.horizontalAdvance(text);
            return Fault{QStringLiteral("%1 elides \"%2\" to \"%3\"").arg(nameOf(label), text, ours->shownText()),
                         label, needed};
        }
        // For example, 100 px of room and a text needing 120 gives "cuts (100 of 120 wide)" with
        // textWidth 120.
        if (!label->wordWrap()) {
            const int needed = widestLine(metrics, text);
            if (needed > room.width())
                return Fault{QStringLiteral("%1 cuts \"%2\" (%3 of %4 wide)")
                                 .arg(nameOf(label), text)
                                 .arg(room.width())
                                 .arg(needed),
                             label, needed};
            return std::nullopt;
        }
        // The layout gets the room's width and an effectively unbounded height. The result's
        // height is then what the wrapped text needs, and its width passes the room only when a
        // word cannot break. The +1 allowances accept one pixel of rounding.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                  int(Qt::TextWordWrap | label->alignment()), text);
        // A word longer than the line (a path, an address) cannot wrap.
        if (needed.width() > room.width() + 1)
            return Fault{QStringLiteral("%1 cuts \"%2\" at its sides (%3 of %4 wide)")
                             .arg(nameOf(label), text)
                             .arg(room.width())
                             .arg(needed.width()),
                         label, 0};
        if (needed.height() > room.height() + 1)
            return Fault{QStringLiteral("%1 cuts \"%2\" at its bottom (%3 of %4 high)")
                             .arg(nameOf(label), text)
                             .arg(room.height())
                             .arg(needed.height()),
                         label, 0};
        return std::nullopt;
    }
    // A text shown to be read and copied must show whole; one being typed may scroll.
    if (auto *box = qobject_cast<QTextEdit *>(widget); box && box->isReadOnly()) {
        // Both sizes are compared with the viewport, the area the document is drawn in, which
        // excludes the frame and any scroll bars.
        const QSizeF needed(box->document()->idealWidth(), box->document()->size().height());
        const QSize room = box->viewport()->size();
        if (needed.width() > room.width() + 1 || needed.height() > room.height() + 1)
            return Fault{QStringLiteral("%1 cuts \"%2\" (%3 x %4 of %5 x %6)")
                             .arg(nameOf(box), box->toPlainText())
                             .arg(room.width())
                             .arg(room.height())
                             .arg(needed.width())
                             .arg(needed.height()),
                         box, 0};
        return std::nullopt;
    }
    // A back button's title may be moved out of sight on purpose.
    auto *button = qobject_cast<QAbstractButton *>(widget);
    // The needed width is compared with the whole button width, with no padding or icon deducted.
    if (!button || qobject_cast<BackButton *>(button) || button->text().trimmed().isEmpty())
        return std::nullopt;
    const int needed = widestLine(button->fontMetrics(), button->text());
    if (needed > button->width())
        return Fault{QStringLiteral("%1 cuts \"%2\" (%3 of %4 wide)")
                         .arg(nameOf(button), button->text())
                         .arg(button->width())
                         .arg(needed),
                     button, needed};
    return std::nullopt;
}

// The size a text is drawn at, in pixels (points, which are pixels here).
double sizeOf(const QFont &font)
{
    // pixelSize() is not positive for a font sized in points, so the point size is taken as it
    // stands.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

// Shrunk to fit, a text is no smaller than this, or than the size it was given.
constexpr double smallestShrunkText = 10;

std::optional<Fault> shrunkText(QWidget *widget)
{
    auto *label = qobject_cast<Label *>(widget);
    if (!label || label->text().trimmed().isEmpty())
        return std::nullopt;
    const double shown = sizeOf(label->shownFont());
    // The limit is the smaller of 10 and the given size. A label given 14 px passes at 11 px and
    // fails at 9. A label given 8 px fails only below 8.
    if (shown >= std::min(sizeOf(label->font()), smallestShrunkText))
        return std::nullopt;
    return Fault{QStringLiteral("%1 shrinks \"%2\" to %3 px").arg(nameOf(label), label->text()).arg(shown), label};
}

// Takes the text and placeholder off a text box, rich or plain; an empty call when it
// shows neither.
template<class Box>
std::function<void()> takeBoxText(Box *box, QString (Box::*read)() const, void (Box::*write)(const QString &))
{
    // The restore value is read through the given reader, so a rich box gets its HTML back rather
    // than flattened text.
    const QString text = (box->*read)();
    const QString placeholder = box->placeholderText();
    // Emptiness is judged on plain text, so markup with no visible characters counts as nothing to
    // take off.
    if (box->toPlainText().trimmed().isEmpty() && placeholder.trimmed().isEmpty())
        return {};
    // Signals are blocked while the box is cleared and refilled, so change handlers never react to
    // this temporary edit.
    const QSignalBlocker blocker(box);
    box->clear();
    box->setPlaceholderText(QString());
    // The call holds a raw pointer to the box, so it must run while the box still exists.
    return [box, text, placeholder, write] {
        const QSignalBlocker blocker(box);
        (box->*write)(text);
        box->setPlaceholderText(placeholder);
    };
}

// Takes the text or icon off a view and gives back a call that puts it back; an empty
// call for views that carry neither.
std::function<void()> takeForeground(QWidget *widget)
{
    if (qobject_cast<BackButton *>(widget)) {
        // It draws an arrow and a title on nothing of its own.
        widget->hide();
        return [widget] { widget->show(); };
    }
    // Besides its text and icon, this button's image is taken off and put back too.
    if (auto *button = qobject_cast<Button *>(widget)) {
        const QString text = button->text();
        const QPixmap image = button->image();
        const QIcon icon = button->icon();
        if (text.trimmed().isEmpty() && image.isNull() && icon.isNull())
            return {};
        button->setText(QString());
        button->setImage(QPixmap());
        button->setIcon(QIcon());
        return [button, text, image, icon] {
            button->setText(text);
            button->setImage(image);
            button->setIcon(icon);
        };
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const QString text = button->text();
        const QIcon icon = button->icon();
        if (text.trimmed().isEmpty() && icon.isNull())
            return {};
        button->setText(QString());
        button->setIcon(QIcon());
        return [button, text, icon] {
            button->setText(text);
            button->setIcon(icon);
        };
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QString text = label->text();
        if (text.trimmed().isEmpty())
            return {};
        label->setText(QString());
        return [label, text] { label->setText(text); };
    }
    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        const QString text = field->text();
        const QString placeholder = field->placeholderText();
        if (text.trimmed().isEmpty() && placeholder.trimmed().isEmpty())
            return {};
        const QSignalBlocker blocker(field);
        field->setText(QString());
        field->setPlaceholderText(QString());
        return [field, text, placeholder] {
            const QSignalBlocker blocker(field);
            field->setText(text);
            field->setPlaceholderText(placeholder);
        };
    }
    if (auto *box = qobject_cast<QTextEdit *>(widget))
        return takeBoxText(box, &QTextEdit::toHtml, &QTextEdit::setHtml);
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget))
        return takeBoxText(box, &QPlainTextEdit::toPlainText, &QPlainTextEdit::setPlainText);
    // This branch always returns a call, even with no titles. The titles turn transparent rather
    // than empty, so the segments' backgrounds stay drawn.
    if (auto *segments = qobject_cast<SegmentedControl *>(widget)) {
        const QColor title = segments->titleTextColor();
        const QColor selected = segments->selectedTitleTextColor();
        segments->setTitleTextColor(Qt::transparent);
        segments->setSelectedTitleTextColor(Qt::transparent);
        return [segments, title, selected] {
            segments->setTitleTextColor(title);
            segments->setSelectedTitleTextColor(selected);
        };
    }
    // An empty call tells contrastFaults that there is nothing to measure on this widget.
    return {};
}

// How far the view's own pixels stand out from what shows there without them: the
// ratio reached by the best tenth of the changed pixels (the cores of glyphs and lines,
// not their smoothed edges); 1 when nothing changed.
double standOut(const QImage &with, const QImage &without)
{
    QList<double> ratios;
    // Both images must share a size and the RGB32 format, as grabPart gives for the same rect.
    // Pixels that are equal in both are background and are not counted.
    for (int y = 0; y < with.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(with.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x) {
            if (a[x] == b[x])
                continue;
            ratios.append(contrastRatio(QColor::fromRgb(a[x]), QColor::fromRgb(b[x])));
        }
    }
    if (ratios.isEmpty())
        return 1.0;
    // With greater as the order, nth_element puts the largest ratios first, so index size/10 holds
    // roughly the 90th percentile. For example, 25 changed pixels give index 2, the third-highest
    // ratio. Fewer than 10 give index 0, the highest.
    const qsizetype best = ratios.size() / 10;
    std::nth_element(ratios.begin(), ratios.begin() + best, ratios.end(), std::greater<double>());
    return ratios.at(best);
}

QImage grabPart(QWidget *root, const QRect &part)
{
    // RGB32 lets standOut read each scanline as QRgb words and compare them directly.
    return root->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
}

bool drawsNothingOver(QWidget *cover, QWidget *root, const QRect &part)
{
    // Only a button without title or image may be a bare tap area; grabbing under every
    // alert's backdrop would cost much.
    auto *button = qobject_cast<QAbstractButton *>(cover);
    if (!button || !button->text().isEmpty() || !button->icon().isNull())
        return false;
    if (auto *ours = qobject_cast<Button *>(button); ours && !ours->image().isNull())
        return false;
    // If the image is unchanged after hiding the cover, the cover paints no pixel of the part.
    const QImage with = grabPart(root, part);
    cover->hide();
    const QImage without = grabPart(root, part);
    cover->show();
    return with == without;
}

} // namespace

QList<Fault> viewFaults(QWidget *root, const QList<QWidget *> &aside)
{
    QList<Fault> faults;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // A view hidden itself, or by any ancestor below the root, is skipped, as is one with no
        // size.
        if (!widget->isVisibleTo(root) || widget->size().isEmpty())
            continue;
        // A set-aside view, anything inside it and any view that contains it are all skipped.
        if (std::any_of(aside.begin(), aside.end(), [widget](QWidget *moved) {
                return moved == widget || moved->isAncestorOf(widget) || widget->isAncestorOf(moved);
            }))
            continue;
        bool hidden = false;
        bool scrolls = false;
        // hidden marks a zero-size ancestor, such as a panel slid away. scrolls marks a ScrollView
        // ancestor, whose content may lie beyond the window.
        for (QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
            hidden = hidden || up->size().isEmpty();
            scrolls = scrolls || qobject_cast<ScrollView *>(up);
        }
        auto *scroll = qobject_cast<ScrollView *>(widget->parentWidget());
        // A scroll view's own content view may be larger than the scroll view, which is what it
        // scrolls, so it is skipped.
        if (hidden || (scroll && scroll->contentView() == widget))
            continue;
        const QRect frame = frameIn(widget, root);
        // Without a scroll view above it, any overhang of the window's rect is a fault, even a
        // single pixel.
        if (!scrolls && !root->rect().contains(frame))
            faults << Fault{QStringLiteral("%1 at (%2,%3 %4x%5) leaves the screen")
                                .arg(nameOf(widget))
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height()),
                                widget};
        // The text checks still run inside scroll views, so one widget can give up to three
        // faults.
        if (const std::optional<Fault> cut = cutText(widget))
            faults << *cut;
        if (const std::optional<Fault> shrunk = shrunkText(widget))
            faults << *shrunk;
    }
    return faults;
}

QStringList descriptions(const QList<Fault> &faults)
{
    QStringList texts;
    for (const Fault &fault : faults)
        texts << fault.description;
    return texts;
}

bool isUncovered(QWidget *view, QWidget *root)
{
    if (!view->isVisibleTo(root))
        return false;
    const QRect part = visiblePart(view, root);
    // At least half of the view's area must be in sight. For a 100x40 view with 100x19 visible,
    // 2*1900 = 3800 < 4000, so it counts as covered.
    if (part.isEmpty() || 2 * part.width() * part.height() < view->width() * view->height())
        return false;
    const auto related = [view](QWidget *top) {
        return !top || top == view || view->isAncestorOf(top) || top->isAncestorOf(view);
    };
    // A view that draws nothing there (a bare tap area laid over a box) hides nothing:
    // look under it.
    QList<QWidget *> seeThrough;
    // A single probe is made at the centre of where the text is drawn, not over the whole area.
    const QPoint at = view->mapTo(root, textFrame(view).center());
    QWidget *top = root->childAt(at);
    // childAt passes over widgets that are transparent for mouse events. Marking each see-through
    // cover that way lets the next call look beneath it. The loop stops at a related widget, at
    // nothing, or at a cover that draws.
    while (!related(top) && drawsNothingOver(top, root, part)) {
        top->setAttribute(Qt::WA_TransparentForMouseEvents);
        seeThrough << top;
        top = root->childAt(at);
    }
    // The attribute is cleared again on every cover passed, whatever the result.
    for (QWidget *passed : std::as_const(seeThrough))
        passed->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return related(top);
}

QRect textFrame(QWidget *view)
{
    auto *button = qobject_cast<Button *>(view);
    if (!button || button->text().isEmpty())
        return view->rect();
    // The title width is capped at the button width. For a 200 px left-aligned button with a 60 px
    // title, the result is (0,0) 60 wide at the button's full height.
    const QSize title(std::min(button->width(), button->fontMetrics().horizontalAdvance(button->text())),
                      button->height());
    return QStyle::alignedRect(Qt::LeftToRight, button->contentHorizontalAlignment() | Qt::AlignVCenter, title,
                               button->rect());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    // Only rgb() is passed on, so any alpha in either colour is ignored.
    return Contrast::ratio(Contrast::luminance(a.rgb()), Contrast::luminance(b.rgb()));
}

QStringList contrastFaults(QWidget *root, double minimumRatio)
{
    QStringList faults;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Disabled widgets are left out, along with hidden, empty and covered ones.
        if (!widget->isVisibleTo(root) || !widget->isEnabled() || widget->size().isEmpty())
            continue;
        if (!isUncovered(widget, root))
            continue;
        // Only the part left in sight is grabbed, so clipped regions do not dilute the ratio.
        const QRect part = visiblePart(widget, root);
        const QImage with = grabPart(root, part);
        const std::function<void()> putBack = takeForeground(widget);
        if (!putBack)
            continue;
        const QImage without = grabPart(root, part);
        // The foreground is restored straight after the second grab, before any judgement, so the
        // screen is left as it was found whatever the outcome.
        putBack();
        const double ratio = standOut(with, without);
        // The message names the text the widget shows. Text boxes are cut to 40 characters, and
        // the ratio is printed with one decimal.
        if (ratio < minimumRatio) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                text = button->text();
            else if (auto *field = qobject_cast<QLineEdit *>(widget))
                text = field->text().isEmpty() ? field->placeholderText() : field->text();
            else if (auto *box = qobject_cast<QTextEdit *>(widget))
                text = box->toPlainText().left(40);
            else if (auto *box = qobject_cast<QPlainTextEdit *>(widget))
                text = box->toPlainText().isEmpty() ? box->placeholderText() : box->toPlainText().left(40);
            else if (auto *segments = qobject_cast<SegmentedControl *>(widget))
                text = segments->items().join(QLatin1Char('|'));
            faults << QStringLiteral("%1 \"%2\" at (%3,%4) stands out by %5:1")
                          .arg(nameOf(widget), text)
                          .arg(part.x())
                          .arg(part.y())
                          .arg(ratio, 0, 'f', 1);
        }
    }
    return faults;
}

QStringList statusBarFaults(QWidget *window, double minimumRatio)
{
    // Only a StatusBar that is a direct child of the window is examined.
    auto *bar = window->findChild<StatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisibleTo(window))
        return {};
    const QRect strip = frameIn(bar, window);
    const QImage with = grabPart(window, strip);
    bar->hide();
    const QImage without = grabPart(window, strip);
    bar->show();
    // A column counts as ink when any of its pixels differs between the two grabs.
    const auto changed = [&](int x) {
        for (int y = 0; y < with.height(); ++y) {
            if (with.pixel(x, y) != without.pixel(x, y))
                return true;
        }
        return false;
    };
    // Glyphs and dots of one part lie closer than this.
    constexpr int gapBetweenParts = 3;
    QStringList faults;
    int start = -1;
    int last = -1;
    // The loop runs one column past the width, so a run that reaches the right edge is still
    // closed and measured.
    for (int x = 0; x <= with.width(); ++x) {
        const bool ink = x < with.width() && changed(x);
        if (ink) {
            if (start < 0)
                start = x;
            last = x;
            continue;
        }
        // A gap of up to three columns keeps a run open. With ink at 10 to 14, columns 15 to 17
        // continue, and 18 (18-14 = 4) closes the part 10 to 14.
        if (start < 0 || (x < with.width() && x - last <= gapBetweenParts))
            continue;
        const QRect part(start, 0, last - start + 1, with.height());
        const double ratio = standOut(with.copy(part), without.copy(part));
        // Positions are reported in window coordinates, shifting the part by the strip's x.
        if (ratio < minimumRatio)
            faults << QStringLiteral("StatusBar content at x %1 to %2 stands out by %3:1 from what lies under it")
                          .arg(strip.x() + part.left())
                          .arg(strip.x() + part.right())
                          .arg(ratio, 0, 'f', 1);
        start = -1;
    }
    return faults;
}

void keepScreenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("TRELVO_SCREENSHOTS");
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    // QVERIFY returns from this function on a failed save and marks the current test failed.
    QVERIFY(window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

} // namespace ScreenCheck
