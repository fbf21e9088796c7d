#pragma once

#include <QLabel>

#include "platform/vcl/static_text.h"

namespace kursy {

// The headline on screen: one line, its height the line height of its font plus 4, kept so
// when the font changes.
class StaticTextView : public QLabel {
    Q_OBJECT
  public:
    explicit StaticTextView(TStaticText& text, QWidget* parent = nullptr);
    ~StaticTextView() override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void FitHeight();

    TStaticText& text_;
};

}  // namespace kursy
