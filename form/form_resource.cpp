#include "form_resource.h"

#include "accessibility.h"
#include "graphics_color.h"
#include "layout_font.h"
#include "machine_fit.h"
#include "tpaintbox.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMetaProperty>
#include <QPointer>
#include <QUiLoader>
#include <QXmlStreamReader>

#include <utility>

bool RequireDerivedFormResource = false;

// The words are the ones the window's users have always been shown, though
// this program has no constructor of that name: forms here are built only
// from their descriptions.
EResNotFound::EResNotFound(const QString &className)
    : std::runtime_error(
          QStringLiteral("Form resource %1 not found. For resourceless forms CreateNew "
                         "constructor must be used. See the global variable "
                         "RequireDerivedFormResource.")
              .arg(className)
              .toStdString())
{}

namespace {

// Builds the description's root into a given instance and knows the
// toolkit's own controls, so it needs no Designer plugins. Qt's loader loads
// every one it finds as it is created, and those installed can pull in whole
// frameworks (Qt Quick's does): it is created while the plugin paths are
// empty. One builder serves the whole program.
class FormBuilder : public QUiLoader
{
public:
    static FormBuilder &instance()
    {
        // Owned by the application object, so it goes when the application does.
        static QPointer<FormBuilder> builder;
        if (!builder) {
            const QStringList paths = QCoreApplication::libraryPaths();
            QCoreApplication::setLibraryPaths({});
            builder = new FormBuilder(QCoreApplication::instance());
            QCoreApplication::setLibraryPaths(paths);
        }
        return *builder;
    }

    void build(QWidget &form, QIODevice &description)
    {
        target = &form;
        QWidget *built = load(&description, nullptr);
        target = nullptr;
        if (!built)
            throw std::runtime_error(errorString().toStdString());
    }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (target) {
            QWidget *root = std::exchange(target, nullptr);
            root->setObjectName(name);
            return root;
        }
        if (className == QLatin1String("TPaintBox")) {
            auto *paintBox = new TPaintBox(parent);
            paintBox->setObjectName(name);
            return paintBox;
        }
        return QUiLoader::createWidget(className, parent, name);
    }

private:
    using QUiLoader::QUiLoader;

    QWidget *target = nullptr; // the instance the next root is built into
};

// Fills every QObject-pointer property that the form class declares with the
// child of that object name.
void fillFields(QWidget &form)
{
    const QMetaObject *meta = form.metaObject();
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty field = meta->property(i);
        if (!(field.metaType().flags() & QMetaType::PointerToQObject))
            continue;
        if (QObject *control = form.findChild<QObject *>(QString::fromLatin1(field.name())))
            field.write(&form, QVariant::fromValue(control));
    }
}

// Labels size themselves to their text. In a form description they may
// carry a toolkit colour ("Color", by name) and "Transparent", true unless
// the description says otherwise; a label with a colour that is not
// transparent is an opaque bar in that colour. System colours stay bound to
// the palette.
void applyLabelLook(QWidget &form)
{
    for (QLabel *label : form.findChildren<QLabel *>()) {
        // A toolkit label shows its caption as it is, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->adjustSize();
        if (isLiveRegion(*label))
            exposeAsLiveRegion(*label);
        const std::optional<TGraphicsColor> color =
            colorFromName(label->property("Color").toString());
        const QVariant transparent = label->property("Transparent");
        if (!color || !transparent.isValid() || transparent.toBool())
            continue;
        // The text keeps the default text colour on any bar.
        label->setForegroundRole(QPalette::WindowText);
        if (const std::optional<QPalette::ColorRole> role = systemColorRole(*color)) {
            label->setBackgroundRole(*role);
        } else {
            QPalette palette = label->palette();
            palette.setColor(label->backgroundRole(), toQColor(*color, *label));
            label->setPalette(palette);
        }
        label->setAutoFillBackground(true);
    }
}

// The position stored in the root's geometry. Qt's form builder applies only
// the size of a top-level form, but this window keeps its designed place.
std::optional<QPoint> storedPosition(const QByteArray &description)
{
    // <ui> <widget> <property name="geometry"> <rect> <x/> <y/> ...
    QXmlStreamReader xml(description);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("ui"))
        return std::nullopt;
    while (xml.readNextStartElement() && xml.name() != QLatin1String("widget"))
        xml.skipCurrentElement();
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("property")
            || xml.attributes().value(QLatin1String("name")) != QLatin1String("geometry")) {
            xml.skipCurrentElement();
            continue;
        }
        std::optional<int> x, y;
        if (xml.readNextStartElement() && xml.name() == QLatin1String("rect")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("x"))
                    x = xml.readElementText().toInt();
                else if (xml.name() == QLatin1String("y"))
                    y = xml.readElementText().toInt();
                else
                    xml.skipCurrentElement();
            }
        }
        if (x && y)
            return QPoint(*x, *y);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void loadFormResource(QWidget &form, const QString &className)
{
    // The toolkit's controls are exposed to assistive technology as what
    // they are from the first form on.
    static const bool accessible = (installToolkitAccessibility(), true);
    Q_UNUSED(accessible);

    QFile file(QStringLiteral(":/forms/%1.ui").arg(className));
    if (!file.open(QIODevice::ReadOnly)) {
        if (RequireDerivedFormResource)
            throw EResNotFound(className);
        return;
    }
    const QByteArray description = file.readAll();
    QBuffer buffer;
    buffer.setData(description);
    buffer.open(QIODevice::ReadOnly);
    FormBuilder::instance().build(form, buffer);
    if (const std::optional<QPoint> position = storedPosition(description))
        form.move(*position);
    fillFields(form);
    // The controls take the form's font, as a toolkit's controls do, however
    // the desktop's theme styles each kind of widget.
    useFormFontEverywhere(form);
    applyLabelLook(form);
    // Built as designed; from here on, fitted to this machine's fonts and
    // screen.
    fitToMachine(form);
}
