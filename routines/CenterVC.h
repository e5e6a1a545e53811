#pragma once

#include "CellDelegateLikeAndEdit.h"
#include "CollectionViewDataSource.h"
#include "CollectionView.h"
#include "CollectionViewDelegate.h"
#include "ImageView.h"
#include "LoadingAnimation.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

class Routine;

// The main screen: the routine cards of one list, chosen by the category title its
// creator hands it (all routines without one). A tapped card opens the workout player;
// each card's star marks a favourite and its edit button offers to edit or delete the
// routine. The screen also runs the two steps of the catalogue's first import, covered
// by a picture and a loading animation while it runs.
class CenterVC : public ViewController,
                 public CollectionViewDataSource,
                 public CollectionViewDelegate,
                 public CellDelegateLikeAndEdit
{
    Q_OBJECT

public:
    explicit CenterVC(QObject *parent = nullptr);
    ~CenterVC() override;

    // Set by the creator before the view loads.
    QString category() const { return m_category; }
    void setCategory(const QString &category) { m_category = category; }

    CollectionView *myCollectionView() const { return m_myCollectionView; }
    QList<Routine *> arrayOfObjectsToShowOnScreen() const { return m_arrayOfObjectsToShowOnScreen; }
    void setArrayOfObjectsToShowOnScreen(const QList<Routine *> &list) { m_arrayOfObjectsToShowOnScreen = list; }
    bool hasImageBackground() const { return m_hasImageBackground; }
    ImageView *imageViewOf() const { return m_imageViewOf; }
    void setImageViewOf(ImageView *view) { m_imageViewOf = view; }
    LoadingAnimation *loadingAnimationView() const { return m_loadingAnimationView; }
    void setLoadingAnimationView(LoadingAnimation *view) { m_loadingAnimationView = view; }

    // Fetches the list for the current title, then retitles the screen with the
    // title's translation.
    void showElementsOnScreen();
    // showElementsOnScreen, then every card drawn again.
    void reloadTable();
    // Leaves exactly one registration of the observer for that name and object.
    static void addUniqueObserver(const void *observer, std::function<void()> selector, const QString &name,
                                  const void *object);
    void openLeftMenu();
    void openRightMenu();
    // The first step of the catalogue's import: on a store not yet seeded, the
    // catalogue is wiped and the screen covered.
    void importAllPicsInCoreData();

    // Collection view
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QMarginsF insetForSectionAtIndex(CollectionView *collectionView, int section) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

    // The card's two buttons
    void didpressedLikeonRoutine(Cells *cell, Routine *routine, const IndexPath &indexPath) override;
    void didpressedEditonRoutine(Cells *cell, Routine *routine, const IndexPath &indexPath) override;

    static const QString reloadNotification; // "reloadcolectionView"

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutViews();
    void importOnAppearance();
    void confirmDeletion(Routine *routine);
    // The custom-routine editor, presented over the screen for a copy of the routine;
    // a routine longer than the editor holds is announced first.
    void editRoutine(Routine *routine);
    void openEditor(Routine *routine);
    // What the data layer must tell the user (data kept aside, nothing can be saved), once.
    void showStoreNotices();
    void showSaveFailed();
    // A selectable text (a file's path) shows whole under the subtitle.
    void showAlert(const QString &title, const QString &subtitle, const QString &selectable = {});

    QString m_category;
    QPointer<CollectionView> m_myCollectionView;
    QList<Routine *> m_arrayOfObjectsToShowOnScreen;
    bool m_hasImageBackground = false;
    QPointer<ImageView> m_imageViewOf;
    QPointer<LoadingAnimation> m_loadingAnimationView;
    bool m_coverDrawn = false;
    bool m_importWaitsForCover = false;
};
