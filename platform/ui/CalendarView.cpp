/*
 * Shows one month as six weeks of days, starting on the Sunday on or before the 1st, under a
 * header with the month name, arrows and weekday names. The page is held as the 1st of its month
 * and clamped between the data source's limits. Each load rebuilds all 42 day records, asking the
 * data source only about in-range days. Taps and swipes are read from a press and its release: a
 * long enough sideways move turns the month, otherwise a day under both points is tapped, which
 * may turn the page, then selects the day and tells the delegate.
 */
#include "CalendarView.h"

#include "Button.h"
#include "Calendar.h"
#include "CalendarViewDataSource.h"
#include "CalendarViewDelegate.h"
#include "Clock.h"
#include "Font.h"

#include <QLocale>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int weeks = 6;
constexpr int arrowWidth = 44;
// A sideways move this long turns the month.
constexpr double swipeDistance = 40;
const QColor headerColor(14, 69, 221);
const QColor titleColor(20, 20, 20);
const QColor fadedColor(175, 175, 175);
const QColor subtitleColor(110, 110, 110);
const QColor todayColor(198, 51, 42);
const QColor selectionColor(31, 119, 219);
const QColor eventColor(31, 119, 219);
// Below each day's circle, the event mark's place.
constexpr double eventMarkRoom = 6;
constexpr double imageSize = 12;

// Splits the moment with the shared calendar, so the day is the device calendar's day rather than
// the date in UTC; an invalid moment gives an invalid date.
QDate dayOf(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const DayMonthYear day = Calendar::components(date);
    return QDate(day.year, day.month, day.day);
}

QDateTime midnightOf(const QDate &date)
{
    return Calendar::dateFrom(date.day(), date.month(), date.year());
}

// Every page and month comparison uses the 1st of the month, so any two days of one month compare
// equal here.
QDate monthOf(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}
} // namespace

