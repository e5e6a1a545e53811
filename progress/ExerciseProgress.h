#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

#include "CollectionView.h"
class Exercise;

// Every exercise done in a saved workout, alphabetically, each with the total of the
// repetitions (or seconds) recorded for it in all routines.
class ExerciseProgress : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit ExerciseProgress(QObject *parent = nullptr);

    CollectionView *myCollectionView() const { return m_myCollectionView; }
    const QList<Exercise *> &arrayOfExercises() const { return m_arrayOfExercises; }

    void openRightMenu();

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<CollectionView> m_myCollectionView;
    QList<Exercise *> m_arrayOfExercises;
    bool m_alertPending = false;
};
