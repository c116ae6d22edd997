#include "window_system.h"

#include "one_line.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#ifdef PENTAGON_X11
#include <xcb/xcb.h>
#endif

namespace {

// A message as Qt gave it, its context's texts copied: they may not outlive
// the call. A context without a category is not one with an empty category.
struct HeldMessage
{
    QtMsgType type;
    int line;
    std::optional<QByteArray> file, function, category;
    QString text;
};

std::optional<QByteArray> copied(const char *text)
{
    return text ? std::optional<QByteArray>(text) : std::nullopt;
}

const char *orNull(const std::optional<QByteArray> &text)
{
    return text ? text->constData() : nullptr;
}

// Qt may log from any thread, also while the application object starts.
std::mutex heldLock;
QList<HeldMessage> held;
QtMessageHandler released = nullptr;

// The platforms Qt will try, in order, and where the choice came from.
QStringList requestedPlatforms;
QString platformRequest;
// The visual -visual names, as Qt reads it, and the argument itself.
std::optional<uint> requestedVisual;
QString visualArgument;

bool fatalWarnings = false;
bool fatalCriticals = false;

// Whether a variable makes messages fatal, as Qt reads it: a number other
// than 0, or any text that is not a number.
bool makesFatal(const char *name)
{
    bool isNumber = false;
    const int value = qEnvironmentVariableIntValue(name, &isNumber);
    return isNumber ? value != 0 : !qEnvironmentVariableIsEmpty(name);
}

void emitHeld(const HeldMessage &message)
{
    const QMessageLogContext context(
        orNull(message.file), message.line, orNull(message.function), orNull(message.category));
    released(message.type, context, message.text);
}

void releaseHeld()
{
    QList<HeldMessage> messages;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        messages = std::exchange(held, {});
    }
    for (const HeldMessage &message : std::as_const(messages))
        emitHeld(message);
}

QList<HeldMessage> heldSoFar()
{
    const std::lock_guard<std::mutex> lock(heldLock);
    return held;
}

[[noreturn]] void failInOneLine(const QString &reason)
{
    sayInOneLine(reason);
    // The application object may be half made: nothing may be destroyed.
    std::_Exit(1);
}

// The first group of the first held message that matches, if any does.
std::optional<QString> firstMatch(const QList<HeldMessage> &messages, const QString &pattern)
{
    const QRegularExpression expression(pattern);
    for (const HeldMessage &message : messages) {
        const QRegularExpressionMatch match = expression.match(message.text);
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

// The displays that could not be opened, in the order Qt tried them. With
// no DISPLAY at all, X is only Qt's fallback after Wayland and is named only
// when nothing else failed.
QStringList unreachableDisplays(const QList<HeldMessage> &messages)
{
    static const QRegularExpression x(QStringLiteral("^could not connect to display ?(.*)$"));
    QStringList failures;
    bool unnamedX = false;
    for (const HeldMessage &message : messages) {
        if (const QRegularExpressionMatch match = x.match(message.text); match.hasMatch()) {
            if (match.captured(1).isEmpty())
                unnamedX = true;
            else
                failures << QStringLiteral("cannot open display %1").arg(match.captured(1));
        } else if (message.text.startsWith(QLatin1String("Failed to create wl_display"))) {
            failures << QStringLiteral("cannot open Wayland display %1")
                            .arg(qEnvironmentVariable("WAYLAND_DISPLAY",
                                                      QStringLiteral("wayland-0")));
        }
    }
    if (unnamedX && (failures.isEmpty() || qEnvironmentVariableIsSet("DISPLAY")))
        failures << QStringLiteral("cannot open the X display");
    return failures;
}

// What could not be used, in the words of the messages Qt gave on the way.
QString whatFailed(const QString &fatal)
{
    const QList<HeldMessage> messages = heldSoFar();
    if (const QStringList displays = unreachableDisplays(messages); !displays.isEmpty())
        return displays.join(QLatin1String("; "));

    const QString available =
        QRegularExpression(QStringLiteral("Available platform plugins are: ([^\\n]*)\\."))
            .match(fatal)
            .captured(1);
    const QString availableText = available.isEmpty() ? QStringLiteral("none") : available;
    if (const auto name = firstMatch(
            messages, QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\"")))
        return QStringLiteral("no Qt platform plugin named '%1' (available: %2)")
            .arg(*name, availableText);

    // The platform that failed: the first one asked for that Qt did not
    // already report as failed.
    static const QRegularExpression reported(
        QStringLiteral("Could not (?:load|find) the Qt platform plugin \"([^\"]*)\""));
    QStringList failed;
    for (const HeldMessage &message : messages) {
        if (const QRegularExpressionMatch match = reported.match(message.text); match.hasMatch())
            failed << match.captured(1);
    }
    QString name = failed.isEmpty() ? QString() : failed.constLast();
    for (const QString &platform : std::as_const(requestedPlatforms)) {
        if (!failed.contains(platform)) {
            name = platform;
            break;
        }
    }
    const bool noPlugin =
        fatal.contains(QLatin1String("no Qt platform plugin could be initialized"));
    if (noPlugin && name.isEmpty())
        return QStringLiteral("%1 names no Qt platform plugin (available: %2)")
            .arg(platformRequest, availableText);
    if (noPlugin)
        return QStringLiteral("cannot start the window system (Qt platform '%1')").arg(name);
    // The platform's own reason, such as a missing device, after its last
    // complaint on the way there.
    QString reason = fatal.trimmed();
    for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
        if (message->type == QtWarningMsg || message->type == QtCriticalMsg) {
            reason = QStringLiteral("%1; %2").arg(message->text.trimmed(), reason);
            break;
        }
    }
    return QStringLiteral("cannot start the window system (Qt platform '%1': %2)")
        .arg(name, reason);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        failInOneLine(whatFailed(text));
    if ((type == QtWarningMsg && fatalWarnings)
        || (type == QtCriticalMsg && (fatalWarnings || fatalCriticals))) {
        // Qt may abort right after this message: it goes out now, after
        // those held before it.
        releaseHeld();
        released(type, context, text);
        return;
    }
    const std::lock_guard<std::mutex> lock(heldLock);
    held.append({type,
                 context.line,
                 copied(context.file),
                 copied(context.function),
                 copied(context.category),
                 text});
}

