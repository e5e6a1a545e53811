#include "Font.h"

#include <cmath>

namespace {
QFont sized(const QString &family, double size, QFont::Weight weight, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(qMax(1, int(std::lround(size))));
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}
} // namespace

QFont Font::named(const QString &name, double size)
{
    // "Family-Style": the family in front of the dash, the weight from the style.
    QString family = name.section(QLatin1Char('-'), 0, 0);
    const QString style = name.section(QLatin1Char('-'), 1).toLower();
    if (family == QLatin1String("HelveticaNeue"))
        family = QStringLiteral("Helvetica Neue");
    QFont::Weight weight = QFont::Normal;
    if (style.contains(QLatin1String("bold")))
        weight = QFont::Bold;
    else if (style.contains(QLatin1String("medium")))
        weight = QFont::Medium;
    else if (style.contains(QLatin1String("light")))
        weight = QFont::Light;
    else if (style.contains(QLatin1String("thin")))
        weight = QFont::Thin;
    QFont font = sized(family, size, weight, style.contains(QLatin1String("italic")));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont Font::system(double size)
{
    return named(QStringLiteral("Helvetica Neue"), size);
}

QFont Font::boldSystem(double size)
{
    QFont font = system(size);
    font.setWeight(QFont::Bold);
    return font;
}
