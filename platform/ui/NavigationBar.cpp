/*
 * Draws the bar's back button and lays out the top item's title and side widgets. Every live bar
 * is listed in one shared registry with the appearance, so a change of appearance refreshes them
 * all. setItems follows the top item's changes, and refresh applies the appearance and swaps in
 * the item's widgets. Widgets that are swapped out are parked, hidden, in the bar, and relayout
 * places them and the title.
 */
#include "NavigationBar.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "Label.h"
#include "NavigationItem.h"
#include "StatusBar.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int sideMargin = 8;
constexpr int backArrowWidth = 13;
constexpr int barContentHeight = NavigationBar::Height - StatusBar::Height;
constexpr double titleMinimumScale = 0.6;

// The bars are held by QPointer, so a destroyed bar becomes null here instead of dangling.
struct AppearanceRegistry
{
    NavigationBarAppearance appearance;
    QList<QPointer<NavigationBar>> bars;
};

AppearanceRegistry &registry()
{
    // A function-local static, built on first use by any bar.
    static AppearanceRegistry r;
    return r;
}
} // namespace

BackButton::BackButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

QSize BackButton::sizeHint() const
{
    // A title moved out of the button takes no room.
    if (std::abs(m_titleOffset.y()) >= barContentHeight)
        return QSize(backArrowWidth + 8, barContentHeight);
    // Arrow, a 6-point gap, the title's width and 4 points of trailing room.
    return QSize(backArrowWidth + 6 + fontMetrics().horizontalAdvance(text()) + 4, barContentHeight);
}

void BackButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void BackButton::setTitleOffset(const QPointF &offset)
{
    m_titleOffset = offset;
    update();
}

void BackButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = m_color;
    // A pressed button draws at 40% of its colour's alpha.
    if (isDown())
        color.setAlphaF(color.alphaF() * 0.4);
    const double mid = height() / 2.0;
    QPainterPath arrow;
    // A left-pointing chevron 20 points high, centred vertically and inset 2 points within the
    // arrow's width.
    arrow.moveTo(backArrowWidth - 2, mid - 10);
    arrow.lineTo(2, mid);
    arrow.lineTo(backArrowWidth - 2, mid + 10);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrow);
    painter.setPen(color);
    painter.setFont(font());
    const QRectF titleRect(backArrowWidth + 6, 0, width() - backArrowWidth - 6, height());
    // The offset moves only where the text is drawn; the elision still uses the unshifted
    // rectangle's width.
    painter.drawText(titleRect.translated(m_titleOffset), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, int(titleRect.width())));
}

NavigationBar::NavigationBar(QWidget *parent)
    : View(parent)
    , m_back(new BackButton(this))
    , m_title(new Label(this))
{
    m_title->setAlignment(Qt::AlignCenter);
    // A title wider than the room between the items shrinks first, then elides.
    m_title->setAdjustsFontSizeToFitWidth(true);
    m_title->setMinimumScaleFactor(titleMinimumScale);
    m_back->hide();
    connect(m_back, &QAbstractButton::clicked, this, &NavigationBar::backPressed);
    // Registering lets setAppearance reach this bar; refresh then applies the appearance current
    // now.
    registry().bars.append(this);
    refresh();
}

NavigationBar::~NavigationBar()
{
    // The widgets of items shown before outlive the bar, as their items do.
    for (const QPointer<QWidget> &view : std::as_const(m_parked)) {
        // Only widgets still parented here are detached, so deleting the bar does not delete them
        // as its children.
        if (view && view->parentWidget() == this)
            view->setParent(nullptr);
    }
}

NavigationBarAppearance NavigationBar::appearance()
{
    return registry().appearance;
}

void NavigationBar::setAppearance(const NavigationBarAppearance &appearance)
{
    registry().appearance = appearance;
    auto &bars = registry().bars;
    // Destroyed bars are dropped before the others are refreshed.
    bars.removeAll(nullptr);
    for (const auto &bar : std::as_const(bars))
        bar->refresh();
}

