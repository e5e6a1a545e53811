#include "ArchivedArray.h"

#include <QDataStream>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace {
constexpr quint32 magic = 0x54414131; // "TAA1"
constexpr quint16 version = 1;
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

enum Tag : quint8 { Empty = 0, Text = 1, Integer = 2, Real = 3, Date = 4 };
} // namespace

namespace {
// Writes one entry; false for a value of a kind that cannot be archived.
bool writeEntry(QDataStream &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        out << quint8(Empty);
        return true;
    case QMetaType::QString:
        out << quint8(Text) << value.toString();
        return true;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out << quint8(Integer) << value.toLongLong();
        return true;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        out << quint8(Integer) << value.toLongLong();
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        out << quint8(Real) << value.toDouble();
        return true;
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            out << quint8(Empty);
        else
            out << quint8(Date) << date.toMSecsSinceEpoch();
        return true;
    }
    default:
        return false;
    }
}

constexpr qsizetype headerSize = 4 + 2 + 4; // magic, version, count

quint32 bigEndian32(const char *p)
{
    return quint32(quint8(p[0])) << 24 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 8
        | quint32(quint8(p[3]));
}

void setCount(QByteArray *archive, quint32 count)
{
    (*archive)[6] = char(count >> 24);
    (*archive)[7] = char(count >> 16);
    (*archive)[8] = char(count >> 8);
    (*archive)[9] = char(count);
}

qint64 bigEndian64(const char *p)
{
    return qint64(quint64(bigEndian32(p)) << 32 | bigEndian32(p + 4));
}

