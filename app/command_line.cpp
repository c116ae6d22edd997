#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace {

const char Usage[] =
    "Usage: pentagon [options]\n"
    "Draws a fixed pentagon and answers whether each point you press on the\n"
    "drawing area lies inside it (YES, green dot) or not (NO, red dot).\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "\n"
    "The options every Qt program takes, such as -platform and -style, work too.\n";

// The options Qt takes itself, as QGuiApplication, QApplication and the X11
// platform parse them; they are accepted here and left for Qt. A value may
// follow as the next argument or after '=' (-style=fusion).
const char *const QtOptionsWithValue[] = {
    // every platform
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "style",
    "stylesheet",
    "qmljsdebugger",
    // X11
    "display",
    "geometry",
    "title",
    "icon",
    "name",
    "visual"};
const char *const QtFlags[] = {"reverse", "widgetcount", "testability", "nograb", "dograb"};

// Whether a window system can be reached: on X11 and Wayland desktops only
// through these variables, unless a platform is chosen outright.
bool hasGraphicalSession(const QCommandLineParser &parser)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
           || parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"));
#else
    Q_UNUSED(parser);
    return true;
#endif
}

} // namespace

std::optional<int> answerCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are single-dash words, not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : QtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "pentagon: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr,
                     "pentagon: unexpected argument '%s'; see pentagon --help\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("pentagon %s\n", PENTAGON_VERSION);
        return 0;
    }
    if (!hasGraphicalSession(parser)) {
        std::fprintf(stderr,
                     "pentagon: needs a graphical session, but neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set\n");
        return 1;
    }
    return std::nullopt;
}
