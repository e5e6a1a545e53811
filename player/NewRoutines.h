/*
 * Declares the workout player's screen, a view controller that is also the data source and
 * delegate for collection views and the delegate of popup cards, so those components all call back
 * into this one object. It keeps the routine as a plain pointer set from outside, owns the
 * PlayedRoutine through a unique_ptr, holds a PlayerRoutine by value and reaches the WorkoutPlayer
 * through m_player. The countdown ring and popup card are held through QPointers, while every
 * other view is held by a raw pointer that starts null.
 */
#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "CountdownRing.h"
#include "PlayerRoutine.h"
#include "PopupCard.h"
#include "PopupCardDelegate.h"
#include "ViewController.h"

#include <QPointer>

#include <memory>

// Only pointers to these types are stored or passed here, so forward declarations are enough and
// their full headers are needed only where their members are used.
class BlurView;
class Button;
class CollectionView;
class ImageView;
class PlayedRoutine;
class Routine;
class Label;
class PageControl;
class ScrollView;
class View;
class WorkoutPlayer;

// The workout player's screen: the routine's exercises one after the other, cycle after
// cycle, with the workout clock, the clock of timed exercises, the rests with their
// countdown ring and repetition picker, the exercise grid and the help card. The
// player's logic is the WorkoutPlayer it owns; this screen shows it and forwards taps.
class NewRoutines : public ViewController,
                    public CollectionViewDataSource,
                    public CollectionViewDelegate,
                    public PopupCardDelegate
{
    Q_OBJECT

public:
    // Tags the screen tells its collection views apart by.
    static constexpr int ExerciseGridTag = 145;
    static constexpr int ExerciseGridTwinTag = 146;
    static constexpr int PickerTag = 102;
    static constexpr int MarkerTag = 2234;
    static constexpr int PickerCells = 300;

    explicit NewRoutines(QObject *parent = nullptr);
    // Has to stay declared here and defined out of line, because m_played is a unique_ptr to the
    // forward-declared PlayedRoutine, and that type must be complete wherever the destructor is
    // generated.
    ~NewRoutines() override;

    // The routine to play, set once before the screen is shown.
    void setObiectRutina(Routine *routine) { m_obiectRutina = routine; }
    Routine *obiectRutina() const { return m_obiectRutina; }
    // The routine's slots as the screen plays them (known once the view has loaded).
    const PlayerRoutine &playerRoutine() const { return m_routine; }
    // m_player has no default initializer, unlike the other pointers, so it holds whatever the
    // constructor assigns.
    WorkoutPlayer *player() const { return m_player; }

    // Actions
    void nextButtonPressed();
    void skipAction();
    void skipActionInPause();
    void waitForMe();
    void helpAction();
    void videoAction();
    void presentMJDetailViewControllerWithText(const QString &title, int buttonTag);
    void showPopupWithStyle(int style, const QString &title, const QString &subtitle);
    bool navigationShouldPopOnBackButton() override;
    // A workout is left only through its question: no drag opens a side panel.
    bool allowsPanelGestures() const override { return false; }

    // Outlets
    ScrollView *windowScrollView() const { return m_windowScrollView; }
    View *imageWithPictures() const { return m_imageWithPictures; }
    View *bottomViewFromImageWithPictures() const { return m_bottomViewFromImageWithPictures; }
    ImageView *blueBallFrame() const { return m_blueBallFrame; }
    ImageView *bigShapeInOrangeBall() const { return m_bigShapeInOrangeBall; }
    Label *bigTitle() const { return m_bigTitle; }
    Label *numberOfCycles() const { return m_numberOfCycles; }
    Label *numberOfExercise() const { return m_numberOfExercise; }
    Label *totalTimerLabel() const { return m_totalTimerLabel; }
    Button *nextButton() const { return m_nextButton; }
    Button *helpButton() const { return m_helpButton; }
    Button *videoButton() const { return m_videoButton; }
    CollectionView *imagesCollectionView() const { return m_imagesCollectionView; }
    View *viewAboveCollectioNView() const { return m_viewAboveCollectioNView; }
    PageControl *myPageControl() const { return m_myPageControl; }
    View *bottomRestView() const { return m_bottomRestView; }
    Label *restBetweenExBottomTitle() const { return m_restBetweenExBottomTitle; }
    Label *restBetweenCyclesBottomTitle() const { return m_restBetweenCyclesBottomTitle; }
    View *do4CyclesView() const { return m_do4CyclesView; }
    Label *do4CyclesLabel() const { return m_do4CyclesLabel; }
    BlurView *blurView() const { return m_blurView; }
    Label *howManyQuestion() const { return m_howManyQuestion; }
    CollectionView *myCollectionView() const { return m_myCollectionView; }
    Label *rectangleMargin() const { return m_rectangleMargin; }
    Button *skipButtonInActions() const { return m_skipButtonInActions; }
    Button *pauseButton() const { return m_pauseButton; }
    // Made by the screen
    Button *skipButton() const { return m_skipButton; }
    Label *timeLabel() const { return m_timeLabel; }
    CountdownRing *timerControl3() const { return m_timerControl3; }
    PopupCard *popupController() const { return m_popupController; }

    // These read fields that start at false and 0, and they report those values until code of the
    // screen assigns them.
    bool hasImageBackground() const { return m_hasImageBackground; }
    double widthOfCollectionCell() const { return m_widthOfCollectionCell; }
    double heightOfBlurView() const { return m_heightOfBlurView; }
    // What the picker reads now: the number at its marked position.
    int pickedValue() const;

    // CollectionViewDataSource
    int numberOfSectionsInCollectionView(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView,
                                               const IndexPath &indexPath) override;
    // CollectionViewDelegate
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QMarginsF insetForSectionAtIndex(CollectionView *collectionView, int section) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    // Both end-of-scroll callbacks are overridden, since a scroll can come to rest either when the
    // finger lifts or after deceleration.
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    // PopupCardDelegate
    void popupControllerDidPresent(PopupCard *card) override;
    // The card reports the title of the button that closed it, so the screen's reaction is chosen
    // by comparing that string.
    void popupControllerDidDismiss(PopupCard *card, const QString &buttonTitle) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void buildInterface();
    void layoutView();
    void applyEditionLook();
    void styleButtons();
    void updateTheScreenWithDetails();
    void prepareRestPanel();
    void showCurrentExercise();
    void moveCurrentShape(int index);
    void pageGridTo(int page);
    void startTimerViews();
    void exerciseClockTicked(const QString &text);
    void stopTimerViews();
    void drawTimerOnScreenWithTime(int seconds, int pickerPresetValue);
    void changeTimer(int secondsLeft);
    void pauseIsOver();
    void snapPicker(ScrollView *picker);
    void showCongratulations();
    void showExitQuestion();
    void addElementsToSaveAndExitButton();
    void leave();
    QRect restPanelShownFrame() const;
    QRect restPanelHiddenFrame() const;
    QSizeF gridCellSize() const;
    QSizeF pickerCellSize() const;
    int numberOfGridPages() const;

    // A plain pointer, unlike m_played, so the unique_ptr governs only the PlayedRoutine's
    // lifetime, not the routine's.
    Routine *m_obiectRutina = nullptr;
    // Sole owner of the PlayedRoutine, which is destroyed together with the screen.
    std::unique_ptr<PlayedRoutine> m_played;
    // Held by value, so it stays readable even if m_played is reset.
    PlayerRoutine m_routine;
    WorkoutPlayer *m_player;

    // Every view pointer starts as nullptr, so any code that runs before they are assigned must
    // not dereference them.
    ScrollView *m_windowScrollView = nullptr;
    View *m_imageWithPictures = nullptr;
    View *m_bottomViewFromImageWithPictures = nullptr;
    ImageView *m_blueBallFrame = nullptr;
    ImageView *m_bigShapeInOrangeBall = nullptr;
    Label *m_bigTitle = nullptr;
    Label *m_numberOfCycles = nullptr;
    Label *m_numberOfExercise = nullptr;
    Label *m_totalTimerLabel = nullptr;
    Button *m_nextButton = nullptr;
    Button *m_helpButton = nullptr;
    Button *m_videoButton = nullptr;
    CollectionView *m_imagesCollectionView = nullptr;
    View *m_viewAboveCollectioNView = nullptr;
    PageControl *m_myPageControl = nullptr;
    View *m_bottomRestView = nullptr;
    Label *m_restBetweenExBottomTitle = nullptr;
    Label *m_restBetweenCyclesBottomTitle = nullptr;
    View *m_do4CyclesView = nullptr;
    Label *m_do4CyclesLabel = nullptr;
    BlurView *m_blurView = nullptr;
    Label *m_howManyQuestion = nullptr;
    CollectionView *m_myCollectionView = nullptr;
    Label *m_rectangleMargin = nullptr;
    Button *m_skipButtonInActions = nullptr;
    Button *m_pauseButton = nullptr;

    Button *m_skipButton = nullptr;
    Label *m_timeLabel = nullptr;
    // Unlike a raw pointer, a QPointer clears itself when its object is destroyed elsewhere, so a
    // stale ring or card reads as null instead of dangling. The getters above can therefore return
    // nullptr, and callers must check before use.
    QPointer<CountdownRing> m_timerControl3;
    QPointer<PopupCard> m_popupController;

    double m_widthOfCollectionCell = 0;
    double m_heightOfBlurView = 0;
    bool m_hasImageBackground = false;
};
