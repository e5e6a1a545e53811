#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

struct Notification
{
    QString name;
    const void *object = nullptr;
    QVariantMap userInfo;
};

// Posts named notifications to the observers registered for them, synchronously.
// An observer registered with an object hears only posts from that object; one
// registered without hears every post of the name.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    void addObserver(const void *observer, const QString &name, const void *object, Handler handler);
    void removeObserver(const void *observer, const QString &name, const void *object = nullptr);
    void removeObserver(const void *observer);
    void post(const QString &name, const void *object = nullptr, const QVariantMap &userInfo = {});
    int observerCount(const QString &name) const;

private:
    struct Registration
    {
        const void *observer;
        QString name;
        const void *object;
        Handler handler;
        quint64 id;
    };
    QList<Registration> m_registrations;
    quint64 m_nextId = 0;
};
