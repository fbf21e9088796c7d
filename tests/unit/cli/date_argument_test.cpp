/*
 * Checks that ReadDateArgument takes ISO dates and dates in the given regional pattern, and throws
 * EConvertError for an impossible day, unpadded ISO parts, words, trailing text and the empty
 * string.
 */
#include <gtest/gtest.h>

#include "cli/date_argument.h"
#include "platform/core/exceptions.h"

namespace kursy {
namespace {

TEST(DateArgument, TakesIsoDatesWhateverTheUserFormat) {
    // Month first, so 09/01/2012 reads as the first of September.
    const RegionalSettings monthFirst{"MM/dd/yyyy", '/'};
    EXPECT_EQ(ReadDateArgument("2012-09-01", monthFirst), EncodeDate(2012, 9, 1));
    EXPECT_EQ(ReadDateArgument("09/01/2012", monthFirst), EncodeDate(2012, 9, 1));
    EXPECT_EQ(ReadDateArgument("01.09.2012", RegionalSettings::Russian()), EncodeDate(2012, 9, 1));
}

TEST(DateArgument, RefusesWhatNamesNoDay) {
    for (const char* text : {"2012-02-30", "2012-9-1", "tomorrow", "01.09.2012x", ""}) {
        EXPECT_THROW(ReadDateArgument(text, RegionalSettings::Russian()), EConvertError) << text;
    }
}

}  // namespace
}  // namespace kursy
