#include "oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Engine/Animation/oCAnimQuadDirBlendNode.h"
#include "Engine/Animation/oCAnimQuadDirTwoSpeedBlendNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimLayerNode.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntQuadDirAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntQuadDirTwoSpeedAnimatic.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oILibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace oVisualTest;

namespace
{
constexpr float AnimPi = 3.14159265f;

// A skinned geometry of three bones ("root", "hand", "tip") held in the
// library under a path of its own for the life of a test.
struct oSAnimSkinnedGeometry
{
    oCResourceRef m_oRef;
    oCTResourcePtr<oIResource> m_pHolder;
    oCGeometry* m_pGeometry = nullptr;
    bool m_bSavedDefault = false;

    explicit oSAnimSkinnedGeometry(const char* a_pPath)
        : m_oRef(oSStringRef("Meshes"), oSStringRef(a_pPath), oCGeometry::GetStaticMetaClass())
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        std::uint32_t uFlags = 0;
        oCGeometry::GetLibrary().FindOrCreateTyped(m_oRef, &uFlags, m_pHolder);
        m_pGeometry = static_cast<oCGeometry*>(m_pHolder.Get());
        m_bSavedDefault = m_pGeometry->m_bDefaultContent;
        m_pGeometry->m_bDefaultContent = false;
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        m_pGeometry->AddMesh(pMesh.Get());
        oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            oCBone& rBone = pSkeleton->AddBone(oCString(i == 0 ? "root" : i == 1 ? "hand" : "tip"));
            rBone.m_iParentIndex = std::int32_t(i) - 1;
        }
        pSkeleton->Rebuild();
        m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    }
    ~oSAnimSkinnedGeometry()
    {
        m_pGeometry->m_pSkeleton.Release();
        m_pGeometry->m_vpMeshes.Clear();
        m_pGeometry->m_bDefaultContent = m_bSavedDefault;
    }
};

// A clip held in the animation library: "hand" moves from x 0 to x
// a_fReach over its duration.
struct oSAnimHeldClip
{
    oCResourceRef m_oRef;
    oCTResourcePtr<oIResource> m_pHolder;
    oCAnimation* m_pClip = nullptr;

    oSAnimHeldClip(const char* a_pPath, float a_fDuration, float a_fReach = 1.0f)
        : m_oRef(oSStringRef("Anims"), oSStringRef(a_pPath), oCAnimation::GetStaticMetaClass())
    {
        std::uint32_t uFlags = 0;
        oCAnimation::GetLibrary().FindOrCreateTyped(m_oRef, &uFlags, m_pHolder);
        m_pClip = static_cast<oCAnimation*>(m_pHolder.Get());
        m_pClip->m_bDefaultContent = false;
        m_pClip->m_fDuration = a_fDuration;
        oSAnimationTrack oTrack;
        oTrack.m_sBoneName = oCString("hand");
        oTrack.m_vfTimes = {0.0f, a_fDuration};
        oSBoneTransform oStart, oEnd;
        oEnd.m_v3Translation = oCVec3(a_fReach, 0.0f, 0.0f);
        oTrack.m_vKeys = {oStart, oEnd};
        m_pClip->m_vTracks = {oTrack};
    }
    void SetOn(oCTResourceRef<oCAnimation>& a_rRef) const { a_rRef.Set(oSStringRef("Anims"), m_oRef.GetPath()); }
};

struct oSAnimMotionLog
{
    std::vector<oCVec3> m_v;
    static void On(void* a_pThis, const oCMatrix4& a_rm4)
    {
        static_cast<oSAnimMotionLog*>(a_pThis)->m_v.push_back(a_rm4.GetTranslation());
    }
};

void AnimPick(oCEntityCpntPicker& a_rPicker, const char* a_pName)
{
    a_rPicker.SetSelectionText(oCString(a_pName));
}

