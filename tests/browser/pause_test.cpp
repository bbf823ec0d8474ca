// The written pauses: as long as asked, unless a test ends them once what it
// waits for has come.

#include "browser/pause.h"

#include <gtest/gtest.h>

namespace torineo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Pause : public ::testing::Test {
protected:
    ~Pause() override { endPausesWhen({}); }
};

TEST_F(Pause, LastsAsLongAsAskedUnlessEnded) {
    for (const bool conditionSet : {false, true}) {
        if (conditionSet) endPausesWhen([] { return false; });
        const auto started = Clock::now();
        pauseFor(120ms);
        EXPECT_GE(Clock::now() - started, 120ms) << "condition set: " << conditionSet;
    }
}

TEST_F(Pause, EndsOnceTheTestsConditionHolds) {
    int asked = 0;
    endPausesWhen([&asked] { return ++asked == 3; });
    const auto end = Clock::now() + 60s;
    pauseFor(60s);
    EXPECT_LT(Clock::now(), end);
    EXPECT_EQ(asked, 3);

    // A pause of nothing does not wait for the condition either.
    pauseFor(0ms);
    EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace torineo
