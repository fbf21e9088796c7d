#include <gtest/gtest.h>

#include <functional>

#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "app/application.h"
#include "tests/gui/dynamics_support.h"
#include "tests/support/expected_request.h"

namespace kursy::test {
namespace {

// The rows of the main window on 13.12.2026; USD, the second, is the one opened.
std::string Daily(bool ids) {
    return DailyWithIds(
        {{ids ? "R01010" : "", "036", "AUD", "1", "Австралийский доллар", "50,0000"},
         {ids ? "R01235" : "", "840", "USD", "1", "Доллар США", "104,2000"},
         {ids ? "R01239" : "", "978", "EUR", "1", "Евро", "110,0000"}});
}

Reply UsdYear() {
    return Reply::Ok(
        SeriesDocument("R01235", "13.12.2025", "13.12.2026", {{"16.12.2025", "1", "78,1000"}}));
}

// The main window started on 13.12.2026 against a scripted server: its first answer is the day's
// rates, the others follow.
struct MainWindowWithRates {
    explicit MainWindowWithRates(std::vector<Reply> replies)
        : server(std::move(replies)), application(services) {
        form = application.CreateForm(TestEnvironment(server.Port(), folder, DynamicsNow()));
        form->show();
        form->activateWindow();
        exposed = QTest::qWaitForWindowActive(form.get());
    }

    // The centre of a rate cell, row counted from the first rate, in the window's coordinates.
    QPoint Cell(int rateRow, int col) const {
        StringGridView& view = *form->StringGrid1View;
        return view.viewport()->mapTo(form.get(),
                                      view.visualRect(view.model()->index(rateRow, col)).center());
    }
    bool OneWindowShown() const {
        const auto windows = form->Dynamics.Windows();
        return windows.size() == 1 && windows[0]->isVisible();
    }

