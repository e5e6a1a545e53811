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
    static UserDefaults &standard();
    // A named suite; nullptr for a name that cannot be a file name.
    static UserDefaults *suite(const QString &name);
    // Forgets every loaded suite, so the next request reads the files again (tests).
    static void resetAll();

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    void setValue(const QString &key, const QVariant &value);
    void removeObject(const QString &key);
    bool synchronize();
    QString filePath() const { return m_path; }

private:
    explicit UserDefaults(const QString &path);
    void load();

    QString m_path;
    QVariantMap m_values;
};
