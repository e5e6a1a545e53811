#pragma once

#include <QtGlobal>

#include <QString>

class PopupCard;

// Told when a popup card has come in and when it has gone.
class PopupCardDelegate
{
public:
    virtual ~PopupCardDelegate() = default;
    virtual void popupControllerDidPresent(PopupCard *card) { Q_UNUSED(card) }
    virtual void popupControllerDidDismiss(PopupCard *card, const QString &buttonTitle)
    {
        Q_UNUSED(card)
        Q_UNUSED(buttonTitle)
    }
};
