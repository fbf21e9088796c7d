#include <optional>

#include <QApplication>

#include "app/application.h"
#include "app/platform_start.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/qt_translation.h"
#include "platform/ui/region_locale.h"
#include "rates/proxy_settings.h"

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