// An entity whose graphic object shows the held skinned geometry (or a
// plain one without skeleton) and names a_pRoot as its animation node.
struct oSAnimEntity : oSVisualEntity
{
    oCEntityCpnt3dGraphicObjectSettings* m_pMesh = nullptr;
    oSAnimEntity(const oSAnimSkinnedGeometry* a_pGeometry, const char* a_pRoot)
    {
        m_pMesh = Add<oCEntityCpnt3dGraphicObjectSettings>("Mesh");
        if (a_pGeometry)
            m_pMesh->m_rGeometry = a_pGeometry->m_oRef;
        if (a_pRoot)
            m_pMesh->m_oAnimNodePicker.m_sSelection = oCHashId(oSStringRef(a_pRoot));
    }
    oCEntityCpnt3dGraphicObject* Mesh() const { return Named<oCEntityCpnt3dGraphicObject>("Mesh"); }
    template <class T> T* AddNode(const char* a_pName, const char* a_pPlayer = nullptr)
    {
        T* p = Add<T>(a_pName);
        if (a_pPlayer)
            AnimPick(p->m_oAnimaticPlayer, a_pPlayer);
        return p;
    }
};
} // namespace

TEST(oCEntityCpntAnimPlayer, TheLaterOfTwoPlaysWinsAndBlendDurationsBelowZeroSwitchAtOnce)
{
    oSAnimSkinnedGeometry oGeometry("Held\\AnimPlayer.ogeo");
    oSAnimHeldClip oClip("PlayerClip.oanim", 1.0f);
    const struct
    {
        float m_fBlend;
        std::size_t m_uEntries; // on the multi-blend stack after the second play
    } aCases[] = {{0.2f, 2}, {0.0f, 1}, {-1.0f, 1}};
    for (const auto& c : aCases)
    {
        oSAnimEntity e(&oGeometry, "Player");
        e.AddNode<oCEntityCpntAnimPlayerSettings>("Player");
        for (const char* pName : {"A", "B"})
        {
            auto* p = e.AddNode<oCEntityCpntAnimaticSettings>(pName, "Player");
            oClip.SetOn(p->m_rAnimation);
            p->m_fBlendDuration = c.m_fBlend;
        }
        e.Spawn();
        e.Mesh()->RequestActivate();
        auto* pPlayer = e.Named<oCEntityCpntAnimPlayer>("Player");
        auto* pA = e.Named<oCEntityCpntAnimatic>("A");
        auto* pB = e.Named<oCEntityCpntAnimatic>("B");
        ASSERT_TRUE(pPlayer->IsEnabled()) << c.m_fBlend;
        pA->RequestActivate();
        EXPECT_EQ(pPlayer->GetCurrent(), pA) << c.m_fBlend;
        EXPECT_TRUE(pA->IsEnabled());
        pB->RequestActivate();
        EXPECT_EQ(pPlayer->GetCurrent(), pB) << c.m_fBlend;
        EXPECT_FALSE(pA->IsEnabled()) << c.m_fBlend;
        EXPECT_TRUE(pB->IsEnabled()) << c.m_fBlend;
        const auto& rvEntries = pPlayer->GetBlendNode().GetEntries();
        ASSERT_EQ(rvEntries.size(), c.m_uEntries + (c.m_fBlend > 0.0f ? 0 : 0)) << c.m_fBlend;
        EXPECT_EQ(rvEntries.back().m_pNode, pB->GetAnimNode());
        EXPECT_EQ(rvEntries.back().m_fWeight, c.m_fBlend > 0.0f ? 0.0f : 1.0f) << c.m_fBlend;
        // A fade completes after its duration and leaves the newest alone.
        e.Frame(0.25f);
        EXPECT_EQ(rvEntries.size(), 1u) << c.m_fBlend;
        EXPECT_EQ(e.Mesh()->GetPose().m_vBones.Count(), 3u);
        // The player never takes itself, or a node that reaches it, as child.
        pPlayer->Play(pPlayer, 0.0f);
        EXPECT_EQ(pPlayer->GetCurrent(), pB);
    }
}

