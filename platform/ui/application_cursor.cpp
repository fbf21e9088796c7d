/*
 * Keeps Qt's override cursor in step with the busy count. At most one override of ours is pushed,
 * and the destructor pops it if it is still there.
 */
#include "platform/ui/application_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kursy {

ApplicationCursor::~ApplicationCursor() {
    if (pushed_) QGuiApplication::restoreOverrideCursor();
}

void ApplicationCursor::Set(TCursor cursor) {
    if (cursor == crDefault) {
        // A default with no load in flight changes nothing.
        if (busy_ > 0) --busy_;
        if (busy_ == 0 && pushed_) {
            QGuiApplication::restoreOverrideCursor();
            pushed_ = false;
        }
        return;
    }
    // Any cursor but crDefault counts as one more busy load.
    ++busy_;
    if (!pushed_) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        pushed_ = true;
    }
}

}  // namespace kursy
