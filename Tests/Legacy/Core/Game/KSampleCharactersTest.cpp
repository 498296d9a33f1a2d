#include "KGameTestHelpers.h"

#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Gameplay/Characters/CKHkAnimatedCharacter.h"
#include "Legacy/Gameplay/Characters/CKHkScenery.h"
#include "Legacy/Gameplay/Characters/CKHkWalkingCharacter.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Tools/LegacyRecords/oLegacySampleCharacters.h"

#include <algorithm>
#include <string>

using KSampleCharactersTest = KLegacySampleTest;

// The sample level's walker starts on its path and walks it, raising its
// flags' events as it passes them; the sky life gives the renderer its
// first colour.
TEST_F(KSampleCharactersTest, TheSampleWalkerWalksItsPathAndTheSkySetsTheBackground)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pWalker = Object<CKHkWalkingCharacter>(2, 196);
    auto* pAnimated = Object<CKHkAnimatedCharacter>(2, 97);
    auto* pSkyLife = Object<CKHkSkyLife>(3, 112);
    ASSERT_TRUE(pWalker && pAnimated && pSkyLife);
    ASSERT_NE(nullptr, pWalker->m_pPath);
    EXPECT_EQ(2u, pWalker->m_pPath->GetFlagCount());
    EXPECT_EQ(1, pAnimated->m_u8Sector);
    EXPECT_EQ(Object<CSkyNodeFx>(11, 25), pSkyLife->m_pHook->m_pNode);
    Calls();
    // 2 units a second: the first flag (4) is passed in the 101st frame.
    for (int i = 0; i < 110; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_GT(pWalker->m_fDistance, oLegacySampleWalkerFlags[0]);
    EXPECT_EQ(CKHkWalkingCharacter::StateWalk, pWalker->GetState());
    const std::vector<std::string> vRaised = Calls({"Service5.Raise("});
    EXPECT_EQ(1, std::count(vRaised.begin(), vRaised.end(),
                            "Service5.Raise(" + std::to_string(oLegacySampleWalkerEvents[0]) + ")"));
    const auto* pModule = dynamic_cast<DODezedid*>(oGetLegacyYellowPages()->GetGraphicsModule());
    ASSERT_TRUE(pModule && pModule->GetRenderer());
    EXPECT_EQ(oLegacySampleSkyColours[0] & 0xFFFFFFu, pModule->GetRenderer()->GetBackgroundColour());
}
