#pragma once

#include "ViewController.h"

class QTextEdit;

// How to use the app, in the centre panel; opens at its beginning after every layout.
class TutorialVC : public ViewController
{
    Q_OBJECT

public:
    explicit TutorialVC(QObject *parent = nullptr);

    QTextEdit *myTextView() const { return m_myTextView; }
    void openRightMenu();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void viewDidLayoutSubviews();

    QTextEdit *m_myTextView = nullptr;
};
