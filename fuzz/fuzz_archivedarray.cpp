// The archived arrays of the store (the user's weight and body histories, an exercise's
// muscles) from any bytes: damage reads as no array, and an array that reads is
// archived again to the very same bytes.

#include "FuzzWorld.h"

#include "ArchivedArray.h"

#include <QDateTime>

#include <limits>

QList<QByteArray> fuzzSeeds()
{
    const QDateTime date(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC);
    return {ArchivedArray::archive({}),
            ArchivedArray::archive({QStringLiteral("72"), QStringLiteral("5"), QString(), QString("")}),
            ArchivedArray::archive({date, date.addDays(1)}),
            ArchivedArray::archive({QVariant(), 3, std::numeric_limits<qint64>::min(), 2.5, true,
                                    QStringLiteral("Chest")})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QVariantList> array = ArchivedArray::unarchive(bytes);
    if (!array)
        return 0;
    bool ok = false;
    const QByteArray again = ArchivedArray::archive(*array, &ok);
    if (!ok || again != bytes)
        qFatal("An archive of %d entries does not archive again as it was read", int(array->size()));
    return 0;
}