    ScriptedServer server;
    TempFolder folder;
    RecordingServices services;
    TApplication application;
    std::unique_ptr<TForm1> form;
    bool exposed = false;
};

std::vector<std::string> Cells(const TStringGrid& grid) {
    std::vector<std::string> cells;
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col) cells.push_back(Utf8(grid.Cell(col, row)));
    return cells;
}

void PickFromMenu(MainWindowWithRates& m, QPoint at, const QString& item) {
    QTest::mouseClick(m.form->windowHandle(), Qt::RightButton, {}, at);
    QMenu* menu = m.form->StringGrid1View->ContextMenu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "no menu";
    for (QAction* action : menu->actions()) {
        if (action->text() != item) continue;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
    }
    FAIL() << "no item " << item.toStdString();
}

struct Gesture {
    const char* name;
    std::function<void(MainWindowWithRates&)> open;  // on USD's row
};

const Gesture kGestures[] = {
    {"DoubleClick", [](MainWindowWithRates& m) { DoubleClickAt(*m.form, m.Cell(1, 3)); }},
    {"Enter",
     [](MainWindowWithRates& m) {
         ClickAt(*m.form, m.Cell(1, 0));
         QTest::keyClick(m.form->StringGrid1View, Qt::Key_Return);
     }},
    {"MenuItem",
     [](MainWindowWithRates& m) {
         PickFromMenu(m, m.Cell(1, 4), QStringLiteral("Динамика курса…"));
     }},
};

void PrintTo(const Gesture& g, std::ostream* out) {
    *out << g.name;
}

class DynamicsOpening : public testing::TestWithParam<Gesture> {};

// The row's ID names the currency; nothing of the main window changes.
TEST_P(DynamicsOpening, OpensTheRowsCurrency) {
    MainWindowWithRates m({Reply::Ok(Daily(true)), UsdYear()});
    ASSERT_TRUE(m.exposed);
    const std::vector<std::string> cells = Cells(m.form->StringGrid1);
    const AnsiString headline = m.form->StaticText1.Caption();
    GetParam().open(m);
    ASSERT_TRUE(WaitUntil([&] { return m.OneWindowShown(); }));
    DynamicsWindow& window = *m.form->Dynamics.Windows()[0];
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Динамика курса: Доллар США (USD)"));
    ASSERT_EQ(m.server.Requests().size(), 2u);
    EXPECT_EQ(m.server.Requests()[1], SeriesRequest("R01235", "13/12/2025", "13/12/2026"));
    EXPECT_EQ(Cells(m.form->StringGrid1), cells);
    EXPECT_EQ(m.form->StaticText1.Caption(), headline);
    EXPECT_TRUE(m.services.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Gestures, DynamicsOpening, testing::ValuesIn(kGestures),
                         [](const testing::TestParamInfo<Gesture>& row) { return row.param.name; });

// A row without an ID: its letter code is looked up in the bank's list first.
TEST(DynamicsOpeningWithoutId, LooksTheCodeUpInTheList) {
    MainWindowWithRates m({Reply::Ok(Daily(false)),
                           Reply::Ok(CurrencyList({{"R01010", "AUD", "Австралийский доллар", "1"},
                                                   {"R01235", "USD", "Доллар США", "1"}})),
                           UsdYear()});
    ASSERT_TRUE(m.exposed);
    DoubleClickAt(*m.form, m.Cell(1, 1));
    ASSERT_TRUE(WaitUntil([&] { return m.OneWindowShown(); }));
    ASSERT_EQ(m.server.Requests().size(), 3u);
    EXPECT_EQ(m.server.Requests()[1], DirectRequest("/scripts/XML_valFull.asp?d=0"));
    EXPECT_EQ(m.server.Requests()[2], SeriesRequest("R01235", "13/12/2025", "13/12/2026"));
}

TEST(DynamicsOpeningFromTheHeader, OpensNothing) {
    MainWindowWithRates m({Reply::Ok(Daily(true)), UsdYear()});
    ASSERT_TRUE(m.exposed);
    QHeaderView* header = m.form->StringGrid1View->horizontalHeader();
    const QPoint title = header->mapTo(
        m.form.get(), QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    DoubleClickAt(*m.form, title);
    QTest::qWait(200);
    EXPECT_TRUE(m.form->Dynamics.Windows().empty());
    EXPECT_EQ(m.server.Connections(), 1u);
}

// A failed first load says so and opens nothing; the row can be asked again.
TEST(DynamicsOpeningThatFails, OpensNothing) {
    MainWindowWithRates m({Reply::Ok(Daily(true)), NotFound(), UsdYear()});
    ASSERT_TRUE(m.exposed);
    DoubleClickAt(*m.form, m.Cell(1, 3));
    ASSERT_TRUE(WaitUntil([&] { return !m.services.Boxes().empty(); }));
    EXPECT_EQ(m.services.Boxes(), std::vector<ServiceEvent>{
                                      ServiceEvent::Message(Ansi("Динамика курса не загружена!"))});
    QTest::qWait(50);
    EXPECT_TRUE(m.form->Dynamics.Windows().empty());
    DoubleClickAt(*m.form, m.Cell(1, 3));
    EXPECT_TRUE(WaitUntil([&] { return m.OneWindowShown(); }));
}

// One window per currency: asking again raises it without a load; another currency gets its
// own; all close with the main window.
TEST(DynamicsWindows, OnePerCurrencyAndCloseWithTheMainWindow) {
    MainWindowWithRates m({Reply::Ok(Daily(true)), UsdYear(),
                           Reply::Ok(SeriesDocument("R01239", "13.12.2025", "13.12.2026", {}))});
    ASSERT_TRUE(m.exposed);
    DoubleClickAt(*m.form, m.Cell(1, 3));
    ASSERT_TRUE(WaitUntil([&] { return m.OneWindowShown(); }));
    DynamicsWindow* usd = m.form->Dynamics.Windows()[0];
    m.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m.form.get()));
    DoubleClickAt(*m.form, m.Cell(1, 3));
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == usd; }));
    EXPECT_EQ(m.server.Connections(), 2u);
    EXPECT_EQ(m.form->Dynamics.Windows().size(), 1u);

    m.form->activateWindow();
    DoubleClickAt(*m.form, m.Cell(2, 3));
    ASSERT_TRUE(WaitUntil([&] { return m.form->Dynamics.Windows().size() == 2; }));
    EXPECT_EQ(m.server.Requests().at(2), SeriesRequest("R01239", "13/12/2025", "13/12/2026"));

    m.form->close();
    EXPECT_TRUE(WaitUntil([&] { return m.form->Dynamics.Windows().empty(); }));
}

