// The marks the heroes leave: the mark trail on marked ground, the wake and
// the splashes in water from the level's water effects pool, and the
// children's alpha of the group's halo fade.
#include "KFrameworkTestHelpers.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr float TrailStep = 0.02f;
constexpr std::uint16_t Water = 1u << 1;
constexpr std::uint16_t Marked = 1u << 5;

// The three heroes drawn this frame on a ground of their own (surface at
// height 1), the game manager with its player, a water effects pool of four
// wakes and two splashes named by each hero, frames of 0.02 s.
class IKHkTrioTrailsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return TrailStep; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
        ASSERT_EQ(1, m_oManager.Init());
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        oSLegacyWaterFxRecord oRecord;
        oRecord.m_uWakeCount = 4;
        oRecord.m_uSplashCount = 2;
        oRecord.m_vColumnNodes = {oLegacyNoRef, oLegacyNoRef};
        KMemBytes oBytes(oLegacyWaterFxData(oRecord));
        ASSERT_EQ(1, m_oPool.Load(&oBytes.m_oFile, KSaveLevel));
        m_oGround.m_fReferenceHeight = 1.0f;
        const int aiClasses[3] = {CKHkTorvik::ClassId, CKHkGrumbo::ClassId, CKHkWuffel::ClassId};
        for (int i = 0; i < 3; ++i)
        {
            m_apHero[i] = dynamic_cast<IKHkTrio*>(oGetLegacyFactory()->Create(2, aiClasses[i]));
            ASSERT_NE(nullptr, m_apHero[i]);
            IKHkTrio& h = *m_apHero[i];
            h.m_pTime = &m_oTime;
            h.m_pNode = &m_aoNode[i];
            h.m_pTrailSource = &m_oPool;
            h.m_fTrailWidth = 0.6f;
            h.m_fCollisionRadius = 0.4f;
            h.m_vFacing = {0.0f, 0.0f, 1.0f};
            h.m_u8Control = i == 0 ? 0 : 1 | (1u << 1);
            Stand(h, 1.0f);
        }
        Draw(true);
    }
    void TearDown() override
    {
        for (IKHkTrio*& p : m_apHero)
            if (p)
            {
                p->m_pNode = nullptr;
                p->Clear();
                oGetLegacyFactory()->Destroy(p);
                p = nullptr;
            }
        m_oPool.Clear();
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_oManager.Shutdown();
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
    }
    // On the test ground at (2, a_fHeight, 3), moving at a_fSpeed (the
    // frame's step along its facing).
    void Stand(IKHkTrio& h, float a_fHeight, float a_fSpeed = 0.0f)
    {
        h.m_vPosition = {2.0f, a_fHeight, 3.0f};
        h.m_oGround.m_pMesh = &m_oGround;
        h.m_oGround.m_iState = CSGroundContact::OnSurface;
        h.m_oGround.m_vPoint = {2.0f, std::min(a_fHeight, 1.0f), 3.0f};
        h.m_oGround.m_vNormal = {0.0f, 1.0f, 0.0f};
        h.m_fSpeed = a_fSpeed;
        h.m_vFrameStep = {0.0f, 0.0f, a_fSpeed * TrailStep};
    }
    void Draw(bool a_bDrawn)
    {
        for (CSGLeaf& r : m_aoNode)
            r.m_uStamp = a_bDrawn ? KSceneFrameCounter() : std::uint16_t(KSceneFrameCounter() + 1);
    }

    CKTime m_oTime;
    CKTorvikGameManager m_oManager;
    CKHkWaterFx m_oPool;
    CGround m_oGround;
    CSGLeaf m_aoNode[3];
    IKHkTrio* m_apHero[3] = {};
};
} // namespace

