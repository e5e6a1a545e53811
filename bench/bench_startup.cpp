// The app's start as a person sees it. Each run is a new process of this program that
// starts the app exactly as its main does, on its own data root, and reports when the
// main screen draws; the parent times every report from the moment it started the
// process. Measured: with a seeded store, process start to the main screen's first
// frame, side by side with a bare Qt window of the same size (the two in turn, and the
// difference run by run); on a first start, the same to the cover's first frame and to
// the list's, and the import between them.
//
// Every seeded run starts from a copy of one data root, so each is the same start:
// the second one, and, apart, the fifth, the first on which the rating question is
// due (it then shows at every start until it is answered).
//
// Each difference is also taken from the moment the application object is made: what
// comes before is the same code in both and varies most from run to run. A third
// window draws only the texts of the app's first frame, each in its font: what the text
// alone costs a Qt program here.
//
//   xvfb-run -a build/bench/bench_startup [runs]      (default 7 runs of each kind)
//
// Without a display the children draw offscreen (and say so).
#include "Application.h"
#include "CenterVC.h"
#include "Figures.h"
#include "FileLocations.h"
#include "Label.h"
#include "NavigationController.h"
#include "Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const char childFlag[] = "--child";
const char bareFlag[] = "--bare";
const char dumpFlag[] = "--dump-texts";
const char textsFlag[] = "--texts";

// Runs from the moment the application object is made: what comes before it is the
// same in the app and in the bare window, and it varies most from run to run.
QElapsedTimer &sinceApplication()
{
    static QElapsedTimer timer;
    return timer;
}

// Called while a frame paints: says so once the frame is drawn and on the screen, with
// the milliseconds since the application object was made.
void reportFrameDrawn(const char *what, bool thenQuit)
{
    QMetaObject::invokeMethod(
        qApp,
        [what, thenQuit] {
            std::printf("%s %.3f\n", what, double(sinceApplication().nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            if (thenQuit)
                QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

// Prints "cover" when the cover first reaches the screen and "list" (then quits) when
// the main screen first draws its cards uncovered. A frame is drawn once every widget
// in it has painted and it has gone to the screen: the report waits for the end of the
// event that paints, which holds both.
class FrameReporter : public QObject
{
public:
    FrameReporter(CenterVC *screen, const QString &textsFile)
        : m_screen(screen)
        , m_textsFile(textsFile)
    {
        if (screen->imageViewOf())
            screen->imageViewOf()->installEventFilter(this);
        screen->myCollectionView()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ImageView *cover = m_screen->imageViewOf();
        const bool covered = cover && cover->isVisible();
        if (watched == cover && !m_coverSeen) {
            m_coverSeen = true;
            reportFrameDrawn("cover", false);
        } else if (watched == m_screen->myCollectionView() && !covered && !m_listSeen
                   && m_screen->myCollectionView()->numberOfItemsInSection(0) > 0) {
            m_listSeen = true;
            if (!m_textsFile.isEmpty())
                writeTexts(m_screen->myCollectionView()->window());
            reportFrameDrawn("list", true);
        }
        return false;
    }

private:
    // The texts the frame shows, each with the font it is drawn in, one a line:
    // family, pixel size, weight, italic, text.
    void writeTexts(QWidget *window) const
    {
        QFile file(m_textsFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        QTextStream out(&file);
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(window))
                continue;
            QFont font = widget->font();
            QString text;
            if (auto *label = qobject_cast<Label *>(widget)) {
                font = label->shownFont();
                text = label->shownText();
            } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                text = button->text();
            }
            text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
            if (!text.trimmed().isEmpty())
                out << font.family() << '\t' << font.pixelSize() << '\t' << font.weight() << '\t'
                    << int(font.italic()) << '\t' << text << '\n';
        }
    }

    CenterVC *m_screen;
    QString m_textsFile;
    bool m_coverSeen = false;
    bool m_listSeen = false;
};

int runChild(int argc, char *argv[], const QString &dataRoot, const QString &textsFile)
{
    QApplication app(argc, argv);
    sinceApplication().start();
    FileLocations::setDataRoot(dataRoot);
    UrlOpener::setHandler([](const QUrl &) { return true; });
    Application application;
    application.launch();
    auto *navigation = qobject_cast<NavigationController *>(application.root()->centerPanel());
    FrameReporter reporter(qobject_cast<CenterVC *>(navigation->topViewController()), textsFile);
    return app.exec();
}

// A window with nothing in it, the size of the app's, that quits after its first frame.
class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_painted)
            return;
        m_painted = true;
        reportFrameDrawn("list", true);
    }

private:
    bool m_painted = false;
};

