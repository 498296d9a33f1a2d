/*
 * Runs the animation nodes of spawned entities through play, blending, timelines and root motion,
 * and loads their settings from each stored layout the tests can rebuild. Behaviour tests hold a
 * geometry and then clips in the library, fill settings on an oSAnimEntity, call Spawn to get
 * components, activate the graphic object and step time with Frame. Components are looked up by
 * name, so that works after Spawn. Format tests save one filled settings object, cut its text into
 * fields with StoredFields, and join those fields again in the order of an older version before
 * loading them.
 */
#include "oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oCAnimQuadDirBlendNode.h"
#include "Engine/Animation/oCAnimQuadDirTwoSpeedBlendNode.h"
#include "Engine/Animation/oCAnimatic.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Cinematics/oCineHandlerBloc.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimLayerNode.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntQuadDirAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntQuadDirTwoSpeedAnimatic.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace oVisualTest;

namespace
{
// Rounded to single precision, so angles built from it are compared within a tolerance, or modulo
// a full turn, instead of for equality.
constexpr float AnimPi = 3.14159265f;

// A skinned geometry of three bones ("root", "hand", "tip") held in the
// library under a path of its own for the life of a test.
struct oSAnimSkinnedGeometry
{
    oCResourceRef m_oRef;
    oCResourcesTestHolder m_oResources;
    // Keeps the library's resource for the life of this object. The raw pointer below refers to
    // the same geometry and owns nothing, so it must not be used once this object is gone.
    oCTResourcePtr<oIResource> m_pHolder;
    oCGeometry* m_pGeometry = nullptr;

    // Builds the geometry in place: one mesh and a skeleton, both made as dynamic resources and
    // handed to the held geometry. If the library yields no geometry the constructor stops early
    // and m_pGeometry stays null.
    explicit oSAnimSkinnedGeometry(const char* a_pPath)
        : m_oRef(oSStringRef("Meshes"), oSStringRef(a_pPath), oCGeometry::GetStaticMetaClass())
    {
        // The thread is named the main one and the resource manager started before anything is
        // held. The clip holder below does neither, so tests declare a geometry ahead of their
        // clips, or make these two calls themselves.
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pHolder = m_oResources.Hold(oCGeometry::GetLibrary(), m_oRef);
        m_pGeometry = static_cast<oCGeometry*>(m_pHolder.Get());
        if (m_pGeometry == nullptr)
            return;
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        m_pGeometry->AddMesh(pMesh.Get());
        oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            oCBone& rBone = pSkeleton->AddBone(oCString(i == 0 ? "root" : i == 1 ? "hand" : "tip"));
            // The bones form one chain: indices 0, 1 and 2 get the parents -1, 0 and 1, where -1
            // marks the root.
            rBone.m_iParentIndex = std::int32_t(i) - 1;
        }
        // Called once all three bones and their parents are in place, so that what the skeleton
        // derives from them covers the whole chain. It precedes the assignment, which hands the
        // geometry a finished skeleton.
        pSkeleton->Rebuild();
        m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    }
};

// A clip held in the animation library, one of its own for each path:
// "hand" moves from x 0 to x a_fReach over its duration.
struct oSAnimHeldClip
{
    oCResourceRef m_oRef;
    oCResourcesTestHolder m_oResources;
    oCTResourcePtr<oIResource> m_pHolder;
    // A plain pointer to the clip that m_pHolder keeps, null when the library gave none. Tests
    // compare it with what a play node reports, to prove that the right clip was resolved.
    oCAnimation* m_pClip = nullptr;

    oSAnimHeldClip(const char* a_pPath, float a_fDuration, float a_fReach = 1.0f)
        : m_oRef(oSStringRef("Anims"), oSStringRef(a_pPath), oCAnimation::GetStaticMetaClass())
    {
        m_pHolder = m_oResources.Hold(oCAnimation::GetLibrary(), m_oRef);
        m_pClip = static_cast<oCAnimation*>(m_pHolder.Get());
        if (m_pClip == nullptr)
            return;
        m_pClip->m_fDuration = a_fDuration;
        // Tracks the held clip may already have are dropped, so that exactly one track, with keys
        // at 0 and at the duration, remains.
        m_pClip->m_vTracks.Clear();
        oCAnimationTrack& rTrack = m_pClip->AddTrack(oCString("hand"));
        oSBoneTransform oStart, oEnd;
        // Just the end key differs from a default transform. With the default reach of 1 and a
        // duration of 2 s, linear motion would put the hand at x 0.5 after 1 s.
        oEnd.m_v3Translation = oCVec3(a_fReach, 0.0f, 0.0f);
        rTrack.AddKey(0.0f, oStart);
        rTrack.AddKey(a_fDuration, oEnd);
    }
    // Points a settings reference at this clip by folder and path rather than by pointer, so the
    // component resolves it through the library. The holder has to outlive the entities that use
    // it.
    void SetOn(oCTResourceRef<oCAnimation>& a_rRef) const { a_rRef.Set(oSStringRef("Anims"), m_oRef.GetPath()); }
};

// Collects the translation part of each root motion matrix that the graphic object reports. The
// static function has the shape of a listener callback and gets its log back from the untyped
// first argument, so the same address must be given when adding and when removing the listener.
struct oSAnimMotionLog
{
    std::vector<oCVec3> m_v;
    static void On(void* a_pThis, const oCMatrix4& a_rm4)
    {
        static_cast<oSAnimMotionLog*>(a_pThis)->m_v.push_back(a_rm4.GetTranslation());
    }
};

// Makes a picker select a component by name. The name is plain text, so it may refer to a
// component that is added later or does not exist, which several cases below use.
void AnimPick(oCEntityCpntPicker& a_rPicker, const char* a_pName)
{
    a_rPicker.SetSelectionText(oCString(a_pName));
}

// An entity whose graphic object shows the held skinned geometry (or a
// plain one without skeleton) and names a_pRoot as its animation node.
struct oSAnimEntity : oSVisualEntity
{
    oCEntityCpnt3dGraphicObjectSettings* m_pMesh = nullptr;
    // Both arguments may be null. Without a geometry the graphic object has no skinned object, and
    // without a root its animation node picker stays empty, so that activating it blends no node
    // in.
    oSAnimEntity(const oSAnimSkinnedGeometry* a_pGeometry, const char* a_pRoot)
    {
        m_pMesh = Add<oCEntityCpnt3dGraphicObjectSettings>("Mesh");
        if (a_pGeometry)
            m_pMesh->m_rGeometry = a_pGeometry->m_oRef;
        if (a_pRoot)
            m_pMesh->m_oAnimNodePicker.m_sSelection = oCHashId(oSStringRef(a_pRoot));
    }
    // Looks the component up on each call, so it needs a spawned entity. It is not cached because
    // some tests destroy the entity halfway.
    oCEntityCpnt3dGraphicObject* Mesh() const { return Named<oCEntityCpnt3dGraphicObject>("Mesh"); }
    // Adds node settings and links them to a player if one is named. The settings type must have
    // an m_oAnimaticPlayer member even when no player is given, since the line that fills it is
    // compiled for each type used.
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
    // One row per kind of blend duration: 0.2 s keeps the former node on the stack beside the new
    // one, giving 2 entries, while 0 and -1 replace it at once, giving 1.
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
        // Activating the graphic object blends its root node in, which enables the player. This
        // comes before the animatics are requested, so that each request finds a running player to
        // play on.
        e.Mesh()->RequestActivate();
        auto* pPlayer = e.Named<oCEntityCpntAnimPlayer>("Player");
        auto* pA = e.Named<oCEntityCpntAnimatic>("A");
        auto* pB = e.Named<oCEntityCpntAnimatic>("B");
        ASSERT_TRUE(pPlayer->IsEnabled()) << c.m_fBlend;
        pA->RequestActivate();
        EXPECT_EQ(pPlayer->GetCurrent(), pA) << c.m_fBlend;
        EXPECT_TRUE(pA->IsEnabled());
        // The second request goes through the player, which makes B current and disables A at
        // once, even while A still fades out on the blend stack.
        pB->RequestActivate();
        EXPECT_EQ(pPlayer->GetCurrent(), pB) << c.m_fBlend;
        EXPECT_FALSE(pA->IsEnabled()) << c.m_fBlend;
        EXPECT_TRUE(pB->IsEnabled()) << c.m_fBlend;
        // A reference to the player's own stack, not a snapshot: the size checked after the frame
        // below is the updated one.
        const auto& rvEntries = pPlayer->GetBlendNode().GetEntries();
        ASSERT_EQ(rvEntries.size(), c.m_uEntries + (c.m_fBlend > 0.0f ? 0 : 0)) << c.m_fBlend;
        EXPECT_EQ(rvEntries.back().m_pNode, pB->GetAnimNode());
        // The newest entry starts at weight 0 when it has to fade in, and at full weight when it
        // switches at once.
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
    // Seven ways to fill the two inputs, of which just the first, two different existing nodes,
    // may link. The others repeat one node, name the layer itself, leave an input out, or reach
    // the layer again through the second one.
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
        // Both inputs are linked or neither is, so looking at the first is enough. The child count
        // below confirms it with 2 or 0.
        const bool bInputs = p->GetLerpNode().GetFirst() != nullptr;
        EXPECT_EQ(bInputs, c.m_bLinked) << c.m_pBase << " " << c.m_pLayer;
        EXPECT_EQ(p->GetChildCount(), c.m_bLinked ? 2u : 0u);
        // However the loop was cut, blending in the root ends.
        e.Mesh()->RequestActivate();
        EXPECT_TRUE(p->IsEnabled());
        e.Frame(0.1f);
        // In the loop row at most one of the two layers may still have children. If both had, each
        // would be a child of the other and the walk would not end.
        if (std::string(c.m_pBase ? c.m_pBase : "") == "Loop")
            EXPECT_FALSE(p->GetChildCount() != 0 && pLoopNode->GetChildCount() != 0);
        // Animatic A is reached from the root through the first layer alone. It is therefore
        // enabled exactly when that layer linked its inputs, and a rejected layer must not blend
        // in half of them.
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
        // Turns from the bool weight to the float one. The bool mode is the default, which is why
        // the second half of this test does not set the flag.
        pLayer->m_bWeightFromBool = false;
        pLayer->m_oWeightFloat = NodePicker("W", oCEntityValueUnion(2.5f));
        e.AddConstant("W", oCEntityValueUnion(2.5f));
        e.AddNode<oCEntityCpntAnimaticSettings>("A");
        e.AddNode<oCEntityCpntAnimaticSettings>("B");
        e.Spawn();
        // Blending in reads the weight at once: the constant 2.5 has to come out as 1 without any
        // push. The two pushes that follow show the lower bound, -3 giving 0, and a value inside
        // the range, 0.25, passing unchanged.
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
        // The value read at blend-in is applied without a fade, even with a fade of 0.5 s. Only
        // the later change of the bool is spread over time.
        EXPECT_EQ(p->GetLerpNode().m_fCurrentWeight, 1.0f) << fFade;
        e.Push("On", oCEntityValueUnion(false));
        e.Frame(0.25f);
        // With a fade of 0.5 s the weight falls by 0.25 / 0.5 = 0.5 in this frame, from 1 to 0.5.
        // The other two fades have it at 0 already.
        EXPECT_NEAR(p->GetLerpNode().m_fCurrentWeight, fFade > 0.0f ? 0.5f : 0.0f, 1e-5f) << fFade;
    }
}

