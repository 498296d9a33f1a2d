#include "Game/FrontEnd/oSQ1LeaderWatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// The watch's lines written to a temporary stream.
std::string Lines(std::FILE* a_pFile)
{
    std::string sOut;
    std::rewind(a_pFile);
    for (int c = std::fgetc(a_pFile); c != EOF; c = std::fgetc(a_pFile))
        sOut += char(c);
    return sOut;
}
} // namespace

// The leader is named when first seen and when it has rested 30 steps after
// a move: not while it stands from the start, not while it moves, not
// before it has rested long enough, and nothing without a leader.
TEST(oSQ1LeaderWatch, TheLeaderIsNamedWhenSeenAndWhenItRestsAfterAMove)
{
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    oSQ1LeaderWatch oWatch;
    EXPECT_FALSE(oWatch.Step(nullptr, pFile)) << "no leader yet";
    const float afStart[3] = {1.0f, 0.0f, 2.0f};
    EXPECT_TRUE(oWatch.Step(afStart, pFile));
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(oWatch.Step(afStart, pFile)) << "standing " << i;
    float afWalk[3] = {1.0f, 0.0f, 2.0f};
    for (int i = 0; i < 60; ++i)
    {
        afWalk[0] += 0.05f;
        EXPECT_FALSE(oWatch.Step(afWalk, pFile)) << "moving " << i;
        EXPECT_FALSE(oWatch.Step(nullptr, pFile)) << "a step without the leader changes nothing";
    }
    // A change below the threshold is rest.
    const float afNudged[3] = {afWalk[0] + 0.0005f, 0.0f, 2.0f};
    EXPECT_FALSE(oWatch.Step(afNudged, pFile));
    for (std::uint32_t i = 1; i < oSQ1LeaderWatch::RestFrames - 1; ++i)
        EXPECT_FALSE(oWatch.Step(afNudged, pFile)) << "resting " << i;
    EXPECT_TRUE(oWatch.Step(afNudged, pFile)) << "rested";
    EXPECT_FALSE(oWatch.Step(afNudged, pFile)) << "named once per rest";
    EXPECT_EQ(Lines(pFile), "Legacy game: leader at (1.00, 0.00, 2.00)\nLegacy game: leader at (4.00, 0.00, 2.00)\n");
    std::fclose(pFile);
}
