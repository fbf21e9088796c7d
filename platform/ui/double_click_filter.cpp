/*
 * Filters the whole application's events, so a double-click is seen before any widget gets it. A
 * left double-click is reported when its receiver lies under the target and its point lies inside
 * the target's rectangle. The event is never consumed. The last timestamp and position let a click
 * that is passed on to parents fire only once.
 */
#include "platform/ui/double_click_filter.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace kursy {

// The filter is a child of the target, and target_ is a QPointer, so it reads null once the target
// is gone.
DoubleClickFilter::DoubleClickFilter(QWidget* target) : QObject(target), target_(target) {
    QCoreApplication::instance()->installEventFilter(this);
}

DoubleClickFilter::~DoubleClickFilter() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool DoubleClickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick || target_ == nullptr) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !Reaches(watched)) return false;
    const QPoint global = mouse->globalPosition().toPoint();
    if (!target_->rect().contains(target_->mapFromGlobal(global))) return false;
    if (seen_ && mouse->timestamp() == lastTimestamp_ && global == lastPosition_) return false;
    seen_ = true;
    lastTimestamp_ = mouse->timestamp();
    lastPosition_ = global;
    emit DoubleClicked();
    return false;
}

// Up the parent chain, across window boundaries (a popup menu or a spin box's editor).
bool DoubleClickFilter::Reaches(QObject* receiver) const {
    auto* widget = qobject_cast<QWidget*>(receiver);
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == target_) return true;
    }
    return false;
}

}  // namespace kursy