bool isOption(const char *argument, const char *name)
{
    // Qt reads "--name" as "-name".
    if (argument[0] == '-' && argument[1] == '-')
        ++argument;
    return argument[0] == '-' && std::strcmp(argument + 1, name) == 0;
}

bool isOneOfOptions(const char *argument, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (isOption(argument, name))
            return true;
    }
    return false;
}

// The platforms and the visual, read as Qt reads them: the platform options
// first, taken out of the arguments, then X11's from the rest.
void readRequest(int argc, char *argv[])
{
    std::optional<QString> platform;
    QList<const char *> rest;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        if (isOption(argv[i], "platform")) {
            if (++i < argc)
                platform = QString::fromLocal8Bit(argv[i]);
        } else if (isOneOfOptions(argv[i],
                                  {"platformpluginpath",
                                   "platformtheme",
                                   "qwindowgeometry",
                                   "qwindowtitle",
                                   "qwindowicon",
                                   "geometry",
                                   "title",
                                   "icon"})) {
            ++i;
        } else {
            rest << argv[i];
        }
    }
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (isOneOfOptions(rest.at(i), {"display", "name"}) && i + 1 < rest.size()) {
            ++i;
        } else if (isOption(rest.at(i), "visual") && i + 1 < rest.size()) {
            visualArgument = QString::fromLocal8Bit(rest.at(++i));
            bool isNumber = false;
            const uint id = QByteArray(rest.at(i)).toUInt(&isNumber, 0);
            // Qt passes over what is not a number.
            requestedVisual = isNumber && id != UINT_MAX ? std::optional<uint>(id) : std::nullopt;
        }
    }

    QString list;
    if (platform) {
        list = *platform;
        platformRequest = QStringLiteral("-platform '%1'").arg(list);
    } else if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        list = qEnvironmentVariable("QT_QPA_PLATFORM");
        platformRequest = QStringLiteral("QT_QPA_PLATFORM='%1'").arg(list);
    } else {
        // Qt's own choice on X11 and Wayland desktops.
        QStringList order;
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
            || qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland"))
            order << QStringLiteral("wayland");
        order << QStringLiteral("xcb");
        list = order.join(QLatin1Char(';'));
        platformRequest = QStringLiteral("the default platform '%1'").arg(list);
    }
    requestedPlatforms.clear();
    for (const QString &entry : list.split(QLatin1Char(';')))
        requestedPlatforms << entry.section(QLatin1Char(':'), 0, 0);
}

#ifdef PENTAGON_X11
// Whether a screen of the X display has the visual, among the visuals of
// every depth it allows, where Qt looks for it.
bool xDisplayHasVisual(xcb_connection_t *connection, xcb_visualid_t id)
{
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem;
         xcb_screen_next(&screen)) {
        for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen.data);
             depth.rem;
             xcb_depth_next(&depth)) {
            for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data);
                 visual.rem;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == id)
                    return true;
            }
        }
    }
    return false;
}
#endif

} // namespace

StartupMessageHold::StartupMessageHold(int argc, char *argv[])
{
    readRequest(argc, argv);
    fatalWarnings = makesFatal("QT_FATAL_WARNINGS");
    fatalCriticals = makesFatal("QT_FATAL_CRITICALS");
    released = qInstallMessageHandler(holdMessage);
    previous = released;
}

StartupMessageHold::~StartupMessageHold()
{
    qInstallMessageHandler(previous);
    releaseHeld();
}

void StartupMessageHold::checkWindowCanBeShown() const
{
    if (QGuiApplication::screens().isEmpty()) {
        // The platform's first complaint says why, such as a missing device.
        QString reason;
        for (const HeldMessage &message : heldSoFar()) {
            if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
                reason = QStringLiteral(": %1").arg(message.text.trimmed());
                break;
            }
        }
        failInOneLine(QStringLiteral("the window system has no screen (Qt platform '%1'%2)")
                          .arg(QGuiApplication::platformName(), reason));
    }
#ifdef PENTAGON_X11
    if (requestedVisual && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && !xDisplayHasVisual(x11->connection(), *requestedVisual))
            failInOneLine(QStringLiteral("the X display has no visual 0x%1 (-visual %2)")
                              .arg(*requestedVisual, 0, 16)
                              .arg(visualArgument));
    }
#endif
}
