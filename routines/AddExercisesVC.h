/*
 * Declares the chooser controller, which serves its grid as data source and delegate and hears its
 * cells' plus and minus buttons. A caller sets the return delegate and the preselected exercises
 * before the view loads, because viewDidLoad reads them.
 */
#pragma once

#include "AddExerciseDelegate.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "Exercitiu.h"
#include "ViewController.h"

class Button;
class CollectionView;
class CustomExerciseDelegate;

// The exercise chooser of the custom-routine editor: every exercise of the catalogue
// file, each chosen as many times as wanted, eight in all at most; "Save" hands the
// chosen ones back to the editor.
class AddExercisesVC : public ViewController,
                       public CollectionViewDataSource,
                       public CollectionViewDelegate,
                       public AddExerciseDelegate
{
    Q_OBJECT
public:
    // didpressedPlusatIndexPath refuses a press once m_totalExercitii has reached this.
    static constexpr int maximumExercises = 8;

    void setDelegateForReturningSelectedExercises(CustomExerciseDelegate *delegate)
    {
        m_delegateForReturningSelectedExercises = delegate;
    }
    // These are matched to the catalogue by entity_id, not by object, so any objects with the
    // right identifiers serve.
    void setAlreadySelectedExercises(const ExercitiuList &exercises) { m_alreadySelectedExercises = exercises; }

    const ExercitiuList &exercitii() const { return m_exercitii; }
    const ExercitiuList &exSelected() const { return m_exSelected; }
    qint32 totalExercitii() const { return m_totalExercitii; }
    Button *totalExercitiiSelected() const { return m_totalExercitiiSelected; }
    CollectionView *myCollectionView() const { return m_myCollectionView; }
    Button *saveButton() const;

    void saveExercises();

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didpressedPlusatIndexPath(AddExCell *cell, const IndexPath &indexPath) override;
    void didpressedMinusatIndexPath(AddExCell *cell, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void layoutScreen();
    void loadCatalogue();
    void showTotal();

    ExercitiuList m_alreadySelectedExercises;
    CustomExerciseDelegate *m_delegateForReturningSelectedExercises = nullptr;
    // The sorted catalogue; a grid item number is an index into it.
    ExercitiuList m_exercitii;
    // Chosen catalogue objects; a plus press adds one only if it is not yet listed.
    ExercitiuList m_exSelected;
    // The sum of all timesAddedInCustom counts; the bar title and the limit check read it.
    qint32 m_totalExercitii = 0;
    Button *m_totalExercitiiSelected = nullptr;
    CollectionView *m_myCollectionView = nullptr;
};
