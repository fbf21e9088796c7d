#include "platform/ui/static_text_view.h"

#include <QEvent>
#include <QFontMetrics>

#include "platform/ui/qt_text.h"

namespace kursy {

StaticTextView::StaticTextView(TStaticText& text, QWidget* parent) : QLabel(parent), text_(text) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(0);
    setContentsMargins(0, 0, 0, 0);
    // A long text is cut at the window's edge; it never makes the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setText(ToQString(text_.Caption()));
    text_.OnChanged = [this] { setText(ToQString(text_.Caption())); };
    FitHeight();
}

StaticTextView::~StaticTextView() {
    text_.OnChanged = nullptr;
}

void StaticTextView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) FitHeight();
    QLabel::changeEvent(event);
}

void StaticTextView::FitHeight() {
    setFixedHeight(QFontMetrics(font()).height() + 4);
}

}  // namespace kursy
