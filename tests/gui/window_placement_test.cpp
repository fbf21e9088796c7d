#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/application.h"
#include "app/window_placement.h"
#include "tests/gui/gui_support.h"

namespace kursy::test {
namespace {

struct FitCase {
    const char* name;
    QRect available;
    QRect fitted;
};
void PrintTo(const FitCase& row, std::ostream* out) {
    *out << row.name;
}

class FitInto : public testing::TestWithParam<FitCase> {};

// The design: left 208, top 234, 799 × 547.
TEST_P(FitInto, MovesBeforeItShrinks) {
    EXPECT_EQ(kursy::FitInto(QRect(208, 234, 799, 547), GetParam().available), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, FitInto,
    testing::Values(FitCase{"RoomToSpare", {0, 0, 1280, 1024}, {208, 234, 799, 547}},
                    FitCase{"ExactlyFits", {208, 234, 799, 547}, {208, 234, 799, 547}},
                    FitCase{"OnePixelShortAtTheRight", {0, 0, 1006, 1024}, {207, 234, 799, 547}},
                    FitCase{"PanelAtTheTop", {0, 300, 1280, 724}, {208, 300, 799, 547}},
                    FitCase{"PanelAtTheLeft", {250, 0, 1030, 1024}, {250, 234, 799, 547}},
                    FitCase{"TooNarrow", {100, 50, 700, 1000}, {100, 234, 700, 547}},
                    FitCase{"TooSmall", {0, 0, 640, 480}, {0, 0, 640, 480}}),
    [](const testing::TestParamInfo<FitCase>& row) { return std::string(row.param.name); });

// Each row runs on its own offscreen screen (tests/gui/CMakeLists.txt); on another it skips.
struct ScreenCase {
    const char* name;
    QRect available;  // of the screen, in the program's pixels
    QPoint framePos;  // where the window's frame ends up
    QSize clientSize;
};
void PrintTo(const ScreenCase& row, std::ostream* out) {
    *out << row.name;
}

class WindowPlacement : public testing::TestWithParam<ScreenCase> {};

TEST_P(WindowPlacement, FitsTheScreen) {
    const ScreenCase& c = GetParam();
    const QScreen& screen = *QGuiApplication::primaryScreen();
    if (screen.availableGeometry() != c.available)
        GTEST_SKIP() << "runs on a screen whose available area is " << c.available.width() << "x"
                     << c.available.height() << " at " << c.available.x() << "," << c.available.y();

    const IdleWindow window;
    ASSERT_TRUE(window.exposed);
    TForm1* form = window.form.get();

    EXPECT_EQ(form->pos(), c.framePos);
    EXPECT_EQ(form->size(), c.clientSize);
    EXPECT_TRUE(c.available.contains(form->frameGeometry()))
        << form->frameGeometry().x() << "," << form->frameGeometry().y() << " "
        << form->frameGeometry().width() << "x" << form->frameGeometry().height();
    // The columns were laid out for the width the window got.
    const int client = form->StringGrid1View->ClientWidth();
    EXPECT_EQ(form->StringGrid1.ColWidth(0), client / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacement,
    testing::Values(
        // 1280 × 1024: the design fits.
        ScreenCase{"Desktop", {0, 0, 1280, 1024}, {208, 234}, {791, 519}},
        // The same screen scaled by 1.5 is 853 × 683 to the program: moved, not shrunk.
        ScreenCase{"DesktopScaledBy1_5", {0, 0, 853, 683}, {54, 136}, {791, 519}},
        ScreenCase{"Small", {0, 0, 800, 600}, {1, 53}, {791, 519}},
        // Shrunk in both directions, as little as the screen asks.
        ScreenCase{"Tiny", {0, 0, 640, 480}, {0, 0}, {632, 452}},
        // Shrunk in width only; the height and the designed top stay.
        ScreenCase{"NarrowWithOrigin", {100, 50, 700, 1000}, {100, 234}, {692, 519}}),
    [](const testing::TestParamInfo<ScreenCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kursy::test
