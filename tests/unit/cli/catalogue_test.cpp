#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "cli/mo_file.h"
#include "tests/support/fixtures.h"

namespace kursy {
namespace {

using testing::AllOf;
using testing::IsEmpty;
using testing::Ne;
using testing::Not;
using testing::Optional;

struct ReasonCase {
    const char* name;
    int code;
};

class WriteFailureReason : public testing::TestWithParam<ReasonCase> {};

// A Russian message takes a Russian reason: every reason write(2) gives on standard output has
// one in the catalogue, under glibc's English text, which kursy-cli looks it up by.
TEST_P(WriteFailureReason, HasARussianTextInTheCatalogue) {
    static const std::string mo = test::ReadFile(KURSY_CLI_CATALOGUE);
    const char* english = strerrordesc_np(GetParam().code);
    ASSERT_NE(english, nullptr);
    const std::optional<std::string_view> russian = FindTranslation(mo, english);
    EXPECT_THAT(russian, Optional(AllOf(Not(IsEmpty()), Ne(std::string_view(english))))) << english;
}

INSTANTIATE_TEST_SUITE_P(Errors, WriteFailureReason,
                         testing::Values(ReasonCase{"EAGAIN", EAGAIN}, ReasonCase{"EBADF", EBADF},
                                         ReasonCase{"EDESTADDRREQ", EDESTADDRREQ},
                                         ReasonCase{"EDQUOT", EDQUOT}, ReasonCase{"EFAULT", EFAULT},
                                         ReasonCase{"EFBIG", EFBIG}, ReasonCase{"EINVAL", EINVAL},
                                         ReasonCase{"EIO", EIO}, ReasonCase{"ENOSPC", ENOSPC},
                                         ReasonCase{"EPERM", EPERM}, ReasonCase{"EPIPE", EPIPE},
                                         ReasonCase{"ECONNRESET", ECONNRESET}),
                         [](const testing::TestParamInfo<ReasonCase>& row) {
                             return std::string(row.param.name);
                         });

// Any other reason: its number, in Russian words.
TEST(WriteFailureReason, AnyOtherHasARussianFrame) {
    const std::string mo = test::ReadFile(KURSY_CLI_CATALOGUE);
    EXPECT_EQ(FindTranslation(mo, "system error %1"), "системная ошибка %1");
}

}  // namespace
}  // namespace kursy
