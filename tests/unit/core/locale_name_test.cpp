#include <gtest/gtest.h>

#include "platform/core/locale_name.h"

namespace kursy {
namespace {

struct NameCase {
    const char* name;
    bool neutral;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << (c.name == nullptr ? "(none)" : c.name);
}

class NeutralLocale : public testing::TestWithParam<NameCase> {};

// A codeset or a modifier after C or POSIX names no region nor language: the date texts, the
// calendar, Qt's texts and kursy-cli all take the program's own region for each of these.
TEST_P(NeutralLocale, IsCOrPosixWithAnyCodesetOrModifier) {
    EXPECT_EQ(IsNeutralLocale(GetParam().name), GetParam().neutral);
}

INSTANTIATE_TEST_SUITE_P(Names, NeutralLocale,
                         testing::Values(NameCase{nullptr, true}, NameCase{"", true},
                                         NameCase{"C", true}, NameCase{"POSIX", true},
                                         NameCase{"C.UTF-8", true}, NameCase{"C.utf8", true},
                                         NameCase{"C@euro", true}, NameCase{"POSIX.UTF-8", true},
                                         NameCase{"C.UTF-8@euro", true},
                                         NameCase{"ru_RU.UTF-8", false},
                                         NameCase{"de_DE@euro", false}, NameCase{"ca_ES", false},
                                         NameCase{"Ca", false}, NameCase{"POSIXLY", false}));

}  // namespace
}  // namespace kursy