// The first page is today's month; with no data source yet there are no limits and no per-day
// content.
CalendarView::CalendarView(QWidget *parent)
    : View(parent)
    , m_previous(new Button(QStringLiteral("‹"), this))
    , m_next(new Button(QStringLiteral("›"), this))
    , m_page(monthOf(dayOf(Clock::now())))
{
    setBackgroundColor(Qt::white);
    for (Button *arrow : {m_previous, m_next}) {
        arrow->setTitleColor(headerColor);
        arrow->setFont(Font::system(30));
    }
    // The arrows turn through turnBy, which clamps the month and tells the delegate.
    connect(m_previous, &QAbstractButton::clicked, this, [this] { turnBy(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { turnBy(1); });
    resize(320, 300);
    loadPage();
}

void CalendarView::setDataSource(CalendarViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

QDateTime CalendarView::currentPage() const
{
    return midnightOf(m_page);
}

// An invalid date leaves the page as it is; unlike a user turn, this never tells the delegate.
void CalendarView::setCurrentPage(const QDateTime &date)
{
    const QDate day = dayOf(date);
    if (!day.isValid())
        return;
    m_page = clampedMonth(monthOf(day));
    loadPage();
}

QDateTime CalendarView::selectedDate() const
{
    return m_selected.isValid() ? midnightOf(m_selected) : QDateTime();
}

// Limits are read first, because the page is clamped against them and each day's inRange depends
// on them.
void CalendarView::reloadData()
{
    m_minimum = m_dataSource ? dayOf(m_dataSource->minimumDateForCalendar(this)) : QDate();
    m_maximum = m_dataSource ? dayOf(m_dataSource->maximumDateForCalendar(this)) : QDate();
    m_page = clampedMonth(m_page);
    loadPage();
}

bool CalendarView::inRange(const QDate &date) const
{
    // An invalid limit means no limit on that side; both limits are inclusive.
    return (!m_minimum.isValid() || date >= m_minimum) && (!m_maximum.isValid() || date <= m_maximum);
}

// Compares first-of-month dates, so a minimum of the 20th still allows that whole month as a page.
QDate CalendarView::clampedMonth(QDate month) const
{
    if (m_minimum.isValid() && month < monthOf(m_minimum))
        month = monthOf(m_minimum);
    if (m_maximum.isValid() && month > monthOf(m_maximum))
        month = monthOf(m_maximum);
    return month;
}

// Qt numbers Monday 1 to Sunday 7, so the remainder by 7 is the count of days back to Sunday: a
// month starting on Wednesday (3) shows the three days before it.
QDate CalendarView::firstShownDay() const
{
    // Weeks begin on Sunday (day 7 of Qt's week).
    return m_page.addDays(-(m_page.dayOfWeek() % 7));
}

void CalendarView::loadPage()
{
    m_days.clear();
    const QDate first = firstShownDay();
    for (int index = 0; index < weeks * 7; ++index) {
        Day day;
        day.date = first.addDays(index);
        day.inMonth = day.date.month() == m_page.month();
        day.inRange = inRange(day.date);
        // Out-of-range days keep the empty defaults, so the data source is never asked about them.
        if (day.inRange && m_dataSource) {
            const QDateTime date = midnightOf(day.date);
            day.subtitle = m_dataSource->subtitleForDate(this, date);
            day.image = m_dataSource->imageForDate(this, date);
            day.hasEvent = m_dataSource->hasEventForDate(this, date);
        }
        m_days << day;
    }
    // An arrow is hidden when moving that way would clamp straight back to this page.
    m_previous->setVisible(clampedMonth(m_page.addMonths(-1)) != m_page);
    m_next->setVisible(clampedMonth(m_page.addMonths(1)) != m_page);
    update();
}

void CalendarView::turnBy(int months)
{
    // Turning stops at the limits; when the clamp keeps the same page nothing reloads and the
    // delegate hears nothing.
    const QDate page = clampedMonth(m_page.addMonths(months));
    if (page == m_page)
        return;
    m_page = page;
    loadPage();
    if (m_delegate)
        m_delegate->calendarCurrentPageDidChange(this);
}

// Edges are rounded from shared positions so neighbouring cells meet without gaps: at 320x300 a
// cell is 45.71 by 40, and column 1 runs from 46 to 91. Dates outside the 42 shown days give an
// empty rect.
QRect CalendarView::frameForDate(const QDate &date) const
{
    const int index = int(firstShownDay().daysTo(date));
    if (index < 0 || index >= weeks * 7)
        return {};
    const double cellWidth = width() / 7.0;
    const double cellHeight = double(height() - HeaderHeight - WeekdayHeight) / weeks;
    const int column = index % 7;
    const int row = index / 7;
    const int left = int(std::lround(column * cellWidth));
    const int right = int(std::lround((column + 1) * cellWidth));
    const int top = HeaderHeight + WeekdayHeight + int(std::lround(row * cellHeight));
    const int bottom = HeaderHeight + WeekdayHeight + int(std::lround((row + 1) * cellHeight));
    return QRect(left, top, right - left, bottom - top);
}

void CalendarView::tapDay(QDate date)
{
    if (!inRange(date))
        return;
    const QDateTime midnight = midnightOf(date);
    // The delegate may refuse a date; a refused date neither turns the page nor changes the
    // selection.
    if (m_delegate && !m_delegate->shouldSelectDate(this, midnight))
        return;
    // A faded day of the month before or after turns to its month.
    if (monthOf(date) != m_page)
        turnBy(int((date.year() - m_page.year()) * 12 + date.month() - m_page.month()));
    m_selected = date;
    update();
    if (m_delegate)
        m_delegate->didSelectDate(this, midnight);
}

void CalendarView::mousePressEvent(QMouseEvent *event)
{
    // Only a left-button press arms the release; the position is recorded for any press.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPosition = event->position();
    event->accept();
}

void CalendarView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    const QPointF moved = event->position() - m_pressPosition;
    // A move of at least 40 points that is more sideways than vertical is a swipe: leftward shows
    // the next month, rightward the previous one.
    if (std::abs(moved.x()) >= swipeDistance && std::abs(moved.x()) > std::abs(moved.y())) {
        turnBy(moved.x() < 0 ? 1 : -1);
        return;
    }
    QDate tapped;
    for (const Day &day : std::as_const(m_days)) {
        const QRect frame = frameForDate(day.date);
        // A tap must start and end inside the same day's frame, so a drag across days selects
        // nothing.
        if (frame.contains(m_pressPosition.toPoint()) && frame.contains(event->position().toPoint()))
            tapped = day.date;
    }
    if (tapped.isValid())
        tapDay(tapped);
}

void CalendarView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // The arrows fill the header's corners at its full height.
    m_previous->setGeometry(0, 0, arrowWidth, HeaderHeight);
    m_next->setGeometry(width() - arrowWidth, 0, arrowWidth, HeaderHeight);
}

void CalendarView::paintEvent(QPaintEvent *event)
{
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QLocale locale;

    painter.setPen(headerColor);
    painter.setFont(Font::boldSystem(17));
    painter.drawText(QRect(0, 0, width(), HeaderHeight), Qt::AlignCenter,
                     QStringLiteral("%1 %2").arg(locale.standaloneMonthName(m_page.month()), QString::number(m_page.year())));
    painter.setFont(Font::system(12));
    const double cellWidth = width() / 7.0;
    for (int column = 0; column < 7; ++column) {
        // Sunday first: Qt numbers it 7.
        const int weekday = column == 0 ? 7 : column;
        const QRectF box(column * cellWidth, HeaderHeight, cellWidth, WeekdayHeight);
        painter.drawText(box, Qt::AlignCenter, locale.standaloneDayName(weekday, QLocale::ShortFormat));
    }

    const QDate today = dayOf(Clock::now());
    for (const Day &day : std::as_const(m_days))
        paintDay(painter, day, day.date == today);
}

// The number and what goes with it (subtitle, picture) stand together in the middle
// of a circle as large as the day's box leaves, the event mark below the circle: a
// selected or today's day fills the circle, and its number never touches the edge.
void CalendarView::paintDay(QPainter &painter, const Day &day, bool isToday) const
{
    const QRectF frame = frameForDate(day.date);
    const bool faded = !day.inMonth || !day.inRange;
    // The frame's bottom strip is kept for the event mark, so the circle fits in what is left: a
    // 45x40 frame gives a 34 high space and a radius of 16.5.
    const double circleHeight = frame.height() - eventMarkRoom;
    const double radius = std::max(4.0, std::min(frame.width(), circleHeight) / 2 - 0.5);
    const QPointF centre(frame.center().x(), frame.top() + circleHeight / 2);

    // The number's size follows the circle's, from the phone's 15 to a tablet's 22.
    const double titleSize = std::clamp(std::round(radius * 0.95), 15.0, 22.0);
    const QFont titleFont = Font::system(titleSize);
    const QFont subtitleFont = Font::system(std::round(titleSize * 0.68));
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const double titleHeight = titleMetrics.capHeight();
    const double subtitleHeight = day.subtitle.isEmpty() ? 0 : subtitleMetrics.capHeight();
    const double imageHeight = day.image.isNull() ? 0 : imageSize;
    const double gap = std::round(subtitleMetrics.capHeight() * 0.3);
    // The title, plus each optional part with its gap, forms a stack whose middle is put on the
    // circle's centre.
    const double below = (subtitleHeight > 0 ? gap + subtitleHeight : 0) + (imageHeight > 0 ? gap + imageHeight : 0);
    double top = centre.y() - (titleHeight + below) / 2;

    QColor text = faded ? fadedColor : titleColor;
    QColor subtitle = faded ? fadedColor : subtitleColor;
    // The selection colour takes precedence over today's; a faded day is filled only if it is
    // selected.
    if (day.date == m_selected || (isToday && !faded)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(day.date == m_selected ? selectionColor : todayColor);
        painter.drawEllipse(centre, radius, radius);
        text = Qt::white;
        subtitle = Qt::white;
    }
    const auto drawCentred = [&](const QString &line, const QFont &font, const QFontMetricsF &metrics,
                                 double baseline) {
        painter.setFont(font);
        painter.drawText(QPointF(centre.x() - metrics.horizontalAdvance(line) / 2, baseline), line);
    };
    painter.setPen(text);
    // top moves to each line's baseline in turn, so the image starts one gap below the last
    // baseline drawn.
    top += titleHeight;
    drawCentred(QString::number(day.date.day()), titleFont, titleMetrics, top);
    if (subtitleHeight > 0) {
        painter.setPen(subtitle);
        top += gap + subtitleHeight;
        drawCentred(day.subtitle, subtitleFont, subtitleMetrics, top);
    }
    if (imageHeight > 0) {
        top += gap;
        painter.drawPixmap(QRectF(centre.x() - imageSize / 2, top, imageSize, imageSize).toRect(), day.image);
    }
    if (day.hasEvent) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded ? fadedColor : eventColor);
        // The event mark sits in the middle of the strip kept below the circle, faded with the
        // day.
        painter.drawEllipse(QPointF(centre.x(), frame.bottom() - eventMarkRoom / 2), 2.5, 2.5);
    }
}
