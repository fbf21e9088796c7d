#pragma once

#include <gtest/gtest.h>

namespace kursy::test {

// work must throw Error, and the error must name limit: the bound it passed, or None.
template <typename Error, typename Work, typename Limit>
void ExpectFailure(Work&& work, Limit limit) {
    try {
        work();
        ADD_FAILURE() << "no exception";
    } catch (const Error& error) {
        EXPECT_EQ(error.Limit(), limit) << error.what();
    }
}

}  // namespace kursy::test
