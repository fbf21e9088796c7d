#pragma once

#include <QCoreApplication>

#include "platform/http/http_client.h"

namespace kursy {

// The client's waits run the program's event loop: every window stays alive through a load, and
// a handler (a load in another window among them) can run inside it.
inline void WaitWithEvents(TNMHTTP& http) {
    http.OnWait = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };
}

}  // namespace kursy
