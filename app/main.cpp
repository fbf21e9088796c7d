#include <QApplication>

#include "application.h"
#include "proxy_settings.h"
#include "qt_services.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    kursy::QtServices services;
    kursy::TApplication application(services);
    application.SetTitle(kursy::Ansi("Курсы валют"));

    kursy::FormEnvironment environment;
    environment.Settings = kursy::RegionalSettings::FromLocale();
    environment.ExeDir = kursy::ExecutableDir();
    auto form = application.CreateForm(std::move(environment));
    return application.Run(*form);
}
