#pragma once

#include "CalendarViewDataSource.h"
#include "CalendarViewDelegate.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "ViewController.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include "CalendarView.h"
#include "CollectionView.h"
#include "Label.h"

class CalendarCells;
class Routine;
class TitleAndStatsCell;

// A month calendar of workout days (each marked and subtitled "YES") over the list of
// one chosen day's workouts: per routine its statistics, then its exercises with the
// repetitions of that day. A day without workouts shows a notice instead. Reads only.
class CalendarVC : public ViewController,
                   public CalendarViewDataSource,
                   public CalendarViewDelegate,
                   public CollectionViewDataSource,
                   public CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit CalendarVC(QObject *parent = nullptr);

    // "CalendarVC" on a phone, "Calendar~iPad" on a tablet.
    QString nibName() const;

    CalendarView *calendar() const { return m_calendar; }
    CollectionView *myCollectionView() const { return m_myCollectionView; }
    Label *labelIfThereIsNoWorkOut() const { return m_labelIfThereIsNoWorkOut; }
    QDateTime dayISelected() const { return m_dayISelected; }
    const QList<Routine *> &arrayOfRutine() const { return m_arrayOfRutine; }

    void openRightMenu();
    // The full month name of the date, from the string table.
    static QString calculateTheMonth(const QDateTime &date);
    // "%02d:%02d" of whole minutes and the remaining seconds; minutes are not capped.
    static QString shortTimeText(qint32 seconds);

    // Month calendar
    QString subtitleForDate(CalendarView *calendar, const QDateTime &date) override;
    bool hasEventForDate(CalendarView *calendar, const QDateTime &date) override;
    QDateTime minimumDateForCalendar(CalendarView *calendar) override;
    QDateTime maximumDateForCalendar(CalendarView *calendar) override;
    void didSelectDate(CalendarView *calendar, const QDateTime &date) override;

    // The chosen day's list
    int numberOfSectionsInCollectionView(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layoutView();
    void fillStatistics(TitleAndStatsCell *cell, Routine *routine) const;
    void fillExercise(CalendarCells *cell, Routine *routine, int slot) const;

    QPointer<CalendarView> m_calendar;
    QPointer<CollectionView> m_myCollectionView;
    QPointer<Label> m_labelIfThereIsNoWorkOut;
    QDateTime m_dayISelected;
    QList<Routine *> m_arrayOfRutine;
};
