#include "Log.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApp, "trelvo.app")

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
    qCInfo(lcApp).noquote() << line;
}

void Log::setSink(Sink s)
{
    sink() = std::move(s);
}
