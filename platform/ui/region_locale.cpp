/*
 * Picks the locales for calendar names and for Qt's own texts, falling back to Russian for neutral
 * names and for names Qt does not recognise.
 */
#include "platform/ui/region_locale.h"

#include "platform/core/locale_name.h"
#include "platform/core/regional_settings.h"

namespace kursy {
namespace {

QLocale Russian() {
    return {QLocale::Russian, QLocale::Russia};
}

}  // namespace

QLocale RegionLocale(const std::string& localeName) {
    if (IsNeutralLocale(localeName.c_str())) return Russian();
    QLocale named(QString::fromLocal8Bit(localeName.c_str()));
    // QLocale falls back to the C locale for a name it cannot parse, and that case also gets
    // Russian.
    return named.language() == QLocale::C ? Russian() : named;
}

QLocale RegionLocale() {
    return RegionLocale(RegionLocaleName());
}

QLocale TranslationLanguage(const QLocale& system) {
    const QStringList languages = system.uiLanguages();
    if (languages.isEmpty() || IsNeutralLocale(languages.front().toUtf8().constData()))
        return Russian();
    return system;
}

}  // namespace kursy
