/*
 * Holds the headline's caption. SetCaption stores the text and fires OnChanged even when the
 * caption is unchanged, so subscribers redraw on every assignment.
 */
#pragma once

#include <functional>

#include "platform/core/ansi_string.h"

namespace kursy {

// The headline's model: one caption.
class TStaticText {
  public:
    explicit TStaticText(AnsiString caption = {}) : caption_(std::move(caption)) {}

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption) {
        caption_ = caption;
        if (OnChanged) OnChanged();
    }

    std::function<void()> OnChanged;

  private:
    AnsiString caption_;
};

}  // namespace kursy