TEST(oCEntityCpntAnimatic, WillReachEndFollowsTheSpeedsSignAndTheTimelineRunsInStep)
{
    oSAnimSkinnedGeometry oGeometry("Held\\Animatic.ogeo");
    oSAnimHeldClip oClip("AnimaticClip.oanim", 1.0f);
    // Each row asks whether a step would carry the time to the end it is heading for. Forward from
    // 0.8 by 0.2 lands on the duration 1 and counts, and from 0.5 gives 0.7 and does not. Backward
    // from 0.1 by 0.2 passes 0 and counts. A looping clip has no end to reach, and neither does a
    // step of 0, even when standing at time 0.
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
        // Stops the test if the clip was not resolved from the library, since the end checks need
        // its duration of 1 s.
        ASSERT_EQ(p->GetPlayNode().GetAnimation(), oClip.m_pClip);
        // The time is set by hand and the graphic object is not activated, so the answer depends
        // on speed, loop flag, time and step alone.
        p->SetTime(c.m_fTime);
        EXPECT_EQ(p->WillReachEnd(c.m_fDelta), c.m_bEnd) << c.m_fSpeed << " " << c.m_fTime << " " << c.m_fDelta;
        EXPECT_EQ(p->IsReversed(), c.m_fSpeed < 0.0f);
    }
    // Reversed by the product of the speed and its factor: at -0.5, not at
    // 0; the normalised time drives a time-from-value animatic, which never
    // advances by itself.
    for (const float fFactor : {-0.5f, 0.0f, 2.0f})
    {
        oSAnimEntity e(&oGeometry, "Anim");
        auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Anim");
        oClip.SetOn(pSettings->m_rAnimation);
        pSettings->m_oSpeedFactor.m_oDefaultValue.SetFloat(fFactor);
        pSettings->m_bTimeFromValue = true;
        pSettings->m_oNormalizedTime = NodePicker("T", oCEntityValueUnion(0.0f));
        e.AddConstant("T", oCEntityValueUnion(0.0f));
        e.Spawn();
        auto* p = e.Named<oCEntityCpntAnimatic>("Anim");
        EXPECT_EQ(p->IsReversed(), fFactor < 0.0f) << fFactor;
        e.Mesh()->RequestActivate();
        p->RequestActivate();
        // The pushed value is a fraction of the clip: 0.5 of 1 s is time 0.5. The frame after it
        // would add 0.25 s times the speed if the animatic advanced on its own, so an unchanged
        // time proves that the value alone drives it.
        e.Push("T", oCEntityValueUnion(0.5f));
        EXPECT_FLOAT_EQ(p->GetTime(), 0.5f) << fFactor;
        e.Frame(0.25f);
        EXPECT_FLOAT_EQ(p->GetTime(), 0.5f) << fFactor;
    }

    // A reversed animatic runs its timeline from the end.
    oSAnimEntity e(&oGeometry, "Anim");
    auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Anim");
    oClip.SetOn(pSettings->m_rAnimation);
    pSettings->m_fSpeed = -1.0f;
    pSettings->m_bLoop = false;
    // The timeline gets the same length as the clip, 1 s, so that both can be compared step by
    // step.
    pSettings->m_oTimeline.SetDuration(1.0f);
    e.Spawn();
    auto* p = e.Named<oCEntityCpntAnimatic>("Anim");
    p->RequestActivate();
    // Places the clip at its end, from where the speed of -1 runs it back. One frame of 0.25 s
    // then gives clip time 1 - 0.25 = 0.75, while the timeline's own player has moved forward to
    // 0.25.
    p->SetTime(1.0f);
    e.Mesh()->RequestActivate();
    ASSERT_TRUE(p->IsEnabled());
    e.Frame(0.25f);
    EXPECT_NEAR(p->GetTime(), 0.75f, 1e-5f);
    EXPECT_NEAR(p->GetTimeline().GetPlayer().GetTime(), 0.25f, 1e-5f);
}

TEST(oIEntityCpntAnimaticNode, TheTimelinePlaysAtTheTemplatesObjectThenInTheEntitysScene)
{
    oSAnimSkinnedGeometry oGeometry("Held\\AnimaticContext.ogeo");
    // The scenes and the level are declared before the entity so that they outlive it: the
    // template object and the timelines hold plain pointers to them.
    oCGameScene oTemplateScene, oEntityScene;
    oCGameLevel oLevel;
    oSAnimEntity e(&oGeometry, "Anim");
    auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Anim");
    oCQuaternion qYaw;
    // A quarter turn about the vertical axis, so that a placement built without the rotation, or
    // with the rotation applied to the position, would not match the checks below.
    qYaw.SetFromAngleAxis(0.5f * AnimPi, oCVec3(0.0f, 1.0f, 0.0f));
    e.m_pGo->SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    e.m_pGo->SetRotation(qYaw);
    e.m_pGo->SetScene(&oTemplateScene);
    e.m_pGo->SetLevel(&oLevel);
    // The entities spawn into a game scene of their own.
    e.m_oScene.RemoveContext(&e.m_oEntities);
    ASSERT_TRUE(oEntityScene.AddContext(&e.m_oEntities));
    e.Spawn();

    // The settings' timeline: the template object's scene, level and
    // placement (its rotation, then its position).
    const oSCinematicContext& rTemplate = pSettings->m_oTimeline.GetContext();
    EXPECT_EQ(rTemplate.m_pScene, &oTemplateScene);
    EXPECT_EQ(rTemplate.m_pLevel, &oLevel);
    ExpectNear(rTemplate.m_m4Placement.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f), "template position");
    ExpectNear(rTemplate.m_m4Placement.RotateVector(oCVec3(0.0f, 0.0f, 1.0f)), qYaw.Rotate(oCVec3(0.0f, 0.0f, 1.0f)),
               "template rotation");
    ASSERT_EQ(rTemplate.m_vOwners.Count(), 1u);
    EXPECT_EQ(rTemplate.m_vOwners[0].m_pObject, pSettings);

    // The component's copy plays in the entity's scene.
    auto* p = e.Named<oCEntityCpntAnimatic>("Anim");
    // The spawned component must not keep the template's scene that its settings hold: the two
    // contexts differ on purpose here.
    EXPECT_EQ(p->GetTimeline().GetContext().m_pScene, &oEntityScene);

    // The entity goes while the scene it plays in still holds its context. After that the context
    // returns to the scene it came from, so that the helper's own teardown finds things as it set
    // them up.
    e.m_pEntity->Despawn();
    e.m_pEntity.reset();
    oEntityScene.RemoveContext(&e.m_oEntities);
    e.m_oScene.AddContext(&e.m_oEntities);
    // Without its owner the settings forget the scene and the level.
    pSettings->ClearOwner(&e.m_pGo->GetSettings());
    EXPECT_EQ(rTemplate.m_pScene, nullptr);
    EXPECT_EQ(rTemplate.m_pLevel, nullptr);
    // Gives the owner back and then clears the scene and level, so that the template object is not
    // left pointing at locals of this test when it is torn down.
    pSettings->SetOwner(&e.m_pGo->GetSettings());
    e.m_pGo->SetScene(nullptr);
    e.m_pGo->SetLevel(nullptr);
}

TEST(oCEntityCpntAnimaticSettings, AnAnimationWhoseFileIsMissingIsNoted)
{
    oSAnimEntity e(nullptr, nullptr);
    auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Walk");
    pSettings->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Missing\\Nowhere.oanim"));
    oCString sFullName;
    pSettings->GetFullName(sFullName, true);
    // Collects the notes for one mode and keeps those that mention the test's path, so that
    // unrelated notes about this bare entity do not disturb the counts. Each kept note must have
    // severity 1.
    const auto Notes = [&](std::uint32_t a_uMode) {
        oSCheckReport oReport;
        pSettings->CollectEditionNotes(a_uMode, oReport, e.m_pGo);
        std::vector<std::string> vNotes;
        for (const auto* p : oReport.GetEntries())
            if (std::string(p->m_sText.GetText()).find("Nowhere") != std::string::npos)
            {
                EXPECT_EQ(p->m_uSeverity, 1u);
                vNotes.push_back(p->m_sText.GetText());
            }
        return vNotes;
    };
    // The main animation is named and missing; the alternative is empty.
    const std::vector<std::string> vNotes = Notes(0);
    ASSERT_EQ(vNotes.size(), 1u);
    // A reverse search that may only match at position 0 is a prefix test: the note has to begin
    // with the full name of the settings followed by a colon.
    EXPECT_EQ(vNotes[0].rfind(std::string(sFullName.GetText()) + " : ", 0), 0u) << vNotes[0];
    EXPECT_NE(vNotes[0].find("not found"), std::string::npos) << vNotes[0];
    EXPECT_TRUE(Notes(1).empty());
    pSettings->m_rAltAnimation.Set(oSStringRef("Anims"), oSStringRef("Missing\\Nowhere2.oanim"));
    // The second path also contains the word the filter looks for, so two missing animations give
    // two notes, one for each reference. Mode 1 above gave none.
    EXPECT_EQ(Notes(0).size(), 2u);
}

