#include "application.h"

#include "command_line.h"
#include "form_resource.h"
#include "unit1.h"
#include "window_system.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QIcon>

#include <cstdio>
#include <memory>
#include <optional>

// The window's fixed layout was measured in a 9-point font of Arial's
// metrics (the Windows default). Arial itself, or Liberation Sans, made to
// its metrics, keeps the layout exactly as designed where it is installed;
// elsewhere the form shrinks the desktop's font until its texts fit.
void useDesignFont()
{
#ifdef Q_OS_WIN
    // Windows has Arial; Liberation Sans where a Qt platform brings its own fonts.
    const QString families[] = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
#else
    const QString families[] = {QStringLiteral("Liberation Sans")};
#endif
    for (const QString &family : families) {
        const QFont design(family, 9);
        // One match answers: where the family is missing, the font matched
        // for it is another. (hasFamily() holds for any name fontconfig can
        // substitute, and listing every family is slow.)
        if (QFontInfo(design).family() == family) {
            QApplication::setFont(design);
            return;
        }
    }
    // Where no font at all can be matched, the match has no family.
    if (QFontInfo(QApplication::font()).family().isEmpty())
        std::fputs("pentagon: no font was found; the window's texts cannot be shown\n", stderr);
}

int runApplication(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = answerCommandLine(argc, argv))
        return *exitCode;

    std::optional<WindowSystemStart> starting(std::in_place);
    QApplication Application(argc, argv);
    starting.reset();
    // The window's WM_CLASS and Wayland's app id tie it to its menu entry.
    QApplication::setApplicationName(QStringLiteral("pentagon"));
    QApplication::setApplicationVersion(QStringLiteral(PENTAGON_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.pentagon.Pentagon"));
    useDesignFont();
    RequireDerivedFormResource = true;
    // The main window has no icon of its own and shows the application's.
    Application.setWindowIcon(QIcon(QStringLiteral(":/icons/MAINICON.ico")));

    std::unique_ptr<TForm1> mainForm;
    try {
        mainForm = std::make_unique<TForm1>();
    } catch (const EResNotFound &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    Form1 = mainForm.get();

    // Closing the main window, the last one, ends the loop; the window itself
    // is destroyed only after it.
    Form1->show();
    const int exitCode = QApplication::exec();
    Form1 = nullptr;
    return exitCode;
}
