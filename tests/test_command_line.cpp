// The real program's answers on the command line, with no display at all or
// one that cannot be used: none of them may need a working one, and none may
// end in an abort.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct CommandCase
{
    const char *what;
    QStringList arguments;
    int exitCode;
    const char *out;      // the whole standard output, or nullptr: anything
    const char *err;      // a text standard error must contain, or "": empty
    QStringList env = {}; // NAME=value set for this case only
    // About reaching the window system of an X11 or Wayland session. On
    // Windows there is always a desktop: the program would start its window.
    bool session = false;
};

// Text as the program writes it: Windows' C library ends lines with \r\n.
QString platformText(const char *text)
{
    QString result = QString::fromUtf8(text);
#ifdef Q_OS_WIN
    result.replace(QLatin1String("\n"), QLatin1String("\r\n"));
#endif
    return result;
}

std::ostream &operator<<(std::ostream &os, const CommandCase &c) { return os << c.what; }

// The usage: its first line, and every option it offers.
const char Help[] = "Usage: pentagon [options]\n";

class CommandLine : public testing::TestWithParam<CommandCase>
{};

TEST_P(CommandLine, AnswersWithoutADisplay)
{
    const CommandCase &c = GetParam();
#ifdef Q_OS_WIN
    if (c.session)
        GTEST_SKIP() << "Windows always has a desktop; this case is about X11 and Wayland sessions";
#endif
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    for (const QString &setting : c.env)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PENTAGON), c.arguments);
    ASSERT_TRUE(process.waitForFinished(30000)) << "the program did not end";
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "no crash, no abort";
    EXPECT_EQ(process.exitCode(), c.exitCode) << err.toStdString();
    if (*c.out) {
        EXPECT_TRUE(out.startsWith(platformText(c.out))) << out.toStdString();
    }
    if (c.out == Help) {
        for (const char *option : {"-h, --help", "-v, --version"})
            EXPECT_TRUE(out.contains(QLatin1String(option))) << option;
    } else if (*c.out) {
        EXPECT_EQ(out, platformText(c.out)) << "nothing more";
    }
    if (*c.err) {
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << "one line: " << err.toStdString();
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    } else {
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
}

// clang-format off
// The words of a command line.
QStringList words(const char *line) { return QString::fromLatin1(line).split(QLatin1Char(' ')); }

const CommandCase CommandCases[] = {
    {"help", {"--help"}, 0, Help, ""},
    {"help, short", {"-h"}, 0, Help, ""},
    {"version", {"--version"}, 0, "pentagon " PENTAGON_VERSION "\n", ""},
    {"version, short", {"-v"}, 0, "pentagon " PENTAGON_VERSION "\n", ""},
    {"unknown option", {"--frobnicate"}, 2, "", "Unknown option 'frobnicate'"},
    {"unknown option after a known one", {"--version", "--frobnicate"}, 2, "", "'frobnicate'"},
    {"stray argument", {"points.txt"}, 2, "", "'points.txt'"},
    {"no display", {}, 1, "", "needs a graphical session", {}, true},
    // Qt's own options, with their values, are Qt's: accepted here, and the
    // program goes on to need a display.
    {"Qt's options",
     words("-style fusion -reverse -qwindowtitle T -qwindowgeometry 300x200 -platformtheme none "
           "-stylesheet=s.qss -widgetcount -session s1 -qmljsdebugger=port:1234"),
     1, "", "needs a graphical session", {}, true},
    {"X11's options",
     words("-geometry 300x200+10+10 -title T -icon i.png -name n -visual 0x21 -nograb -dograb"),
     1, "", "needs a graphical session", {}, true},
    // A display that cannot be used is named in one line, exit 1.
    {"-display names the display", words("-display :999"), 1, "",
     "pentagon: cannot open display :999", {}, true},
    {"-display over DISPLAY", words("-display :999"), 1, "", "cannot open display :999",
     {"DISPLAY=:998"}, true},
    {"unreachable DISPLAY", {}, 1, "", "pentagon: cannot open display :997", {"DISPLAY=:997"},
     true},
    {"unknown platform", words("-platform nonexistent"), 1, "",
     "pentagon: no Qt platform plugin named 'nonexistent'"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(CommandCases));

} // namespace
