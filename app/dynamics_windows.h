#pragma once

#include <vector>

#include <QPointer>

#include "app/dynamics_window.h"
#include "app/form_environment.h"
#include "platform/http/http_client.h"
#include "platform/vcl/services.h"

namespace kursy {

// The open dynamics windows of the main window, one per currency.
class DynamicsWindows {
  public:
    // The windows' clients copy mainClient's proxy settings when they are made.
    DynamicsWindows(const FormEnvironment& environment, const TNMHTTP& mainClient,
                    IServices& services);
    ~DynamicsWindows();
    DynamicsWindows(const DynamicsWindows&) = delete;
    DynamicsWindows& operator=(const DynamicsWindows&) = delete;

    // Raises the window of the request's currency, or opens one once its first period has
    // loaded; a failed load opens nothing. A window still loading its first period is left to it;
    // a closed one is never raised or matched again.
    void Open(const DynamicsRequest& request);
    // Closes every window, ending their loads.
    void CloseAll();

    // The windows, open or loading their first period; none that has been closed.
    std::vector<DynamicsWindow*> Windows() const;

  private:
    void Forget(DynamicsWindow* window);

    const FormEnvironment& environment_;
    const TNMHTTP& mainClient_;
    IServices& services_;
    std::vector<QPointer<DynamicsWindow>> windows_;
};

}  // namespace kursy