TEST(oCEntityCpntAnimatic, TheMoveRampSendsItsRiseAndARampOfLengthZeroSendsNothing)
{
    oSAnimSkinnedGeometry oGeometry("Held\\MoveAnim.ogeo");
    oSAnimHeldClip oClip("MoveClip.oanim", 2.0f);
    // Runs the same timeline with a ramp that rises over 1 s and with one of length 0. The second
    // has no span to divide by, which is why each logged step is checked to be finite.
    for (const float fLength : {1.0f, 0.0f})
    {
        oSAnimEntity e(&oGeometry, "Anim");
        auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Anim");
        oClip.SetOn(pSettings->m_rAnimation);
        pSettings->m_oTimeline.SetDuration(2.0f);
        auto* pRamp = oTCreateSerializable<oCBasicFloatRampCineBloc>();
        // The block's name marks it as the move ramp: the component finds it by that name and
        // returns it from GetMoveRamp.
        pRamp->m_sBlocName = "MOVE_ANIM";
        pRamp->m_fStartTime = 0.5f;
        pRamp->m_fDuration = fLength;
        pSettings->m_oTimeline.AddBloc(pRamp);
        e.Spawn();
        auto* p = e.Named<oCEntityCpntAnimatic>("Anim");
        ASSERT_NE(p->GetMoveRamp(), nullptr);
        oSAnimMotionLog oLog;
        // Registered before activation, so that the log holds each step from the first frame on.
        e.Mesh()->AddRootMotionListener(&oLog, &oSAnimMotionLog::On);
        p->RequestActivate();
        e.Mesh()->RequestActivate();
        // Eight frames of 0.25 s make 2 s, the full length of clip and timeline. The ramp runs
        // from 0.5 to 1.5 s inside it, and the last frame reaches the restart.
        for (int i = 0; i < 8; ++i)
            e.Frame(0.25f);
        float fTotal = 0.0f;
        for (const oCVec3& v : oLog.m_v)
        {
            EXPECT_TRUE(std::isfinite(v.m_fZ)) << fLength;
            // Steps along z are summed because each frame reports just its own share of the rise.
            // The clip moves a bone along x, so what is seen on z comes from the ramp.
            fTotal += v.m_fZ;
        }
        // Over the loop the ramp rose once from 0 to 1; its restart sent
        // nothing back.
        EXPECT_NEAR(fTotal, fLength > 0.0f ? 1.0f : 0.0f, 1e-4f) << fLength;
        // The log is declared after the entity and is destroyed first, so the listener has to go
        // before the end of the loop body.
        e.Mesh()->RemoveRootMotionListener(&oLog, &oSAnimMotionLog::On);
    }
}

// A bloc's update during the timeline's advance may take the move ramp out
// (destroyed or kept), rebuild it in its storage or destroy the entity: the
// animatic then touches nothing of itself, and asks the timeline again for
// a ramp that left.
TEST(oCEntityCpntAnimatic, ABlocDuringTheAdvanceMayTakeTheMoveRampOrDestroyTheEntity)
{
    using oCineHandlerTest::NewTimelineBloc;
    using oCineHandlerTest::oCHandlerBloc;
    // What the block does to the animatic while that animatic is still inside its own timeline's
    // advance.
    enum class EAct
    {
        DestroyTheRamp,
        TakeTheRampOut,
        RebuildTheRampInPlace,
        DestroyTheEntity,
    };
    const struct
    {
        const char* m_pszWhat;
        EAct m_eAct;
        bool m_bRampAfter; // a ramp is found afterwards
    } aRows[] = {
        {"takes the ramp out and destroys it", EAct::DestroyTheRamp, false},
        {"takes the ramp out", EAct::TakeTheRampOut, false},
        {"rebuilds the ramp in its storage", EAct::RebuildTheRampInPlace, true},
        {"destroys the entity", EAct::DestroyTheEntity, false},
    };
    oSAnimSkinnedGeometry oGeometry("Held\\MoveAnimHandlers.ogeo");
    oSAnimHeldClip oClip("MoveHandlersClip.oanim", 2.0f);
    for (const auto& r : aRows)
    {
        SCOPED_TRACE(r.m_pszWhat);
        // Before the entity: the blocs log until it goes.
        std::vector<std::string> vLog;
        oCBasicFloatRampCineBloc* pTakenOut = nullptr;
        bool bActed = false;
        oSAnimEntity e(&oGeometry, "Anim");
        auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>("Anim");
        oClip.SetOn(pSettings->m_rAnimation);
        pSettings->m_oTimeline.SetDuration(2.0f);
        auto* pRampSettings = oTCreateSerializable<oCBasicFloatRampCineBloc>();
        pRampSettings->m_sBlocName = "MOVE_ANIM";
        pRampSettings->m_fStartTime = 0.5f;
        pRampSettings->m_fDuration = 1.0f;
        pSettings->m_oTimeline.AddBloc(pRampSettings);
        e.Spawn();
        auto* p = e.Named<oCEntityCpntAnimatic>("Anim");
        // The ramp of the spawned component, not the one in the settings: the acts below have to
        // change the timeline that is being advanced.
        oCBasicFloatRampCineBloc* pRamp = p->GetMoveRamp();
        ASSERT_NE(pRamp, nullptr);
        oCCinematic& rTimeline = p->GetTimeline();
        auto* pHandler = NewTimelineBloc<oCHandlerBloc>(vLog, "H", 0.0f, 2.0f);
        pHandler->m_uTrack = 1;
        rTimeline.AddBloc(pHandler);
        const EAct eAct = r.m_eAct;
        // Reacts once, to the first update at 0.75 s or later. The ramp started at 0.5 s and is
        // then in the middle of its rise, so the animatic has a ramp in hand when the block
        // changes it.
        pHandler->m_fnHandler = [&](oCHandlerBloc&, const char* a_pszWhat) {
            if (bActed || std::string(a_pszWhat) != "update" || rTimeline.GetPlayer().GetTime() < 0.75f)
                return;
            // Set before the act, since the act may destroy the block that is running this
            // function.
            bActed = true;
            switch (eAct)
            {
            case EAct::DestroyTheRamp:
                // A block that RemoveBloc has released belongs to the caller. It is destroyed only
                // when the timeline really let go of it, or it would be destroyed twice.
                if (rTimeline.RemoveBloc(pRamp))
                    oDestroySerializable(pRamp);
                break;
            case EAct::TakeTheRampOut:
                if (rTimeline.RemoveBloc(pRamp))
                    pTakenOut = pRamp;
                break;
            case EAct::RebuildTheRampInPlace:
                if (rTimeline.RemoveBloc(pRamp))
                {
                    // Ends the old ramp but keeps its memory, so that the new one gets the same
                    // address. Comparing addresses can therefore not tell the two apart, and the
                    // animatic has to ask the timeline again.
                    pRamp->~oCBasicFloatRampCineBloc();
                    auto* pRebuilt = new (pRamp) oCBasicFloatRampCineBloc;
                    pRebuilt->m_sBlocName = "MOVE_ANIM";
                    pRebuilt->m_fStartTime = 0.5f;
                    pRebuilt->m_fDuration = 1.0f;
                    rTimeline.AddBloc(pRebuilt);
                }
                break;
            case EAct::DestroyTheEntity:
                e.m_pEntity->Despawn();
                // This also ends the animatic, its timeline and the handler itself, so nothing
                // captured is used after this line.
                e.m_pEntity.reset();
                break;
            }
        };
        p->RequestActivate();
        e.Mesh()->RequestActivate();
        // Six frames reach 1.5 s, well past the act at 0.75 s. The entity is tested before each
        // step because the act may have destroyed it.
        for (int i = 0; i < 6 && e.m_pEntity; ++i)
            e.Frame(0.25f);
        EXPECT_TRUE(bActed);
        // The component pointer is valid only while the entity lives, so the ramp is looked up
        // under this condition. The other branch makes sure that the entity vanished in the one
        // row that asks for it.
        if (e.m_pEntity)
            EXPECT_EQ(p->GetMoveRamp() != nullptr, r.m_bRampAfter);
        else
            EXPECT_EQ(eAct, EAct::DestroyTheEntity);
        // The ramp that was taken out has no owner left, so the test destroys it here.
        if (pTakenOut)
            oDestroySerializable(pTakenOut);
    }
}

