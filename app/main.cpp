#include "Application.h"
#include "Device.h"
#include "FileLocations.h"
#include "Services.h"
#include "StopPoint.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QDesktopServices>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    // A desktop that logs out while the app starts ends it as it would end it later.
    TerminationSignals::install();
    StopPoint::reached("main");
    // Every file and folder the app makes (store, journals, backups, defaults) is
    // readable by the user alone.
    umask(S_IRWXG | S_IRWXO);
    QApplication app(argc, argv);

    // Two switches for trying the app out: where its data lives, and the tablet form.
    const QByteArray home = qgetenv("TRELVO_HOME");
    if (!home.isEmpty())
        FileLocations::setDataRoot(QString::fromLocal8Bit(home));
    if (qgetenv("TRELVO_IDIOM") == "tablet")
        Device::setIdiom(Device::Idiom::Pad);
    UrlOpener::setHandler([](const QUrl &url) { return QDesktopServices::openUrl(url); });

    return Application::run();
}
