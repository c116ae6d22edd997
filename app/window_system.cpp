#include "window_system.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QList<HeldMessage> held;

// The first group of the first held message that matches, if any does.
std::optional<QString> firstMatch(const QString &pattern)
{
    const QRegularExpression expression(pattern);
    for (const HeldMessage &message : held) {
        const QRegularExpressionMatch match = expression.match(message.text);
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

// What could not be used, in the words of the messages Qt gave on the way.
QString whatFailed(const QString &fatal)
{
    if (const auto display = firstMatch(QStringLiteral("^could not connect to display ?(.*)$")))
        return display->isEmpty() ? QStringLiteral("cannot open the X display")
                                  : QStringLiteral("cannot open display %1").arg(*display);
    if (firstMatch(QStringLiteral("^(Failed to create wl_display)")))
        return QStringLiteral("cannot open Wayland display %1")
            .arg(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")));
    if (const auto name =
            firstMatch(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""))) {
        const QString available =
            QRegularExpression(QStringLiteral("Available platform plugins are: ([^\\n]*)\\."))
                .match(fatal)
                .captured(1);
        return QStringLiteral("no Qt platform plugin named '%1' (available: %2)")
            .arg(*name, available.isEmpty() ? QStringLiteral("none") : available);
    }
    const auto name =
        firstMatch(QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    return QStringLiteral("cannot start the window system (Qt platform '%1')")
        .arg(name.value_or(QStringLiteral("unknown")));
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        held.append({type, QByteArray(context.category ? context.category : ""), text});
        return;
    }
    std::fprintf(stderr, "pentagon: %s\n", qPrintable(whatFailed(text)));
    std::fflush(stderr);
    // The application object is half made: nothing may be destroyed.
    std::_Exit(1);
}

} // namespace

StartupMessageHold::StartupMessageHold() : previous(qInstallMessageHandler(holdMessage)) {}

StartupMessageHold::~StartupMessageHold()
{
    qInstallMessageHandler(previous);
    for (const HeldMessage &message : std::exchange(held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous(message.type, context, message.text);
    }
}
