/*
 * Keeps the program's title and passes it to the services and to the main window, which it holds
 * without owning. CreateForm comes before Run, and a title set before CreateForm reaches the
 * window as it is created.
 */
#include "app/application.h"

#include <QApplication>

#include "app/program_icon.h"
#include "app/window_accessibility.h"
#include "platform/ui/qt_text.h"

namespace kursy {

TApplication::TApplication(IServices& services) : services_(services) {
    InstallWindowAccessibility();
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.kursy.Kursy"));
}

void TApplication::SetTitle(const AnsiString& title) {
    title_ = title;
    services_.SetTitle(title);
    // mainForm_ is a QPointer: it turns null once the window is destroyed, and the title then goes
    // to the services alone.
    if (mainForm_ != nullptr) mainForm_->setWindowIconText(ToQString(title_));
}

std::unique_ptr<TForm1> TApplication::CreateForm(FormEnvironment environment) {
    auto form = std::make_unique<TForm1>(std::move(environment), services_);
    mainForm_ = form.get();
    // The icon name reaches the window system only when set before the window is shown.
    form->setWindowIconText(ToQString(title_));
    form->CreateHandle();
    return form;
}

int TApplication::Run(TForm1& form) {
    form.show();
    return QApplication::exec();
}

}  // namespace kursy