// Steps over the entries when the data is an archive that unarchive() reads whole,
// and gives their number; each entry is made and added to the list when one is given.
// Read straight from the bytes: a QDataStream costs several device reads per entry,
// and a history holds thousands.
std::optional<quint32> readEntries(const QByteArray &data, QVariantList *entries)
{
    const qsizetype size = data.size();
    const char *bytes = data.constData();
    if (size < headerSize || bigEndian32(bytes) != magic
        || (quint16(quint8(bytes[4])) << 8 | quint8(bytes[5])) != version)
        return std::nullopt;
    const quint32 count = bigEndian32(bytes + 6);
    // Every entry takes at least its tag byte, so a count beyond the data is damage.
    if (count > quint32(size))
        return std::nullopt;
    if (entries)
        entries->reserve(count);
    QHash<QByteArrayView, QString> texts;
    qsizetype at = headerSize;
    for (quint32 i = 0; i < count; ++i) {
        if (at >= size)
            return std::nullopt;
        const quint8 tag = quint8(bytes[at++]);
        switch (tag) {
        case Empty:
            if (entries)
                entries->append(QVariant());
            break;
        case Text: {
            if (size - at < 4)
                return std::nullopt;
            const quint32 length = bigEndian32(bytes + at);
            at += 4;
            if (length == 0xffffffff) { // a null text
                if (entries)
                    entries->append(QString());
                break;
            }
            // Texts are UTF-16: an odd length is damage.
            if ((length & 1) || quint64(size - at) < length)
                return std::nullopt;
            if (entries) {
                // A history repeats a few texts thousands of times: each is made once
                // and shared.
                const QByteArrayView stored(bytes + at, length);
                auto known = texts.constFind(stored);
                if (known == texts.cend()) {
                    QString text = length ? QString(qsizetype(length / 2), Qt::Uninitialized) : QStringLiteral("");
                    qFromBigEndian<char16_t>(bytes + at, length / 2, text.data());
                    known = texts.insert(stored, text);
                }
                entries->append(*known);
            }
            at += length;
            break;
        }
        case Integer:
        case Real:
        case Date: {
            if (size - at < 8)
                return std::nullopt;
            const qint64 number = bigEndian64(bytes + at);
            if (entries) {
                if (tag == Integer)
                    entries->append(number);
                else if (tag == Real)
                    entries->append(std::bit_cast<double>(number));
                else
                    entries->append(QDateTime::fromMSecsSinceEpoch(number, Qt::UTC));
            }
            at += 8;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    if (at != size)
        return std::nullopt;
    return count;
}

// Archives known to read whole, with their number of entries. A history is read by its
// screen, then grows by an entry at a time; checking its years of entries again at each
// entry would make an entry cost what the history's length costs. An archive held here
// shares its bytes with the caller's copy, so neither can change them in place; one
// that does not own its bytes is not held.
class KnownArchives
{
public:
    std::optional<quint32> count(const QByteArray &data) const
    {
        for (const Known &known : m_known) {
            if (!data.isEmpty() && known.data.isSharedWith(data))
                return known.count;
        }
        return std::nullopt;
    }
    // In its own place when it is held already, else in the place of `replacing` when
    // that is held (an array that grew replaces the array it was), else of the oldest.
    void remember(const QByteArray &data, quint32 count, const QByteArray &replacing = {})
    {
        Known held{data, count};
        if (!held.data.data_ptr().d_ptr())
            return;
        auto place = std::find_if(m_known.begin(), m_known.end(),
                                  [&](const Known &known) { return known.data.isSharedWith(data); });
        if (place == m_known.end() && !replacing.isEmpty())
            place = std::find_if(m_known.begin(), m_known.end(),
                                 [&](const Known &known) { return known.data.isSharedWith(replacing); });
        if (place == m_known.end()) {
            place = m_known.begin() + m_next;
            m_next = (m_next + 1) % m_known.size();
        }
        *place = std::move(held);
    }

private:
    struct Known
    {
        QByteArray data;
        quint32 count = 0;
    };
    std::array<Known, 32> m_known; // a user's histories, with room to spare
    size_t m_next = 0;
};

KnownArchives &knownArchives()
{
    static KnownArchives known;
    return known;
}
} // namespace

QByteArray ArchivedArray::archive(const QVariantList &array, bool *ok)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << magic << version << quint32(array.size());
    for (const QVariant &value : array) {
        if (!writeEntry(out, value)) {
            if (ok)
                *ok = false;
            return {};
        }
    }
    if (ok)
        *ok = true;
    return data;
}

std::optional<QByteArray> ArchivedArray::append(const QByteArray &data, const QVariant &value)
{
    std::optional<quint32> count = knownArchives().count(data);
    if (!count)
        count = readEntries(data, nullptr);
    if (!count || *count == std::numeric_limits<quint32>::max())
        return std::nullopt;
    QByteArray appended = data;
    {
        QDataStream out(&appended, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(streamVersion);
        if (!writeEntry(out, value))
            return std::nullopt;
    }
    setCount(&appended, *count + 1);
    knownArchives().remember(appended, *count + 1, data);
    return appended;
}

std::optional<QByteArray> ArchivedArray::addedEntries(const QByteArray &stored, const QByteArray &array)
{
    // Headers of ours alike but for the count, and the entries of `stored` leading `array`.
    if (stored.size() < headerSize || array.size() <= stored.size() || bigEndian32(stored.constData()) != magic
        || std::memcmp(stored.constData(), array.constData(), 6) != 0
        || std::memcmp(stored.constData() + headerSize, array.constData() + headerSize,
                       size_t(stored.size() - headerSize))
            != 0)
        return std::nullopt;
    return array.sliced(stored.size());
}

quint32 ArchivedArray::entryCount(const QByteArray &archive)
{
    return archive.size() < headerSize ? 0 : bigEndian32(archive.constData() + 6);
}

QByteArray ArchivedArray::withAddedEntries(const QByteArray &stored, const QByteArray &entries, quint32 count)
{
    QByteArray archive;
    archive.reserve(stored.size() + entries.size());
    archive.append(stored).append(entries);
    // Without a header of its own the result is no archive, and reads as none.
    if (stored.size() >= headerSize)
        setCount(&archive, count);
    return archive;
}

std::optional<QVariantList> ArchivedArray::unarchive(const QByteArray &data)
{
    QVariantList array;
    const std::optional<quint32> count = readEntries(data, &array);
    if (!count)
        return std::nullopt;
    knownArchives().remember(data, *count);
    return array;
}
