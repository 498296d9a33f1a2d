/*
 * Runs a quad occluder through a table of activation sequences and checks whether the occlusion
 * context lists it, first while it lives and again after its end. Each case gets a fresh scene and
 * context, so no count carries over to the next one.
 */
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/World/GameObjects/Periphery/oCQuadOccluderGo.h"

#include <gtest/gtest.h>

#include <vector>

TEST(oCQuadOccluderGo, JoinsWhileActiveAndOnlyWhenTheSceneHasAContext)
{
    struct oSCase
    {
        bool m_bContext;
        std::vector<bool> m_vbStates;
        std::size_t m_uListed;
    };
    const oSCase aCases[] = {
        {true, {true}, 1},
        {true, {true, true}, 1}, // the current state again changes nothing
        {true, {true, false}, 0},
        {true, {false}, 0},
        {false, {true}, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGameScene oScene;
        oCOcclusionSceneContext oContext;
        if (rCase.m_bContext)
            oScene.AddContext(&oContext);
        {
            // The inner scope ends the occluder before the context, so the count read after it
            // shows what destruction did. Without a registered context both counts are 0.
            oCQuadOccluderGo oOccluder;
            oOccluder.SetScene(&oScene);
            for (bool bState : rCase.m_vbStates)
                oOccluder._UiSetActiveInEdition(bState);
            EXPECT_EQ(oContext.GetOccluders().Count(), rCase.m_uListed);
            EXPECT_EQ(oOccluder.GetContext(), rCase.m_uListed ? &oContext : nullptr);
        }
        EXPECT_EQ(oContext.GetOccluders().Count(), 0u) << "a destroyed occluder leaves";
        if (rCase.m_bContext)
            oScene.RemoveContext(&oContext);
    }
}

