#include "Game/World/oQ1LookTransition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
struct oSLookStep
{
    bool m_bToggle;     // toggle before the step
    bool m_bImmediate;  // the toggle's kind
    float m_fDelta;     // then one frame of this delta
    float m_fExpected;  // progress after the frame
};
struct oSLookCase
{
    const char* m_pName;
    float m_fTransitionTime;
    std::vector<oSLookStep> m_vSteps;
};
} // namespace

TEST(oQ1LookTransition, ProgressFollowsTogglesAtTheTransitionRate)
{
    const std::vector<oSLookCase> vCases = {
        // TransitionTime 0.5: from 1 to 0 in 0.5 s, and no further.
        {"half-second transition", 0.5f, {{true, false, 0.25f, 0.5f}, {false, false, 0.25f, 0.0f}, {false, false, 0.25f, 0.0f}}},
        // A toggle during a transition goes back from the current value.
        {"reversal", 0.5f, {{true, false, 0.125f, 0.75f}, {true, false, 0.0625f, 0.875f}, {false, false, 0.25f, 1.0f}}},
        // Immediate: exactly 0.0 in the same frame, whatever the delta.
        {"immediate toggle", 0.5f, {{true, true, 0.0f, 0.0f}, {true, true, 0.0f, 1.0f}}},
        // No or a bad TransitionTime keeps one second.
        {"default rate", 0.0f, {{true, false, 0.5f, 0.5f}}},
        {"negative time", -2.0f, {{true, false, 0.5f, 0.5f}}},
        {"nan time", std::numeric_limits<float>::quiet_NaN(), {{true, false, 0.5f, 0.5f}}},
        // Frames that are not a positive finite time move nothing.
        {"bad deltas", 0.5f,
         {{true, false, -1.0f, 1.0f}, {false, false, std::numeric_limits<float>::quiet_NaN(), 1.0f},
          {false, false, std::numeric_limits<float>::infinity(), 1.0f}}},
    };
    for (const oSLookCase& rCase : vCases)
    {
        oSQ1LookTransition oTransition;
        oTransition.SetTransitionTime(rCase.m_fTransitionTime);
        for (std::size_t i = 0; i < rCase.m_vSteps.size(); ++i)
        {
            const oSLookStep& rStep = rCase.m_vSteps[i];
            if (rStep.m_bToggle)
                oTransition.Toggle(rStep.m_bImmediate);
            oTransition.Advance(rStep.m_fDelta);
            EXPECT_FLOAT_EQ(oTransition.m_fProgress, rStep.m_fExpected) << rCase.m_pName << " step " << i;
        }
    }
}
