// Runs the program's real start-up under test conditions that a user cannot
// produce from outside:
//   app_harness close         the window is closed as soon as the loop runs
//   app_harness missing-form  the window's form description is gone

#include "application.h"
#include "unit1.h"

#include <QCoreApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

bool closeWhenRunning = false;

void scheduleClose()
{
    if (!closeWhenRunning)
        return;
    // Runs once the event loop is entered, with the window shown.
    QTimer::singleShot(0, [] {
        std::printf("visible=%d\n", Form1 && Form1->isVisible());
        QStringList sizes;
        for (const QSize size : Form1->windowIcon().availableSizes())
            sizes << QString::number(size.width());
        std::printf("icon=%s\n", qPrintable(sizes.join(QLatin1Char(','))));
        std::fflush(stdout);
        Form1->close();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleClose)

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "close") == 0) {
        closeWhenRunning = true;
    } else if (std::strcmp(mode, "missing-form") == 0) {
        Q_CLEANUP_RESOURCE(forms);
    } else {
        std::fprintf(stderr, "usage: app_harness close|missing-form\n");
        return 2;
    }
    return runApplication(1, argv);
}