void NavigationBar::setTintColor(const QColor &color)
{
    m_tintColor = color;
    refresh();
}

QColor NavigationBar::tintColor() const
{
    // A default-constructed QColor is invalid, so a bar without its own tint takes the
    // appearance's.
    return m_tintColor.isValid() ? m_tintColor : registry().appearance.tintColor;
}

void NavigationBar::setItems(NavigationItem *top, bool showsBack, const QString &backTitle)
{
    // The previous item's signals must stop refreshing this bar once another item is on top.
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = top;
    if (top)
        connect(top, &NavigationItem::changed, this, &NavigationBar::refresh);
    m_showsBack = showsBack;
    // An empty title gives the translated "Back".
    m_back->setText(backTitle.isEmpty() ? tr("Back") : backTitle);
    refresh();
}

void NavigationBar::refresh()
{
    const NavigationBarAppearance &look = registry().appearance;
    setBackgroundColor(look.barTintColor);
    m_title->setTextColor(look.titleColor);
    const QFont titleFont = look.titleFont();
    m_title->setFont(titleFont);
    m_back->setColor(tintColor());
    m_back->setTitleOffset(look.backButtonTitleOffset);
    m_back->setFont(Font::named(titleFont.family(), 17));

    // Let go of the widgets of the item that showed before.
    QWidget *left = nullptr;
    QWidget *right = nullptr;
    if (m_item) {
        if (BarButtonItem *item = m_item->leftBarButtonItem())
            left = item->customView();
        if (BarButtonItem *item = m_item->rightBarButtonItem())
            right = item->customView();
        m_title->setText(m_item->title());
    } else {
        m_title->clear();
    }
    // They stay in the bar, hidden: taking a widget out of the window walks every
    // widget of the window.
    for (QWidget *old : {m_left.data(), m_right.data()}) {
        // A widget that the new item shows again is neither hidden nor parked.
        if (old && old != left && old != right) {
            old->hide();
            m_parked.append(old);
        }
    }
    m_left = left;
    m_right = right;
    for (QWidget *view : {left, right}) {
        if (view) {
            if (view->parentWidget() != this)
                view->setParent(this);
            view->show();
        }
    }
    // The list keeps only widgets still alive and not showing now, so it does not grow with items
    // shown again.
    m_parked.removeIf([&](const QPointer<QWidget> &view) { return !view || view == left || view == right; });
    // A left widget takes the back button's place.
    m_back->setVisible(m_showsBack && !left);
    relayout();
}

void NavigationBar::relayout()
{
    const int top = StatusBar::Height;
    const int barHeight = height() - top;
    int leftEdge = sideMargin;
    int rightEdge = width() - sideMargin;
    if (m_left) {
        const QSize size = m_left->size();
        m_left->move(sideMargin, top + (barHeight - size.height()) / 2);
        leftEdge = sideMargin + size.width();
    } else if (m_back->isVisibleTo(this)) {
        // The back button is capped at a third of the bar's width.
        const int w = qMin(m_back->sizeHint().width(), width() / 3);
        m_back->setGeometry(sideMargin / 2, top, w, barHeight);
        leftEdge = sideMargin / 2 + w;
    }
    if (m_right) {
        const QSize size = m_right->size();
        m_right->move(width() - sideMargin - size.width(), top + (barHeight - size.height()) / 2);
        rightEdge = width() - sideMargin - size.width();
    }
    // The title is centred on the bar and moves aside for the items when it must.
    const int low = leftEdge + sideMargin;
    const int high = qMax(low, rightEdge - sideMargin);
    const int textWidth = qMin(m_title->fontMetrics().horizontalAdvance(m_title->text()) + 2, high - low);
    const int x = std::clamp((width() - textWidth) / 2, low, high - textWidth);
    m_title->setGeometry(x, top, textWidth, barHeight);
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // Every position depends on the bar's size, so each resize lays out again.
    relayout();
}
