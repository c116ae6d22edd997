#include "window_system.h"

#include "one_line.h"
#include "startup_failure.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QString>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

#ifdef PENTAGON_X11
#include "x_visual.h"
#endif

namespace {

// A message as Qt gave it, its context's texts copied: they may not outlive
// the call. A context without a category is not one with an empty category.
struct HeldMessage
{
    QtMessage message;
    int line;
    std::optional<QByteArray> file, function, category;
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
// The handler before the hold, which the held messages go to.
QtMessageHandler released = nullptr;

PlatformChoice platformChoice;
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

void emitHeld(const HeldMessage &held)
{
    const QMessageLogContext context(
        orNull(held.file), held.line, orNull(held.function), orNull(held.category));
    released(held.message.type, context, held.message.text);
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

QList<QtMessage> heldSoFar()
{
    const std::lock_guard<std::mutex> lock(heldLock);
    QList<QtMessage> messages;
    for (const HeldMessage &message : std::as_const(held))
        messages << message.message;
    return messages;
}

[[noreturn]] void failInOneLine(const QString &reason)
{
    sayInOneLine(reason);
    // The application object may be half made: nothing may be destroyed.
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        failInOneLine(whyStartFailed(heldSoFar(), text, platformChoice));
    if ((type == QtWarningMsg && fatalWarnings)
        || (type == QtCriticalMsg && (fatalWarnings || fatalCriticals))) {
        // Qt aborts right after this message: it goes out now, after those
        // held before it.
        releaseHeld();
        released(type, context, text);
        return;
    }
    const std::lock_guard<std::mutex> lock(heldLock);
    held.append({{type, text},
                 context.line,
                 copied(context.file),
                 copied(context.function),
                 copied(context.category)});
}

} // namespace

StartupMessageHold::StartupMessageHold(const CommandLine &commandLine) : visual(commandLine.visual)
{
    platformChoice = choosePlatform(commandLine.platform);
    fatalWarnings = makesFatal("QT_FATAL_WARNINGS");
    fatalCriticals = makesFatal("QT_FATAL_CRITICALS");
    released = qInstallMessageHandler(holdMessage);
}

StartupMessageHold::~StartupMessageHold()
{
    qInstallMessageHandler(released);
    releaseHeld();
}

void StartupMessageHold::checkWindowCanBeShown() const
{
    if (QGuiApplication::screens().isEmpty())
        failInOneLine(whyNoScreen(heldSoFar(), QGuiApplication::platformName()));
#ifdef PENTAGON_X11
    if (const std::optional<uint> id = visual ? visualId(*visual) : std::nullopt;
        id && xDisplayLacksVisual(*id))
        failInOneLine(QStringLiteral("the X display has no visual 0x%1 (-visual %2)")
                          .arg(*id, 0, 16)
                          .arg(*visual));
#endif
}
