#pragma once

#include "platform/vcl/services.h"

namespace kursy {

// The program-wide cursor over Qt's override-cursor stack, with set semantics: a default after
// any number of busy settings ends the busy cursor.
class ApplicationCursor {
  public:
    ApplicationCursor() = default;
    ApplicationCursor(const ApplicationCursor&) = delete;
    ApplicationCursor& operator=(const ApplicationCursor&) = delete;
    ~ApplicationCursor();

    void Set(TCursor cursor);
    TCursor Get() const { return cursor_; }

  private:
    TCursor cursor_ = crDefault;
    bool pushed_ = false;  // one override of ours is on Qt's stack
};

}  // namespace kursy
