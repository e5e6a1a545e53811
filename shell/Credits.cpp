/*
 * Shows the credits screen: the view gets a fixed dark background and a centred label listing the
 * credited people one per line. A "Back" button in the left slot of the navigation item calls
 * backAction, which dismisses the screen with animation.
 */
#include "Credits.h"

#include "BarButtonItem.h"
#include "Bundle.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "StringTable.h"
#include "View.h"

const QColor Credits::background(22, 27, 44);

Credits::Credits(QObject *parent)
    : ViewController(parent)
{
}

void Credits::viewDidLoad()
{
    setTitle(localized(QStringLiteral("Credits")));
    static_cast<View *>(view())->setBackgroundColor(background);

    m_label = new Label(view());
    m_label->setGeometry(10, 100, 300, 200);
    m_label->setNumberOfLines(0);
    m_label->setTextColor(Qt::white);
    m_label->setFont(Font::named(QStringLiteral("BradleyHandITCTT-Bold"), 21));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(Bundle::creditedPeople().join(QLatin1Char('\n')));

    auto *back = new Button(localized(QStringLiteral("Back")));
    // The button's title takes the navigation bar's tint colour, so it matches the bar's other
    // buttons.
    back->setTitleColor(NavigationBar::appearance().tintColor);
    back->setFixedSize(60, 30);
    connect(back, &QAbstractButton::clicked, this, &Credits::backAction);
    // Once wrapped in a BarButtonItem, the button is owned by the navigation item rather than by
    // this view.
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
}

void Credits::backAction()
{
    dismissViewController(true);
}
