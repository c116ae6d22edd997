// The window of reference_window.h as a program of its own, as plainly as Qt
// writes one. Built twice: reference_pentagon without an icon, and
// reference_with_icon, which sets the program's icon the usual way, from
// the .ico in its resources.

#include "reference_window.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#ifdef REFERENCE_ICON
#include <QIcon>
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
#ifdef REFERENCE_ICON
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pentagon.ico")));
#endif
    reference::Window window;
    window.show();
    return QApplication::exec();
}
