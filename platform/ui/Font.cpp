#include "Font.h"

#include "LaunchWork.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>

#include <cmath>
#include <future>

namespace {
// The font system's setup, begun on a worker by setUpAhead.
struct SetUpAhead
{
    bool started = false;
    std::promise<QStringList> listed;
    std::future<QStringList> families;
};

SetUpAhead &fontSetUp()
{
    static SetUpAhead setUp;
    return setUp;
}

QString sansSerifAmong(const QStringList &installed)
{
    for (const char *family : {"Helvetica Neue", "Helvetica", "Nimbus Sans", "Liberation Sans", "Arimo",
                               "DejaVu Sans", "Noto Sans"}) {
        if (installed.contains(QLatin1String(family)))
            return QString::fromLatin1(family);
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The installed families, listed once: by the worker of setUpAhead, when there is one.
const QStringList &installedFamilies()
{
    static const QStringList families = [] {
        std::future<QStringList> &listing = fontSetUp().families;
        return listing.valid() ? listing.get() : QFontDatabase::families();
    }();
    return families;
}

// An installed sans-serif family, chosen once.
QString installedSansSerif()
{
    static const QString chosen = sansSerifAmong(installedFamilies());
    return chosen;
}

// The family when it is installed, else an installed sans-serif one: text never sends
// the font system searching for a substitute. Looked up in the installed families as
// they stand; asking the font system whether it has a family has it resolve aliases,
// which is that search.
QString installedFamily(const QString &family)
{
    static QHash<QString, QString> families;
    auto known = families.constFind(family);
    if (known != families.cend())
        return *known;
    const QString use =
        installedFamilies().contains(family, Qt::CaseInsensitive) ? family : installedSansSerif();
    families.insert(family, use);
    return use;
}

QFont sized(const QString &family, double size, QFont::Weight weight, bool italic = false)
{
    QFont font(installedFamily(family));
    font.setPixelSize(qMax(1, int(std::lround(size))));
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}
} // namespace

void Font::setUpAhead()
{
    SetUpAhead &setUp = fontSetUp();
    if (setUp.started)
        return;
    setUp.started = true;
    setUp.families = setUp.listed.get_future();
    LaunchWork::start([&setUp] {
        const QStringList installed = QFontDatabase::families();
        setUp.listed.set_value(installed);
        // The first text of the process also sets up what every font shares; a font
        // measured here does that. The font engines themselves are each thread's own.
        QFont font(sansSerifAmong(installed));
        font.setPixelSize(17);
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Trelvo"));
    });
}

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
