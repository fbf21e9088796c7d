/*
 * Checks the main window's layout as IdleWindow shows it: the fixed position and size, the
 * 163-pixel top band shared by the panel and the calendar, a headline sized from its font, and a
 * grid filling what remains. It also checks the colours, that the grid is the only tab stop, and
 * that the window icon matches ProgramIcon at common sizes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "app/application.h"
#include "app/program_icon.h"
#include "tests/gui/gui_support.h"
#include "tests/support/recording_services.h"

namespace kursy::test {
namespace {

// The background that the panel, calendar, headline and grid all share.
const QColor kLightGrey(248, 248, 248);

// Each test gets a fresh shown window whose loads all fail, so no rates change the layout.
class MainWindow : public testing::Test, protected IdleWindow {};

TEST_F(MainWindow, ComponentsHaveTheirDesignedPlacesAndColours) {
    ASSERT_TRUE(exposed);
    EXPECT_EQ(form->pos(), QPoint(208, 234));
    EXPECT_EQ(form->size(), QSize(791, 519));

    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, 791, 163));
    EXPECT_EQ(form->Panel1->palette().color(QPalette::Window), kLightGrey);
    EXPECT_EQ(form->MonthCalendar1View->geometry(), QRect(0, 0, 791, 163));
    EXPECT_EQ(form->MonthCalendar1View->palette().color(QPalette::Base), kLightGrey);

    const StaticTextView& headline = *form->StaticText1View;
    EXPECT_EQ(headline.font().pixelSize(), 19);
    // The headline is one line of its font plus 4 px; a 23 px line, for example, gives 27.
    const int headlineHeight = QFontMetrics(headline.font()).height() + 4;
    EXPECT_EQ(headline.geometry(), QRect(0, 163, 791, headlineHeight));
    EXPECT_TRUE(headline.alignment().testFlag(Qt::AlignHCenter));
    EXPECT_EQ(headline.palette().color(QPalette::Window), kLightGrey);
    EXPECT_EQ(headline.palette().color(QPalette::WindowText), QColor(Qt::black));

    const StringGridView& grid = *form->StringGrid1View;
    // With a 27 px headline, the grid would start at y = 190 and be 519 − 163 − 27 = 329 high.
    EXPECT_EQ(grid.geometry(), QRect(0, 163 + headlineHeight, 791, 519 - 163 - headlineHeight));
    EXPECT_EQ(grid.palette().color(QPalette::Base), kLightGrey);
    EXPECT_EQ(grid.frameWidth(), 1);
    EXPECT_EQ(grid.DefaultRowHeight(), 16);
    EXPECT_EQ(form->font().pixelSize(), 11);
}

TEST_F(MainWindow, KeepsPanelAndHeadlineHeightsWhenResized) {
    ASSERT_TRUE(exposed);
    const int headlineHeight = form->StaticText1View->height();
    form->resize(500, 400);
    // The layout follows the resize through events, so the test waits until the grid's width has
    // caught up before checking.
    ASSERT_TRUE(WaitUntil([&] { return form->StringGrid1View->width() == 500; }));
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, 500, 163));
    EXPECT_EQ(form->StaticText1View->geometry(), QRect(0, 163, 500, headlineHeight));
    EXPECT_EQ(form->StringGrid1View->height(), 400 - 163 - headlineHeight);
}

TEST_F(MainWindow, OnlyTheGridIsATabStop) {
    ASSERT_TRUE(exposed);
    std::vector<QString> tabStops;
    // findChildren searches recursively, and StrongFocus includes TabFocus, so every widget
    // reachable by Tab is listed.
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) != 0) tabStops.push_back(child->objectName());
    }
    EXPECT_EQ(tabStops, std::vector<QString>{QStringLiteral("StringGrid1")});
}

// The drawing of app/data, which the desktop entry names too, at every size a panel asks for.
TEST_F(MainWindow, ShowsTheProgramsIcon) {
    ASSERT_TRUE(exposed);
    const QIcon icon = form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 256}) {
        const QImage shown = icon.pixmap(size).toImage();
        EXPECT_EQ(shown.size(), QSize(size, size));
        EXPECT_EQ(shown, ProgramIcon().pixmap(size).toImage()) << size;
        // Not a blank square: the page and the sign are drawn.
        EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << size;
        EXPECT_EQ(shown.pixelColor(size / 2, size * 3 / 4).alpha(), 255) << size;
    }
}

}  // namespace
}  // namespace kursy::test
