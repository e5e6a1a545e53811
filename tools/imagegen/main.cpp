// Draws the pictures of the bundle: one pictogram per exercise image that any exercise
// seed file names, coloured by the exercise's main muscle, the picture "640" shown
// over the main screen while the catalogue is imported, and the icons of the buttons and
// the side menus. The PNGs are committed; the app build does not run this. To remake
// them after changing a seed file or a pose:
//
//   cmake -S . -B build -G Ninja -DTRELVO_BUILD_TOOLS=ON
//   cmake --build build --target imagegen
//   build/tools/imagegen/imagegen resources/bundle [--sheet /tmp/sheet.png]
//
// --sheet also writes the pictograms on one labelled sheet, for reviewing the set
// (--only a,b,... limits the sheet to some pictures and shows them larger).

#include "Icons.h"
#include "Pictogram.h"
#include "Poses.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QTextStream>

namespace {

constexpr int pictogramSize = 200;
constexpr int splashSize = 640;

// Soft colours by main muscle: one family per part of the body.
QColor muscleColour(const QString &muscle)
{
    // The map is built once on the first call. Muscles of one body part share one colour.
    static const QMap<QString, QColor> colours = {
        {"Chest", QColor(0xa8, 0xc8, 0xf0)},
        {"Triceps", QColor(0xcd, 0xbd, 0xf2)},
        {"Biceps", QColor(0xcd, 0xbd, 0xf2)},
        {"Forearms", QColor(0xcd, 0xbd, 0xf2)},
        {"Shoulders", QColor(0xf6, 0xc1, 0xd3)},
        {"Abs", QColor(0xff, 0xd6, 0xa0)},
        {"Obliques", QColor(0xff, 0xd6, 0xa0)},
        {"Lower Back", QColor(0x9f, 0xdc, 0xcb)},
        {"Upper Back", QColor(0x9f, 0xdc, 0xcb)},
        {"Lats", QColor(0x9f, 0xdc, 0xcb)},
        {"Trapezius", QColor(0x9f, 0xdc, 0xcb)},
        {"Quadriceps", QColor(0xbe, 0xe3, 0xa0)},
        {"Hamstrings", QColor(0xbe, 0xe3, 0xa0)},
        {"Glutes", QColor(0xbe, 0xe3, 0xa0)},
        {"Calves", QColor(0xbe, 0xe3, 0xa0)},
        {"Adductors", QColor(0xbe, 0xe3, 0xa0)},
        {"Cardiovascular", QColor(0xf8, 0xb4, 0xaa)},
    };
    // An unknown muscle yields a default-constructed QColor, which is invalid; main tests for that
    // with isValid.
    return colours.value(muscle);
}

// name is the imagePng value. It serves as the key into the poses, the PNG file stem and the sheet
// label.
struct Picture
{
    QString name;
    QString muscle;
};

// Each seed file is a JSON array of exercise objects. Because the map is keyed by image name, an
// image named by several exercises appears once, and the file read last under name order sets its
// muscle. A file that does not parse as an array adds nothing.
QList<Picture> namedPictures(const QDir &bundle, QTextStream &err)
{
    QMap<QString, QString> muscles;
    const QStringList files = bundle.entryList({QStringLiteral("exercise*.json")}, QDir::Files, QDir::Name);
    for (const QString &fileName : files) {
        QFile file(bundle.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly)) {
            err << "cannot read " << fileName << "\n";
            continue;
        }
        for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonObject exercise = value.toObject();
            muscles.insert(exercise.value("imagePng").toString(),
                           exercise.value("mainMuscle").toArray().first().toString());
        }
    }
    QList<Picture> pictures;
    for (auto it = muscles.cbegin(); it != muscles.cend(); ++it)
        pictures.append({it.key(), it.value()});
    return pictures;
}

QImage drawSplash(const QString &title)
{
    QImage image(splashSize, splashSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // After this scaling, 0..100 spans the 640 pixels, which matches the units used for the
    // figure's area.
    p.scale(splashSize / 100.0, splashSize / 100.0);

    const QColor top(0x23, 0x30, 0x4a);
    const QColor bottom(0x3a, 0x5a, 0x8a);
    QLinearGradient fill(0, 0, 0, 100);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, 100, 100), fill);

    // A ring of the muscle colours behind the figure.
    const QList<QColor> ring = {muscleColour("Chest"), muscleColour("Abs"), muscleColour("Quadriceps"),
                                muscleColour("Shoulders"), muscleColour("Upper Back"),
                                muscleColour("Cardiovascular")};
    const QPointF centre(50, 40);
    for (int i = 0; i < ring.size(); ++i) {
        p.setPen(QPen(ring.at(i), 3.2, Qt::SolidLine, Qt::FlatCap));
        // With six colours each gets 60 degrees. Each arc starts 4 degrees into its share and
        // spans 52, leaving 8-degree gaps. Qt takes angles in sixteenths of a degree counted from
        // three o'clock. For example, i = 1 runs from 154 to 206 degrees.
        const int span = 360 / ring.size();
        p.drawArc(QRectF(centre.x() - 27, centre.y() - 27, 54, 54), (90 + i * span) * 16 + 4 * 16,
                  (span - 8) * 16);
    }
    // The gradient's bottom colour is passed as the background, and grow lets the figure fill the
    // box beyond its natural size.
    paintFigure(p, splashPose(), Qt::white, bottom, QRectF(31, 19, 38, 42), true);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(13);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 72, 100, 18), Qt::AlignCenter, title);
    return image;
}

