/*
 * Keeps each suite's values in memory, loaded once from its JSON file when the suite is first
 * asked for, and writes the whole file again after each change unless a batch is open. Values go
 * through toJson and fromJson, which carry dates as one-key objects and turn whole numbers back
 * into integers. Suites live in one static map keyed by name, and the batch count is shared by all
 * of them, so one batch defers the writes of every suite.
 */
#include "UserDefaults.h"

#include "Bundle.h"
#include "Clock.h"
#include "FileLocations.h"
#include "Log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <map>
#include <memory>


namespace {
// JSON has no dates: a date is kept as an object with this one key.
const QString dateKey = QStringLiteral("$date");

QJsonValue toJson(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        // Stored in UTC with milliseconds and read back in local time.
        return QJsonObject{{dateKey, value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant &element : value.toList())
            array.append(toJson(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    default:
        return QJsonValue::fromVariant(value);
    }
}

QVariant fromJson(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // A JSON number that is whole and below 9e15 comes back as an integer, inside the range a
        // double holds exactly: 3.0 reads as 3, while 2.5 and 1e16 stay doubles.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return qlonglong(number);
        return number;
    }
    if (value.isArray()) {
        QVariantList list;
        for (const QJsonValue &element : value.toArray())
            list.append(fromJson(element));
        return list;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Any stored map whose only key is "$date" reads back as a date.
        if (object.size() == 1 && object.contains(dateKey))
            return QDateTime::fromString(object.value(dateKey).toString(), Qt::ISODateWithMs)
                .toLocalTime();
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    return value.toVariant();
}

std::map<QString, std::unique_ptr<UserDefaults>> &suites()
{
    static std::map<QString, std::unique_ptr<UserDefaults>> map;
    return map;
}

int openBatches = 0;

} // namespace

UserDefaults::Batch::Batch()
{
    ++openBatches;
}

UserDefaults::Batch::~Batch()
{
    end();
}

bool UserDefaults::Batch::end()
{
    if (m_ended)
        return true;
    m_ended = true;
    // Only the outermost batch writes; inner ones just lower the count.
    if (--openBatches > 0)
        return true;
    bool written = true;
    QStringList folders;
    for (const auto &[name, defaults] : suites()) {
        if (!defaults->m_changed)
            continue;
        // Written first and combined after, so one failed suite does not keep the others from
        // being written.
        written = defaults->write() && written;
        const QString folder = QFileInfo(defaults->m_path).path();
        // Suites in one folder share a single sync.
        if (!folders.contains(folder))
            folders << folder;
    }
    // What the batch stood for may be acted on as soon as it ends (a store replaced
    // by its migrated copy): its values must be on disk by then.
    for (const QString &folder : std::as_const(folders))
        written = FileLocations::syncFolder(folder) && written;
    return written;
}

UserDefaults::UserDefaults(const QString &path)
    : m_path(path)
{
    load();
}

UserDefaults &UserDefaults::standard()
{
    return *suite(Bundle::bundleIdentifier());
}

UserDefaults *UserDefaults::suite(const QString &name)
{
    if (!Bundle::isSafeName(name))
        return nullptr;
    // The slot is made on first use, so each name is loaded from its file once until resetAll.
    auto &slot = suites()[name];
    if (!slot)
        slot.reset(new UserDefaults(FileLocations::preferencesDirectory() + QLatin1Char('/') + name
                                    + QStringLiteral(".json")));
    return slot.get();
}

void UserDefaults::resetAll()
{
    suites().clear();
}

void UserDefaults::load()
{
    QFile file(m_path);
    // No file yet: the suite starts empty.
    if (!file.exists())
        return;
    QJsonParseError error{};
    QJsonDocument document;
    // A file that cannot be opened leaves the document empty and is handled like a damaged one.
    if (file.open(QIODevice::ReadOnly))
        document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (document.isObject() && error.error == QJsonParseError::NoError) {
        m_values = fromJson(document.object()).toMap();
        return;
    }
    // Keep a damaged file for inspection instead of overwriting it with the next set; a
    // run that may not write leaves it where it is.
    if (FileLocations::isReadOnly())
        return;
    // The new name carries the clock's time to the second.
    const QString aside = m_path + QStringLiteral(".damaged-")
        + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(m_path, aside);
    Log::write(QStringLiteral("User defaults file %1 could not be read; moved to %2")
                   .arg(m_path, aside));
}

QVariant UserDefaults::value(const QString &key) const
{
    return m_values.value(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    // An invalid QVariant means removal.
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    m_values.insert(key, value);
    m_changed = true;
    synchronize();
}

void UserDefaults::removeObject(const QString &key)
{
    // Only a key that was there marks a change, so removing a missing key writes nothing.
    if (m_values.remove(key)) {
        m_changed = true;
        synchronize();
    }
}

bool UserDefaults::synchronize()
{
    // Inside a batch nothing is written; the change waits for the batch to end.
    if (!m_changed || openBatches > 0)
        return true;
    return write();
}

bool UserDefaults::write()
{
    // Kept in memory for this run only.
    if (FileLocations::isReadOnly())
        return false;
    // The whole map is written each time, not just the changed key.
    const QByteArray bytes = QJsonDocument(toJson(m_values).toObject()).toJson();
    QSaveFile file(m_path);
    // The new file replaces the old one only once all of it is on disk: a save file
    // commits whatever its buffer's last flush left, an empty file on a full disk.
    QString failure;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        failure = file.errorString();
    else if (::fsync(file.handle()) != 0)
        failure = qt_error_string(errno);
    else if (!file.commit())
        failure = file.errorString();
    // m_changed stays set, so the next set, synchronize or batch end tries the whole file again.
    if (!failure.isEmpty()) {
        file.cancelWriting();
        Log::write(QStringLiteral("[ERROR] User defaults file %1 could not be written (%2); it keeps its last values")
                       .arg(m_path, failure));
        return false;
    }
    m_changed = false;
    return true;
}
