#pragma once

#include <QRect>

// Where the player's interface file puts its views, for the phone and for the tablet.
// Frames are in their superview's coordinates; font sizes in points.
struct NewRoutinesInterface
{
    // The screen as the interface file draws it (the navigation bar not counted).
    QSize view;

    // Upper area and what it holds
    QRect imageWithPictures;
    QRect totalTimerLabel;
    QRect blueBallFrame;
    QRect bigShapeInOrangeBall;
    QRect helpButton;
    QRect videoButton;
    QRect bigTitle;
    QRect nextButton;
    QRect bottomViewFromImageWithPictures;
    QRect numberOfCycles;   // in bottomViewFromImageWithPictures
    QRect numberOfExercise; // in bottomViewFromImageWithPictures

    // Grid and what lies around it
    QRect viewAboveCollectioNView;
    QRect myPageControl; // in viewAboveCollectioNView
    QRect imagesCollectionView;
    QRect bottomRestView;
    QRect restBetweenExBottomTitle;     // in bottomRestView
    QRect restBetweenCyclesBottomTitle; // in bottomRestView
    QRect do4CyclesView;                // in bottomRestView
    QRect do4CyclesLabel;               // in do4CyclesView

    // Rest panel contents
    QRect howManyQuestion;
    QRect myCollectionView;
    QRect rectangleMargin;
    QRect skipButtonInActions;
    QRect pauseButton;

    double timerFontSize = 0;
    double bigTitleFontSize = 0;
    double mainButtonFontSize = 0;
    double smallButtonFontSize = 0;
    double counterFontSize = 0;
    double captionFontSize = 0;
    double cyclesFontSize = 0;
    double questionFontSize = 0;

    static NewRoutinesInterface phone();
    static NewRoutinesInterface pad();
    // By the device's idiom; a device that does not tell counts as a phone.
    static NewRoutinesInterface current();
};
