#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/dynamics_window.h"
#include "platform/http/http_client.h"
#include "tests/gui/gui_support.h"
#include "tests/support/scripted_server.h"
#include "tests/support/series_document_builder.h"

namespace kursy::test {

// The moment the dynamics tests run at: noon of 13.12.2026.
TDateTime DynamicsNow();

// The bank's path of the series of id from from to to ("DD/MM/YYYY").
std::string SeriesPath(const std::string& id, const std::string& from, const std::string& to);
// The same request as the client sends it to the scripted server.
std::string SeriesRequest(const std::string& id, const std::string& from, const std::string& to);

// A 404 answer: a failed load.
Reply NotFound();

// A daily rates document whose rows carry the bank's ID attribute, where one is given: {ID,
// NumCode, CharCode, Nominal, Name, Value}, texts in UTF-8.
std::string DailyWithIds(const std::vector<std::vector<std::string>>& rows);
// A currency list naming each {ID, CharCode, Name, Nominal}.
std::string CurrencyList(const std::vector<std::vector<std::string>>& items);

// A dynamics window of USD (R01235) as the row of a main window showing 13.12.2026 asks for it,
// loading from a scripted server, inside the application as the program's windows are; not yet
// loaded. Dates are in the settings' format.
struct DynamicsUnderTest {
    explicit DynamicsUnderTest(std::vector<Reply> replies, std::string id = "R01235",
                               RegionalSettings settings = RegionalSettings::Russian());

    ScriptedServer server;
    TempFolder folder;
    RecordingServices services;
    TApplication application;
    TNMHTTP mainClient;
    FormEnvironment environment;
    std::unique_ptr<DynamicsWindow> window;

    // Loads the first period and shows the window; false when either did not happen.
    bool Open();
    // The series requests made so far, as date_req1..date_req2 texts.
    std::vector<std::string> Periods() const;
};

}  // namespace kursy::test
