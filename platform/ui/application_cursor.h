#pragma once

#include "platform/vcl/services.h"

namespace kursy {

// The program-wide cursor over Qt's override-cursor stack, counting the loads in flight: each busy
// setting is ended by one default, and the arrow returns when the last load has ended (a load that
// ends inside another's wait leaves the busy cursor to the other).
class ApplicationCursor {
  public:
    ApplicationCursor() = default;
    ApplicationCursor(const ApplicationCursor&) = delete;
    ApplicationCursor& operator=(const ApplicationCursor&) = delete;
    ~ApplicationCursor();

    void Set(TCursor cursor);
    TCursor Get() const { return busy_ > 0 ? crHourGlass : crDefault; }

  private:
    int busy_ = 0;         // busy settings not yet ended by a default
    bool pushed_ = false;  // one override of ours is on Qt's stack
};

}  // namespace kursy