// On marked ground the two human heroes get a mark trail whose head lies on
// the surface under them along their facing: kind 8 moving at the frame's
// speed (0 below 0.8), kind 2 standing still in the air; the dog never gets
// one; off marked ground and undrawn the trail is given back.
TEST_F(IKHkTrioTrailsTest, MarkTrailsFollowTheHumanHeroesOverMarkedGround)
{
    m_oGround.m_uGroundFlags = Marked;
    struct SCase
    {
        int m_iHero;
        float m_fSpeed;
        bool m_bAir;
        bool m_bTrail;
        std::uint8_t m_uKind;
        float m_fHeadSpeed;
    };
    const SCase aCases[] = {
        {0, 2.0f, false, true, 8, 2.0f}, {0, 0.5f, false, true, 8, 0.0f}, {1, 3.0f, false, true, 8, 3.0f},
        {1, 3.0f, true, true, 2, 0.0f},  {2, 3.0f, false, false, 0, 0.0f},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << r.m_iHero << " " << r.m_fSpeed << " " << r.m_bAir);
        IKHkTrio& h = *m_apHero[r.m_iHero];
        Stand(h, 1.0f, r.m_fSpeed);
        h.SetAirState(r.m_bAir ? 1 : 0);
        h.UpdateTrails();
        ASSERT_EQ(r.m_bTrail, h.m_pMarkTrail != nullptr);
        EXPECT_EQ(nullptr, h.m_pWakeTrail);
        if (!h.m_pMarkTrail)
            continue;
        const KSWaterWake& w = *h.m_pMarkTrail;
        EXPECT_EQ(r.m_uKind, w.m_u8Kind);
        EXPECT_NEAR(r.m_fHeadSpeed, w.m_fSpeed, 1e-3f);
        EXPECT_FLOAT_EQ(1.03f, w.m_vPosition.y);
        EXPECT_EQ(1.0f, w.m_vDirection.z);
        EXPECT_EQ(0.6f, w.m_fStrength);
        EXPECT_EQ(0.4f, w.m_fLifetime);
        EXPECT_FALSE(w.m_bDone);
        h.SetAirState(0);
    }
    KSWaterWake* pTrail = m_apHero[0]->m_pMarkTrail;
    m_oGround.m_uGroundFlags = 0;
    m_apHero[0]->UpdateTrails();
    EXPECT_EQ(nullptr, m_apHero[0]->m_pMarkTrail);
    EXPECT_TRUE(pTrail->m_bDone);
    m_oGround.m_uGroundFlags = Marked;
    m_apHero[1]->UpdateTrails();
    pTrail = m_apHero[1]->m_pMarkTrail;
    ASSERT_NE(nullptr, pTrail);
    Draw(false);
    m_apHero[1]->UpdateTrails();
    EXPECT_EQ(nullptr, m_apHero[1]->m_pMarkTrail);
    EXPECT_TRUE(pTrail->m_bDone);
}

// The wake's head by the hero's situation in water: just in (deep below the
// surface, boosted by the power-up, slow, fast), whirling or in the air,
// swimming in deep water, wading; the dog leaves one too.
TEST_F(IKHkTrioTrailsTest, TheWakeHeadTellsHowTheHeroIsInTheWater)
{
    m_oGround.m_uGroundFlags = Water;
    struct SCase
    {
        int m_iHero;
        float m_fHeight, m_fSpeed, m_fPowerUp;
        bool m_bEntered, m_bAir, m_bDeep;
        std::uint8_t m_uFight;
        std::uint8_t m_uKind;
        float m_fHeadSpeed;
    };
    const SCase aCases[] = {
        {0, -0.5f, 2.0f, 0.0f, true, false, false, 255, 6, 0.0f},
        {0, 0.5f, 2.0f, 3.0f, true, false, false, 255, 5, 2.0f},
        {0, 0.5f, 0.5f, 0.0f, true, false, false, 255, 1, 0.0f},
        {1, 0.5f, 2.0f, 0.0f, true, false, false, 255, 4, 2.0f},
        {0, 0.5f, 2.0f, 0.0f, false, false, false, 9, 2, 0.0f},
        {0, 0.5f, 2.0f, 0.0f, false, true, false, 255, 2, 0.0f},
        {1, 0.0f, 1.5f, 0.0f, false, false, true, 255, 3, 1.5f},
        {0, 0.8f, 2.0f, 0.0f, false, false, false, 255, 2, 0.0f},
        {2, 0.0f, 1.5f, 0.0f, false, false, true, 255, 3, 1.5f},
    };
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << &r - aCases);
        IKHkTrio& h = *m_apHero[r.m_iHero];
        Stand(h, r.m_fHeight, r.m_fSpeed);
        pPlayer->m_fPowerUpTime = r.m_fPowerUp;
        h.m_uWaterFlags = r.m_bEntered ? 2u : 0u;
        h.SetAirState(r.m_bAir ? 1 : 0);
        // Deep water this frame and the last: no splash.
        h.m_u32Fight = r.m_bDeep ? (1u << 2) | (1u << 3) : 0u;
        h.m_oFightStates.m_uCurrent = r.m_uFight;
        h.UpdateTrails();
        ASSERT_NE(nullptr, h.m_pWakeTrail);
        EXPECT_EQ(nullptr, h.m_pMarkTrail);
        const KSWaterWake& w = *h.m_pWakeTrail;
        EXPECT_EQ(r.m_uKind, w.m_u8Kind);
        EXPECT_NEAR(r.m_fHeadSpeed, w.m_fSpeed, 1e-3f);
        EXPECT_FLOAT_EQ(1.03f, w.m_vPosition.y);
        EXPECT_EQ(1.0f, w.m_vUp.y);
        EXPECT_EQ(0u, m_oPool.GetActiveSplashCount());
        h.m_oFightStates.m_uCurrent = CKStateTable::NoState;
        h.SetAirState(0);
    }
    // Out of the water the wake is given back.
    KSWaterWake* pWake = m_apHero[2]->m_pWakeTrail;
    m_oGround.m_uGroundFlags = 0;
    m_apHero[2]->UpdateTrails();
    EXPECT_EQ(nullptr, m_apHero[2]->m_pWakeTrail);
    EXPECT_TRUE(pWake->m_bDone);
}