QImage drawSheet(const QList<Picture> &pictures, const QMap<QString, QImage> &images, int tile)
{
    // Large tiles get 5 columns and small ones 10. Each row is 14 pixels taller than a tile to
    // hold the label. For example, 23 pictures in 10 columns need (23 + 9) / 10 = 3 rows.
    const int columns = tile > 150 ? 5 : 10;
    const int rows = (pictures.size() + columns - 1) / columns;
    QImage sheet(columns * tile, rows * (tile + 14), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    p.setFont(font);
    for (int i = 0; i < pictures.size(); ++i) {
        const QRect cell((i % columns) * tile, (i / columns) * (tile + 14), tile, tile + 14);
        p.drawImage(QRect(cell.left() + 5, cell.top() + 2, tile - 10, tile - 10),
                    images.value(pictures.at(i).name));
        p.setPen(Qt::black);
        p.drawText(QRect(cell.left(), cell.top() + tile - 8, tile, 12), Qt::AlignCenter,
                   pictures.at(i).name.mid(3));
    }
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets the tool run without a display, unless the caller already chose
    // a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: imagegen <bundle folder> [--sheet file.png] [--title text]\n";
        return 2;
    }
    const QDir bundle(args.at(1));
    // If --sheet is the last argument, value() returns an empty string, so no sheet is written.
    const QString sheetPath = args.contains("--sheet") ? args.value(args.indexOf("--sheet") + 1) : QString();
    const QString title = args.contains("--title") ? args.value(args.indexOf("--title") + 1)
                                                   : QStringLiteral("Trelvo");

    const QHash<QString, Pose> poses = exercisePoses();
    const QList<Picture> pictures = namedPictures(bundle, err);
    QMap<QString, QImage> images;
    int failures = 0;
    for (const Picture &picture : pictures) {
        const QColor colour = muscleColour(picture.muscle);
        // A picture with no pose or no colour is skipped, so the rest are still drawn, and it
        // counts as a failure.
        if (!poses.contains(picture.name) || !colour.isValid()) {
            err << picture.name << ": no pose or no colour for " << picture.muscle << "\n";
            ++failures;
            continue;
        }
        const QImage image = drawPictogram(poses.value(picture.name), colour, pictogramSize);
        images.insert(picture.name, image);
        // For PNG a quality of 0 asks for the strongest compression. This keeps the committed
        // files small.
        if (!image.save(bundle.filePath(picture.name + ".png"), "PNG", 0)) {
            err << "cannot write " << picture.name << ".png\n";
            ++failures;
        }
    }
    if (!drawSplash(title).save(bundle.filePath("640.png"), "PNG", 0)) {
        err << "cannot write 640.png\n";
        ++failures;
    }
    for (const Icon &icon : drawIcons()) {
        if (!icon.image.save(bundle.filePath(icon.name + "@2x.png"), "PNG", 0)) {
            err << "cannot write " << icon.name << "@2x.png\n";
            ++failures;
        }
    }
    if (!sheetPath.isEmpty()) {
        QList<Picture> shown = pictures;
        if (args.contains("--only")) {
            const QStringList only = args.value(args.indexOf("--only") + 1).split(',');
            // The names given to --only are compared without their first three characters,
            // matching the labels.
            shown.removeIf([&only](const Picture &picture) { return !only.contains(picture.name.mid(3)); });
        }
        // The full set uses 110-pixel tiles in 10 columns. A subset chosen with --only uses
        // 210-pixel tiles in 5 columns.
        drawSheet(shown, images, shown.size() == pictures.size() ? 110 : 210).save(sheetPath);
    }
    err << images.size() << " pictograms, the splash and the icons written to " << bundle.path() << "\n";
    // Any skipped or unwritten image makes the exit status 1, even though the other files were
    // written.
    return failures == 0 ? 0 : 1;
}
