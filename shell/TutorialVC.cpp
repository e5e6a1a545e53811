/*
 * Shows fixed help text in a read-only, frameless, transparent text view that fills the root view
 * less a margin, and adds a button that opens the right side panel. viewDidLoad builds the view
 * and starts watching the root view. Each resize of the root re-fits the text and scrolls it back
 * to its start.
 */
#include "TutorialVC.h"

#include "Credits.h"
#include "Font.h"
#include "PanelButtons.h"
#include "StatusBar.h"
#include "View.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextEdit>

namespace {
// Set with setPlainText, so nothing in it is read as markup.
const QString tutorialText = QStringLiteral(
    "Welcome!\n\n"
    "Pick a routine on the main screen and tap its card to start. Tap START, do the exercise shown and "
    "tap Done, or start the timer for a timed exercise.\n\n"
    "After each exercise you rest. The ring counts the rest down; you may skip it. Pick how many "
    "repetitions or seconds you really did.\n\n"
    "When all cycles are done, save the workout. Your progress, the calendar of workout days, your "
    "weight and your body measurements are in the right menu.\n\n"
    "Create your own routines from the left menu with Custom Workouts.");
}

TutorialVC::TutorialVC(QObject *parent)
    : ViewController(parent)
{
}

void TutorialVC::viewDidLoad()
{
    QWidget *root = view();
    m_myTextView = new QTextEdit(root);
    m_myTextView->setReadOnly(true);
    m_myTextView->setPlainText(tutorialText);
    m_myTextView->setFont(Font::named(QStringLiteral("Helvetica"), 16));
    m_myTextView->setFrameShape(QFrame::NoFrame);
    m_myTextView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: white; }"));
    // Ten pixels in on each side: a 320 by 480 root gives a 300 by 460 text view at (10,10).
    m_myTextView->setGeometry(root->rect().adjusted(10, 10, -10, -10));
    StatusBar::setScrollsToTop(m_myTextView, true);
    PanelButtons::installRightButton(this, [this] { openRightMenu(); });
    static_cast<View *>(root)->setBackgroundColor(Credits::background);
    // Without this filter the text view would keep the root's size at load and never follow later
    // resizes.
    root->installEventFilter(this);
}

bool TutorialVC::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        m_myTextView->setGeometry(view()->rect().adjusted(10, 10, -10, -10));
        viewDidLayoutSubviews();
    }
    // The filter never consumes the event, so the root still gets its own resize.
    return ViewController::eventFilter(watched, event);
}

void TutorialVC::viewDidLayoutSubviews()
{
    // Both scroll bars go to 0, which is the start of the text.
    m_myTextView->verticalScrollBar()->setValue(0);
    m_myTextView->horizontalScrollBar()->setValue(0);
}

void TutorialVC::openRightMenu()
{
    PanelButtons::openRightPanel(this);
}
