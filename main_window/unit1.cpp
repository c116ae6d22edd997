#include "unit1.h"

#include "form_resource.h"
#include "tpaintbox.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    loadFormResource(*this, QStringLiteral("TForm1"));
}

void TForm1::BitBtn1Click() {}

void TForm1::BitBtn2Click() {}

void TForm1::PaintBox1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
