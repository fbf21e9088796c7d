/*
 * Checks the boxes QtServices shows: each kind has its expected caption, text and icon, exactly
 * one button that is also the default, and either closes on Escape or does not. It also checks
 * that the busy cursor counts nested hourglass and default requests and is removed when the
 * services object is destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/qt_services.h"
#include "tests/gui/gui_support.h"

namespace kursy::test {
namespace {

struct BoxCase {
    const char* name;
    // The call that opens the box; it returns only once the box is closed.
    std::function<void(IServices&)> show;
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QString button;
    bool escapeCloses;
};

class ServiceBox : public testing::TestWithParam<BoxCase> {};

TEST_P(ServiceBox, HasItsCaptionIconAndOneButton) {
    const BoxCase& c = GetParam();
    QtServices services;
    // PlainMessage and DefaultErrorBox take this title as their caption, while ErrorDialog takes
    // its own text as the caption.
    services.SetTitle(Ansi("Курсы валют"));

    bool closedByEscape = false;
    BoxCloser closer;
    // Escape is pressed while the box is open. If the box hides, BoxCloser skips its click; if
    // not, BoxCloser closes it with the default button.
    closer.onOpen = [&](const SeenBox&) {
        QWidget* box = QApplication::activeModalWidget();
        QTest::keyClick(box, Qt::Key_Escape);
        closedByEscape = !box->isVisible();
    };
    // The box runs its own modal loop, and the closer's timer fires inside it.
    c.show(services);

    ASSERT_EQ(closer.Boxes().size(), 1u);
    const SeenBox& box = closer.Boxes()[0];
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.buttons, QStringList{c.button});
    EXPECT_EQ(box.defaultButton, c.button);
    EXPECT_EQ(closedByEscape, c.escapeCloses);
}

// ErrorDialog is the one case whose single button is "&Yes" and that Escape does not close.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ServiceBox,
    testing::Values(
        BoxCase{"PlainMessage",
                [](IServices& s) { s.ShowMessage(Ansi("Курсы валют не загружены!")); },
                QStringLiteral("Курсы валют"), QStringLiteral("Курсы валют не загружены!"),
                QMessageBox::NoIcon, QStringLiteral("OK"), true},
        BoxCase{"ErrorDialog", [](IServices& s) { s.ShowErrorDialog("Error"); },
                QStringLiteral("Error"), QStringLiteral("Error"), QMessageBox::Critical,
                QStringLiteral("&Yes"), false},
        BoxCase{"DefaultErrorBox",
                [](IServices& s) { s.ShowException("'01.07.1992' is not a valid date"); },
                QStringLiteral("Курсы валют"), QStringLiteral("'01.07.1992' is not a valid date"),
                QMessageBox::Critical, QStringLiteral("OK"), true}),
    [](const testing::TestParamInfo<BoxCase>& row) { return std::string(row.param.name); });

// A count of the loads in flight: a nested run's default leaves the outer run's busy cursor, the
// last default ends it, and a default with none in flight changes nothing.
TEST(ApplicationCursor, CountsTheLoadsInFlight) {
    {
        // Two hourglass requests raise the count to 2. The first default lowers it to 1 and keeps
        // the wait cursor; the second reaches 0 and removes it. A default at 0 changes nothing.
        // The last hourglass is still active when the scope ends.
        QtServices services;
        services.SetCursor(crHourGlass);
        services.SetCursor(crHourGlass);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        services.SetCursor(crDefault);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(services.Cursor(), crHourGlass);
        services.SetCursor(crDefault);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(services.Cursor(), crDefault);
        services.SetCursor(crDefault);
        services.SetCursor(crHourGlass);
        EXPECT_EQ(services.Cursor(), crHourGlass);
        services.SetCursor(crDefault);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        services.SetCursor(crHourGlass);
    }
    // Destroying QtServices while a load is still counted removes the override cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kursy::test
