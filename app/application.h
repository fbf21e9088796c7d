#pragma once

#include <memory>

#include <QPointer>

#include "app/form_environment.h"
#include "app/main_window.h"
#include "platform/core/ansi_string.h"
#include "platform/vcl/services.h"

namespace kursy {

// The application object: the title (task-bar name of the main window and caption of the
// program's boxes), the main window's creation, the event loop.
class TApplication {
  public:
    // Gives the program its icon (the window, its boxes, the task bar) and its desktop entry.
    explicit TApplication(IServices& services);

    void SetTitle(const AnsiString& title);
    const AnsiString& Title() const { return title_; }

    // Creates the window and its components, which runs FormCreate; then creates it in the
    // window system, hidden, which runs the first column layout.
    std::unique_ptr<TForm1> CreateForm(FormEnvironment environment);

    // Shows the window and handles events until it is closed.
    int Run(TForm1& form);

  private:
    IServices& services_;
    AnsiString title_;
    QPointer<TForm1> mainForm_;
};

}  // namespace kursy
