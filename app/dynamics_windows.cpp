#include "app/dynamics_windows.h"

#include <algorithm>

namespace kursy {
namespace {

void Raise(DynamicsWindow& window) {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

DynamicsWindows::DynamicsWindows(const FormEnvironment& environment, const TNMHTTP& mainClient,
                                 IServices& services)
    : environment_(environment), mainClient_(mainClient), services_(services) {}

DynamicsWindows::~DynamicsWindows() {
    for (const QPointer<DynamicsWindow>& window : windows_) delete window.data();
}

std::vector<DynamicsWindow*> DynamicsWindows::Windows() const {
    std::vector<DynamicsWindow*> open;
    for (const QPointer<DynamicsWindow>& window : windows_) {
        if (window != nullptr) open.push_back(window.data());
    }
    return open;
}

void DynamicsWindows::Open(const DynamicsRequest& request) {
    for (DynamicsWindow* window : Windows()) {
        if (!window->Matches(request)) continue;
        if (window->isVisible()) Raise(*window);
        return;
    }
    auto* window = new DynamicsWindow(request, environment_, mainClient_, services_);
    windows_.emplace_back(window);
    // A closed window is forgotten at once, so a new gesture on its row opens a new one even
    // while the old one's load is still returning; it is deleted once that has.
    QObject::connect(window, &DynamicsWindow::Closed, window, [this, window] { Forget(window); });
    QObject::connect(window, &DynamicsWindow::Released, window, &QObject::deleteLater);
    const bool loaded = window->LoadFirst();
    // Closed while it loaded (the main window went): forgotten, and on its way out.
    if (window->Closing()) return;
    if (!loaded) {
        Forget(window);
        window->deleteLater();
        return;
    }
    // A letter code looked up may name a currency open already under its ID.
    for (DynamicsWindow* other : Windows()) {
        if (other == window || other->CurrencyId() != window->CurrencyId()) continue;
        Forget(window);
        window->deleteLater();
        if (other->isVisible()) Raise(*other);
        return;
    }
    Raise(*window);
}

void DynamicsWindows::CloseAll() {
    for (DynamicsWindow* window : Windows()) window->close();
}

void DynamicsWindows::Forget(DynamicsWindow* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

}  // namespace kursy
