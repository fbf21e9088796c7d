#pragma once

#include <string>
#include <vector>

namespace kursy::test {

// One Record of a series: its Date, Nominal and Value texts as the bank writes them.
struct SeriesRow {
    std::string date;  // "dd.mm.yyyy"
    std::string nominal;
    std::string value;
};

// A series document in the bank's one-line shape, windows-1251: the root's ID and DateRange
// attributes, then a Record of that id per row.
std::string SeriesDocument(const std::string& id, const std::string& from, const std::string& to,
                           const std::vector<SeriesRow>& rows);

}  // namespace kursy::test
