#pragma once

#include "Device.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>

#include <memory>

class VirtualClock;

// Wraps every text of the string table in brackets, so a test sees which texts
// were looked up and which were shown as they stand.
class PseudoTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

// A fresh world for one test: its own data root, empty user defaults, the virtual
// clock, captured log lines and opened addresses, a chosen idiom and edition, and
// animations of zero length. Everything is put back when it goes.
class Sandbox
{
public:
    struct Options
    {
        Device::Idiom idiom = Device::Idiom::Phone;
        QString edition = QStringLiteral("Ixor.Trelvo");
        // A fixed local time: mid-morning, so a test has hours before midnight.
        QDateTime start = QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC);
        bool pseudoTranslate = false;
    };

    Sandbox();
    explicit Sandbox(const Options &options);
    ~Sandbox();

    QString dataRoot() const { return m_dir.path(); }
    VirtualClock &clock() { return *m_clock; }
    void advance(double seconds);
    const QStringList &logLines() const { return m_log; }
    void clearLog() { m_log.clear(); }
    const QList<QUrl> &openedUrls() const { return m_urls; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<PseudoTranslator> m_translator;
    QStringList m_log;
    QList<QUrl> m_urls;
};
