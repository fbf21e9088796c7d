/*
 * Builds the fixtures of the dynamics window tests: a fixed clock, the series request paths,
 * canned server answers (daily rates, currency list, a 404) and a harness around one USD window.
 * The harness's members are built in their declared order, so the environment can use the server's
 * port and the temporary folder. Its window is made unloaded: Open loads the first period and only
 * then shows it, and Periods reads back what the scripted server recorded.
 */
#include "tests/gui/dynamics_support.h"

#include <QTest>

#include "tests/support/expected_request.h"

namespace kursy::test {

TDateTime DynamicsNow() {
    // Adding 0.5 of a day to the date's value gives noon.
    return TDateTime{EncodeDate(2026, 12, 13).Value + 0.5};
}

std::string SeriesPath(const std::string& id, const std::string& from, const std::string& to) {
    return "/scripts/XML_dynamic.asp?date_req1=" + from + "&date_req2=" + to + "&VAL_NM_RQ=" + id;
}

std::string SeriesRequest(const std::string& id, const std::string& from, const std::string& to) {
    return DirectRequest(SeriesPath(id, from, to));
}

Reply NotFound() {
    return Reply().Send("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<html/>");
}

std::string DailyWithIds(const std::vector<std::vector<std::string>>& rows) {
    static const char* const kFields[] = {"NumCode", "CharCode", "Nominal", "Name", "Value"};
    std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs Date=\"13.12.2026\" "
        "name=\"Foreign Currency Market\">";
    for (const auto& row : rows) {
        // An empty first entry leaves out the ID attribute, which makes the window look the letter
        // code up in the currency list.
        text += row.at(0).empty() ? "<Valute>" : "<Valute ID=\"" + row[0] + "\">";
        // Each row needs all six entries; row.at throws if one is missing.
        for (std::size_t i = 0; i < 5; ++i)
            text += std::string("<") + kFields[i] + ">" + row.at(i + 1) + "</" + kFields[i] + ">";
        text += "</Valute>";
    }
    // Converted so the bytes match the windows-1251 encoding the header declares.
    return Utf8ToAnsi(text + "</ValCurs>");
}

std::string CurrencyList(const std::vector<std::vector<std::string>>& items) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Valuta name=\"Foreign Currency Market "
        "Lib\">";
    for (const auto& item : items) {
        text += "<Item ID=\"" + item.at(0) + "\"><Name>" + item.at(2) +
                "</Name><EngName>x</EngName>" + "<Nominal>" + item.at(3) +
                "</Nominal><ParentCode>" + item.at(0) +
                "    </ParentCode><ISO_Num_Code>1</ISO_Num_Code><ISO_Char_Code>" + item.at(1) +
                "</ISO_Char_Code></Item>";
    }
    return Utf8ToAnsi(text + "</Valuta>");
}

DynamicsUnderTest::DynamicsUnderTest(std::vector<Reply> replies, std::string id,
                                     RegionalSettings settings)
    : server(std::move(replies)),
      application(services),
      environment(TestEnvironment(server.Port(), folder, DynamicsNow(), std::move(settings))) {
    window = std::make_unique<DynamicsWindow>(
        DynamicsRequest{std::move(id), "USD", Ansi("Доллар США"), EncodeDate(2026, 12, 13)},
        environment, mainClient, services);
}

bool DynamicsUnderTest::Open() {
    // A failed first load returns false before the window is shown.
    if (!window->LoadFirst()) return false;
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

std::vector<std::string> DynamicsUnderTest::Periods() const {
    std::vector<std::string> periods;
    for (const std::string& request : server.Requests()) {
        const auto from = request.find("date_req1=");
        const auto to = request.find("date_req2=");
        if (from == std::string::npos || to == std::string::npos) continue;
        // Both keys are 10 characters long, so each substr takes the 10-character date that
        // follows, giving e.g. "13/12/2025..13/12/2026"; requests without both keys, such as the
        // daily rates, are skipped.
        periods.push_back(request.substr(from + 10, 10) + ".." + request.substr(to + 10, 10));
    }
    return periods;
}

}  // namespace kursy::test