TEST(oCEntityCpntAnimLayerNode, InputsThatAreTheSameSelfMissingOrALoopBlendNothing)
{
    oSAnimSkinnedGeometry oGeometry("Held\\Layer.ogeo");
    const struct
    {
        const char* m_pBase;
        const char* m_pLayer;
        bool m_bLinked;
    } aCases[] = {
        {"A", "B", true}, {"A", "A", false}, {"Layer", "B", false}, {"A", "Layer", false},
        {"A", nullptr, false}, {nullptr, "B", false}, {"Loop", "B", false},
    };
    for (const auto& c : aCases)
    {
        oSAnimEntity e(&oGeometry, "Layer");
        auto* pLayer = e.AddNode<oCEntityCpntAnimLayerNodeSettings>("Layer");
        if (c.m_pBase)
            AnimPick(pLayer->m_oBaseNode, c.m_pBase);
        if (c.m_pLayer)
            AnimPick(pLayer->m_oLayerNode, c.m_pLayer);
        e.AddNode<oCEntityCpntAnimaticSettings>("A");
        e.AddNode<oCEntityCpntAnimaticSettings>("B");
        // A second layer whose base is the first: the first's base closes a
        // loop through it.
        auto* pLoop = e.AddNode<oCEntityCpntAnimLayerNodeSettings>("Loop");
        AnimPick(pLoop->m_oBaseNode, "Layer");
        AnimPick(pLoop->m_oLayerNode, "A");
        e.Spawn();
        auto* p = e.Named<oCEntityCpntAnimLayerNode>("Layer");
        auto* pLoopNode = e.Named<oCEntityCpntAnimLayerNode>("Loop");
        const bool bInputs = p->GetLerpNode().GetFirst() != nullptr;
        EXPECT_EQ(bInputs, c.m_bLinked) << c.m_pBase << " " << c.m_pLayer;
        EXPECT_EQ(p->GetChildCount(), c.m_bLinked ? 2u : 0u);
        // However the loop was cut, blending in the root ends.
        e.Mesh()->RequestActivate();
        EXPECT_TRUE(p->IsEnabled());
        e.Frame(0.1f);
        if (std::string(c.m_pBase ? c.m_pBase : "") == "Loop")
            EXPECT_FALSE(p->GetChildCount() != 0 && pLoopNode->GetChildCount() != 0);
        EXPECT_TRUE(e.Named<oCEntityCpntAnimatic>("A")->IsEnabled() == c.m_bLinked) << c.m_pBase;
    }
}

TEST(oCEntityCpntAnimLayerNode, WeightsAreClampedFromTheFirstAndANegativeFadeIsImmediate)
{
    oSAnimSkinnedGeometry oGeometry("Held\\LayerWeight.ogeo");
    // Float mode: the first weight at blend-in is clamped like later ones.
    {
        oSAnimEntity e(&oGeometry, "Layer");
        auto* pLayer = e.AddNode<oCEntityCpntAnimLayerNodeSettings>("Layer");
        AnimPick(pLayer->m_oBaseNode, "A");
        AnimPick(pLayer->m_oLayerNode, "B");
        pLayer->m_bWeightFromBool = false;
        pLayer->m_oWeightFloat = NodePicker("W", oCEntityValueUnion(2.5f));
        e.AddConstant("W", oCEntityValueUnion(2.5f));
        e.AddNode<oCEntityCpntAnimaticSettings>("A");
        e.AddNode<oCEntityCpntAnimaticSettings>("B");
        e.Spawn();
        e.Mesh()->RequestActivate();
        auto* p = e.Named<oCEntityCpntAnimLayerNode>("Layer");
        EXPECT_EQ(p->GetLerpNode().m_fCurrentWeight, 1.0f);
        e.Push("W", oCEntityValueUnion(-3.0f));
        EXPECT_EQ(p->GetLerpNode().m_fCurrentWeight, 0.0f);
        e.Push("W", oCEntityValueUnion(0.25f));
        EXPECT_EQ(p->GetLerpNode().m_fCurrentWeight, 0.25f);
    }
    // Bool mode with a fade of 0, below 0 and 0.5 s: a change of the bool
    // reaches its weight at once, at once, and in 0.5 s.
    for (const float fFade : {0.0f, -0.3f, 0.5f})
    {
        oSAnimEntity e(&oGeometry, "Layer");
        auto* pLayer = e.AddNode<oCEntityCpntAnimLayerNodeSettings>("Layer");
        AnimPick(pLayer->m_oBaseNode, "A");
        AnimPick(pLayer->m_oLayerNode, "B");
        pLayer->m_fWeightBlendDuration = fFade;
        pLayer->m_oWeightBool = NodePicker("On", oCEntityValueUnion(true));
        e.AddConstant("On", oCEntityValueUnion(true));
        e.AddNode<oCEntityCpntAnimaticSettings>("A");
        e.AddNode<oCEntityCpntAnimaticSettings>("B");
        e.Spawn();
        e.Mesh()->RequestActivate();
        auto* p = e.Named<oCEntityCpntAnimLayerNode>("Layer");
        EXPECT_EQ(p->GetLerpNode().m_fCurrentWeight, 1.0f) << fFade;
        e.Push("On", oCEntityValueUnion(false));
        e.Frame(0.25f);
        EXPECT_NEAR(p->GetLerpNode().m_fCurrentWeight, fFade > 0.0f ? 0.5f : 0.0f, 1e-5f) << fFade;
    }
}

