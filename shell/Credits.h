#pragma once

#include "ViewController.h"

#include <QList>
#include <QPixmap>
#include <QStringList>

class Label;

// The people the app thanks, shown modally in a navigation bar.
class Credits : public ViewController
{
    Q_OBJECT

public:
    explicit Credits(QObject *parent = nullptr);

    QStringList allPics;
    QList<QPixmap> photos;
    QList<QPixmap> thumbs;

    Label *creditsLabel() const { return m_label; }
    // Closes the navigation controller that presents the screen.
    void backAction();

    static const QColor background;

protected:
    void viewDidLoad() override;

private:
    Label *m_label = nullptr;
};
