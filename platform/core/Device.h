#pragma once

#include <QSize>
#include <QString>

// The device the window stands for. An idiom of none counts as a phone.
class Device
{
public:
    enum class Idiom { Unspecified, Phone, Pad };

    static Idiom idiom();
    static void setIdiom(Idiom idiom);
    static bool isPad() { return idiom() == Idiom::Pad; }
    // Screen size in points: phone 320 x 568, tablet 768 x 1024.
    static QSize screenSize();
    static QString systemVersion();
    static void setSystemVersion(const QString &version);
};