// Into deep water on foot faster than 2.6 splashes once, the frame deep
// water begins, with the splash sound's bit; out of it in the air splashes
// at half the width; at 2.6, in another mode or on the next frame nothing.
TEST_F(IKHkTrioTrailsTest, DeepWaterSplashesOnceOnTheWayInAndAtHalfWidthOnTheWayOutInTheAir)
{
    m_oGround.m_uGroundFlags = Water;
    struct SCase
    {
        float m_fSpeed;
        int m_iMode;
        std::uint32_t m_uFight;
        bool m_bAir;
        bool m_bSplash;
        float m_fStrength;
        bool m_bSound;
    };
    const std::uint32_t In = 1u << 2, Last = 1u << 3;
    const SCase aCases[] = {
        {3.0f, 0, In, false, true, 0.6f, true},      {3.0f, 1, In, false, true, 0.6f, true},
        {2.6f, 0, In, false, false, 0.0f, false},    {3.0f, 8, In, false, false, 0.0f, false},
        {3.0f, 0, In | Last, false, false, 0.0f, false}, {3.0f, 0, Last, true, true, 0.3f, false},
        {3.0f, 0, Last, false, false, 0.0f, false},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << &r - aCases);
        m_oPool.ResetPool(true);
        IKHkTrio& h = *m_apHero[0];
        Stand(h, 0.0f, r.m_fSpeed);
        h.m_u8Control = std::uint8_t(r.m_iMode << 1);
        h.m_u32Fight = r.m_uFight;
        h.m_u32Misc = 0;
        h.SetAirState(r.m_bAir ? 1 : 0);
        h.UpdateTrails();
        ASSERT_EQ(r.m_bSplash ? 1u : 0u, m_oPool.GetActiveSplashCount());
        if (r.m_bSplash)
        {
            const KSWaterSplash& s = *m_oPool.GetActiveSplash(0);
            EXPECT_FLOAT_EQ(r.m_fStrength, s.m_fStrength);
            EXPECT_FLOAT_EQ(1.03f, s.m_vPosition.y);
        }
        EXPECT_EQ(r.m_bSound, (h.m_u32Misc & (1u << 4)) != 0);
        h.SetAirState(0);
    }
}

