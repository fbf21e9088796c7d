#pragma once

#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace kursy {

// Qt's own texts (context menus, tooltips) in the given language, from Qt's catalogue in folder,
// for as long as the object lives. Without a catalogue for the language Qt's English stays.
class QtTranslation {
  public:
    explicit QtTranslation(const QLocale& language, const QString& folder = QLibraryInfo::path(
                                                        QLibraryInfo::TranslationsPath));
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    bool Loaded() const { return loaded_; }

  private:
    QTranslator translator_;
    bool loaded_;
};

}  // namespace kursy
