// Qt's messages held while the application object starts go out unchanged
// once it has started: their context as Qt gave it, from whichever thread
// they came.

#include "window_system.h"

#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Received
{
    QtMsgType type;
    std::optional<std::string> category, file, function;
    int line;
    QString text;
};

std::vector<Received> received;

std::optional<std::string> copied(const char *text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    received.push_back({type,
                        copied(context.category),
                        copied(context.file),
                        copied(context.function),
                        context.line,
                        text});
}

// The type plain Qt gives a failed system call's message: Qt 6.4 says it
// as critical, Qt 6.8 as a warning.
QtMsgType errnoMessageType()
{
    received.clear();
    const QtMessageHandler before = qInstallMessageHandler(record);
    qErrnoWarning(ENOENT, "Error reading fixed information");
    qInstallMessageHandler(before);
    const QtMsgType type = received.at(0).type;
    received.clear();
    return type;
}

TEST(StartupMessageHold, ReleasesHeldMessagesWithTheirContextUnchanged)
{
    const QtMsgType errnoType = errnoMessageType();
    const QtMessageHandler before = qInstallMessageHandler(record);
    {
        const StartupMessageHold hold(CommandLine{});
        QMessageLogger("reader.cpp", 12, "void read()", "qt.qpa.input").warning("categorised");
        // A context without a category, as Qt's platforms report a failed
        // system call.
        qErrnoWarning(ENOENT, "Error reading fixed information");
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([] {
                for (int j = 0; j < 100; ++j)
                    QMessageLogger().info("from a thread");
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        EXPECT_TRUE(received.empty()) << "held while the hold lives";
    }
    qInstallMessageHandler(before);

    ASSERT_EQ(received.size(), 2u + 8 * 100) << "every message, once";
    EXPECT_EQ(received[0].type, QtWarningMsg);
    EXPECT_EQ(received[0].category, "qt.qpa.input");
    EXPECT_EQ(received[0].file, "reader.cpp");
    EXPECT_EQ(received[0].line, 12);
    EXPECT_EQ(received[0].function, "void read()");
    EXPECT_EQ(received[0].text, QStringLiteral("categorised"));
    EXPECT_EQ(received[1].type, errnoType) << "as plain Qt gives it";
    EXPECT_EQ(received[1].category, std::nullopt) << "no category, not an empty one";
    EXPECT_TRUE(received[1].text.startsWith(QStringLiteral("Error reading fixed information (")))
        << received[1].text.toStdString();
    for (size_t i = 2; i < received.size(); ++i)
        EXPECT_EQ(received[i].text, QStringLiteral("from a thread")) << i;
}

} // namespace
