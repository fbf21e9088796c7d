/*
 * Checks what Qt's accessibility layer reports for the main window: each part's name and role, the
 * headline's name following its caption, and the grid's headers and cells. Each test first asserts
 * that the window was exposed, then reads interfaces through Accessible or through
 * queryAccessibleInterface directly.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QTableView>
#include <QToolButton>

#include "tests/gui/gui_support.h"

namespace kursy::test {
namespace {

struct Seen {
    QString name;
    QAccessible::Role role;
};

Seen Accessible(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (face == nullptr) return {QStringLiteral("<none>"), QAccessible::NoRole};
    return {face->text(QAccessible::Name), face->role()};
}

class Accessibility : public testing::Test, protected IdleWindow {};

// What a screen reader is told about each part of the window.
TEST_F(Accessibility, PartsHaveRussianNamesAndTheirRoles) {
    ASSERT_TRUE(exposed);
    TodayCalendar* calendar = form->MonthCalendar1View->Calendar();
    // The headline expected names 21.06.2003, so this table depends on the day the fixture's
    // window loaded.
    const struct {
        const char* what;
        QObject* object;
        QString name;
        std::vector<QAccessible::Role> roles;  // any of them
    } parts[] = {
        {"window",
         form.get(),
         QStringLiteral("Курсы валют ЦБ"),
         {QAccessible::Window, QAccessible::Dialog}},
        {"calendar", calendar, QStringLiteral("Календарь"), {QAccessible::Table}},
        {"calendar's days",
         calendar->findChild<QTableView*>(),
         QStringLiteral("Календарь"),
         {QAccessible::Table}},
        {"previous month",
         calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")),
         QStringLiteral("Предыдущий месяц"),
         {QAccessible::Button, QAccessible::ButtonMenu}},
        {"next month",
         calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")),
         QStringLiteral("Следующий месяц"),
         {QAccessible::Button, QAccessible::ButtonMenu}},
        {"headline",
         form->StaticText1View,
         QStringLiteral("Курсы конвертируемых валют, установленные ЦБ на 21.06.2003 г."),
         {QAccessible::StaticText}},
        {"grid", form->StringGrid1View, QStringLiteral("Курсы валют"), {QAccessible::Table}},
    };
    for (const auto& part : parts) {
        // Asserted first: a findChild that found nothing yields null, and Accessible would then
        // query a null object.
        ASSERT_NE(part.object, nullptr) << part.what;
        const Seen seen = Accessible(part.object);
        EXPECT_EQ(seen.name, part.name) << part.what;
        // Passes when the reported role is any of the accepted ones; a failure prints the role as
        // a number.
        EXPECT_NE(std::find(part.roles.begin(), part.roles.end(), seen.role), part.roles.end())
            << part.what << ": role " << seen.role;
    }
}

// The headline is a label that follows its text.
TEST_F(Accessibility, HeadlineReadsItsCurrentText) {
    ASSERT_TRUE(exposed);
    // Set through the form's model and read from the view, so it passes only if the accessible
    // name follows a caption changed after start-up.
    form->StaticText1.SetCaption(
        Ansi("Курсы конвертируемых валют, установленные ЦБ на 15.03.2022 г."));
    const Seen seen = Accessible(form->StaticText1View);
    EXPECT_EQ(seen.role, QAccessible::StaticText);
    EXPECT_EQ(seen.name,
              QStringLiteral("Курсы конвертируемых валют, установленные ЦБ на 15.03.2022 г."));
}

// Every header of the grid, column or row, has a name: the header text, the row's number.
TEST_F(Accessibility, GridHeadersAreNamed) {
    ASSERT_TRUE(exposed);
    TStringGrid& grid = form->StringGrid1;
    // With one fixed row, the accessible table counts data rows only, hence RowCount() − 1.
    ASSERT_EQ(grid.FixedRows(), 1);
    // Column 1 of grid row 1 is accessible cell (0, 1): the fixed row is reported as column
    // headers, not as a row.
    grid.SetCell(1, 1, "USD");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form->StringGrid1View);
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), grid.RowCount() - 1);
    EXPECT_EQ(cells->columnCount(), 5);

    QStringList columnHeaders;
    QStringList rowHeaders;
    // Headers are children of the table, told apart by role; cell children match neither role and
    // are skipped.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* child = table->child(i);
        if (child->role() == QAccessible::ColumnHeader)
            columnHeaders << child->text(QAccessible::Name);
        if (child->role() == QAccessible::RowHeader) rowHeaders << child->text(QAccessible::Name);
    }
    EXPECT_EQ(columnHeaders, (QStringList{QStringLiteral("Цифр. код"), QStringLiteral("Букв. код"),
                                          QStringLiteral("Единиц"), QStringLiteral("Валюта"),
                                          QStringLiteral("Курс")}));
    QStringList numbers;
    // Each data row's header is its grid number, 1 to RowCount() − 1.
    for (int row = 1; row < grid.RowCount(); ++row) numbers << QString::number(row);
    EXPECT_EQ(rowHeaders, numbers);
    EXPECT_EQ(cells->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("USD"));
}

}  // namespace
}  // namespace kursy::test
