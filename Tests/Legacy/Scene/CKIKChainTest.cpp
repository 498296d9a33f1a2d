#include "KAnimatedTestHelpers.h"

#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/Chains/CKAnimatedChain.h"
#include "Legacy/Scene/Chains/CKIKChain.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"

#include <algorithm>
#include <cmath>

namespace
{
// The three-bone skeleton posed still: bones 1 and 2 one unit above the
// one before, no turn.
GfxAnimation* ChainTestStill()
{
    const std::vector<std::vector<oSGfxNodeKey>> vNodes = {
        {{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {1.0f, {0, 0, 0, 1}, {0, 0, 0}}},
        {{0.0f, {0, 0, 0, 1}, {0, 1, 0}}, {1.0f, {0, 0, 0, 1}, {0, 1, 0}}},
        {{0.0f, {0, 0, 0, 1}, {0, 1, 0}}, {1.0f, {0, 0, 0, 1}, {0, 1, 0}}},
    };
    return KSceneTestAnimation(vNodes, 1.0f);
}

class CKIKChainTest : public KAnimatedSceneTest
{
protected:
    void SetUp() override
    {
        KAnimatedSceneTest::SetUp();
        m_pStill = ChainTestStill();
        ASSERT_NE(nullptr, m_pStill);
    }
    void TearDown() override
    {
        m_pLoader.reset();
        GfxAnimationDestroy(m_pStill);
        KSceneTest::TearDown();
    }
    // A level of the animated node (three bones) and one chain record of
    // the class; the chain, or null when the load fails. The node is posed.
    template<class T>
    T* LoadChain(std::uint16_t a_uClassId, const std::vector<std::uint8_t>& a_rChain, std::uint32_t a_uChains = oLegacyRef(13, 5))
    {
        oSLegacyAnimatedNodeRecord oNode;
        oNode.m_uFirstChain = a_uChains;
        oNode.m_iSkeletonCount = 3;
        oNode.m_vFrameList = oLegacyThreeBoneSkeleton();
        if (LoadLevel({{11, 21, 1, 2, 0, {oLegacyAnimatedNodeData(oNode)}}, {13, a_uClassId, 1, 1, 0, {a_rChain}}}) != 1)
            return nullptr;
        m_pNode = Object<CAnimatedNode>(11, 21);
        if (!m_pNode || !GfxAnimInterpolatorSetCurrentAnim(m_pNode->GetInterpolator(), m_pStill))
            return nullptr;
        GfxHierarchyUpdateMatrices(m_pNode->GetHierarchy());
        return Object<T>(13, a_uClassId);
    }
    static oSLegacyIKChainRecord Chain(std::vector<std::int32_t> a_vBones, std::uint8_t a_uFirst, std::uint8_t a_uLast,
                                       bool a_bLocked = false)
    {
        oSLegacyIKChainRecord o;
        o.m_uNode = oLegacyRef(11, 21);
        o.m_vBones = std::move(a_vBones);
        oSLegacyIKConfig oConfig;
        oConfig.m_uFirst = a_uFirst;
        oConfig.m_uLast = a_uLast;
        if (a_bLocked) // every axis limited to [0, 0]
            oConfig.m_vLimited.assign(o.m_vBones.size(), {1, 1, 1});
        o.m_vConfigs = {oConfig};
        return o;
    }
    GfxQuat PoseRotation(int a_iBone) const
    {
        return static_cast<GfxAnimInterpFrame*>(GfxAnimInterpolatorGetFrame(m_pNode->GetInterpolator(), a_iBone))->m_qRotation;
    }

    GfxAnimation* m_pStill = nullptr;
    CAnimatedNode* m_pNode = nullptr;
};
} // namespace

TEST_F(CKIKChainTest, AimRunsWholeSweepsOfAtMostFiftyPasses)
{
    // Locked joints never turn, so the passes run out: 50 on one link, 48
    // (16 sweeps) on three.
    for (const auto& [vBones, uFirst, uLast, iPasses] :
         std::vector<std::tuple<std::vector<std::int32_t>, int, int, int>>{
             {{1, 2}, 1, 1, 50}, {{0, 1, 2}, 0, 2, 48}, {{0, 1, 2}, 1, 2, 50}})
    {
        auto* pChain = LoadChain<CKIKChain>(5, oLegacyIKChainData(Chain(vBones, std::uint8_t(uFirst), std::uint8_t(uLast), true)));
        ASSERT_NE(nullptr, pChain);
        pChain->SolveAim(GfxVector3{3.0f, 1.0f, 0.0f});
        EXPECT_EQ(iPasses, pChain->m_iLastPasses) << uLast - uFirst;
    }
    // A free joint on its own stops at the first pass after the sixth that
    // needs no turn, converged.
    auto* pChain = LoadChain<CKIKChain>(5, oLegacyIKChainData(Chain({1, 2}, 1, 1)));
    ASSERT_NE(nullptr, pChain);
    EXPECT_TRUE(pChain->SolveAim(GfxVector3{3.0f, 3.0f, 0.0f}));
    EXPECT_EQ(7, pChain->m_iLastPasses);
}

TEST_F(CKIKChainTest, ReachTurnsOnlyTheJointsItMust)
{
    auto* pChain = LoadChain<CKIKChain>(5, oLegacyIKChainData(Chain({1, 2}, 1, 1)));
    ASSERT_NE(nullptr, pChain);
    pChain->DistanceToTarget();
    // The effector: 0.1 past bone 2's tip along its own offset, twice.
    EXPECT_NEAR(2.2f, pChain->m_vEffector.y, 1e-5f);
    const GfxVector3 vOnEffector = pChain->m_vEffector;
    EXPECT_TRUE(pChain->SolveReach(vOnEffector));
    EXPECT_FLOAT_EQ(1.0f, PoseRotation(2).w);
    // Behind the joint (the effector lies below it, the target above): no
    // turn, and the iterations run out.
    EXPECT_FALSE(pChain->SolveReach(GfxVector3{0.0f, 5.0f, 0.0f}));
    EXPECT_FLOAT_EQ(1.0f, PoseRotation(2).w);
    // No iterations: nothing, not converged.
    pChain->m_uMaxIterations = 0;
    EXPECT_FALSE(pChain->SolveReach(GfxVector3{1.0f, 3.0f, 0.0f}));
    EXPECT_FLOAT_EQ(1.0f, PoseRotation(2).w);
    // A target to the side turns the joint about z; a z limit of [0, 0]
    // holds it.
    pChain->m_uMaxIterations = 4;
    pChain->SolveReach(GfxVector3{1.0f, 3.0f, 0.0f});
    EXPECT_LT(PoseRotation(2).w, 0.99f);
    EXPECT_NEAR(0.0f, PoseRotation(2).x, 1e-5f);
    EXPECT_NEAR(0.0f, PoseRotation(2).y, 1e-5f);
    GfxAnimInterpolatorSetCurrentAnim(m_pNode->GetInterpolator(), m_pStill);
    pChain->GetLinkLimits(1)->m_auLimited[2] = 1;
    pChain->SolveReach(GfxVector3{1.0f, 3.0f, 0.0f});
    EXPECT_NEAR(1.0f, PoseRotation(2).w, 1e-5f);

    // Setters.
    pChain->SetReach(0.1f, 0.01f, 1);
    EXPECT_FLOAT_EQ(10.0f, pChain->GetRate());
    pChain->SetReach(0.5f, 0.01f, 1);
    EXPECT_FLOAT_EQ(2.0f, pChain->GetRate());
    pChain->SetLinkLimitsX(2, -10.0f, 20.0f);
    EXPECT_FLOAT_EQ(20.0f, pChain->GetLinkLimits(1)->m_afMax[0]);
    EXPECT_EQ(2, pChain->GetLinkBone(1));
    EXPECT_EQ(-1, pChain->GetLinkBone(2));
}

TEST_F(CKIKChainTest, ChainsNamingWhatTheSkeletonLacksOrLoopingFailTheLoad)
{
    EXPECT_EQ(nullptr, LoadChain<CKIKChain>(5, oLegacyIKChainData(Chain({1, 3}, 0, 1))));
    EXPECT_EQ(nullptr, LoadChain<CKIKChain>(5, oLegacyIKChainData(Chain({1, 2}, 0, 2)))); // last link past the links
    EXPECT_EQ(nullptr, LoadChain<CKIKChain>(5, oLegacyIKChainData(Chain({1, 2}, 1, 0))));
    oSLegacyIKChainRecord oRoot = Chain({1, 2}, 0, 1);
    oRoot.m_iRootParent = 3;
    EXPECT_EQ(nullptr, LoadChain<CKIKChain>(5, oLegacyIKChainData(oRoot)));
    oSLegacyIKChainRecord oLoop = Chain({1, 2}, 0, 1);
    oLoop.m_uNext = oLegacyRef(13, 5); // itself
    EXPECT_EQ(nullptr, LoadChain<CKIKChain>(5, oLegacyIKChainData(oLoop)));
    EXPECT_EQ(nullptr, LoadChain<CKAnimatedChain>(6, oLegacyAnimatedChainData(oLegacyNoRef, oLegacyRef(11, 21), {1, 5}, {0, 1}, {0, 1}),
                                                  oLegacyRef(13, 6)));
    // A sound chain saves what it read (the references aside: without a
    // saving manager they are written as the file's writer has them).
    const std::vector<std::uint8_t> vRecord = oLegacyIKChainData(Chain({1, 2}, 0, 1));
    auto* pChain = LoadChain<CKIKChain>(5, vRecord);
    ASSERT_NE(nullptr, pChain);
    KMemBytes oOut({});
    pChain->Save(&oOut.m_oFile, 0);
    const std::vector<std::uint8_t> vSaved = oOut.Used();
    ASSERT_EQ(vRecord.size(), vSaved.size());
    EXPECT_TRUE(std::equal(vRecord.begin() + 8, vRecord.end(), vSaved.begin() + 8));
}

TEST_F(CKIKChainTest, AnimatedChainsSampleTheirKeyGrid)
{
    auto* pChain = LoadChain<CKAnimatedChain>(
        6, oLegacyAnimatedChainData(oLegacyNoRef, oLegacyRef(11, 21), {2}, {-90.0f, 0.0f, 90.0f}, {-45.0f, 45.0f}),
        oLegacyRef(13, 6));
    ASSERT_NE(nullptr, pChain);
    EXPECT_FLOAT_EQ(2.0f, pChain->m_fInitialSpeed);
    EXPECT_EQ(-1, pChain->m_iAimBone);
    // Key search: the last key is the end of the last interval, unclamped;
    // past it clamped.
    struct SCase
    {
        float m_fAngle;
        int m_iInterval;
        float m_fFraction;
        bool m_bClamped;
        float m_fAfter;
    };
    for (const SCase& rCase : std::vector<SCase>{{90.0f, 1, 1.0f, false, 90.0f},
                                                 {100.0f, 1, 1.0f, true, 90.0f},
                                                 {-120.0f, 0, 0.0f, true, -90.0f},
                                                 {45.0f, 1, 0.5f, false, 45.0f},
                                                 {0.0f, 0, 1.0f, false, 0.0f}})
    {
        float fAngle = rCase.m_fAngle;
        int iInterval = -1;
        float fFraction = -1.0f;
        pChain->SearchKeys(fAngle, pChain->m_vYawKeys, iInterval, fFraction);
        EXPECT_EQ(rCase.m_iInterval, iInterval) << rCase.m_fAngle;
        EXPECT_FLOAT_EQ(rCase.m_fFraction, fFraction) << rCase.m_fAngle;
        EXPECT_EQ(rCase.m_bClamped, pChain->TestFlag(CKAnimatedChain::FlagClamped)) << rCase.m_fAngle;
        EXPECT_FLOAT_EQ(rCase.m_fAfter, fAngle) << rCase.m_fAngle;
    }
    // A grid of one link: pitch rows -45 and 45, yaw columns -90, 0, 90; the
    // cells turn about y by the yaw.
    const auto Turn = [](float a_fDegrees) {
        const float h = a_fDegrees * 0.5f * 0.01745329f;
        return GfxQuat{0.0f, std::sin(h), 0.0f, std::cos(h)};
    };
    const GfxQuat aGrid[6] = {Turn(-90.0f), Turn(0.0f), Turn(90.0f), Turn(-90.0f), Turn(0.0f), Turn(90.0f)};
    pChain->SetKeyGrid(aGrid);
    pChain->SetAngles(45.0f, 0.0f);
    ASSERT_EQ(1u, pChain->m_vStored.size());
    EXPECT_NEAR(std::sin(22.5f * 0.01745329f), pChain->m_vStored[0].y, 1e-5f);
    // Tracking without smoothing reaches the target angles at once.
    pChain->SetActive(true);
    EXPECT_TRUE(pChain->TestFlag(CKAnimatedChain::FlagCapture));
    pChain->SetTargetAngles(90.0f, 0.0f);
    pChain->Update(nullptr);
    EXPECT_TRUE(pChain->TestFlag(CKAnimatedChain::FlagReached));
    EXPECT_FLOAT_EQ(90.0f, pChain->m_fYaw);
    EXPECT_NEAR(std::sin(45.0f * 0.01745329f), PoseRotation(2).y, 1e-5f);
}
