/*
 * Keeps one list of registrations, each with an id that only grows, and calls the matching
 * handlers synchronously from post; an observer may register the same name more than once and then
 * hears each post once per registration.
 */
#include "NotificationCenter.h"

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void *observer, const QString &name, const void *object,
                                     Handler handler)
{
    m_registrations.append({observer, name, object, std::move(handler), m_nextId++});
}

void NotificationCenter::removeObserver(const void *observer, const QString &name, const void *object)
{
    // With no object given, every registration of the observer for that name goes, whatever object
    // it named.
    m_registrations.removeIf([&](const Registration &r) {
        return r.observer == observer && r.name == name && (!object || r.object == object);
    });
}

void NotificationCenter::removeObserver(const void *observer)
{
    m_registrations.removeIf([&](const Registration &r) { return r.observer == observer; });
}

void NotificationCenter::post(const QString &name, const void *object, const QVariantMap &userInfo)
{
    const Notification notification{name, object, userInfo};
    // Handlers may add or remove observers: walk a snapshot, skipping ones removed meanwhile.
    QList<quint64> due;
    for (const Registration &r : std::as_const(m_registrations))
        if (r.name == name && (!r.object || r.object == object))
            due.append(r.id);
    // Each id is looked up again, so a registration added during the post is not called by it.
    for (quint64 id : due) {
        for (const Registration &r : std::as_const(m_registrations)) {
            if (r.id == id) {
                // Copied so a handler that removes its own registration does not destroy the
                // function it is running in.
                Handler handler = r.handler;
                handler(notification);
                break;
            }
        }
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    int count = 0;
    for (const Registration &r : m_registrations)
        count += r.name == name ? 1 : 0;
    return count;
}
