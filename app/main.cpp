#include "Application.h"
#include "Device.h"
#include "FileLocations.h"
#include "Services.h"

#include <QApplication>
#include <QDesktopServices>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    // Two switches for trying the app out: where its data lives, and the tablet form.
    const QByteArray home = qgetenv("TRELVO_HOME");
    if (!home.isEmpty())
        FileLocations::setDataRoot(QString::fromLocal8Bit(home));
    if (qgetenv("TRELVO_IDIOM") == "tablet")
        Device::setIdiom(Device::Idiom::Pad);
    UrlOpener::setHandler([](const QUrl &url) { return QDesktopServices::openUrl(url); });

    Application application;
    application.launch();
    return app.exec();
}
