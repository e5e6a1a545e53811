// The app's start as a person sees it. Each run is a new process that reports when its
// window draws its first frame; the parent times every report from the moment it started
// the process. The app's child is this program going through the app's real run
// (Application::run(): the lock file, the local server for later starts, the launch and
// the event loop) on its own data root. Its yardstick is bare_window, a minimal Qt
// Widgets program beside it that shows an empty window of the same size. Measured: with
// a seeded store, process start to the main screen's first frame, side by side with the
// bare window (the two in turn, and the difference run by run); on a first start, the
// same to the cover's first frame and to the list's, and the import between them.
//
// Every seeded run starts from a copy of one data root, so each is the same start:
// the second one, and, apart, the fifth, the first on which the rating question is
// due (it then shows at every start until it is answered).
//
// Each difference is also taken from the moment the application object is made: what
// comes before it (loading the program and its libraries) varies most from run to run.
// A third window, bare_window with the texts of the app's first frame, draws only those
// texts, each in its font: what the text alone costs a Qt program here.
//
//   xvfb-run -a build/bench/bench_startup [runs]      (default 7 runs of each kind)
//
// Without a display the children draw offscreen (and say so).
#include "Application.h"
#include "CenterVC.h"
#include "DataFolder.h"
#include "Figures.h"
#include "FileLocations.h"
#include "FirstFrame.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "Services.h"
#include "SidePanelController.h"
#include "Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

namespace {
const char childFlag[] = "--child";
const char dumpFlag[] = "--dump-texts";

// The main screen of the app's window, once it has one.
CenterVC *mainScreen()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        auto *root = window ? qobject_cast<SidePanelController *>(window->rootViewController()) : nullptr;
        auto *navigation = root ? qobject_cast<NavigationController *>(root->centerPanel()) : nullptr;
        if (navigation)
            return qobject_cast<CenterVC *>(navigation->topViewController());
    }
    return nullptr;
}

// Prints "cover" when the cover first reaches the screen and "list" (then quits) when
// the main screen first draws its cards uncovered. It watches every paint of the app,
// whose run makes the window out of reach.
class FrameReporter : public QObject
{
public:
    explicit FrameReporter(const QString &textsFile)
        : m_textsFile(textsFile)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_listSeen
            || !(qobject_cast<CollectionView *>(watched) || qobject_cast<ImageView *>(watched)))
            return false;
        CenterVC *screen = mainScreen();
        if (!screen)
            return false;
        ImageView *cover = screen->imageViewOf();
        const bool covered = cover && cover->isVisible();
        if (watched == cover && !m_coverSeen) {
            m_coverSeen = true;
            FirstFrame::report("cover", false);
        } else if (watched == screen->myCollectionView() && !covered
                   && screen->myCollectionView()->numberOfItemsInSection(0) > 0) {
            m_listSeen = true;
            if (!m_textsFile.isEmpty())
                writeTexts(screen->myCollectionView()->window());
            FirstFrame::report("list", true);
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

    QString m_textsFile;
    bool m_coverSeen = false;
    bool m_listSeen = false;
};

// What the app's main does, on the given data root, with the frame reporter watching.
int runChild(int argc, char *argv[], const QString &dataRoot, const QString &textsFile)
{
    umask(S_IRWXG | S_IRWXO);
    QApplication app(argc, argv);
    FirstFrame::startClock();
    FileLocations::setDataRoot(dataRoot);
    UrlOpener::setHandler([](const QUrl &) { return true; });
    FrameReporter reporter(textsFile);
    return Application::run();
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

// The app started on a fresh copy of the data root.
Start timeStartOnCopy(const QString &program, const QString &dataRoot, const QString &copy)
{
    if (!DataFolder::copyTree(dataRoot, copy)) {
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

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::printf("no display: the app draws offscreen\n");
    }
    const QString program = QString::fromLocal8Bit(argv[0]);
    const QString bareWindow = QFileInfo(program).absolutePath() + QStringLiteral("/bare_window");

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
    if (!DataFolder::copyTree(seededRoot, dueRoot)) {
        std::fprintf(stderr, "could not copy the seeded root\n");
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        timeAppStart(program, dueRoot);

    // The texts of the second start's first frame.
    const QString copy = work.filePath(QStringLiteral("run"));
    const QString textsFile = work.filePath(QStringLiteral("texts.txt"));
    if (!DataFolder::copyTree(seededRoot, copy)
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
        const Start window = timeStart(bareWindow, {});
        if (window.list < 0) {
            std::fprintf(stderr, "bare window %d did not draw\n", i);
            return 1;
        }
        const Start textsOnly = timeStart(bareWindow, {QStringLiteral("--texts"), textsFile});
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
