/*
 * Feeds short scripts of mouse steps to a press helper and compares, step by step, whether each
 * one counted as a click. A second test checks its move flag at extreme coordinates.
 */
#include "Engine/UiToolkit/oCUIPressableHelper.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One step the owner sees: 'd' the left button went down, 'h' held, 'u'
// went up, '-' none, 'L' the mouse left the owner (no step).
struct oSPressStep
{
    char m_cWhat;
    int32_t m_iX;
    bool m_bRight = false;
};

// Gives one result per call of Update. Leave adds none, so a script with one 'L' in it returns one
// entry fewer than it has steps.
std::vector<bool> RunPress(oCUIPressableHelper& a_rHelper, const std::vector<oSPressStep>& a_rvSteps)
{
    std::vector<bool> vClicks;
    for (const oSPressStep& rStep : a_rvSteps)
    {
        if (rStep.m_cWhat == 'L')
        {
            a_rHelper.Leave();
            continue;
        }
        oSUIMouseState oMouse;
        oSUIMouseButton& rButton = oMouse.m_aButtons[rStep.m_bRight ? oSUIMouseState::Right : oSUIMouseState::Left];
        rButton.m_bDown = rStep.m_cWhat == 'd' || rStep.m_cWhat == 'h';
        rButton.m_bPressed = rStep.m_cWhat == 'd';
        rButton.m_bReleased = rStep.m_cWhat == 'u';
        vClicks.push_back(a_rHelper.Update(rStep.m_iX, 5, oMouse));
    }
    return vClicks;
}
} // namespace

TEST(oCUIPressableHelper, ClicksOnlyForAPressThatGoesDownAndUpInside)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bRightEnabled;
        std::vector<oSPressStep> m_vSteps;
        std::vector<bool> m_vClicks;
    };
    // A press survives a Leave only if the button is next seen held: d, L, h, u clicks, while d,
    // L, u does not. An 'h' without an earlier 'd' arms nothing, so its release does not click
    // either.
    const oSCase aCases[] = {
        {"down and up inside", false, {{'d', 1}, {'u', 1}}, {false, true}},
        {"a second up without a down", false, {{'d', 1}, {'u', 1}, {'u', 1}}, {false, true, false}},
        {"down outside, up inside", false, {{'h', 1}, {'u', 1}}, {false, false}},
        {"leaves and comes back held", false, {{'d', 1}, {'L', 0}, {'h', 2}, {'u', 2}}, {false, false, true}},
        {"leaves and is released inside later without a press", false, {{'d', 1}, {'L', 0}, {'u', 2}},
         {false, false}},
        {"the right button off by default", false, {{'d', 1, true}, {'u', 1, true}}, {false, false}},
        {"the right button when enabled", true, {{'d', 1, true}, {'u', 1, true}}, {false, true}},
        {"a still mouse without buttons is ignored", false, {{'-', 1}, {'-', 1}}, {false, false}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIPressableHelper oHelper;
        oHelper.m_bRightEnabled = rCase.m_bRightEnabled;
        EXPECT_EQ(RunPress(oHelper, rCase.m_vSteps), rCase.m_vClicks) << rCase.m_pName;
    }
}

TEST(oCUIPressableHelper, TheFirstStepAlwaysCountsAsAMove)
{
    oCUIPressableHelper oHelper;
    oSUIMouseState oStill;
    // A point at the end of the range: even there the first call must not take it for the previous
    // position.
    oHelper.Update(INT32_MAX - 1, INT32_MAX, oStill);
    EXPECT_TRUE(oHelper.m_bMoved);
    oHelper.Leave();
    // Leave does not forget the last point, so the same one again is no move.
    oHelper.Update(INT32_MAX - 1, INT32_MAX, oStill);
    EXPECT_FALSE(oHelper.m_bMoved) << "the same point again, no button";
}