// Blending an animatic out stops its timeline: a bloc whose stop destroys
// the entity leaves every component on the way gone (the graphic object
// switched off, the player above the animatic, the player switching to
// another animatic), and none touches itself afterwards.
TEST(oCEntityCpntAnimatic, ABlocsStopThatDestroysTheEntityWhileTheAnimaticBlendsOut)
{
    using oCineHandlerTest::NewTimelineBloc;
    using oCineHandlerTest::oCHandlerBloc;
    // Each value is a different chain of components that is on the call stack when the stop
    // arrives.
    enum class EWhat
    {
        MeshOffAnimaticAsNode,
        MeshOffUnderAPlayer,
        PlayerSwitchesToAnother,
        MeshOffUnderALayer,
    };
    const std::pair<EWhat, const char*> aRows[] = {
        {EWhat::MeshOffAnimaticAsNode, "the mesh switched off, the animatic its node"},
        {EWhat::MeshOffUnderAPlayer, "the mesh switched off, the animatic under a player"},
        {EWhat::PlayerSwitchesToAnother, "the player switching to another animatic"},
        {EWhat::MeshOffUnderALayer, "the mesh switched off, the animatic the base of a layer node"},
    };
    oSAnimSkinnedGeometry oGeometry("Held\\BlendOutHandlers.ogeo");
    oSAnimHeldClip oClip("BlendOutHandlersClip.oanim", 2.0f);
    for (const auto& [eWhat, pszWhat] : aRows)
    {
        SCOPED_TRACE(pszWhat);
        std::vector<std::string> vLog;
        const bool bPlayer = eWhat == EWhat::MeshOffUnderAPlayer || eWhat == EWhat::PlayerSwitchesToAnother;
        const bool bLayer = eWhat == EWhat::MeshOffUnderALayer;
        // The root decides who blends the animatic out: the player, the layer, or the graphic
        // object directly when A is the node.
        oSAnimEntity e(&oGeometry, bPlayer ? "Player" : bLayer ? "Layer" : "A");
        if (bPlayer)
            e.AddNode<oCEntityCpntAnimPlayerSettings>("Player");
        if (bLayer)
        {
            auto* pLayer = e.AddNode<oCEntityCpntAnimLayerNodeSettings>("Layer");
            AnimPick(pLayer->m_oBaseNode, "A");
            AnimPick(pLayer->m_oLayerNode, "B");
        }
        for (const char* pName : {"A", "B"})
        {
            auto* pSettings = e.AddNode<oCEntityCpntAnimaticSettings>(pName, bPlayer ? "Player" : nullptr);
            oClip.SetOn(pSettings->m_rAnimation);
            pSettings->m_oTimeline.SetDuration(2.0f);
        }
        e.Spawn();
        auto* pA = e.Named<oCEntityCpntAnimatic>("A");
        auto* pHandler = NewTimelineBloc<oCHandlerBloc>(vLog, "H", 0.0f, 2.0f);
        // Added to the timeline of the spawned component, so that this one animatic and not its
        // settings carries the handler.
        pA->GetTimeline().AddBloc(pHandler);
        pHandler->m_fnHandler = [&e](oCHandlerBloc&, const char* a_pszWhat) {
            // A stop that comes once the entity is gone is passed over, since both calls below go
            // through the entity pointer.
            if (std::string(a_pszWhat) != "stop" || !e.m_pEntity)
                return;
            e.m_pEntity->Despawn();
            e.m_pEntity.reset();
        };
        e.Mesh()->RequestActivate();
        // Under a layer, A is blended in as an input when the root is, so asking for it directly
        // is left to the other rows.
        if (!bLayer)
            pA->RequestActivate();
        e.Frame(0.25f);
        // The block has to be running, or blending out would send it no stop and the row would
        // prove nothing.
        ASSERT_TRUE(pHandler->IsRunning());
        // Either call destroys the entity from inside one of its own components. Afterwards no
        // component pointer may be used, and just the entity pointer is read.
        if (eWhat == EWhat::PlayerSwitchesToAnother)
            e.Named<oCEntityCpntAnimatic>("B")->RequestActivate();
        else
            e.Mesh()->RequestDeactivate();
        EXPECT_EQ(e.m_pEntity, nullptr);
    }
}

TEST(oCAnimPlayNode, RootMotionTakesTheRootsStepAndItsTurnWhenAsked)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    pSkeleton->AddBone(oCString("root")).m_iParentIndex = -1;
    pSkeleton->AddBone(oCString("hand")).m_iParentIndex = 0;
    pSkeleton->Rebuild();
    // Over 1 s the root walks 2 forward (+z of the clip) while it turns a
    // quarter to the left (yaw +pi/2).
    oCAnimation oClip;
    oClip.m_fDuration = 1.0f;
    oCAnimationTrack& rRoot = oClip.AddTrack(oCString("root"));
    oSBoneTransform oFrom, oTo;
    oTo.m_v3Translation = oCVec3(0.0f, 0.5f, 2.0f);
    // The root also rises by 0.5, which the modes under test leave out: they take x and z, and the
    // y of each reported step must be exactly 0.
    oTo.m_qRotation = oCAnimPlayNode::YawRotation(0.5f * AnimPi);
    rRoot.AddKey(0.0f, oFrom);
    rRoot.AddKey(1.0f, oTo);

    const auto Yaw = [](const oCQuaternion& q) { return oCAnimPlayNode::YawOf(q); };
    // Expected steps for two advances of half a second. The root covers 1 forward and turns pi/4
    // in each. In the second half the object is already turned by pi/4, so the same step of 1
    // splits into sin and cos of pi/4, -0.7071 on x and 0.7071 on z. The scale of 2 doubles the
    // steps but not the turn.
    const struct
    {
        oSRootMotion m_eMode;
        float m_fScale;
        oCVec3 m_v3FirstStep;
        oCVec3 m_v3SecondStep;
        float m_fTurn;
        float m_fRootYaw;
    } aCases[] = {
        // The second half, seen from the quarter-eighth the object has
        // turned to: forward and to its right (-x).
        {oSRootMotion::TranslationXZRotationY, 1.0f, {0.0f, 0.0f, 1.0f}, {-0.70710677f, 0.0f, 0.70710677f},
         0.25f * AnimPi, 0.0f},
        {oSRootMotion::TranslationXZRotationY, 2.0f, {0.0f, 0.0f, 2.0f}, {-1.4142135f, 0.0f, 1.4142135f},
         0.25f * AnimPi, 0.0f},
        // Translation alone: the clip's own steps, no turn.
        {oSRootMotion::TranslationXZNoRotation, 1.0f, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, 0.0f, 0.0f},
    };
    for (const auto& c : aCases)
    {
        oCAnimPlayNode oNode;
        oNode.SetSkeleton(pSkeleton.Get());
        oNode.SetAnimation(&oClip);
        // Looping is needed for the last advance of each case, which goes past the clip's end.
        oNode.m_bLoop = true;
        oNode.m_eRootMotion = c.m_eMode;
        oNode.m_fRootMotionScale = c.m_fScale;
        // One pose serves all evaluations of a case, so values left in it by an earlier call would
        // show up in the later checks.
        oSAnimPose oPose;
        const std::string sWhat = std::to_string(int(c.m_eMode)) + " x" + std::to_string(c.m_fScale);
        oNode.Advance(0.5f);
        oNode.Evaluate(oPose);
        ExpectNear(oPose.m_v3RootTranslationDelta, c.m_v3FirstStep, sWhat + " first step");
        EXPECT_NEAR(Yaw(oPose.m_qRootRotationDelta), c.m_fTurn, 1e-5f) << sWhat;
        // Stops 0.0001 s short of the clip's end so that the loop does not wrap yet. The missing
        // sliver is why the checks that follow allow 0.002.
        oNode.Advance(0.5f - 1e-4f);
        oNode.Evaluate(oPose);
        EXPECT_NEAR(oPose.m_v3RootTranslationDelta.m_fX, c.m_v3SecondStep.m_fX, 2e-3f) << sWhat;
        EXPECT_NEAR(oPose.m_v3RootTranslationDelta.m_fZ, c.m_v3SecondStep.m_fZ, 2e-3f) << sWhat;
        EXPECT_EQ(oPose.m_v3RootTranslationDelta.m_fY, 0.0f) << sWhat;
        EXPECT_NEAR(Yaw(oPose.m_qRootRotationDelta), c.m_fTurn, 2e-3f) << sWhat;
        // The root bone is not posed while its motion is taken out: it
        // keeps what the pose held (the identity it grew with).
        ASSERT_EQ(oPose.m_iRootBoneIndex, 0) << sWhat;
        EXPECT_EQ(oPose.m_vBones[0].m_v3Translation.m_fX, 0.0f) << sWhat;
        EXPECT_EQ(oPose.m_vBones[0].m_v3Translation.m_fZ, 0.0f) << sWhat;
        EXPECT_EQ(oPose.m_vBones[0].m_v3Translation.m_fY, 0.0f) << sWhat;
        EXPECT_NEAR(Yaw(oPose.m_vBones[0].m_qRotation), c.m_fRootYaw, 2e-3f) << sWhat;
        // The loop's wrap moves and turns nothing.
        oNode.Advance(0.25f);
        oNode.Evaluate(oPose);
        ExpectNear(oPose.m_v3RootTranslationDelta, oCVec3(), sWhat + " wrap");
        EXPECT_EQ(Yaw(oPose.m_qRootRotationDelta), 0.0f) << sWhat;
    }
    // Without root motion the root is sampled like any bone.
    oCAnimPlayNode oNode;
    oNode.SetSkeleton(pSkeleton.Get());
    oNode.SetAnimation(&oClip);
    oNode.Advance(0.5f);
    oSAnimPose oPose;
    oNode.Evaluate(oPose);
    EXPECT_EQ(oPose.m_iRootBoneIndex, 0);
    // Halfway through the clip the root stands at half of its 2 forward, now found in the bone
    // itself.
    EXPECT_NEAR(oPose.m_vBones[0].m_v3Translation.m_fZ, 1.0f, 1e-5f);
    // Turns wrap into [-pi, pi); the twist of a half turn about a level
    // axis is none.
    EXPECT_NEAR(oCAnimPlayNode::WrapAngle(1.5f * AnimPi), -0.5f * AnimPi, 1e-5f);
    EXPECT_EQ(oCAnimPlayNode::WrapAngle(NAN), 0.0f);
    EXPECT_EQ(Yaw(oCQuaternion(1.0f, 0.0f, 0.0f, 0.0f)), 0.0f);
    // The negated quaternion of a quarter turn describes the same rotation, so its yaw has to be
    // the same plus half a pi.
    EXPECT_NEAR(Yaw(oCQuaternion(0.0f, -0.70710677f, 0.0f, -0.70710677f)), 0.5f * AnimPi, 1e-5f);

    // The modes as the editor lists them.
    auto* pEnum = dynamic_cast<oCEnumMetaClass*>(oTMetaClassOf<oSRootMotion>::Get());
    ASSERT_NE(pEnum, nullptr);
    EXPECT_STREQ(pEnum->GetLabelText(), "Root Motion");
    ASSERT_EQ(pEnum->GetValueCount(), 3u);
    // The ids of the three modes follow one another in the order of the list, so an entry that is
    // moved or inserted would break this check.
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(pEnum->GetValueAt(i)->GetId(), 0x106B8E5Fu + i);
    EXPECT_STREQ(pEnum->GetValueAt(1)->GetDisplayNameText(), "Translation XZ, Rotation Y");
    EXPECT_STREQ(pEnum->GetValueAt(2)->GetDisplayNameText(), "Translation XZ, No Rotation");
}