TEST(oCEntityCpntAnimatic, WillReachEndFollowsTheSpeedsSignAndTheTimelineRunsInStep)
{
    oSAnimSkinnedGeometry oGeometry("Held\\Animatic.ogeo");
    oSAnimHeldClip oClip("AnimaticClip.oanim", 1.0f);
    const struct
    {
        float m_fSpeed;
        bool m_bLoop;
        float m_fTime;
        float m_fDelta;
        bool m_bEnd;
    } aCases[] = {
        {1.0f, false, 0.9f, 0.2f, true},   {1.0f, false, 0.5f, 0.2f, false}, {1.0f, false, 0.8f, 0.2f, true},
        {-1.0f, false, 0.1f, 0.2f, true},  {-1.0f, false, 0.5f, 0.2f, false}, {1.0f, true, 0.9f, 0.2f, false},
        {-0.5f, false, 0.0f, 0.0f, false},
    };
    for (const auto& c : aCases)
    {
        oSAnimEntity e(&oGeometry, "Anim");
        auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Anim");
        oClip.SetOn(pSettings->m_rAnimation);
        pSettings->m_bLoop = c.m_bLoop;
        pSettings->m_fSpeed = c.m_fSpeed;
        e.Spawn();
        auto* p = e.Named<oCEntityCpntAnimatic>("Anim");
        ASSERT_EQ(p->GetPlayNode().GetAnimation(), oClip.m_pClip);
        p->SetTime(c.m_fTime);
        EXPECT_EQ(p->WillReachEnd(c.m_fDelta), c.m_bEnd) << c.m_fSpeed << " " << c.m_fTime << " " << c.m_fDelta;
        EXPECT_EQ(p->IsReversed(), c.m_fSpeed < 0.0f);
    }

    // A reversed animatic runs its timeline from the end.
    oSAnimEntity e(&oGeometry, "Anim");
    auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Anim");
    oClip.SetOn(pSettings->m_rAnimation);
    pSettings->m_fSpeed = -1.0f;
    pSettings->m_bLoop = false;
    pSettings->m_oTimeline.SetDuration(1.0f);
    e.Spawn();
    auto* p = e.Named<oCEntityCpntAnimatic>("Anim");
    p->RequestActivate();
    p->SetTime(1.0f);
    e.Mesh()->RequestActivate();
    ASSERT_TRUE(p->IsEnabled());
    e.Frame(0.25f);
    EXPECT_NEAR(p->GetTime(), 0.75f, 1e-5f);
    EXPECT_NEAR(p->GetTimeline().GetPlayer().GetTime(), 0.25f, 1e-5f);
}