// Escape on USD's window while a period loads, then USD's row again from inside that load's wait:
// the closed window is forgotten at once, so the row opens a new window with its own load, and
// the old load ends without a word.
TEST(DynamicsWindows, ReopeningWorksWhileTheClosedWindowStillWaits) {
    MainWindowWithRates m({Reply::Ok(Daily(true)), UsdYear(), Reply().Hold(), UsdYear()});
    ASSERT_TRUE(m.exposed);
    DoubleClickAt(*m.form, m.Cell(1, 3));
    ASSERT_TRUE(WaitUntil([&] { return m.OneWindowShown(); }));
    QPointer<DynamicsWindow> old = m.form->Dynamics.Windows()[0];
    DynamicsWindow* reopened = nullptr;
    old->NMHTTP1.OnWait = [&] {
        if (reopened != nullptr || m.server.Connections() < 3) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return;
        }
        QTest::keyClick(old->TableView, Qt::Key_Escape);
        m.form->activateWindow();
        DoubleClickAt(*m.form, m.Cell(1, 3));
        // The new window's load runs here, inside the old one's wait.
        if (WaitUntil([&] { return m.OneWindowShown() && m.form->Dynamics.Windows()[0] != old; }))
            reopened = m.form->Dynamics.Windows()[0];
    };
    old->LoadPreset(SeriesPeriod::Month);

    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(m.server.WaitUntilDone());
    EXPECT_EQ(m.server.Requests().at(3), SeriesRequest("R01235", "13/12/2025", "13/12/2026"));
    EXPECT_TRUE(WaitUntil([&] { return old.isNull(); }));
    ASSERT_EQ(m.form->Dynamics.Windows().size(), 1u);
    EXPECT_EQ(m.form->Dynamics.Windows()[0], reopened);
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_TRUE(m.services.Boxes().empty());
    EXPECT_EQ(m.services.Cursor(), crDefault);
}

// Closing the main window while a dynamics window loads from a peer that drips: every exchange
// ends at once, with no message, and every window goes.
TEST(DynamicsWindows, ClosingTheMainWindowEndsTheirLoads) {
    MainWindowWithRates m({Reply::Ok(Daily(true)), UsdYear(),
                           Reply().SendInPieces("HTTP/1.0 200 OK\r\n\r\n" + std::string(4000, ' '),
                                                {1}, std::chrono::milliseconds(20))});
    ASSERT_TRUE(m.exposed);
    DoubleClickAt(*m.form, m.Cell(1, 3));
    ASSERT_TRUE(WaitUntil([&] { return m.OneWindowShown(); }));
    QPointer<DynamicsWindow> usd = m.form->Dynamics.Windows()[0];
    bool closing = false;
    usd->NMHTTP1.OnWait = [&] {
        if (!closing && m.server.Connections() == 3) {
            closing = true;
            m.form->close();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    usd->LoadPreset(SeriesPeriod::Month);

    EXPECT_TRUE(closing);
    EXPECT_TRUE(m.server.WaitUntilDone());
    EXPECT_TRUE(WaitUntil([&] { return usd.isNull() && !m.form->isVisible(); }));
    EXPECT_TRUE(m.form->Dynamics.Windows().empty());
    EXPECT_TRUE(m.services.Boxes().empty());
    EXPECT_EQ(m.services.Cursor(), crDefault);
}

TEST(DynamicsMenu, ItemFollowsCopyTable) {
    MainWindowWithRates m({Reply::Ok(Daily(true))});
    ASSERT_TRUE(m.exposed);
    QStringList items;
    for (QAction* action : m.form->StringGrid1View->ContextMenu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Копировать"), QStringLiteral("Копировать таблицу"),
                           QStringLiteral("Динамика курса…"), QStringLiteral("Пересчитать…"),
                           QStringLiteral("-"), QStringLiteral("Выделить всё")}));
}

}  // namespace
}  // namespace kursy::test
