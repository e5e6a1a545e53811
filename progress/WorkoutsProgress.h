#pragma once

#include "CollectionView.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

class Cells;
class Total_Time_Routines;

// One routine card per routine ever saved, with its all-time totals and, on each
// thumbnail, what was done of that exercise within the routine. A tap on a card opens
// the routine's details.
class WorkoutsProgress : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit WorkoutsProgress(QObject *parent = nullptr);

    CollectionView *myCollectionView() const { return m_myCollectionView; }
    const QList<Total_Time_Routines *> &arrayOfRoutines() const { return m_arrayOfRoutines; }

    void openRightMenu();

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

    static const QColor evenCardColor;
    static const QColor oddCardColor;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void fillCard(Cells *card, int row, Total_Time_Routines *totals) const;

    QPointer<CollectionView> m_myCollectionView;
    QList<Total_Time_Routines *> m_arrayOfRoutines;
    bool m_alertPending = false;
};