TEST(oCEntityCpntAnimatic, TheMoveRampSendsItsRiseAndARampOfLengthZeroSendsNothing)
{
    oSAnimSkinnedGeometry oGeometry("Held\\MoveAnim.ogeo");
    oSAnimHeldClip oClip("MoveClip.oanim", 2.0f);
    for (const float fLength : {1.0f, 0.0f})
    {
        oSAnimEntity e(&oGeometry, "Anim");
        auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Anim");
        oClip.SetOn(pSettings->m_rAnimation);
        pSettings->m_oTimeline.SetDuration(2.0f);
        auto* pRamp = oTCreateSerializable<oCBasicFloatRampCineBloc>();
        pRamp->m_sBlocName = "MOVE_ANIM";
        pRamp->m_fStartTime = 0.5f;
        pRamp->m_fDuration = fLength;
        pSettings->m_oTimeline.AddBloc(pRamp);
        e.Spawn();
        auto* p = e.Named<oCEntityCpntAnimatic>("Anim");
        ASSERT_NE(p->GetMoveRamp(), nullptr);
        oSAnimMotionLog oLog;
        e.Mesh()->AddRootMotionListener(&oLog, &oSAnimMotionLog::On);
        p->RequestActivate();
        e.Mesh()->RequestActivate();
        for (int i = 0; i < 8; ++i)
            e.Frame(0.25f);
        float fTotal = 0.0f;
        for (const oCVec3& v : oLog.m_v)
        {
            EXPECT_TRUE(std::isfinite(v.m_fZ)) << fLength;
            fTotal += v.m_fZ;
        }
        // Over the loop the ramp rose once from 0 to 1; its restart sent
        // nothing back.
        EXPECT_NEAR(fTotal, fLength > 0.0f ? 1.0f : 0.0f, 1e-4f) << fLength;
        e.Mesh()->RemoveRootMotionListener(&oLog, &oSAnimMotionLog::On);
    }
}

TEST(oCAnimQuadDirBlendNode, DirectionBoundariesAndTurnsTakeTheShorterWay)
{
    const struct
    {
        float m_fDirection;
        std::uint32_t m_uPrimary;
        std::uint32_t m_uSecondary;
    } aChoices[] = {
        {0.0f, oCAnimQuadDirBlendNode::Front, oCAnimQuadDirBlendNode::Right},
        {0.7853982f, oCAnimQuadDirBlendNode::Front, oCAnimQuadDirBlendNode::Left},
        {0.80f, oCAnimQuadDirBlendNode::Left, oCAnimQuadDirBlendNode::Front},
        {-0.80f, oCAnimQuadDirBlendNode::Right, oCAnimQuadDirBlendNode::Front},
        {2.0f, oCAnimQuadDirBlendNode::Left, oCAnimQuadDirBlendNode::Back},
        {2.36f, oCAnimQuadDirBlendNode::Back, oCAnimQuadDirBlendNode::Left},
        {-AnimPi, oCAnimQuadDirBlendNode::Back, oCAnimQuadDirBlendNode::Right},
    };
    for (const auto& c : aChoices)
    {
        oCAnimQuadDirBlendNode o;
        o.m_fCurrentDirection = c.m_fDirection;
        o.ApplyDirection();
        EXPECT_EQ(o.GetPrimary(), c.m_uPrimary) << c.m_fDirection;
        EXPECT_EQ(o.GetSecondary(), c.m_uSecondary) << c.m_fDirection;
        EXPECT_GE(o.GetLerpWeight(), 0.0f);
        EXPECT_LE(o.GetLerpWeight(), 0.5f + 1e-5f) << c.m_fDirection;
    }
    const struct
    {
        float m_fFrom;
        float m_fTo;
        float m_fRate;
        float m_fDelta;
        float m_fAfter;
    } aTurns[] = {
        {-AnimPi, AnimPi, 1.0f, 0.5f, AnimPi},           // the same angle: no turn
        {0.0f, AnimPi, 1.0f, 0.5f, 0.5f},        // limited by rate x delta
        {3.0f, -3.0f, 1.0f, 0.1f, 3.1f},     // the shorter way, across pi
        {3.0f, -3.0f, 1.0f, 0.5f, -3.0f},    // reaches the target, wrapped
        {0.0f, 3.0f, 100.0f, 1.0f, 3.0f},    // never more than pi a step
    };
    for (const auto& c : aTurns)
    {
        oCAnimQuadDirBlendNode o;
        o.m_fCurrentDirection = c.m_fFrom;
        o.m_fTargetDirection = c.m_fTo;
        o.m_fTurnRate = c.m_fRate;
        o.Turn(c.m_fDelta);
        // -pi and pi are one direction.
        EXPECT_NEAR(std::remainder(o.m_fCurrentDirection - c.m_fAfter, 2.0f * AnimPi), 0.0f, 1e-5f)
            << c.m_fFrom << " -> " << c.m_fTo << ": " << o.m_fCurrentDirection;
    }
}

