/*
 * Makes plain-text bar buttons in the bar's tint, and gets the button back out of such an item.
 */
#include "PlainBarButton.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "NavigationBar.h"

namespace PlainBarButton {

BarButtonItem *make(const QString &title, std::function<void()> action)
{
    auto *button = new Button(title);
    button->setFont(Font::named(QStringLiteral("HelveticaNeue"), 16));
    button->setTitleColor(NavigationBar::appearance().tintColor);
    // Fixed at the text's width plus 8 and a height of 30, so the bar cannot stretch it.
    button->setFixedSize(button->sizeHint().width() + 8, 30);
    // The button is the connection's context, so the moved-in action is dropped along with the
    // button.
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] { action(); });
    return new BarButtonItem(button);
}

Button *buttonOf(BarButtonItem *item)
{
    // Null for a null item or for one whose custom view is not a Button.
    return item ? qobject_cast<Button *>(item->customView()) : nullptr;
}

} // namespace PlainBarButton
