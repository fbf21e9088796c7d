/*
 * Loads Qt's qtbase catalogue for a language and installs it into the application only when the
 * load succeeded.
 */
#include "platform/ui/qt_translation.h"

#include <QCoreApplication>

namespace kursy {

QtTranslation::QtTranslation(const QLocale& language, const QString& folder)
    : loaded_(translator_.load(language, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    if (loaded_) QCoreApplication::installTranslator(&translator_);
}

}  // namespace kursy
