#include "platform/ui/application_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kursy {

ApplicationCursor::~ApplicationCursor() {
    if (pushed_) QGuiApplication::restoreOverrideCursor();
}

void ApplicationCursor::Set(TCursor cursor) {
    cursor_ = cursor;
    if (cursor == crDefault) {
        if (pushed_) QGuiApplication::restoreOverrideCursor();
        pushed_ = false;
        return;
    }
    const QCursor shape(cursor == crHourGlass ? Qt::WaitCursor : Qt::ArrowCursor);
    if (pushed_) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        pushed_ = true;
    }
}

}  // namespace kursy
