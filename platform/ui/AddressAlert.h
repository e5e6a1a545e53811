#pragma once

#include <QString>
#include <QUrl>

class AlertView;
class ViewController;

// When the desktop cannot open an address (no browser, no mail client), the user is told
// so over the screen in a styled alert that shows the address, selectable, for copying.
namespace AddressAlert {
// Hands a web address to the url opener; when it could not be opened, shows the alert
// and answers false.
bool open(ViewController *screen, const QUrl &url);
// The alert for a web address.
AlertView *showNotOpened(ViewController *screen, const QString &address);
// The alert for a mail that no mail client took; the address is the recipient's.
AlertView *showMailNotSent(ViewController *screen, const QString &address);
} // namespace AddressAlert