TEST(oCAnimQuadDirTwoSpeedBlendNode, AMissingDurationGivesTimeZeroAndRateOne)
{
    oCAnimation oSlow;
    oSlow.m_fDuration = 1.0f;
    oCAnimQuadDirTwoSpeedBlendNode o;
    o.GetSlow().SetAnimations(&oSlow, &oSlow, &oSlow, &oSlow);
    // The fast set has no clips: duration 0.
    o.GetSlow().SetTime(0.5f);
    o.m_fTargetMix = 1.0f;
    o.m_fMixRate = 1.0f;
    for (int i = 0; i < 4; ++i)
    {
        o.Update(oSTime{0.25f, 0.0f});
        EXPECT_TRUE(std::isfinite(o.GetFast().GetPlayNode(0).GetTime()));
        EXPECT_TRUE(std::isfinite(o.GetSlow().GetPlayNode(0).GetTime()));
        EXPECT_EQ(o.GetFast().GetPlayNode(0).m_fSpeed, 1.0f);
    }
    EXPECT_EQ(oCAnimQuadDirTwoSpeedBlendNode::ScaleTime(0.5f, 1.0f, 0.0f), 0.0f);
    EXPECT_EQ(oCAnimQuadDirTwoSpeedBlendNode::Rate(0.7f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(oCAnimQuadDirTwoSpeedBlendNode::ScaleTime(0.5f, 1.0f, 2.0f), 0.25f);
    // A speed factor of 0 freezes everything.
    const float fSlowTime = o.GetSlow().GetPlayNode(0).GetTime();
    o.m_fSpeedFactor = 0.0f;
    o.Update(oSTime{0.25f, 0.0f});
    EXPECT_EQ(o.GetSlow().GetPlayNode(0).GetTime(), fSlowTime);
}

TEST(oCEntityCpntQuadDirAnimatic, ReversedBelowZeroAndClipsOnlyOnASkinnedObject)
{
    oSAnimSkinnedGeometry oGeometry("Held\\Quad.ogeo");
    oSAnimHeldClip oFront("QuadFront.oanim", 1.0f), oBack("QuadBack.oanim", 1.0f), oLeft("QuadLeft.oanim", 1.0f),
        oRight("QuadRight.oanim", 1.0f);
    for (const float fSpeed : {-0.5f, 0.0f, 1.0f})
        for (const bool bSkinned : {true, false})
        {
            oSAnimEntity e(bSkinned ? &oGeometry : nullptr, "Quad");
            auto* pSettings = e.AddNode<oCEntityCpntQuadDirAnimaticSettings>("Quad");
            oFront.SetOn(pSettings->m_arAnimations[0]);
            oBack.SetOn(pSettings->m_arAnimations[1]);
            oLeft.SetOn(pSettings->m_arAnimations[2]);
            oRight.SetOn(pSettings->m_arAnimations[3]);
            pSettings->m_oSpeed.m_oDefaultValue.SetFloat(fSpeed);
            pSettings->m_oDirection.m_oDefaultValue.SetFloat(AnimPi);
            auto* pTwo = e.AddNode<oCEntityCpntQuadDirTwoSpeedAnimaticSettings>("Two");
            pTwo->m_oSpeed.m_oDefaultValue.SetFloat(fSpeed * 2.0f);
            e.Spawn();
            auto* p = e.Named<oCEntityCpntQuadDirAnimatic>("Quad");
            EXPECT_EQ(p->IsReversed(), fSpeed < 0.0f) << fSpeed;
            EXPECT_EQ(e.Named<oCEntityCpntQuadDirTwoSpeedAnimatic>("Two")->IsReversed(), fSpeed < 0.0f) << fSpeed;
            EXPECT_EQ(p->IsSetUp(), bSkinned);
            // A graphic object without skinned object never blends its root
            // in: a player would.
            e.Mesh()->RequestActivate();
            if (!bSkinned)
                p->BlendIn();
            // No turn at start: the back clip leads at once.
            EXPECT_EQ(p->GetNode().GetPrimary(), oCAnimQuadDirBlendNode::Back);
            if (bSkinned)
                EXPECT_EQ(p->GetNode().GetPlayNode(0).GetAnimation(), oBack.m_pClip);
            e.Frame(0.25f);
            EXPECT_TRUE(p->IsEnabled());
            EXPECT_TRUE(p->GetTimeline().GetPlayer().IsPlaying());
        }
}
