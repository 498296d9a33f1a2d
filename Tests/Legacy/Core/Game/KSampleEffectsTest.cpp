/*
 * Starts the sample game and inspects the effect objects its level created, without stepping a
 * frame itself. The effect service is found by class in the loading manager's records; six of its
 * pools are compared with a table of sizes, then the explosion, the lightning object and the sky
 * are checked for their nodes, animation and settings.
 */
#include "KGameTestHelpers.h"

#include "Legacy/Scene/Effects/CKElectricArcNodeFx.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Legacy/Services/Effect/CKSrvFx.h"

namespace
{
using KSampleEffectsTest = KLegacyGameTest;
} // namespace

TEST_F(KSampleEffectsTest, TheSampleLevelPoolsItsEffectObjectsBesideThe2dOnesAndHoldsTheSky)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    // Without a loader the record is null too, so the next assertion also covers the unguarded
    // Loader() call further down.
    const CKLoadingManager::oSClassRecord* pService = Loader() ? Loader()->FindClass(1, 14) : nullptr;
    ASSERT_NE(nullptr, pService);
    const auto* pFx = dynamic_cast<const CKSrvFx*>(pService->At(0));
    ASSERT_NE(nullptr, pFx);
    struct SPool
    {
        std::uint32_t m_uWord;
        int m_iCount;
    };
    // The 2D flash and filter of the sample's 2D layer share the service.
    for (const SPool& r : {SPool{CKQuadNodeFx::ClassWord, 2}, SPool{CKElectricArcNodeFx::ClassWord, 1},
                           SPool{CKLightningObjectNodeFx::ClassWord, 1}, SPool{CKExplosionNodeFx::ClassWord, 1},
                           SPool{KMakeClassWord(12, 87), 1}, SPool{KMakeClassWord(12, 103), 1}})
    {
        int iCount = 0;
        // GetPool returns the array and writes its length to iCount. A null array ends the test; a
        // wrong count is reported and the loop goes on.
        IKFx* const* ppPool = pFx->GetPool(r.m_uWord, &iCount);
        ASSERT_NE(nullptr, ppPool) << r.m_uWord;
        EXPECT_EQ(r.m_iCount, iCount) << r.m_uWord;
        for (int i = 0; i < iCount; ++i)
            EXPECT_EQ(r.m_uWord, ppPool[i]->GetClassWord());
    }
    int iCount = 0;
    // Reading entry 0 relies on the loop above having asserted a non-null array for this class;
    // iCount is needed here just as an output argument.
    const auto* pExplosion = dynamic_cast<const CKExplosionNodeFx*>(pFx->GetPool(CKExplosionNodeFx::ClassWord, &iCount)[0]);
    ASSERT_NE(nullptr, pExplosion);
    EXPECT_STREQ("Fireball", pExplosion->GetNode()->GetName());
    EXPECT_STREQ("Shock", pExplosion->GetShockNode()->GetName());
    const auto* pBolt =
        dynamic_cast<const CKLightningObjectNodeFx*>(pFx->GetPool(CKLightningObjectNodeFx::ClassWord, &iCount)[0]);
    ASSERT_NE(nullptr, pBolt);
    EXPECT_NE(nullptr, pBolt->GetAnimation());
    const CKLoadingManager::oSClassRecord* pSkies = Loader()->FindClass(11, 25);
    ASSERT_NE(nullptr, pSkies);
    const auto* pSky = dynamic_cast<const CSkyNodeFx*>(pSkies->At(0));
    ASSERT_NE(nullptr, pSky);
    EXPECT_EQ(4, pSky->GetGridSize());
    EXPECT_STREQ("Sky", pSky->GetName());
}