// A window of the same size that draws the given texts in their fonts.
class TextWindow : public QWidget
{
public:
    explicit TextWindow(const QString &textsFile)
    {
        QFile file(textsFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(QLatin1Char('\t'));
            if (fields.size() < 5)
                continue;
            QFont font(fields[0]);
            font.setPixelSize(fields[1].toInt());
            font.setWeight(QFont::Weight(fields[2].toInt()));
            font.setItalic(fields[3] == QLatin1String("1"));
            m_texts.append({font, fields.mid(4).join(QLatin1Char(' '))});
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_painted)
            return;
        m_painted = true;
        QPainter painter(this);
        int y = 0;
        for (const auto &[font, text] : std::as_const(m_texts)) {
            painter.setFont(font);
            const int line = QFontMetrics(font).height();
            y = y + line > height() ? line : y + line;
            painter.drawText(4, y, text);
        }
        reportFrameDrawn("list", true);
    }

private:
    QList<std::pair<QFont, QString>> m_texts;
    bool m_painted = false;
};

// Shows the window at the app's size until it reports its first frame.
int runWindow(QWidget &window)
{
    window.resize(320, 568);
    window.show();
    return QApplication::exec();
}

int runTexts(int argc, char *argv[], const QString &textsFile)
{
    QApplication app(argc, argv);
    sinceApplication().start();
    TextWindow window(textsFile);
    return runWindow(window);
}

int runBare(int argc, char *argv[])
{
    QApplication app(argc, argv);
    sinceApplication().start();
    BareWindow window;
    return runWindow(window);
}

struct Start
{
    double cover = -1;
    double list = -1;
    double listSinceApplication = -1;
};

// Starts one child on the data root and times its reports.
Start timeStart(const QString &program, const QStringList &arguments)
{
    // The display server and the disk are given time to finish with the last child, so
    // no start pays for the one before it.
    QThread::msleep(100);
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    Start start;
    QByteArray pending;
    while (start.list < 0 && child.waitForReadyRead(30000)) {
        const double now = double(timer.nsecsElapsed()) / 1e6;
        pending += child.readAllStandardOutput();
        while (pending.contains('\n')) {
            const qsizetype end = pending.indexOf('\n');
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            const QList<QByteArray> words = line.split(' ');
            if (words.first() == "cover") {
                start.cover = now;
            } else if (words.first() == "list") {
                start.list = now;
                start.listSinceApplication = words.value(1).toDouble();
            }
        }
    }
    if (!child.waitForFinished(30000))
        child.kill();
    return start;
}

Start timeAppStart(const QString &program, const QString &dataRoot)
{
    return timeStart(program, {QString::fromLatin1(childFlag), dataRoot});
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}

