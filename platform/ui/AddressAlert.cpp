/*
 * Shows an alert for an address the desktop could not open: the address becomes the alert's
 * selectable text, under a localized title and message, with an OK button that closes it.
 */
#include "AddressAlert.h"

#include "AlertView.h"
#include "Services.h"
#include "StringTable.h"
#include "ViewController.h"

namespace {
AlertView *show(ViewController *screen, const QString &message, const QString &address)
{
    auto *alert = new AlertView;
    alert->setSelectableText(address);
    alert->showOver(screen, localized(QStringLiteral("Could Not Open")), message, localized(QStringLiteral("OK")));
    return alert;
}
} // namespace

bool AddressAlert::open(ViewController *screen, const QUrl &url)
{
    // The alert is shown only when the url opener reports failure; the caller gets false and can
    // stop there.
    if (UrlOpener::openURL(url))
        return true;
    showNotOpened(screen, url.toString());
    return false;
}

AlertView *AddressAlert::showNotOpened(ViewController *screen, const QString &address)
{
    return show(screen, localized(QStringLiteral("No browser could open this address. Copy it to open it yourself:")),
                address);
}

AlertView *AddressAlert::showMailNotSent(ViewController *screen, const QString &address)
{
    return show(screen, localized(QStringLiteral("No mail client could be opened. You can write to this address:")),
                address);
}
