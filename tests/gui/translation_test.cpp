/*
 * Checks that Qt's own texts, read from the context menu of the calendar's year editor, come out
 * in the language whose Qt catalogue QtTranslation loads, and in English when no catalogue is
 * found. It also checks that the main window opens in every case. YearEditorMenu opens that menu
 * with a keyboard context-menu event, and a queued timer reads the entries and closes the menu.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "platform/ui/qt_translation.h"
#include "platform/ui/region_locale.h"
#include "tests/gui/gui_support.h"

namespace kursy::test {
namespace {

// Qt's English texts of the year editor's context menu, without accelerators and shortcuts.
const QStringList kEnglish = {"Undo",   "Redo",       "Cut",     "Copy",     "Paste",
                              "Delete", "Select All", "Step up", "Step down"};

QString Plain(const QAction& action) {
    // Drops the shortcut after the tab and the '&' accelerator marks, so "&Undo\tCtrl+Z" becomes
    // "Undo".
    return action.text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

// The entries of the context menu the user gets on the calendar's year editor.
QStringList YearEditorMenu(TForm1& form) {
    auto* year = form.MonthCalendar1View->Calendar()->findChild<QSpinBox*>(
        QStringLiteral("qt_calendar_yearedit"));
    // Without the year editor the list is empty, and the test's size check fails.
    if (year == nullptr) return {};
    QStringList entries;
    // Queued before the event is sent, so it runs once the menu is up and taking events; it copies
    // every non-separator entry and closes the menu so that sendEvent can return.
    QTimer::singleShot(0, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) entries << Plain(*action);
        }
        menu->close();
    });
    const QPoint at = year->rect().center();
    QContextMenuEvent open(QContextMenuEvent::Keyboard, at, year->mapToGlobal(at));
    QApplication::sendEvent(year, &open);
    return entries;
}

bool HasCyrillic(const QString& text) {
    // True if any character belongs to the Cyrillic script.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

struct TranslationCase {
    const char* name;
    QLocale language;
    bool emptyFolder;  // no catalogue to be found
    // translated means every entry differs from Qt's English; cyrillic means every entry holds
    // Cyrillic letters.
    bool translated;
    bool cyrillic;
};
void PrintTo(const TranslationCase& row, std::ostream* out) {
    *out << row.name;
}

class QtTexts : public testing::TestWithParam<TranslationCase> {};

TEST_P(QtTexts, FollowTheLanguageAndTheProgramStartsWithoutThem) {
    const TranslationCase& c = GetParam();
    TempFolder empty;
    // With emptyFolder the catalogue is sought in an empty temporary folder, otherwise in Qt's own
    // translations path.
    const QtTranslation translation(
        c.language, c.emptyFolder ? QString::fromStdString(empty.Dir())
                                  : QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    EXPECT_EQ(translation.Loaded(), c.translated);

    const IdleWindow window;
    ASSERT_TRUE(window.exposed);

    const QStringList entries = YearEditorMenu(*window.form);
    // The menu must have as many entries as the English list in every language; on failure the
    // entries found are printed, joined by '|'.
    ASSERT_EQ(entries.size(), kEnglish.size()) << entries.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < entries.size(); ++i) {
        const std::string seen = entries[i].toStdString();
        if (c.translated) {
            EXPECT_NE(entries[i], kEnglish[i]) << seen;
        } else {
            EXPECT_EQ(entries[i], kEnglish[i]) << seen;
        }
        EXPECT_EQ(HasCyrillic(entries[i]), c.cyrillic) << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, QtTexts,
    testing::Values(
        // What the program picks under the C/POSIX locale.
        TranslationCase{"RussianUnderC", TranslationLanguage(QLocale::c()), false, true, true},
        TranslationCase{"German", QLocale(QStringLiteral("de_DE")), false, true, false},
        TranslationCase{"CatalogueMissing", QLocale(QLocale::Russian), true, false, false}),
    [](const testing::TestParamInfo<TranslationCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy::test