TEST(oCAnimQuadDirBlendNode, DirectionBoundariesAndTurnsTakeTheShorterWay)
{
    // The nearest axis leads and the next nearest is mixed in. Positive directions turn to the
    // left. The borders lie at pi/4 and 3 pi/4: 0.7853982 still belongs to Front and 0.80 to Left,
    // 2.0 leans from Left to Back, and 2.36 is past 2.356 and belongs to Back.
    const struct
    {
        float m_fDirection;
        std::uint32_t m_uPrimary;
        std::uint32_t m_uSecondary;
    } aChoices[] = {
        // On an axis the neighbour has weight 0: the left one is taken.
        {0.0f, oCAnimQuadDirBlendNode::Front, oCAnimQuadDirBlendNode::Left},
        {0.7853982f, oCAnimQuadDirBlendNode::Front, oCAnimQuadDirBlendNode::Left},
        {0.80f, oCAnimQuadDirBlendNode::Left, oCAnimQuadDirBlendNode::Front},
        {-0.80f, oCAnimQuadDirBlendNode::Right, oCAnimQuadDirBlendNode::Front},
        {2.0f, oCAnimQuadDirBlendNode::Left, oCAnimQuadDirBlendNode::Back},
        {2.36f, oCAnimQuadDirBlendNode::Back, oCAnimQuadDirBlendNode::Left},
        {-AnimPi, oCAnimQuadDirBlendNode::Back, oCAnimQuadDirBlendNode::Left},
        {-2.5f, oCAnimQuadDirBlendNode::Back, oCAnimQuadDirBlendNode::Right},
    };
    for (const auto& c : aChoices)
    {
        oCAnimQuadDirBlendNode o;
        o.m_fCurrentDirection = c.m_fDirection;
        o.ApplyDirection();
        EXPECT_EQ(o.GetPrimary(), c.m_uPrimary) << c.m_fDirection;
        EXPECT_EQ(o.GetSecondary(), c.m_uSecondary) << c.m_fDirection;
        EXPECT_GE(o.GetLerpWeight(), 0.0f);
        // The secondary can get half at most, reached on a border between two axes. With more it
        // would be the nearer one and ought to lead.
        EXPECT_LE(o.GetLerpWeight(), 0.5f + 1e-5f) << c.m_fDirection;
    }
    // From 3 to -3 the way across pi is 2 pi - 6, about 0.283. A step of 0.1 therefore ends at
    // 3.1, while a step of 0.5 is longer than the way and stops at the target.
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
    // One clip fills all four directions, because this test looks at times and rates and not at
    // which direction leads.
    o.GetSlow().SetAnimations(&oSlow, &oSlow, &oSlow, &oSlow);
    // The fast set has no clips: duration 0.
    o.GetSlow().SetTime(0.5f);
    // Asks for the fast set, the one without clips, so that the updates have to work with its
    // duration of 0 while the mix moves.
    o.m_fTargetMix = 1.0f;
    o.m_fMixRate = 1.0f;
    for (int i = 0; i < 4; ++i)
    {
        o.Update(oSTime{0.25f, 0.0f});
        // Dividing by the duration 0 would show up here as infinity or not a number, and would
        // then stay in the play nodes for good.
        EXPECT_TRUE(std::isfinite(o.GetFast().GetPlayNode(0).GetTime()));
        EXPECT_TRUE(std::isfinite(o.GetSlow().GetPlayNode(0).GetTime()));
        EXPECT_EQ(o.GetFast().GetPlayNode(0).m_fSpeed, 1.0f);
    }
    EXPECT_EQ(oCAnimQuadDirTwoSpeedBlendNode::ScaleTime(0.5f, 1.0f, 0.0f), 0.0f);
    EXPECT_EQ(oCAnimQuadDirTwoSpeedBlendNode::Rate(0.7f, 0.0f), 1.0f);
    // The time is carried over in proportion to the durations: 0.5 x 1 / 2 = 0.25. A divisor of 0
    // gives time 0, and Rate gives 1 for it.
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
    // Four clips of their own, so that the leading clip's check below tells
    // the back clip from the others.
    for (const oSAnimHeldClip* pOther : {&oFront, &oLeft, &oRight})
        ASSERT_NE(pOther->m_pClip, oBack.m_pClip);
    for (const float fSpeed : {-0.5f, 0.0f, 1.0f})
        for (const bool bSkinned : {true, false})
        {
            oSAnimEntity e(bSkinned ? &oGeometry : nullptr, "Quad");
            auto* pSettings = e.AddNode<oCEntityCpntQuadDirAnimaticSettings>("Quad");
            // The settings store the clips as front, back, left, right. The play nodes are ordered
            // by lead instead, which is why the back clip, index 1 here, is looked for in play
            // node 0 below.
            oFront.SetOn(pSettings->m_arAnimations[0]);
            oBack.SetOn(pSettings->m_arAnimations[1]);
            oLeft.SetOn(pSettings->m_arAnimations[2]);
            oRight.SetOn(pSettings->m_arAnimations[3]);
            pSettings->m_oSpeed.m_oDefaultValue.SetFloat(fSpeed);
            // Straight behind, so that Back has to lead. A direction that started at 0 and turned
            // would show Front at first.
            pSettings->m_oDirection.m_oDefaultValue.SetFloat(AnimPi);
            auto* pTwo = e.AddNode<oCEntityCpntQuadDirTwoSpeedAnimaticSettings>("Two");
            // Doubling keeps the sign, so the speeds -1, 0 and 2 must give the same answer as the
            // single-speed node, with 0 counting as forward.
            pTwo->m_oSpeed.m_oDefaultValue.SetFloat(fSpeed * 2.0f);
            e.Spawn();
            auto* p = e.Named<oCEntityCpntQuadDirAnimatic>("Quad");
            EXPECT_EQ(p->IsReversed(), fSpeed < 0.0f) << fSpeed;
            EXPECT_EQ(e.Named<oCEntityCpntQuadDirTwoSpeedAnimatic>("Two")->IsReversed(), fSpeed < 0.0f) << fSpeed;
            // Without a skinned object there is no skeleton to resolve bones on, so the clips are
            // not set up. The timeline must play all the same, as the last check shows.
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

// --- stored forms -------------------------------------------------------------

#include "Engine/Entities/oEntityFlowTestKit.h"

#include <cstdlib>
#include <fstream>

namespace
{
using oEntityFlowTestKit::StoredBaseFields;
using oEntityFlowTestKit::StoredFields;
using oEntityFlowTestKit::StoredWithVersion;

// The animation-node part after the component base: three pickers, the
// random start flag, the blend duration.
constexpr std::size_t AnimNodeFields = StoredBaseFields + 5;

// Writes the text and its binary form as seeds of the animation settings
// fuzzer when KORVEL_ANIM_SEEDS names a folder (the selector byte first).
void AnimSeed(const std::string& a_sName, const std::string& a_sText, std::uint8_t a_u8Selector,
              oISerializable& a_rRoot)
{
    // Without the variable nothing is written and a test run leaves no files. If the folder cannot
    // be written to, the stream writes have no effect and the test goes on.
    const char* pDir = std::getenv("KORVEL_ANIM_SEEDS");
    if (pDir == nullptr)
        return;
    std::ofstream oOut(std::string(pDir) + "/" + a_sName + "-text", std::ios::binary);
    oOut.put(char(a_u8Selector));
    oOut << a_sText;
    // The converter needs an object of the right kind to read the text by. It returns nothing when
    // the conversion fails, and then just the text seed is left.
    const std::vector<std::uint8_t> vBinary = oTextAsBinary(a_sText, &a_rRoot);
    if (vBinary.empty())
        return;
    std::ofstream oBinary(std::string(pDir) + "/" + a_sName + "-binary", std::ios::binary);
    // The top bit of the selector tells the binary form from the text form, so selector 2 is
    // written as 0x82. Selectors have to stay below 0x80.
    oBinary.put(char(a_u8Selector | 0x80));
    oBinary.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
}

// The head of a file whose kind stored the animation-node settings as its
// base: the animatic-node class line gone (it must be the last of the
// table) and the kind's parent the animation-node settings.
std::string WithoutAnimaticNodeBase(std::string a_sHead, std::uint32_t a_uKind, std::uint32_t a_uCurrent,
                                    std::uint32_t a_uOld)
{
    // The version of the kind is lowered first. Then its parent is redirected, so that no line
    // still refers to the class that is taken out of the table below.
    a_sHead = StoredWithVersion(a_sHead, a_uKind, a_uCurrent, a_uOld);
    const std::string sNode = "[" + std::to_string(oIEntityCpntAnimaticNodeSettings::ClassId) + "]";
    const std::string sAnim = "[" + std::to_string(oIEntityCpntAnimNodeSettings::ClassId) + "]";
    a_sHead = oReplaceFirst(a_sHead, "<" + sNode, "<" + sAnim);
    const std::size_t uLine = a_sHead.find("=oIEntityCpntAnimaticNodeSettings" + sNode);
    const std::size_t uStart = a_sHead.rfind('\n', uLine) + 1;
    const std::size_t uEnd = a_sHead.find('\n', uLine) + 1;
    // Skips the six characters of *Class to get the line's index as text. For a line starting with
    // *Class5= this gives 5.
    const std::string sIndex = a_sHead.substr(uStart + 6, uLine - uStart - 6);
    a_sHead.erase(uStart, uEnd - uStart);
    // Indices start at 0, so the last line's index is one below the class count: index 5 needs a
    // count of 6. Removing a line from the middle would leave a gap in the numbering, hence the
    // check.
    EXPECT_EQ(a_sHead.find("*Classes=" + std::to_string(std::stoi(sIndex) + 1) + "\n") != std::string::npos, true)
        << "the animatic-node class is not the last of the table";
    // With the last line gone the new count equals the removed index: a table of 6 classes becomes
    // one of 5.
    return oReplaceFirst(a_sHead, "*Classes=" + std::to_string(std::stoi(sIndex) + 1) + "\n",
                         "*Classes=" + sIndex + "\n");
}

// One selector for each kind of settings. It is the first byte of a seed and tells its reader
// which kind the rest holds.
constexpr std::uint8_t AnimSeedLayer = 0, AnimSeedPlayer = 1, AnimSeedAnimatic = 2, AnimSeedQuad = 3,
                       AnimSeedTwoSpeed = 4;
} // namespace

TEST(oCEntityCpntAnimLayerNodeSettings, EveryStoredVersionReads)
{
    // Values are chosen to differ from the defaults, so that a field which an old version lacks
    // can be told from one that was read.
    oCEntityCpntAnimLayerNodeSettings oSaved;
    AnimPick(oSaved.m_oGraphicObject, "Mesh");
    oSaved.m_fBlendDuration = 0.5f;
    AnimPick(oSaved.m_oBaseNode, "A");
    AnimPick(oSaved.m_oLayerNode, "B");
    oSaved.m_bUseBoneMask = true;
    oSaved.m_sBoneMaskName = "Arms";
    oSaved.m_vfBoneWeights.Add(0.25f);
    oSaved.m_vfBoneWeights.Add(1.0f);
    oSaved.m_vsBoneNames.Add(oCString("root"));
    oSaved.m_vsBoneNames.Add(oCString("hand"));
    oSaved.m_bWeightFromBool = false;
    oSaved.m_fWeightBlendDuration = 0.75f;
    oSaved.m_oWeightFloat.m_oDefaultValue.SetFloat(0.5f);
    const std::string sText = oSaveText(&oSaved);
    std::string sHead;
    const std::vector<std::string> v = StoredFields(sText, sHead);
    const std::size_t N = AnimNodeFields;
    // The two vectors take three fields each (length, two entries).
    ASSERT_EQ(v.size(), N + 14) << sText;
    for (std::uint32_t uVersion = 0; uVersion <= 6; ++uVersion)
    {
        // The head is taken from the current text and just the version of this class is lowered
        // from 6. The body is then put together from the fields that the version had, in its
        // order.
        std::string sOld = StoredWithVersion(sHead, oCEntityCpntAnimLayerNodeSettings::ClassId, 6, uVersion);
        sOld += oEntityFlowTestKit::StoredJoin(v, 0, N);
        if (uVersion <= 4)
        {
            // Up to version 4 the kind stored its own copy of the first picker, from version 1 on,
            // and of the blend duration. They repeat the values of the base part, so the reader
            // has to consume them to stay in step with the fields that follow.
            if (uVersion >= 1)
                sOld += v[StoredBaseFields];
            sOld += v[StoredBaseFields + 4];
        }
        sOld += v[N] + v[N + 1] + v[N + 2] + v[N + 3];
        if (uVersion >= 3)
            sOld += oEntityFlowTestKit::StoredJoin(v, N + 4, N + 7);
        if (uVersion >= 2 && uVersion <= 4)
            sOld += "f|(null)=7\n";
        if (uVersion >= 4)
            sOld += oEntityFlowTestKit::StoredJoin(v, N + 7, N + 10);
        if (uVersion >= 6)
            sOld += oEntityFlowTestKit::StoredJoin(v, N + 10, N + 14);
        sOld += "}\n";
        AnimSeed("layer-" + std::to_string(uVersion), sOld, AnimSeedLayer, oSaved);
        oCEntityCpntAnimLayerNodeSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << uVersion << "\n" << sOld;
        EXPECT_EQ(oIn.m_fBlendDuration, 0.5f) << uVersion;
        EXPECT_EQ(oIn.m_oBaseNode.GetEffectiveName(), oCHashId(oSStringRef("A"))) << uVersion;
        EXPECT_EQ(oIn.m_oGraphicObject.GetEffectiveName(), oCHashId(oSStringRef("Mesh"))) << uVersion;
        EXPECT_EQ(oIn.m_vfBoneWeights.Count(), uVersion >= 3 ? 2u : 0u) << uVersion;
        // Names: stored from 4, else one empty name per weight.
        ASSERT_EQ(oIn.m_vsBoneNames.Count(), uVersion >= 3 ? 2u : 0u) << uVersion;
        if (uVersion == 3)
            EXPECT_EQ(oIn.m_vsBoneNames[1].Length(), 0u);
        EXPECT_EQ(oIn.m_bWeightFromBool, uVersion < 6) << uVersion;
        // Fields that came with version 6 keep their defaults in older files: weight from the
        // bool, and a fade of 0.2 s instead of the saved 0.75.
        EXPECT_EQ(oIn.m_fWeightBlendDuration, uVersion >= 6 ? 0.75f : 0.2f) << uVersion;
        // The component base part of these files is current: no
        // auto-deactivate from it.
        EXPECT_FALSE(oIn.m_bAutoDeactivate) << uVersion;
    }
    AnimSeed("layer-6-current", sText, AnimSeedLayer, oSaved);
    // An animation node whose component base part predates the flag
    // auto-deactivates.
    std::string sOldBase = StoredWithVersion(sHead, oIEntityCpntSettings::ClassId, 6, 5);
    oCEntityCpntAnimLayerNodeSettings oOldBase;
    ASSERT_TRUE(oLoadTextBothForms(sOldBase + oEntityFlowTestKit::StoredJoin(v, 0, v.size()) + "}\n", &oOldBase));
    EXPECT_TRUE(oOldBase.m_bAutoDeactivate);
    EXPECT_EQ(oOldBase.m_fWeightBlendDuration, 0.75f);

    oCEntityCpntAnimPlayerSettings oPlayer;
    AnimPick(oPlayer.m_oGraphicObject, "Mesh");
    const std::string sPlayer = oSaveText(&oPlayer);
    AnimSeed("player-0", sPlayer, AnimSeedPlayer, oPlayer);
    AnimSeed("player-renamed", oReplaceFirst(sPlayer, "oCEntityCpntAnimPlayerSettings", "oCEntityCpntAnimaticPlayerSettings"),
             AnimSeedPlayer, oPlayer);
    oCEntityCpntAnimPlayerSettings oRenamed;
    // Just the name in the class table changes and the id beside it stays. The settings must still
    // load, so files written under the other name keep working.
    EXPECT_TRUE(oLoadTextBothForms(
        oReplaceFirst(sPlayer, "oCEntityCpntAnimPlayerSettings", "oCEntityCpntAnimaticPlayerSettings"), &oRenamed));
    EXPECT_EQ(oRenamed.m_oGraphicObject.GetEffectiveName(), oCHashId(oSStringRef("Mesh")));
}

TEST(oCEntityCpntAnimaticSettings, EveryStoredVersionFromTwoReads)
{
    oCEntityCpntAnimaticSettings oSaved;
    oSaved.m_bLoop = false;
    oSaved.m_eRootMotion = oSRootMotion::TranslationXZNoRotation;
    oSaved.m_fRootMotionScale = 0.5f;
    oSaved.m_fSpeed = 2.5f;
    oSaved.m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Walk.oanim"));
    oSaved.m_rAltAnimation.Set(oSStringRef("Anims"), oSStringRef("Limp.oanim"));
    oSaved.m_oUseAltAnimation.m_oDefaultValue.SetBool(true);
    oSaved.m_oSpeedFactor.m_oDefaultValue.SetFloat(3.0f);
    oSaved.m_bTimeFromValue = true;
    oSaved.m_oNormalizedTime.m_oDefaultValue.SetFloat(0.5f);
    oSaved.m_oTimeline.SetDuration(2.0f);
    const std::string sText = oSaveText(&oSaved);
    std::string sHead;
    const std::vector<std::string> v = StoredFields(sText, sHead);
    const std::size_t N = AnimNodeFields + 1; // and the timeline
    // The twelve own fields in order: loop, root motion mode and scale, speed, the clip's two
    // strings, the alternative's two strings and its switch, the speed factor, the time flag and
    // the normalised time.
    ASSERT_EQ(v.size(), N + 12) << sText;
    {
        // The current version is read by itself because it alone keeps the stored speed of 2.5.
        oCEntityCpntAnimaticSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oIn));
        EXPECT_EQ(oIn.m_fSpeed, 2.5f);
        EXPECT_EQ(oIn.m_eRootMotion, oSRootMotion::TranslationXZNoRotation);
        AnimSeed("animatic-12", sText, AnimSeedAnimatic, oSaved);
    }
    for (std::uint32_t uVersion = 2; uVersion <= 11; ++uVersion)
    {
        std::string sOld = StoredWithVersion(sHead, oCEntityCpntAnimaticSettings::ClassId, 12, uVersion);
        sOld += oEntityFlowTestKit::StoredJoin(v, 0, N) + v[N];
        // Versions 4 to 6 stored a flag in place of the mode. Set to 1, it has to read as
        // translation with rotation.
        if (uVersion >= 4 && uVersion <= 6)
            sOld += "b|(null)=1\n";
        if (uVersion >= 7)
            sOld += v[N + 1];
        if (uVersion >= 5)
            sOld += v[N + 2];
        sOld += v[N + 3] + v[N + 4] + v[N + 5];
        if (uVersion >= 3)
            sOld += v[N + 6] + v[N + 7] + v[N + 8];
        if (uVersion >= 6)
            sOld += v[N + 9];
        if (uVersion >= 10)
            sOld += v[N + 10];
        if (uVersion >= 11)
            sOld += v[N + 11];
        sOld += "}\n";
        AnimSeed("animatic-" + std::to_string(uVersion), sOld, AnimSeedAnimatic, oSaved);
        oCEntityCpntAnimaticSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << uVersion << "\n" << sOld;
        EXPECT_FALSE(oIn.m_bLoop);
        EXPECT_EQ(oIn.m_eRootMotion, uVersion >= 7   ? oSRootMotion::TranslationXZNoRotation
                                     : uVersion >= 4 ? oSRootMotion::TranslationXZRotationY
                                                     : oSRootMotion::None)
            << uVersion;
        EXPECT_EQ(oIn.m_fRootMotionScale, uVersion >= 5 ? 0.5f : 1.0f) << uVersion;
        // Files of 11 and older play at speed 1 whatever they stored.
        EXPECT_EQ(oIn.m_fSpeed, 1.0f) << uVersion;
        EXPECT_STREQ(oIn.m_rAnimation.GetPath().GetText(), "Walk.oanim") << uVersion;
        EXPECT_EQ(oIn.m_rAltAnimation.IsEmpty(), uVersion < 3) << uVersion;
        EXPECT_EQ(oIn.m_oSpeedFactor.m_oDefaultValue.AsFloat(), uVersion >= 6 ? 3.0f : 1.0f) << uVersion;
        EXPECT_EQ(oIn.m_bTimeFromValue, uVersion >= 10) << uVersion;
        EXPECT_EQ(oIn.m_oNormalizedTime.m_oDefaultValue.AsFloat(), uVersion >= 11 ? 0.5f : 0.0f) << uVersion;
        EXPECT_EQ(oIn.m_oTimeline.GetDuration(), 2.0f) << uVersion;
    }
    // A root-motion mode past the last fails the read.
    std::vector<std::string> vBad = v;
    // The modes are numbered 0 to 2, so 3 is the first value that no mode has. The read has to
    // fail rather than keep a mode that no code handles.
    vBad[N + 1] = "i|(null)=3\n";
    oCEntityCpntAnimaticSettings oBad;
    EXPECT_FALSE(oLoadText(sHead + oEntityFlowTestKit::StoredJoin(vBad, 0, vBad.size()) + "}\n", &oBad));
}

