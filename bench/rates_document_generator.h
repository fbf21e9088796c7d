#pragma once

#include <string>

namespace kursy {

// A daily rates document of the given number of rows in the bank's 2012 shape: windows-1251,
// declared, CRLF line ends, a tab before each field.
std::string GenerateRatesDocument(int rows);

// A daily rates document of the given number of empty rows (<Valute/>, nothing between them)
// and then one real row: a day's rates in name, a grid of many rows in fact.
std::string GenerateEmptyRowsDocument(int emptyRows);

// Where a document puts the names that libxml2 interns.
enum class NameShape {
    kElements,    // <a7/>
    kAttributes,  // <r a7=""/>
    kPrefixes,    // <p7:r xmlns:p7="u"/>
    kPiTargets,   // <?t7?>
};

// A root of the given number of rows, each with one name of the shape; the names repeat after
// the given number of distinct ones.
std::string GenerateNamesDocument(NameShape shape, int rows, int distinct);

}  // namespace kursy
