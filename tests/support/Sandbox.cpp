/*
 * Implements Sandbox and PseudoTranslator. The Sandbox constructor points process-wide services at
 * per-test values, and the destructor resets them.
 */
#include "Sandbox.h"

#include "Animation.h"
#include "Bundle.h"
#include "Calendar.h"
#include "Clock.h"
#include "FileLocations.h"
#include "Log.h"
#include "Services.h"
#include "UserDefaults.h"
#include "VirtualClock.h"

#include <QCoreApplication>

QString PseudoTranslator::translate(const char *context, const char *sourceText, const char *,
                                    int) const
{
    // An empty result tells Qt this translator has no text for that context.
    if (qstrcmp(context, "Localizable") != 0)
        return {};
    return QLatin1Char('[') + QString::fromUtf8(sourceText) + QLatin1Char(']');
}

Sandbox::Sandbox()
    : Sandbox(Options())
{
}

Sandbox::Sandbox(const Options &options)
{
    // The data root is the temporary directory, which is removed with m_dir.
    FileLocations::setDataRoot(m_dir.path());
    UserDefaults::resetAll();
    Bundle::setBundleIdentifier(options.edition);
    Bundle::setResourceRoot({});
    Device::setIdiom(options.idiom);
    Calendar::setTimeZone(QTimeZone::utc());
    // A scale of 0 is used so animations take no time.
    Animation::setScale(0);
    m_clock = std::make_unique<VirtualClock>(options.start);
    Clock::install(m_clock.get());
    // The sink and the URL handler capture this, so the destructor clears both before the members
    // they append to go away.
    Log::setSink([this](const QString &line) { m_log.append(line); });
    UrlOpener::setHandler([this](const QUrl &url) {
        m_urls.append(url);
        // Reports every address as opened, while recording it for openedUrls().
        return true;
    });
    IdleTimer::setDisabled(false);
    if (options.pseudoTranslate) {
        m_translator = std::make_unique<PseudoTranslator>();
        QCoreApplication::installTranslator(m_translator.get());
    }
}

Sandbox::~Sandbox()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    UrlOpener::setHandler({});
    Log::setSink({});
    Clock::install(nullptr);
    UserDefaults::resetAll();
    Bundle::setBundleIdentifier({});
    Bundle::setResourceRoot({});
    Calendar::setTimeZone({});
    Device::setIdiom(Device::Idiom::Phone);
}

void Sandbox::advance(double seconds)
{
    m_clock->advance(seconds);
}
