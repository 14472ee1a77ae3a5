// The main window's stored place is kept when it is usable and brought onto
// a screen when it is not.
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const QRect primary(0, 0, 1920, 1040);
const QRect right(1920, 0, 1280, 1000);

struct Case {
    const char *name;
    QRect stored;
    QRect expected;
};

class Placement : public ::testing::TestWithParam<Case> {
};

TEST_P(Placement, FitsTheScreens)
{
    EXPECT_EQ(WindowPlacement::fit(GetParam().stored, { primary, right }), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Placement,
    ::testing::Values(Case { "usable", QRect(100, 50, 800, 600), QRect(100, 50, 800, 600) },
        Case { "onTheSecondScreen", QRect(2000, 100, 1000, 700), QRect(2000, 100, 1000, 700) },
        // The second screen was unplugged: the first takes it, clamped.
        Case { "offEveryScreen", QRect(5000, 3000, 800, 600), QRect(1120, 440, 800, 600) },
        Case { "aboveTheTop", QRect(100, -500, 800, 600), QRect(100, 0, 800, 600) },
        Case { "farLeft", QRect(-32000, -32000, 800, 600), QRect(0, 0, 800, 600) },
        Case { "tooBig", QRect(0, 0, 100000, 90000), QRect(0, 0, 1920, 1040) },
        Case { "noSize", QRect(10, 10, 0, 0), QRect(10, 10, WindowPlacement::minimumWidth, WindowPlacement::minimumHeight) },
        Case { "negativeSize", QRect(10, 10, -5, -5), QRect(10, 10, WindowPlacement::minimumWidth, WindowPlacement::minimumHeight) },
        // Lying across both: its title bar is reachable on the first.
        Case { "acrossBoth", QRect(1500, 100, 900, 700), QRect(1500, 100, 900, 700) }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.name); });

TEST(Placement, WithoutScreensTheStoredPlaceStays)
{
    EXPECT_EQ(WindowPlacement::fit(QRect(5, 5, 1, 1), {}), QRect(5, 5, 1, 1));
}

} // namespace
