/*
 * Tests the rating prompt's timing and answers, and the crash reporter's report and its
 * announcement, each inside a fresh Sandbox. The RatingPrompt tests share configure, whose
 * presenter counts showings through a pointer into the test. The crash test starts this same
 * executable again with --crash-child and the sandbox's data root. main therefore either becomes
 * that crashing child or runs the test object.
 */
#include "CrashReporter.h"
#include "FileLocations.h"
#include "RatingPrompt.h"
#include "Sandbox.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <csignal>

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void promptComesAfterFiveUsesOnTheFirstDay();
    void promptWaitsWhenPromptingIsNotAllowed();
    void answersDecideWhetherItComesBack_data();
    void answersDecideWhetherItComesBack();
    void crashLeavesAReportThatTheNextStartAnnounces();
};

namespace {
// The settings the app launches with.
void configure(RatingPrompt &prompt, int *shown)
{
    prompt.setAppId(QStringLiteral("000000000"));
    prompt.setDaysUntilPrompt(0);
    prompt.setUsesUntilPrompt(5);
    prompt.setSignificantEventsUntilPrompt(-1);
    prompt.setTimeBeforeReminding(2);
    prompt.setDebug(false);
    // QVERIFY inside the lambda returns only from the lambda, but it still records a failure
    // against the running test.
    prompt.setPresenter([shown](const RatingPrompt::Question &question) {
        QVERIFY(!question.title.isEmpty());
        ++*shown;
    });
}
} // namespace

void TestServices::promptComesAfterFiveUsesOnTheFirstDay()
{
    Sandbox sandbox;
    RatingPrompt prompt;
    int shown = 0;
    configure(prompt, &shown);
    // Four launches stay below the five uses; the foreground below is the fifth use.
    for (int use = 1; use <= 4; ++use)
        prompt.appLaunched(true);
    QCOMPARE(shown, 0);
    prompt.appEnteredForeground(true);
    QCOMPARE(shown, 1);
    QVERIFY(prompt.isPromptShowing());
    // While the prompt is showing, another qualifying foreground does not show it again.
    prompt.appEnteredForeground(true);
    QCOMPARE(shown, 1);
}

void TestServices::promptWaitsWhenPromptingIsNotAllowed()
{
    Sandbox sandbox;
    RatingPrompt prompt;
    int shown = 0;
    configure(prompt, &shown);
    // Launching with false still counts uses but presents nothing: after six launches the
    // conditions are met, yet the counter stays at zero.
    for (int use = 1; use <= 6; ++use)
        prompt.appLaunched(false);
    QCOMPARE(shown, 0);
    QVERIFY(prompt.ratingConditionsHaveBeenMet());
}

void TestServices::answersDecideWhetherItComesBack_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("backNextDay");
    QTest::addColumn<bool>("backAfterTwoDays");
    QTest::addColumn<bool>("opensStore");
    QTest::newRow("rate") << "rate" << false << false << true;
    QTest::newRow("remind later") << "remind" << false << true << false;
    QTest::newRow("no thanks") << "decline" << false << false << false;
}

void TestServices::answersDecideWhetherItComesBack()
{
    QFETCH(QString, answer);
    QFETCH(bool, backNextDay);
    QFETCH(bool, backAfterTwoDays);
    QFETCH(bool, opensStore);
    Sandbox sandbox;
    RatingPrompt prompt;
    int shown = 0;
    configure(prompt, &shown);
    // The fifth launch presents the prompt, as in the first test.
    for (int use = 1; use <= 5; ++use)
        prompt.appLaunched(true);
    QCOMPARE(shown, 1);
    if (answer == QLatin1String("rate"))
        prompt.rate();
    else if (answer == QLatin1String("remind"))
        prompt.remindLater();
    else
        prompt.decline();
    // Only the rate answer opens an address, exactly one.
    QCOMPARE(sandbox.openedUrls().size(), opensStore ? 1 : 0);

    // 86400 seconds is one day; one day after any answer, the prompt stays away.
    sandbox.advance(86400);
    prompt.appEnteredForeground(true);
    QCOMPARE(shown, backNextDay ? 2 : 1);
    // Another 129600 seconds brings the total to 2.5 days after the answer, past the 2 given to
    // setTimeBeforeReminding, so only remind later brings the prompt back.
    sandbox.advance(86400 * 1.5);
    prompt.appEnteredForeground(true);
    QCOMPARE(shown, backAfterTwoDays ? 2 : 1);
}

void TestServices::crashLeavesAReportThatTheNextStartAnnounces()
{
    Sandbox sandbox;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--crash-child"), sandbox.dataRoot()});
    // Waits up to 30 seconds; the child must end through the signal, not through a normal exit.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    CrashReporter reporter;
    const QStringList reports = reporter.pendingReports();
    QCOMPARE(reports.size(), 1);
    QFile report(reports.first());
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // The header alone holds two newlines, so a count above three means at least two more lines
    // follow it.
    QVERIFY2(text.startsWith("Fatal signal: SEGV\nBacktrace:\n"), text.constData());
    QVERIFY(text.count('\n') > 3);

    // Starting the reporter announces the waiting report in exactly one log line naming its path.
    reporter.start();
    QCOMPARE(sandbox.logLines(), QStringList{QStringLiteral("A crash report is waiting: ") + reports.first()});
}

int main(int argc, char *argv[])
{
    // Child mode points file locations at the parent's sandbox before starting the reporter, so
    // the report lands where pendingReports looks, and then raises SIGSEGV.
    if (argc == 3 && qstrcmp(argv[1], "--crash-child") == 0) {
        QCoreApplication app(argc, argv);
        FileLocations::setDataRoot(QString::fromLocal8Bit(argv[2]));
        CrashReporter::shared().start();
        std::raise(SIGSEGV);
        return 0;
    }
    QApplication app(argc, argv);
    TestServices test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_services.moc"
