#include "ArchivedArray.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

namespace {
constexpr quint32 magic = 0x54414131; // "TAA1"
constexpr quint16 version = 1;
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

enum Tag : quint8 { Empty = 0, Text = 1, Integer = 2, Real = 3, Date = 4 };
} // namespace

QByteArray ArchivedArray::archive(const QVariantList &array, bool *ok)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << magic << version << quint32(array.size());
    for (const QVariant &value : array) {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            out << quint8(Empty);
            break;
        case QMetaType::QString:
            out << quint8(Text) << value.toString();
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            out << quint8(Integer) << value.toLongLong();
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
                if (ok)
                    *ok = false;
                return {};
            }
            out << quint8(Integer) << value.toLongLong();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            out << quint8(Real) << value.toDouble();
            break;
        case QMetaType::QDateTime: {
            const QDateTime date = value.toDateTime();
            if (!date.isValid())
                out << quint8(Empty);
            else
                out << quint8(Date) << date.toMSecsSinceEpoch();
            break;
        }
        default:
            if (ok)
                *ok = false;
            return {};
        }
    }
    if (ok)
        *ok = true;
    return data;
}

std::optional<QVariantList> ArchivedArray::unarchive(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    QDataStream in(data);
    in.setVersion(streamVersion);
    quint32 readMagic = 0;
    quint16 readVersion = 0;
    quint32 count = 0;
    in >> readMagic >> readVersion >> count;
    // Every entry takes at least its tag byte, so a count beyond the data is damage.
    if (in.status() != QDataStream::Ok || readMagic != magic || readVersion != version
        || count > quint32(data.size()))
        return std::nullopt;
    QVariantList array;
    array.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        quint8 tag = 0;
        in >> tag;
        switch (tag) {
        case Empty:
            array.append(QVariant());
            break;
        case Text: {
            QString text;
            in >> text;
            array.append(text);
            break;
        }
        case Integer: {
            qint64 number = 0;
            in >> number;
            array.append(number);
            break;
        }
        case Real: {
            double number = 0;
            in >> number;
            array.append(number);
            break;
        }
        case Date: {
            qint64 msecs = 0;
            in >> msecs;
            array.append(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
            break;
        }
        default:
            return std::nullopt;
        }
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    return array;
}