TEST(oCEntityCpntQuadDirAnimaticSettings, EveryStoredVersionReadsAndTheClipArrayIsFixed)
{
    oCEntityCpntQuadDirAnimaticSettings oSaved;
    AnimPick(oSaved.m_oGraphicObject, "Mesh");
    AnimPick(oSaved.m_oAnimaticPlayer, "Player");
    oSaved.m_fBlendDuration = 0.5f;
    oSaved.m_oDirection.m_oDefaultValue.SetFloat(1.0f);
    oSaved.m_oSpeed.m_oDefaultValue.SetFloat(2.0f);
    oSaved.m_bLoop = false;
    oSaved.m_fTurnRate = 3.0f;
    const char* apNames[] = {"F.oanim", "B.oanim", "L.oanim", "R.oanim"};
    for (std::uint32_t i = 0; i < 4; ++i)
        oSaved.m_arAnimations[i].Set(oSStringRef("Anims"), oSStringRef(apNames[i]));
    oSaved.m_fUnused = 4.0f;
    oSaved.m_oTimeline.SetDuration(3.0f);
    const std::string sText = oSaveText(&oSaved);
    std::string sHead;
    const std::vector<std::string> v = StoredFields(sText, sHead);
    const std::size_t N = AnimNodeFields + 1;
    // Direction, speed, loop, turn rate, the array (its comment, length,
    // then per clip two strings and a comment), the unused float.
    const std::size_t uArray = N + 4;
    const std::size_t uArrayEnd = v.size() - 1;
    ASSERT_GT(uArrayEnd, uArray) << sText;
    const std::string sArray = oEntityFlowTestKit::StoredJoin(v, uArray, uArrayEnd);
    for (std::uint32_t uVersion = 0; uVersion <= 5; ++uVersion)
    {
        const bool bOld = uVersion <= 3;
        std::string sOld = bOld ? WithoutAnimaticNodeBase(sHead, oCEntityCpntQuadDirAnimaticSettings::ClassId, 5,
                                                          uVersion)
                                : StoredWithVersion(sHead, oCEntityCpntQuadDirAnimaticSettings::ClassId, 5, uVersion);
        // Up to version 3 the kind had no animatic-node base. It stored the two pickers and the
        // blend duration itself and put the timeline behind the clips. From version 4 on the
        // timeline comes first, as part of the base.
        sOld += oEntityFlowTestKit::StoredJoin(v, 0, AnimNodeFields);
        if (bOld)
            sOld += v[StoredBaseFields] + v[StoredBaseFields + 1];
        else
            sOld += v[AnimNodeFields];
        sOld += v[N];
        if (uVersion >= 2)
            sOld += v[N + 1];
        if (bOld)
            sOld += v[StoredBaseFields + 4];
        sOld += v[N + 2];
        // Versions 0 and 1 held another float at this place. The value 9 is used nowhere else, so
        // it would be noticed if it ended up in a setting.
        if (uVersion <= 1)
            sOld += "f|(null)=9\n";
        if (uVersion >= 1)
            sOld += v[N + 3];
        sOld += sArray;
        if (bOld)
            sOld += v[AnimNodeFields];
        if (uVersion >= 5)
            sOld += v[uArrayEnd];
        sOld += "}\n";
        AnimSeed("quad-" + std::to_string(uVersion), sOld, AnimSeedQuad, oSaved);
        oCEntityCpntQuadDirAnimaticSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << uVersion << "\n" << sOld;
        EXPECT_EQ(oIn.m_oAnimaticPlayer.GetEffectiveName(), oCHashId(oSStringRef("Player"))) << uVersion;
        EXPECT_EQ(oIn.m_fBlendDuration, 0.5f) << uVersion;
        EXPECT_EQ(oIn.m_oDirection.m_oDefaultValue.AsFloat(), 1.0f) << uVersion;
        EXPECT_EQ(oIn.m_oSpeed.m_oDefaultValue.AsFloat(), uVersion >= 2 ? 2.0f : 1.0f) << uVersion;
        EXPECT_FALSE(oIn.m_bLoop) << uVersion;
        // Version 0 has no turn rate and gets the default of a full turn per second.
        EXPECT_EQ(oIn.m_fTurnRate, uVersion >= 1 ? 3.0f : 6.2831855f) << uVersion;
        EXPECT_STREQ(oIn.m_arAnimations[3].GetPath().GetText(), "R.oanim") << uVersion;
        EXPECT_EQ(oIn.m_oTimeline.GetDuration(), 3.0f) << uVersion;
        EXPECT_EQ(oIn.m_fUnused, uVersion >= 5 ? 4.0f : 0.0f) << uVersion;
    }
    // Six stored clips keep the first four; two leave the last two empty.
    for (const std::uint32_t uStored : {6u, 2u})
    {
        // The array as the saver writes it: its comment, the length, then
        // each element (two strings) and its line-break comment.
        const std::string sElementEnd = v[uArray + 4] + v[uArray + 5];
        std::string sArrayOf = v[uArray] + "u|Array.Length=" + std::to_string(uStored) + "\n";
        for (std::uint32_t i = 0; i < uStored; ++i)
            sArrayOf += "s|(null)=Anims\ns|(null)=X" + std::to_string(i) + ".oanim\n" + sElementEnd;
        const std::string sFile = sHead + oEntityFlowTestKit::StoredJoin(v, 0, uArray) + sArrayOf + v[uArrayEnd] + "}\n";
        AnimSeed("quad-5-array-" + std::to_string(uStored), sFile, AnimSeedQuad, oSaved);
        oCEntityCpntQuadDirAnimaticSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sFile, &oIn)) << sFile;
        EXPECT_STREQ(oIn.m_arAnimations[1].GetPath().GetText(), "X1.oanim");
        EXPECT_EQ(oIn.m_arAnimations[3].IsEmpty(), uStored == 2) << uStored;
        // The float after the array shows that the reader stayed in step: the fifth and sixth
        // clips were consumed although there is no place for them.
        EXPECT_EQ(oIn.m_fUnused, 4.0f);
    }
}

