#include "Log.h"

#include <QLoggingCategory>

// Warning as the default level: a store save alone writes a line, and the terminal of
// a user who did not ask for them should stay quiet.
Q_LOGGING_CATEGORY(lcApp, "trelvo.app", QtWarningMsg)

namespace {
Log::Sink &sink()
{
    static Log::Sink s;
    return s;
}
} // namespace

void Log::write(const QString &line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    if (line.startsWith(QLatin1String("[ERROR]")))
        qCWarning(lcApp).noquote() << line;
    else
        qCInfo(lcApp).noquote() << line;
}

void Log::setSink(Sink s)
{
    sink() = std::move(s);
}
