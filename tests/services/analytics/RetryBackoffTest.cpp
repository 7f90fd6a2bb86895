/*
 * Checks that the retry delay doubles with each failure, stops at its cap and starts over after a
 * success.
 */
#include "services/analytics/RetryBackoff.h"

#include <gtest/gtest.h>
#include <vector>

namespace services::analytics {
namespace {

using std::chrono::milliseconds;

TEST(RetryBackoff, DoublesUpToTheCapAndStartsOverAfterSuccess) {
    RetryBackoff backoff(milliseconds(500), milliseconds(5000));
    std::vector<long> delays;
    for (int i = 0; i < 7; ++i) {
        delays.push_back(static_cast<long>(backoff.failed().count()));
    }
    // The fifth delay would be 8000, so it is cut to the cap of 5000 and stays there.
    EXPECT_EQ(delays, (std::vector<long>{500, 1000, 2000, 4000, 5000, 5000, 5000}));
    EXPECT_EQ(backoff.failures(), 7);

    backoff.succeeded();
    EXPECT_EQ(backoff.failed(), milliseconds(500));
}

TEST(RetryBackoff, ManyFailuresNeitherOverflowNorExceedTheCap) {
    RetryBackoff backoff(milliseconds(1), milliseconds(60000));
    milliseconds last{};
    // Doubling from 1 passes the cap at the 17th failure (65536); the remaining calls show that a
    // long outage does not wrap the delay.
    for (int i = 0; i < 10000; ++i) {
        last = backoff.failed();
    }
    EXPECT_EQ(last, milliseconds(60000));

    RetryBackoff immediate(milliseconds(0), milliseconds(0));
    EXPECT_EQ(immediate.failed(), milliseconds(0));
    EXPECT_EQ(immediate.failed(), milliseconds(0));
}

} // namespace
} // namespace services::analytics
