#pragma once

// A drawing area with no border and no painting of its own: it shows what
// was drawn on its canvas (transparent where nothing was, so its parent shows
// through) and reports every mouse press. Made smaller than its drawing area
// (a window on a small screen), it shows a part of it and scrolls: its
// coordinates stay those of the whole area wherever it is scrolled.

#include "canvas.h"

#include <QWidget>

class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TPaintBox(QWidget *parent = nullptr);

    TCanvas Canvas{*this};

    // The whole drawing area: its size when it was largest, which the
    // canvas keeps.
    QSize areaSize() const;
    // The point of the area shown at the widget's top-left corner; kept
    // within what the area has to show.
    QPoint scrollPosition() const { return Canvas.origin(); }
    void scrollTo(QPoint position);

signals:
    // Every press of any button, with any modifiers; each press of a double
    // click counts on its own. X and Y are in the paint box's coordinates.
    void mouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
