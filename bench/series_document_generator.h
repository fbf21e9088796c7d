#pragma once

#include <string>

namespace kursy {

// The whole series of one currency (R01235) as the bank's one-line shape gives it: windows-1251,
// a record per weekday from 1 July 1992 to the day before last, values in pre-1998 rubles before
// 1 January 1998, VunitRate from 2023 on. About 9 000 records and 900 KB.
std::string GenerateSeriesSince1992(int lastYear = 2026);

}  // namespace kursy
