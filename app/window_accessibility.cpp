#include "app/window_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/converter_window.h"
#include "app/dynamics_window.h"
#include "app/main_window.h"

namespace kursy {
namespace {

// Qt exposes a plain widget, even a top-level one, as a filler; a screen reader looks for a
// window there.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(TForm1::staticMetaObject.className()) &&
        className != QLatin1String(DynamicsWindow::staticMetaObject.className()) &&
        className != QLatin1String(ConverterWindow::staticMetaObject.className())) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

void InstallWindowAccessibility() {
    QAccessible::installFactory(WindowAccessible);
}

}  // namespace kursy