TEST(oCEntityCpntQuadDirTwoSpeedAnimaticSettings, EveryStoredVersionReads)
{
    oCEntityCpntQuadDirTwoSpeedAnimaticSettings oSaved;
    AnimPick(oSaved.m_oGraphicObject, "Mesh");
    AnimPick(oSaved.m_oAnimaticPlayer, "Player");
    oSaved.m_fBlendDuration = 0.5f;
    oSaved.m_oSpeed.m_oDefaultValue.SetFloat(2.0f);
    oSaved.m_oSpeedMix.m_oDefaultValue.SetFloat(0.75f);
    oSaved.m_fTurnRate = 3.0f;
    oSaved.m_fSpeedMixBlendDuration = 0.4f;
    for (std::uint32_t i = 0; i < 8; ++i)
        oSaved.m_arAnimations[i].Set(oSStringRef("Anims"), oSStringRef(("G" + std::to_string(i) + ".oanim").c_str()));
    oSaved.m_fUnused1 = 1.0f;
    oSaved.m_fUnused2 = 2.0f;
    oSaved.m_oTimeline.SetDuration(3.0f);
    const std::string sText = oSaveText(&oSaved);
    std::string sHead;
    const std::vector<std::string> v = StoredFields(sText, sHead);
    const std::size_t N = AnimNodeFields + 1;
    const std::size_t uArray = N + 6;
    // Two unused floats close the text here, so the array ends two fields before the end.
    const std::size_t uArrayEnd = v.size() - 2;
    const std::string sArray = oEntityFlowTestKit::StoredJoin(v, uArray, uArrayEnd);
    for (std::uint32_t uVersion = 0; uVersion <= 3; ++uVersion)
    {
        // The same change of base as in the one-speed settings, but between versions 1 and 2. The
        // old layout has its own pickers, then the blend duration after the three value pickers,
        // and the timeline behind the clips.
        const bool bOld = uVersion <= 1;
        std::string sOld =
            bOld ? WithoutAnimaticNodeBase(sHead, oCEntityCpntQuadDirTwoSpeedAnimaticSettings::ClassId, 3, uVersion)
                 : StoredWithVersion(sHead, oCEntityCpntQuadDirTwoSpeedAnimaticSettings::ClassId, 3, uVersion);
        sOld += oEntityFlowTestKit::StoredJoin(v, 0, AnimNodeFields);
        if (bOld)
            sOld += v[StoredBaseFields] + v[StoredBaseFields + 1];
        else
            sOld += v[AnimNodeFields];
        sOld += v[N] + v[N + 1] + v[N + 2];
        if (bOld)
            sOld += v[StoredBaseFields + 4];
        sOld += v[N + 3] + v[N + 4];
        if (uVersion >= 1)
            sOld += v[N + 5];
        sOld += sArray;
        if (bOld)
            sOld += v[AnimNodeFields];
        if (uVersion >= 3)
            sOld += v[uArrayEnd] + v[uArrayEnd + 1];
        sOld += "}\n";
        AnimSeed("two-speed-" + std::to_string(uVersion), sOld, AnimSeedTwoSpeed, oSaved);
        oCEntityCpntQuadDirTwoSpeedAnimaticSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << uVersion << "\n" << sOld;
        EXPECT_EQ(oIn.m_oAnimaticPlayer.GetEffectiveName(), oCHashId(oSStringRef("Player"))) << uVersion;
        EXPECT_EQ(oIn.m_fBlendDuration, 0.5f) << uVersion;
        EXPECT_EQ(oIn.m_oSpeedMix.m_oDefaultValue.AsFloat(), 0.75f) << uVersion;
        EXPECT_EQ(oIn.m_fSpeedMixBlendDuration, uVersion >= 1 ? 0.4f : 0.2f) << uVersion;
        // The fifth of eight clips, the first of the second group of four, shows that the array is
        // read past the length of the one-speed settings.
        EXPECT_STREQ(oIn.m_arAnimations[4].GetPath().GetText(), "G4.oanim") << uVersion;
        EXPECT_EQ(oIn.m_oTimeline.GetDuration(), 3.0f) << uVersion;
        EXPECT_EQ(oIn.m_fUnused2, uVersion >= 3 ? 2.0f : 0.0f) << uVersion;
    }
}

