#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    int exitCode;
    QProcess::ExitStatus status;
    QString out, err;
};

Outcome runHarness(const QString &mode)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without a runtime folder Qt warns on standard error, which is checked.
    const QTemporaryDir runtime;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(APP_HARNESS), {mode});
    EXPECT_TRUE(process.waitForFinished(30000)) << "the program did not end";
    return {process.exitCode(),
            process.exitStatus(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(Application, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    const Outcome run = runHarness(QStringLiteral("close"));
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "visible=1\nicon=256,128,64,48,32,16\n")
        << "the window was shown while the loop ran, with the application's icon";
}

TEST(Application, MissingFormDescriptionIsReportedAndEndsWithStatusOne)
{
    const Outcome run = runHarness(QStringLiteral("missing-form"));
    EXPECT_EQ(run.status, QProcess::NormalExit) << "no crash, no abort";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.err.toStdString(),
        "Form resource TForm1 not found. For resourceless forms CreateNew constructor must be "
        "used. See the global variable RequireDerivedFormResource.\n");
    EXPECT_EQ(run.out.toStdString(), "") << "the event loop never ran";
}

} // namespace
