/*
 * Supplies fixed frames and font sizes for the player screen in two sets, one for a 320 by 504
 * phone view and one for a 768 by 960 tablet view, and chooses between them by device. Each set is
 * built on a default-constructed struct and returned by value.
 */
#include "NewRoutinesInterface.h"

#include "Device.h"

NewRoutinesInterface NewRoutinesInterface::phone()
{
    NewRoutinesInterface f;
    // The stacked areas fill this height exactly: picture area 0 to 272, page strip 272 to 288,
    // grid 288 to 448, and rest view 448 to 504.
    f.view = QSize(320, 504);

    f.imageWithPictures = QRect(0, 0, 320, 272);
    f.totalTimerLabel = QRect(100, 2, 120, 22);
    // The ball is centred on the width (95 + 130 / 2 = 160), and the shape inside it is inset 21
    // on every side (116 - 95 = 21, and 116 + 88 = 204 = 225 - 21).
    f.blueBallFrame = QRect(95, 34, 130, 130);
    f.bigShapeInOrangeBall = QRect(116, 55, 88, 88);
    f.helpButton = QRect(10, 48, 64, 30);
    f.videoButton = QRect(246, 48, 64, 30);
    f.bigTitle = QRect(6, 176, 308, 26);
    f.nextButton = QRect(75, 204, 160, 44);
    // This strip ends where the picture area does (252 + 20 = 272), and its two labels are placed
    // in its own coordinates, hence y 0.
    f.bottomViewFromImageWithPictures = QRect(0, 252, 320, 20);
    f.numberOfCycles = QRect(10, 0, 145, 20);
    f.numberOfExercise = QRect(165, 0, 145, 20);

    f.viewAboveCollectioNView = QRect(0, 272, 320, 16);
    f.myPageControl = QRect(0, 0, 320, 16);
    f.imagesCollectionView = QRect(0, 288, 320, 160);
    f.bottomRestView = QRect(0, 448, 320, 56);
    f.restBetweenExBottomTitle = QRect(10, 2, 300, 16);
    f.restBetweenCyclesBottomTitle = QRect(10, 18, 300, 16);
    f.do4CyclesView = QRect(0, 36, 320, 20);
    f.do4CyclesLabel = QRect(10, 0, 300, 20);

    f.howManyQuestion = QRect(10, 10, 300, 24);
    f.myCollectionView = QRect(0, 42, 320, 60);
    // The marker spans x 128 to 192, centred on 160, with the same y and height as the picker it
    // overlays.
    f.rectangleMargin = QRect(128, 42, 64, 60);
    f.skipButtonInActions = QRect(110, 120, 100, 40);
    f.pauseButton = QRect(10, 120, 80, 40);

    f.timerFontSize = 20;
    f.bigTitleFontSize = 17;
    f.mainButtonFontSize = 18;
    f.smallButtonFontSize = 13;
    f.counterFontSize = 13;
    f.captionFontSize = 12;
    f.cyclesFontSize = 13;
    f.questionFontSize = 15;
    return f;
}

NewRoutinesInterface NewRoutinesInterface::pad()
{
    NewRoutinesInterface f;
    // Same stacking as the phone: 530 + 30 = 560, 560 + 300 = 860, and 860 + 100 = 960.
    f.view = QSize(768, 960);

    f.imageWithPictures = QRect(0, 0, 768, 530);
    f.totalTimerLabel = QRect(264, 10, 240, 44);
    f.blueBallFrame = QRect(234, 64, 300, 300);
    f.bigShapeInOrangeBall = QRect(284, 114, 200, 200);
    f.helpButton = QRect(40, 96, 150, 56);
    f.videoButton = QRect(578, 96, 150, 56);
    f.bigTitle = QRect(20, 376, 728, 44);
    f.nextButton = QRect(284, 428, 200, 64);
    f.bottomViewFromImageWithPictures = QRect(0, 498, 768, 32);
    f.numberOfCycles = QRect(30, 0, 340, 32);
    f.numberOfExercise = QRect(398, 0, 340, 32);

    f.viewAboveCollectioNView = QRect(0, 530, 768, 30);
    f.myPageControl = QRect(0, 0, 768, 30);
    f.imagesCollectionView = QRect(0, 560, 768, 300);
    f.bottomRestView = QRect(0, 860, 768, 100);
    f.restBetweenExBottomTitle = QRect(20, 6, 728, 28);
    f.restBetweenCyclesBottomTitle = QRect(20, 34, 728, 28);
    f.do4CyclesView = QRect(0, 64, 768, 36);
    f.do4CyclesLabel = QRect(20, 0, 728, 36);

    f.howManyQuestion = QRect(20, 20, 728, 40);
    f.myCollectionView = QRect(0, 72, 768, 110);
    f.rectangleMargin = QRect(307, 72, 154, 110);
    f.skipButtonInActions = QRect(309, 204, 150, 60);
    f.pauseButton = QRect(40, 204, 150, 60);

    f.timerFontSize = 34;
    f.bigTitleFontSize = 30;
    f.mainButtonFontSize = 26;
    f.smallButtonFontSize = 20;
    f.counterFontSize = 20;
    f.captionFontSize = 20;
    f.cyclesFontSize = 22;
    f.questionFontSize = 26;
    return f;
}

NewRoutinesInterface NewRoutinesInterface::current()
{
    return Device::isPad() ? pad() : phone();
}
