/*
 * Starts the main window against a server whose single rate has a 50 MB Name. It times the span
 * from creating the form to drawing the Name cell and records that time and the peak memory as
 * test properties. The test then checks that no box appeared, that the grid keeps the full text,
 * that the model hands the view only DrawnLength characters from its start, and that the peak
 * stays under 1 GiB.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <sys/resource.h>

#include <QTest>

#include "app/application.h"
#include "platform/ui/string_grid_model.h"
#include "tests/gui/gui_support.h"
#include "tests/support/scripted_server.h"

namespace kursy::test {
namespace {

// ru_maxrss counts kilobytes on Linux and is the high-water mark of the whole process, including
// whatever earlier tests in the same run used.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 50 MB Name: the window holds all of it and draws its start. Laying out the whole text made
// the window take 2 GB.
TEST(LongCell, IsDrawnFromItsStartWithinAGigabyte) {
    const std::size_t length = 50'000'000;
    const std::string name(length, '\xC6');  // "Ж" in windows-1251
    // Every request gets this same document.
    auto server = ScriptedServer::Repeating(Reply::Ok(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs><Valute><NumCode>036</NumCode>"
        "<CharCode>AUD</CharCode><Nominal>1</Nominal><Name>" +
        name + "</Name><Value>33,5797</Value></Valute></ValCurs>"));
    TempFolder folder;
    RecordingServices services;
    TApplication application(services);

    // The timed span covers CreateForm, which performs the load, and the first painting of the
    // cell.
    const auto start = std::chrono::steady_clock::now();
    auto form = application.CreateForm(
        TestEnvironment(server.Port(), folder, TDateTime{EncodeDate(2022, 3, 15).Value + 0.5}));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    StringGridView& view = *form->StringGrid1View;
    const QModelIndex cell = view.model()->index(0, 3);
    // Grabbing the cell's rectangle forces it to be painted, so the cost of drawing falls inside
    // the measured time.
    view.viewport()->grab(view.visualRect(cell));
    const auto shown = std::chrono::steady_clock::now() - start;
    RecordProperty(
        "shown_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(shown).count()));
    RecordProperty("peak_kb", static_cast<int>(PeakKilobytes()));

    EXPECT_TRUE(services.Boxes().empty());
    // Column 3, row 1 is the Name of the first data row below the header row.
    EXPECT_EQ(form->StringGrid1.Cell(3, 1).size(), length);
    const QString drawn = view.model()->data(cell).toString();
    ASSERT_EQ(drawn.size(), StringGridModel::DrawnLength);
    EXPECT_TRUE(drawn == QString(StringGridModel::DrawnLength, QChar(u'Ж')));
#ifndef __SANITIZE_ADDRESS__  // its shadow memory and quarantine are not the program's
    // 1024 × 1024 KB is 1 GiB.
    EXPECT_LT(PeakKilobytes(), 1024L * 1024);
#endif
}

}  // namespace
}  // namespace kursy::test
