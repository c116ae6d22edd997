#pragma once

// Building a window from its stored form description. The description of a
// form class is a Qt Designer form kept in the resource system under the
// class's name, ":/forms/<class name>.ui". It is built into an existing
// instance: the root's properties go to the instance, the controls become
// its children, the instance's QObject-pointer properties are filled with the
// controls of the same object name, and the description's connections bind
// each control's signal to the instance's slot of the name it gives.

#include <QString>

#include <stdexcept>

class QWidget;

// When true, a form class without a stored description cannot be built.
extern bool RequireDerivedFormResource;

// A form class has no stored description.
class EResNotFound : public std::runtime_error
{
public:
    explicit EResNotFound(const QString &className);
};

// Builds form from the description stored for className. Without one, throws
// EResNotFound if RequireDerivedFormResource is set and leaves form empty
// otherwise.
void loadFormResource(QWidget &form, const QString &className);
