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
//   xvfb-run -a build/bench/bench_startup [runs]      (default 7 runs of each kind)
//
// Without a display the children draw offscreen (and say so).
#include "Application.h"
#include "CenterVC.h"
#include "Figures.h"
#include "FileLocations.h"
#include "NavigationController.h"
#include "Services.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const char childFlag[] = "--child";
const char bareFlag[] = "--bare";

// Called while a frame paints: says so once the frame is drawn and on the screen.
void reportFrameDrawn(const char *what, bool thenQuit)
{
    QMetaObject::invokeMethod(
        qApp,
        [what, thenQuit] {
            std::printf("%s\n", what);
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
    explicit FrameReporter(CenterVC *screen)
        : m_screen(screen)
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
            reportFrameDrawn("list", true);
        }
        return false;
    }

private:

    CenterVC *m_screen;
    bool m_coverSeen = false;
    bool m_listSeen = false;
};

int runChild(int argc, char *argv[], const QString &dataRoot)
{
    QApplication app(argc, argv);
    FileLocations::setDataRoot(dataRoot);
    UrlOpener::setHandler([](const QUrl &) { return true; });
    Application application;
    application.launch();
    auto *navigation = qobject_cast<NavigationController *>(application.root()->centerPanel());
    FrameReporter reporter(qobject_cast<CenterVC *>(navigation->topViewController()));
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

int runBare(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(320, 568);
    window.show();
    return app.exec();
}

struct Start
{
    double cover = -1;
    double list = -1;
};

// Starts one child on the data root and times its reports.
Start timeStart(const QString &program, const QStringList &arguments)
{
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
            if (line == "cover")
                start.cover = now;
            else if (line == "list")
                start.list = now;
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
    if (argc >= 3 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]));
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

    std::vector<double> bare, added, due, dueAdded;
    const QString copy = work.filePath(QStringLiteral("run"));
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
        const Start dueStart = timeStartOnCopy(program, dueRoot, copy);
        if (dueStart.list < 0) {
            std::fprintf(stderr, "fifth start %d did not show the list\n", i);
            return 1;
        }
        seeded.push_back(start.list);
        bare.push_back(window.list);
        added.push_back(start.list - window.list);
        due.push_back(dueStart.list);
        dueAdded.push_back(dueStart.list - window.list);
    }

    std::printf("%d runs of each kind\n", runs);
    Figures::printRow("seeded store: start to first frame", seeded);
    Figures::printRow("bare Qt window: start to first frame", bare);
    Figures::printRow("seeded store less bare window, run by run", added);
    Figures::printRow("rating question due: start to first frame", due);
    Figures::printRow("rating question due less bare window", dueAdded);
    Figures::printRow("first start: start to the cover's frame", firstCover);
    Figures::printRow("first start: start to the list's frame", firstList);
    Figures::printRow("first start: import (cover frame to list)", imports);
    return 0;
}