// The app started on a fresh copy of the data root.
Start timeStartOnCopy(const QString &program, const QString &dataRoot, const QString &copy)
{
    if (!copyTree(dataRoot, copy)) {
        std::fprintf(stderr, "could not copy %s\n", qPrintable(dataRoot));
        return {};
    }
    const Start start = timeAppStart(program, copy);
    QDir(copy).removeRecursively();
    return start;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], childFlag) == 0) {
        const bool dumps = argc >= 5 && qstrcmp(argv[3], dumpFlag) == 0;
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]),
                        dumps ? QString::fromLocal8Bit(argv[4]) : QString());
    }
    if (argc >= 3 && qstrcmp(argv[1], textsFlag) == 0)
        return runTexts(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && qstrcmp(argv[1], bareFlag) == 0)
        return runBare(argc, argv);

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::printf("no display: the app draws offscreen\n");
    }
    const QString program = QString::fromLocal8Bit(argv[0]);

    std::vector<double> firstCover, firstList, imports, seeded;
    QTemporaryDir work;
    QString seededRoot;
    for (int i = 0; i < runs; ++i) {
        const QString root = work.filePath(QStringLiteral("fresh-%1").arg(i));
        QDir().mkpath(root);
        const Start start = timeAppStart(program, root);
        if (start.cover < 0 || start.list < 0) {
            std::fprintf(stderr, "first start %d did not report both frames\n", i);
            return 1;
        }
        firstCover.push_back(start.cover);
        firstList.push_back(start.list);
        imports.push_back(start.list - start.cover);
        seededRoot = root;
    }
    // The fifth start's root: three more starts after the second.
    const QString dueRoot = work.filePath(QStringLiteral("due"));
    if (!copyTree(seededRoot, dueRoot)) {
        std::fprintf(stderr, "could not copy the seeded root\n");
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        timeAppStart(program, dueRoot);

    // The texts of the second start's first frame.
    const QString copy = work.filePath(QStringLiteral("run"));
    const QString textsFile = work.filePath(QStringLiteral("texts.txt"));
    if (!copyTree(seededRoot, copy)
        || timeStart(program, {QString::fromLatin1(childFlag), copy, QString::fromLatin1(dumpFlag), textsFile}).list
            < 0) {
        std::fprintf(stderr, "could not list the first frame's texts\n");
        return 1;
    }
    QDir(copy).removeRecursively();

    std::vector<double> bare, added, due, dueAdded, addedSinceApplication, texts, textsAdded;
    for (int i = 0; i < runs; ++i) {
        const Start start = timeStartOnCopy(program, seededRoot, copy);
        if (start.list < 0 || start.cover >= 0) {
            std::fprintf(stderr, "seeded start %d did not show the list at once\n", i);
            return 1;
        }
        const Start window = timeStart(program, {QString::fromLatin1(bareFlag)});
        if (window.list < 0) {
            std::fprintf(stderr, "bare window %d did not draw\n", i);
            return 1;
        }
        const Start textsOnly = timeStart(program, {QString::fromLatin1(textsFlag), textsFile});
        if (textsOnly.list < 0) {
            std::fprintf(stderr, "text window %d did not draw\n", i);
            return 1;
        }
        const Start dueStart = timeStartOnCopy(program, dueRoot, copy);
        if (dueStart.list < 0) {
            std::fprintf(stderr, "fifth start %d did not show the list\n", i);
            return 1;
        }
        seeded.push_back(start.list);
        bare.push_back(window.list);
        added.push_back(start.list - window.list);
        addedSinceApplication.push_back(start.listSinceApplication - window.listSinceApplication);
        texts.push_back(textsOnly.list);
        textsAdded.push_back(textsOnly.listSinceApplication - window.listSinceApplication);
        due.push_back(dueStart.list);
        dueAdded.push_back(dueStart.list - window.list);
    }

    std::printf("%d runs of each kind\n", runs);
    Figures::printRow("seeded store: start to first frame", seeded);
    Figures::printRow("bare Qt window: start to first frame", bare);
    Figures::printRow("seeded store less bare window, run by run", added);
    Figures::printRow("the same from the application object on", addedSinceApplication);
    Figures::printRow("its texts alone: start to first frame", texts);
    Figures::printRow("its texts less bare window, from the application object", textsAdded);
    Figures::printRow("rating question due: start to first frame", due);
    Figures::printRow("rating question due less bare window", dueAdded);
    Figures::printRow("first start: start to the cover's frame", firstCover);
    Figures::printRow("first start: start to the list's frame", firstList);
    Figures::printRow("first start: import (cover frame to list)", imports);
    return 0;
}
