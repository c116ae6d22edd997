#pragma once

// The yardsticks for the window's figures: the same six controls at the
// same places built in plain code, and a widget that repaints a small
// rectangle on every press and does nothing else. Also how the benchmarks
// bring up either window.

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

// Shows a window and runs the event loop until it is exposed and painted.
inline void showAndPaint(QWidget &window)
{
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class BaselineWindow : public QWidget
{
public:
    BaselineWindow()
    {
        setWindowTitle(QStringLiteral("Form1"));
        setGeometry(170, 118, 677, 538);
        auto button = [this](QRect r, const QString &text) {
            auto *b = new QPushButton(text, this);
            b->setGeometry(r);
        };
        auto label = [this](QPoint at, const QString &text, bool bar) {
            auto *l = new QLabel(text, this);
            l->move(at);
            if (bar) {
                l->setBackgroundRole(QPalette::Highlight);
                l->setForegroundRole(QPalette::WindowText);
                l->setAutoFillBackground(true);
            }
            l->adjustSize();
        };
        button({0, 498, 123, 30}, QStringLiteral("Многоугольник"));
        area = new PressArea(this);
        area->setGeometry(8, 16, 664, 480);
        label({360, 505}, QStringLiteral("Принадлежит ли точка многоугольнику?"), true);
        label({600, 505}, QStringLiteral("Label2"), false);
        label({216, 0}, QStringLiteral("НАЖМИТЕ НА ФОРМУ ДЛЯ ОПРЕДЕЛЕНИЯ ТОЧКИ"), true);
        button({128, 498, 144, 30}, QStringLiteral("Очистить"));
    }

    // Repaints the 7 x 7 square around each press, like a dot, and nothing
    // else: no test, no picture kept.
    class PressArea : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void mousePressEvent(QMouseEvent *event) override
        {
            last = event->position().toPoint();
            update(QRect(last - QPoint(3, 3), QSize(7, 7)));
        }
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.fillRect(QRect(last - QPoint(2, 2), QSize(5, 5)), Qt::green);
        }

    private:
        QPoint last;
    };

    PressArea *area = nullptr;
};