// A hero that gave its trails back (and may be gone) is not reached by the
// pool again: a restart of the pool leaves the slots it once filled alone.
TEST_F(IKHkTrioTrailsTest, ThePoolForgetsTheSlotsOfTrailsGivenBack)
{
    m_oGround.m_uGroundFlags = Water | Marked;
    IKHkTrio& h = *m_apHero[0];
    h.UpdateTrails();
    KSWaterWake* pMark = h.m_pMarkTrail;
    ASSERT_NE(nullptr, pMark);
    ASSERT_NE(nullptr, h.m_pWakeTrail);
    h.ReleaseTrails();
    EXPECT_EQ(nullptr, h.m_pMarkTrail);
    EXPECT_EQ(nullptr, h.m_pWakeTrail);
    EXPECT_EQ(nullptr, pMark->m_ppSlot);

    KSWaterWake* pSlot = nullptr;
    {
        oSLegacyWaterFxRecord oRecord;
        oRecord.m_uWakeCount = 1;
        KMemBytes oBytes(oLegacyWaterFxData(oRecord));
        ASSERT_EQ(1, m_oPool.Load(&oBytes.m_oFile, KSaveLevel));
    }
    m_oPool.BorrowWake(1.0f, &pSlot, 0);
    ASSERT_NE(nullptr, pSlot);
    const KSWaterWake* pWake = pSlot;
    CKHkWaterFx::ReturnWake(&pSlot);
    EXPECT_EQ(nullptr, pWake->m_ppSlot);
    // The slot is taken by something else of its owner's now.
    KSWaterWake oOther;
    pSlot = &oOther;
    m_oPool.ResetPool(false);
    EXPECT_EQ(&oOther, pSlot);
}

namespace
{
// A branch with two child nodes: A holds the sample atomic (its first
// material takes the colour), B has no geometry.
class IKHkTrioChildrenAlphaTest : public KFrameworkTest
{
};
} // namespace

// The halo fade's children: each child whose geometry has a material gets
// it white with the alpha and is refreshed; a child without one, and the
// node itself, are left alone.
TEST_F(IKHkTrioChildrenAlphaTest, ChildrenWithAMaterialTakeWhiteWithTheAlphaTheOthersAreSkipped)
{
    const std::uint32_t uBranch = oLegacyRef(11, 9, 0);
    const std::uint32_t uA = oLegacyRef(11, 3, 0), uB = oLegacyRef(11, 3, 1);
    ASSERT_EQ(1, Load({{10, 2, 1, 2, 0, {KSceneGeometry("A")}},
                       {11, 3, 2, 2, 0,
                        {oLegacyNodeData(KSceneLeaf(uBranch, uB), oLegacyNoRef, oLegacyRef(10, 2, 0), "A"),
                         oLegacyNodeData(KSceneLeaf(uBranch), oLegacyNoRef, oLegacyNoRef, "B")}},
                       {11, 9, 1, 2, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), uA)}}}));
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pLoader->ResolveObjectRef(uBranch));
    auto* pA = dynamic_cast<CNode*>(m_pLoader->ResolveObjectRef(uA));
    ASSERT_NE(nullptr, pBranch);
    ASSERT_NE(nullptr, pA);
    ASSERT_NE(nullptr, pA->m_pGeometries);
    const GfxAtomic* pAtomic = pA->m_pGeometries->GetAtomic();
    ASSERT_NE(nullptr, pAtomic);
    GfxMaterial* pMaterial = pAtomic->m_pGeometry->m_oMaterials.m_ppMaterials[0];
    pMaterial->m_oColour = GfxRGBA{10, 20, 30, 40};
    KSetCallRecording(true);
    KTakeRecordedCalls();
    IKHkTrio::SetChildrenAlpha(pBranch, 77);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    KSetCallRecording(false);
    EXPECT_EQ(255, pMaterial->m_oColour.m_uRed);
    EXPECT_EQ(255, pMaterial->m_oColour.m_uGreen);
    EXPECT_EQ(255, pMaterial->m_oColour.m_uBlue);
    EXPECT_EQ(77, pMaterial->m_oColour.m_uAlpha);
    EXPECT_NE(vCalls.end(), std::find(vCalls.begin(), vCalls.end(), "Fx.SyncNodeMaterialColour(A)"));
    EXPECT_EQ(vCalls.end(), std::find(vCalls.begin(), vCalls.end(), "Fx.SyncNodeMaterialColour(B)"));
    // A node that is no branch has no children to fade.
    pMaterial->m_oColour = GfxRGBA{1, 2, 3, 4};
    IKHkTrio::SetChildrenAlpha(pA, 9);
    EXPECT_EQ(4, pMaterial->m_oColour.m_uAlpha);
}
