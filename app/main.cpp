#include <optional>

#include <QApplication>

#include "application.h"
#include "platform_start.h"
#include "proxy_settings.h"
#include "qt_services.h"
#include "qt_translation.h"
#include "region_locale.h"

int main(int argc, char* argv[]) {
    // The program takes no command-line arguments: Qt gets the program's name alone, so none of
    // its own options (-platform, -style, -reverse, ...) act.
    char name[] = "kursy";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : name, nullptr};
    std::optional<QApplication> qt;
    {
        const kursy::PlatformStartWatch watch;
        qt.emplace(qtArgc, qtArgv);
    }
    kursy::QtTranslation translation(kursy::TranslationLanguage(QLocale::system()));
    kursy::QtServices services;
    kursy::TApplication application(services);
    application.SetTitle(kursy::Ansi("Курсы валют"));

    kursy::FormEnvironment environment;
    environment.Settings = kursy::RegionalSettings::FromLocale();
    environment.Region = kursy::RegionLocale();
    environment.ExeDir = kursy::ExecutableDir();
    auto form = application.CreateForm(std::move(environment));
    return application.Run(*form);
}