TEST(oIEntityCpntAnimNode, TheTypedLookUpFindsAnimationNodesOnly)
{
    oSAnimSkinnedGeometry oGeometry("Held\\LookUp.ogeo");
    oSAnimEntity e(&oGeometry, nullptr);
    e.AddNode<oCEntityCpntAnimaticSettings>("A");
    e.AddConstant("C", oCEntityValueUnion(1.0f));
    e.Spawn();
    // A name decides when there is one: the constant is found but is no animation node, and an
    // unknown name gives nothing even if matching by type is allowed. With an empty name the type
    // is tried, but only if the picker is mandatory.
    const struct
    {
        const char* m_pName;
        bool m_bByType;
        const char* m_pFound;
    } aCases[] = {
        {"A", false, "A"}, {"C", false, nullptr}, {"", true, "A"}, {"", false, nullptr}, {"Missing", true, nullptr},
    };
    for (const auto& c : aCases)
    {
        oCEntityCpntPicker oPicker;
        // An empty name leaves the picker untouched, so the two rows without a name test one that
        // has no selection at all.
        if (*c.m_pName)
            AnimPick(oPicker, c.m_pName);
        oPicker.m_bMandatory = c.m_bByType;
        oIEntityCpntAnimNode* p = oIEntityCpntAnimNode::ResolvePicker(oPicker, e.m_pEntity.get());
        EXPECT_EQ(p, c.m_pFound ? e.Named<oIEntityCpntAnimNode>(c.m_pFound) : nullptr) << c.m_pName << c.m_bByType;
        // Without an entity there is nothing to search, and the look-up answers null for each kind
        // of picker.
        EXPECT_EQ(oIEntityCpntAnimNode::ResolvePicker(oPicker, nullptr), nullptr);
    }
    // The graphic object takes its node by the same rule: its picker names
    // none and does not match by type.
    EXPECT_EQ(e.Mesh()->GetAnimNode(), nullptr);
}

TEST(oCEntityCpntAnimaticSettings, FilesOfOneHoldTheOldAnimaticObject)
{
    oCEntityCpntAnimaticSettings oSaved;
    AnimPick(oSaved.m_oAnimaticPlayer, "Player");
    oSaved.m_fBlendDuration = 0.5f;
    oSaved.m_bLoop = false;
    oSaved.m_oTimeline.SetDuration(4.0f);
    const std::string sText = oSaveText(&oSaved);
    std::string sHead;
    const std::vector<std::string> v = StoredFields(sText, sHead);
    const std::size_t N = AnimNodeFields + 1;
    ASSERT_EQ(v.size(), N + 12) << sText;
    // The class table without the animatic-node level, then the old
    // animatic class and the event track's three (an old animatic up to
    // 1.4 holds a track), and the track's key as the file's one single
    // object.
    const std::string sBaseHead = WithoutAnimaticNodeBase(sHead, oCEntityCpntAnimaticSettings::ClassId, 12, 1);
    // The nine characters of *Classes= are skipped to read the count. The added classes then take
    // the next four indices, so with 7 classes they become 7, 8, 9 and 10 and the count 11.
    const std::size_t uCount = sBaseHead.find("*Classes=") + 9;
    const int iClasses = std::stoi(sBaseHead.substr(uCount));
    const std::string sSerializable = "[" + std::to_string(oISerializable::ClassId) + "]";
    const std::string sKeyBase = std::to_string(0x06819E60u), sTrack = std::to_string(0x06819E71u),
                      sKeyString = std::to_string(0x0681AB4Du);
    // Names a class relative to the first added one: 0 is the old animatic, 1 the key base, 2 the
    // track and 3 the string key.
    const auto Class = [&](int a_iOffset) { return "C" + std::to_string(iClasses + a_iOffset); };
    // Builds the file head for one minor version of the old animatic. The four class lines are
    // inserted ahead of the object count, and up to 1.4 that count goes from 0 to 1 with the key
    // written as single object 0, which the track refers to.
    const auto Head = [&](std::uint32_t a_uAnimaticMinor) {
        std::string sOldHead = oReplaceFirst(sBaseHead, "*Classes=" + std::to_string(iClasses) + "\n",
                                             "*Classes=" + std::to_string(iClasses + 4) + "\n");
        const std::string sClasses =
            "*Class" + std::to_string(iClasses) + "=oCAnimatic[" + std::to_string(oCAnimatic::ClassId) + "](1." +
            std::to_string(a_uAnimaticMinor) + ")<" + sSerializable + "\n*Class" + std::to_string(iClasses + 1) +
            "=oIEventTrackKey[" + sKeyBase + "](1.0)<" + sSerializable + "\n*Class" +
            std::to_string(iClasses + 2) + "=oCEventTrack[" + sTrack + "](1.0)<" + sSerializable + "\n*Class" +
            std::to_string(iClasses + 3) + "=oCEventTrackKeyString[" + sKeyString + "](1.0)<[" + sKeyBase + "]\n";
        sOldHead.insert(sOldHead.find("*Objects="), sClasses);
        if (a_uAnimaticMinor <= 4)
        {
            const std::size_t uObjects = sOldHead.find("*Objects=0\n");
            EXPECT_NE(uObjects, std::string::npos) << sOldHead;
            if (uObjects != std::string::npos)
                sOldHead.replace(uObjects, 11,
                                 "*Objects=1\n*SingleObject0=" + Class(3) + "\nSingleObject0=" + Class(3) +
                                     "\n{\nf|(null)=1.5\ns|(null)=Hit\n}\n");
        }
        return sOldHead;
    };
    // The embedded animatic: its clip, up to 1.4 its event track, from 1.1
    // its timeline (the saved one's block, duration 4 -> 2), from 1.3 speed
    // 3, from 1.4 not reversed.
    std::string sTimeline = v[AnimNodeFields];
    // The shorter duration tells the embedded timeline from the one that was saved: a result of 4
    // would mean that the wrong one was read.
    sTimeline = oReplaceFirst(sTimeline, "f|(null)=4\n", "f|(null)=2\n");
    const auto OldAnimatic = [&](std::uint32_t a_uMinor) {
        std::string s = "(null)=" + Class(0) + "\n{\ns|(null)=Anims\ns|(null)=Old.oanim\n";
        if (a_uMinor <= 4)
            s += "(null)=" + Class(2) + "\n{\nu|Vector.Length=1\nVector[0]=&0\n}\n";
        if (a_uMinor >= 1)
            s += sTimeline;
        if (a_uMinor >= 3)
            s += "f|(null)=3\n";
        if (a_uMinor >= 4)
            s += "b|(null)=0\n";
        return s + "}\n";
    };
    // These minor versions bracket the changes of the embedded object: 5 has no track, 4 has the
    // track and all later values, 1 has the track and a timeline, and 0 just the clip and the
    // track.
    for (const std::uint32_t uAnimatic : {5u, 4u, 1u, 0u})
        for (const std::uint32_t uVersion : {1u, 0u})
        {
            SCOPED_TRACE("settings 1." + std::to_string(uVersion) + ", animatic 1." + std::to_string(uAnimatic));
            std::string sOld = uVersion == 1
                                   ? Head(uAnimatic)
                                   : StoredWithVersion(Head(uAnimatic), oCEntityCpntAnimaticSettings::ClassId, 1, 0);
            // The settings repeat their first picker after the base part, and from version 1 also
            // the player and the blend duration. The own timeline field is left out, because in
            // these files the timeline sits inside the embedded animatic.
            sOld += oEntityFlowTestKit::StoredJoin(v, 0, AnimNodeFields) + v[StoredBaseFields];
            if (uVersion == 1)
                sOld += v[StoredBaseFields + 1] + v[StoredBaseFields + 4];
            sOld += v[N] + OldAnimatic(uAnimatic) + "}\n";
            AnimSeed("animatic-" + std::to_string(uVersion) + "-embedded-" + std::to_string(uAnimatic), sOld,
                     AnimSeedAnimatic, oSaved);
            oCEntityCpntAnimaticSettings oIn;
            ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << sOld;
            EXPECT_FALSE(oIn.m_bLoop);
            EXPECT_STREQ(oIn.m_rAnimation.GetPath().GetText(), "Old.oanim");
            // An animatic of 1.0 holds no timeline: the settings keep none.
            EXPECT_EQ(oIn.m_oTimeline.GetDuration(), uAnimatic >= 1 ? 2.0f : oCCinematic().GetDuration());
            // The embedded animatic stores a speed of 3 from 1.3 on, and it is dropped like the
            // speeds of the later old files.
            EXPECT_EQ(oIn.m_fSpeed, 1.0f);
            EXPECT_EQ(oIn.m_fBlendDuration, 0.5f);
            EXPECT_EQ(oIn.m_oAnimaticPlayer.GetEffectiveName(), oCHashId(oSStringRef("Player")));
            // Read again into the same settings: the former track goes, the
            // new one is read.
            ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << sOld;
            EXPECT_STREQ(oIn.m_rAnimation.GetPath().GetText(), "Old.oanim");
        }
}
