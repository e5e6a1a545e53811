#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The standard user defaults and named suites (app groups). Values are texts,
// numbers, dates, arrays and dictionaries; each set writes the suite's JSON file
// atomically, so nothing set is lost when the process ends.
class UserDefaults
{
public:
    // While one is alive, sets and synchronize() change the values in memory only; the
    // last one to end writes each changed suite once. For a run of sets that belong
    // together, where a write per set would cost more than the work itself.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        // Ends the batch now: false when a suite it changed could not be written.
        bool end();

    private:
        bool m_ended = false;
    };

    static UserDefaults &standard();
    // A named suite; nullptr for a name that cannot be a file name.
    static UserDefaults *suite(const QString &name);
    // Forgets every loaded suite, so the next request reads the files again (tests).
    static void resetAll();

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    void setValue(const QString &key, const QVariant &value);
    void removeObject(const QString &key);
    // Writes the file when a value changed since its last write. False when it could
    // not be written whole (a full disk): the file keeps its last values, and the
    // changes wait for the next write.
    bool synchronize();
    QString filePath() const { return m_path; }

private:
    explicit UserDefaults(const QString &path);
    void load();
    bool write();

    QString m_path;
    QVariantMap m_values;
    bool m_changed = false;
};
