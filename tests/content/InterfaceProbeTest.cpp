// The loading bar as the runner prints it.
#include <gtest/gtest.h>

#include "content/InterfaceProbe.hpp"

namespace {

TEST(InterfaceProbeTest, ProgressBarFillsOneCellPerTenthAndClampsThePercent) {
    struct Case {
        float percent;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {0.0f, "Loading", "[..........] 0% Loading"},
        {50.0f, "Loading", "[#####.....] 50% Loading"},
        {89.9f, "Preparing Bus", "[########..] 89% Preparing Bus"},
        {104.3f, "finishing", "[##########] 100% finishing"},
        {-3.0f, "", "[..........] 0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterfaceProbe::ProgressBar(c.percent, c.message), c.expected) << c.percent;
    }
}

}  // namespace
