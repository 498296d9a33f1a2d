/*
 * Checks an animated mesh from its settings to the poses it shows, on a small arm of two bones
 * built in memory. The fixture makes the skeleton, the geometry and the settings; a test then
 * takes a mesh through some or all of Create, Attach, Update, ApplyPose and Release. Hand
 * positions in model space are compared with positions worked out beforehand. Two tests let
 * callbacks destroy or rebuild things in the middle of a play or an attach, where the mesh must
 * notice what is gone.
 */
#include "AnimationSeeds.h"
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Animation/oCBasicAnimatedMesh.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"


#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

namespace BasicAnimatedMeshTest
{
// A two-bone arm: "shoulder" at (0, 2, 0) turned a quarter about z, "hand"
// one unit along the shoulder's x. The shoulder's bind is not the identity,
// so a rest pose built from model bind matrices would misplace the hand.
class oBasicAnimatedMesh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSResourceManager::Get().Start();
        m_pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        // rShoulder is finished before the hand is added and is not used afterwards, so it does
        // not matter whether AddBone moves the bones already there.
        oCBone& rShoulder = m_pSkeleton->AddBone(oCString("shoulder"));
        oCMatrix4 m4Shoulder;
        m4Shoulder.SetRotationTranslation(oCVec3(0.0f, 2.0f, 0.0f),
                                          oCQuaternion(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
        rShoulder.SetLocalMatrix(m4Shoulder);
        oCBone& rHand = m_pSkeleton->AddBone(oCString("hand"));
        rHand.m_iParentIndex = 0;
        oCMatrix4 m4Hand;
        m4Hand.SetTranslation(oCVec3(1.0f, 0.0f, 0.0f));
        rHand.SetLocalMatrix(m4Hand);
        // Parent before child, as the hand's model matrix builds on the shoulder's. The quarter
        // turn takes the hand's local (1, 0, 0) to (0, 1, 0) and the shoulder adds (0, 2, 0),
        // which puts the hand at (0, 3, 0) in model space.
        for (std::uint32_t i = 0; i < 2; ++i)
            m_pSkeleton->GetBone(i).ComputeModelFromLocal();
        m_pSkeleton->Rebuild();
        m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        m_pGeometry->m_pSkeleton.Assign(m_pSkeleton.Get());
        m_oSettings.m_rGeometryRef.Set(oSStringRef("Meshes"), oSStringRef("arm.geo"));
        m_oSettings.m_rGeometryRef.HoldResource(m_pGeometry.Get());
    }
    void TearDown() override
    {
        // What refers to the resources is let go before the libraries are released: first the
        // settings, which hold the geometry, then the fixture's own pointers.
        m_oSettings.ReleaseResources();
        m_pGeometry.Release();
        m_pSkeleton.Release();
        m_pClip.Release();
        oReleaseMeshResourceLibraries();
    }
    // A loaded clip "Samples\\lift.oanim" of one second that lifts the hand
    // from 0 to 1 along the shoulder's y, listed under a_pName.
    void AddClip(const char* a_pName)
    {
        oCAnimDictionnaryEntry& rEntry = m_oSettings.m_oAnimDictionary.AddEntry(oCString(a_pName));
        rEntry.m_rAnimation = oCResourceRef(oSStringRef("Animations"), oSStringRef("Samples\\lift.oanim"),
                                            oCAnimation::GetStaticMetaClass());
        oCTResourcePtr<oIResource> pHeld;
        oCResourceRef::Resolve(rEntry.m_rAnimation, oCAnimation::GetStaticMetaClass(), pHeld, nullptr);
        m_pClip.Assign(static_cast<oCAnimation*>(pHeld.Get()));
        ASSERT_TRUE(m_pClip);
        // The resolved clip is emptied and filled by hand, then marked as loaded and as not
        // default content at the end, so the tests play exactly these keys.
        m_pClip->m_vTracks.Clear();
        m_pClip->m_fDuration = 1.0f;
        m_pClip->m_sDisplayName = oCString("lift");
        // The shoulder keeps its bind; the hand lifts.
        oSBoneTransform oShoulder;
        // The key repeats the shoulder's bind, so the hand's lift is still turned by the quarter
        // turn and shifted by 2 along y.
        oShoulder.m_qRotation = m_pSkeleton->GetBone(0).m_qRotation;
        oShoulder.m_v3Translation = m_pSkeleton->GetBone(0).m_v3Translation;
        m_pClip->AddTrack(oCString("shoulder")).AddKey(0.0f, oShoulder);
        oCAnimationTrack& rTrack = m_pClip->AddTrack(oCString("hand"));
        oSBoneTransform oKey;
        oKey.m_v3Translation = oCVec3(1.0f, 0.0f, 0.0f);
        rTrack.AddKey(0.0f, oKey);
        oKey.m_v3Translation = oCVec3(1.0f, 1.0f, 0.0f);
        rTrack.AddKey(1.0f, oKey);
        m_pClip->m_uLoaded = 1;
        m_pClip->m_bDefaultContent = false;
    }
    static oCVec3 Where(const oSAnimModelPose& a_rPose, std::uint32_t a_uBone)
    {
        return a_rPose.m_vBoneMatrices[a_uBone].GetTranslation();
    }
    static void ExpectNear(const oCVec3& a_rA, const oCVec3& a_rB)
    {
        EXPECT_NEAR(a_rA.m_fX, a_rB.m_fX, 1e-5f);
        EXPECT_NEAR(a_rA.m_fY, a_rB.m_fY, 1e-5f);
        EXPECT_NEAR(a_rA.m_fZ, a_rB.m_fZ, 1e-5f);
    }

    oCTResourcePtr<oCSkeleton> m_pSkeleton;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCTResourcePtr<oCAnimation> m_pClip;
    oCBasicAnimatedMeshSettings m_oSettings;
    oCSceneGraph m_oGraph;
};
} // namespace BasicAnimatedMeshTest
using BasicAnimatedMeshTest::oBasicAnimatedMesh;

TEST_F(oBasicAnimatedMesh, NewSettingsListStaticWithoutAClipAndStoreTheirFourValues)
{
    oCBasicAnimatedMeshSettings oFresh;
    ASSERT_EQ(oFresh.m_oAnimDictionary.m_vEntries.Count(), 1u);
    EXPECT_EQ(oFresh.m_oAnimDictionary.m_vEntries[0].m_sName, oSStringRef("Static"));
    EXPECT_TRUE(oFresh.m_oAnimDictionary.m_vEntries[0].m_rAnimation.IsEmpty());
    EXPECT_EQ(oFresh.m_fUniformScale, 1.0f);
    oFresh.AddAnimationName(oCString("Static"));
    oFresh.AddAnimationName(oCString("Wave"));
    EXPECT_EQ(oFresh.m_oAnimDictionary.m_vEntries.Count(), 2u) << "an existing name is not added again";
    oFresh.RemoveAnimationName(oCString("Static"));
    oFresh.RemoveAnimationName(oCString("None"));
    ASSERT_EQ(oFresh.m_oAnimDictionary.m_vEntries.Count(), 1u);
    EXPECT_EQ(oFresh.m_oAnimDictionary.m_vEntries[0].m_sName, oSStringRef("Wave"));

    oFresh.m_fUniformScale = 2.5f;
    oFresh.m_rGeometryRef.Set(oSStringRef("Meshes"), oSStringRef("a.geo"));
    oCBasicAnimatedMeshSettings oCopy(oFresh);
    EXPECT_EQ(oCopy.m_fUniformScale, 2.5f);
    EXPECT_EQ(oCopy.m_rGeometryRef.GetPath(), oSStringRef("a.geo"));
    ASSERT_EQ(oCopy.m_oAnimDictionary.m_vEntries.Count(), 1u);
    EXPECT_EQ(oCopy.m_oAnimDictionary.m_vEntries[0].m_sName, oSStringRef("Wave"));
}

TEST_F(oBasicAnimatedMesh, TheScaleIsAppliedUnlessExactlyOne)
{
    // In all three cases the node's scale equals fScale on each axis. 0 is among them because it
    // has to be passed on as a scale and not be taken for an unset value.
    for (const float fScale : {1.0f, 0.0f, 3.0f})
    {
        m_oSettings.m_fUniformScale = fScale;
        std::unique_ptr<oCBasicAnimatedMesh> pMesh(m_oSettings.CreateMesh());
        pMesh->Create(&m_oGraph);
        const oCBasic3dGraphNode& rNode = *pMesh->GetMeshNode();
        EXPECT_EQ(rNode.GetScale(), oCVec3(fScale == 1.0f ? 1.0f : fScale, fScale == 1.0f ? 1.0f : fScale,
                                           fScale == 1.0f ? 1.0f : fScale));
        EXPECT_EQ(rNode.GetParent(), pMesh->GetRootNode());
        pMesh->Release();
    }
}

TEST_F(oBasicAnimatedMesh, WithoutAStaticClipTheRestPoseComesFromTheLocalBinds)
{
    // No "Static" entry; then a "Static" entry without a clip: both give the
    // rest pose, no current clip, and PlayDefault does nothing.
    for (int iCase = 0; iCase < 2; ++iCase)
    {
        // Round 0 removes the constructor's Static. Round 1 finds it already gone and adds the
        // name again, as an entry without a clip.
        m_oSettings.RemoveAnimationName(oCString("Static"));
        if (iCase == 1)
            m_oSettings.AddAnimationName(oCString("Static"));
        oCBasicAnimatedMesh oMesh(&m_oSettings);
        oMesh.Create(&m_oGraph);
        ASSERT_TRUE(oMesh.IsAnimated());
        auto* pObject = dynamic_cast<oCAnimGraphic3dObject*>(oMesh.GetGraphicObject());
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(oMesh.GetDefaultAnim(), nullptr);
        EXPECT_EQ(oMesh.GetCurrentAnim(), nullptr);
        oMesh.PlayDefault();
        EXPECT_EQ(oMesh.GetCurrentAnim(), nullptr);
        EXPECT_FALSE(oMesh.WillReachEnd(10.0f));
        ASSERT_EQ(oMesh.GetModelPose().m_vBoneMatrices.Count(), 2u);
        // The hand's model bind: one unit along the turned shoulder.
        ExpectNear(Where(oMesh.GetModelPose(), 0), oCVec3(0.0f, 2.0f, 0.0f));
        ExpectNear(Where(oMesh.GetModelPose(), 1), oCVec3(0.0f, 3.0f, 0.0f));
        ExpectNear(Where(oMesh.GetSecondModelPose(), 1), oCVec3(0.0f, 3.0f, 0.0f));
        // The addresses are compared, not the values: the object uses the mesh's own pose, so a
        // later change to that pose reaches it without a copy.
        EXPECT_EQ(&pObject->GetPoseInUse(), &oMesh.GetModelPose());
        EXPECT_FALSE(pObject->IsAnimStepRegistered());
        oCString sText;
        oMesh.BuildDebugText(sText);
        EXPECT_TRUE(sText.IsEmpty());
        oMesh.Release();
    }
}

TEST_F(oBasicAnimatedMesh, TheStaticClipPlaysFromTimeZeroAndAdvancesWithItsSpeed)
{
    AddClip("Static");
    m_oSettings.m_oAnimDictionary.m_vEntries.RemoveAt(0); // the empty "Static" of the constructor
    oCBasicAnimatedMesh oMesh(&m_oSettings);
    oMesh.Create(&m_oGraph);
    ASSERT_EQ(oMesh.GetDefaultAnim(), m_pClip.Get());
    EXPECT_EQ(m_pClip->m_sDisplayName, oSStringRef("Static")) << "the clip's text is renamed";
    EXPECT_TRUE(oMesh.IsPlayingDefault());
    EXPECT_TRUE(oMesh.IsPlaying(m_pClip.Get()));
    ExpectNear(Where(oMesh.GetModelPose(), 1), oCVec3(0.0f, 3.0f, 0.0f)); // the clip at 0

    // Update moves the clip to 0.5 and ApplyPose then takes the pose there. The hand's local (1,
    // 0.5, 0) turns to (-0.5, 1, 0), and the shoulder's (0, 2, 0) makes it (-0.5, 3, 0).
    oMesh.Update(0.5f);
    oMesh.ApplyPose();
    // Half-way: the hand one unit along the shoulder's x and half along its
    // y, which the quarter turn makes (-0.5, 3, 0).
    ExpectNear(Where(oMesh.GetModelPose(), 1), oCVec3(-0.5f, 3.0f, 0.0f));
    oCString sText;
    oMesh.BuildDebugText(sText);
    EXPECT_EQ(sText, oSStringRef("Static : 0.50/1.00"));
    // The factor shows in the text once the speed is not 1, and changing the speed leaves the time
    // at 0.50.
    oMesh.SetAnimSpeed(2.0f);
    oMesh.BuildDebugText(sText);
    EXPECT_EQ(sText, oSStringRef("Static(x2.00) : 0.50/1.00"));

    // WillReachEnd: speed -1 at 0.25 over 0.5; speed 1 at 0.75 over 0.125
    // and over 0.25 (exactly the end).
    struct oSCase
    {
        float m_fSpeed;
        float m_fTime;
        float m_fStep;
        bool m_bEnd;
    };
    // Going backwards, the end is the start of the clip: 0.25 - 0.5 = -0.25 passes it. Forwards,
    // 0.75 + 0.125 = 0.875 stays short of 1, and 0.75 + 0.25 = 1 counts as reached. These numbers
    // are exact in binary, so rounding can't blur the last case.
    const oSCase aCases[] = {{-1.0f, 0.25f, 0.5f, true}, {1.0f, 0.75f, 0.125f, false}, {1.0f, 0.75f, 0.25f, true}};
    for (const oSCase& rCase : aCases)
    {
        oMesh.SetAnimSpeed(rCase.m_fSpeed);
        oMesh.SetAnimTime(rCase.m_fTime);
        EXPECT_EQ(oMesh.WillReachEnd(rCase.m_fStep), rCase.m_bEnd) << rCase.m_fSpeed << " " << rCase.m_fStep;
        EXPECT_EQ(oMesh.WillAnimReachEnd(m_pClip.Get(), rCase.m_fStep), rCase.m_bEnd);
        EXPECT_FALSE(oMesh.WillAnimReachEnd(nullptr, rCase.m_fStep));
    }
    oMesh.Release();
}

// An end delegate set on the mesh's player, told of the clip a play
// replaces, may stop the player, play again, destroy the mesh or build
// another mesh in its storage: nothing of the mesh is written after it went.
TEST_F(oBasicAnimatedMesh, AnEndDelegateMayStopReplayOrDestroyTheMeshAPlayReplacesTheClipOf)
{
    AddClip("Lift");
    enum class oEAction
    {
        Stop,
        Replay,
        Destroy,
        RebuildInPlace
    };
    // Bridges the player's callback, a pointer and a function, to a lambda: a_p is the oSEnd
    // itself, which has to live as long as the player may call it.
    struct oSEnd
    {
        std::function<void()> m_fn;
        static void Call(void* a_p, const oCAnimation*, float, oEAnimEndReason) { static_cast<oSEnd*>(a_p)->m_fn(); }
    };
    for (const oEAction e : {oEAction::Stop, oEAction::Replay, oEAction::Destroy, oEAction::RebuildInPlace})
    {
        SCOPED_TRACE(static_cast<int>(e));
        auto pMesh = std::make_unique<oCBasicAnimatedMesh>(&m_oSettings);
        pMesh->Play(m_pClip.Get());
        ASSERT_EQ(pMesh->GetPlayer().GetCurrentClip(), m_pClip.Get());
        oSEnd oEnd;
        int iCalls = 0;
        oEnd.m_fn = [&] {
            // Acts on the first call only. A stop or a replay made in here ends a clip itself and
            // calls this again; without the count a replay would recurse without end.
            if (++iCalls > 1)
                return;
            switch (e)
            {
            case oEAction::Stop: EXPECT_TRUE(pMesh->GetPlayer().Stop()); break;
            case oEAction::Replay: pMesh->Play(m_pClip.Get(), 0.0f, 2.0f); break;
            // This deletes the mesh whose Play is still on the call stack, so nothing that runs in
            // that Play afterwards may touch a member.
            case oEAction::Destroy: pMesh.reset(); break;
            case oEAction::RebuildInPlace:
            {
                // The new mesh has the address of the old one, so pMesh stays valid, and comparing
                // addresses could not tell Play that its own mesh is gone.
                oCBasicAnimatedMesh* p = pMesh.get();
                p->~oCBasicAnimatedMesh();
                new (p) oCBasicAnimatedMesh(&m_oSettings);
                break;
            }
            }
        };
        pMesh->GetPlayer().m_oEnd = {&oEnd, &oSEnd::Call};
        pMesh->Play(m_pClip.Get(), 0.0f, 1.0f);
        // A stop or a replay in the handler tells the end of the clip it
        // replaced in turn.
        EXPECT_EQ(iCalls, e == oEAction::Stop || e == oEAction::Replay ? 2 : 1);
        if (e == oEAction::Destroy)
        {
            EXPECT_EQ(pMesh, nullptr);
            continue;
        }
        ASSERT_NE(pMesh, nullptr);
        const bool bPlays = e == oEAction::Replay;
        // After a stop in the handler the outer Play does not start its clip after all. After a
        // replay the clip is playing; both plays name the same clip, so this does not tell which
        // of them won.
        EXPECT_EQ(pMesh->GetPlayer().GetCurrentClip() == m_pClip.Get(), bPlays);
        // oEnd is declared after pMesh and would be destroyed before it. Clearing the delegate and
        // deleting the mesh here keeps the player from calling a dead oEnd.
        pMesh->GetPlayer().m_oEnd = {};
        pMesh.reset();
    }
}

TEST_F(oBasicAnimatedMesh, AttachPutsTheSubTreeUnderTheGraphAndAPlainGeometryNeedsNoPose)
{
    {
        oCBasicAnimatedMesh oMesh(&m_oSettings);
        oMesh.Create(&m_oGraph);
        oMesh.Attach();
        EXPECT_EQ(oMesh.GetRootNode()->GetParent(), &m_oGraph.GetRoot());
        EXPECT_EQ(oMesh.GetGraphicObject()->GetNode(), oMesh.GetMeshNode());
        oMesh.SetEnabled(false);
        EXPECT_FALSE(oMesh.IsEnabled());
        oMesh.Detach();
        EXPECT_EQ(oMesh.GetRootNode()->GetParent(), nullptr);
        oMesh.Release();
    }
    // A skeleton without bones: a plain object.
    m_pSkeleton->ResetContent();
    oCBasicAnimatedMesh oPlain(&m_oSettings);
    oPlain.Create(&m_oGraph);
    EXPECT_FALSE(oPlain.IsAnimated());
    ASSERT_NE(oPlain.GetGraphicObject(), nullptr);
    EXPECT_EQ(dynamic_cast<oCAnimGraphic3dObject*>(oPlain.GetGraphicObject()), nullptr);
    EXPECT_TRUE(oPlain.GetModelPose().m_vBoneMatrices.IsEmpty());
    oPlain.Update(0.5f);
    oPlain.ApplyPose();
    oPlain.Release();
    // No geometry: nodes only.
    m_oSettings.m_rGeometryRef.Clear();
    m_oSettings.m_rGeometryRef.ReleaseResource();
    oCBasicAnimatedMesh oEmpty(&m_oSettings);
    oEmpty.Create(&m_oGraph);
    EXPECT_EQ(oEmpty.GetGraphicObject(), nullptr);
    oEmpty.Attach();
    oEmpty.PlayDefault();
    oEmpty.ApplyPose();
    oEmpty.Detach();
    oEmpty.Release();
}

TEST_F(oBasicAnimatedMesh, SettingsStoreTheirReferencesDictionaryAndScaleInOrder)
{
    oCBasicAnimatedMeshSettings oSource;
    oSource.m_rGeometryRef.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    oSource.m_rMaterialRef.Set(oSStringRef("Materials"), oSStringRef("Samples\\white.omat"));
    oSource.AddAnimationName(oCString("Wave"));
    oSource.m_oAnimDictionary.m_vEntries[0].m_rAnimation =
        oCResourceRef(oSStringRef("Animations"), oSStringRef("Samples\\wave.oanim"), oCAnimation::GetStaticMetaClass());
    oSource.m_fUniformScale = 0.5f;
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
    oAnimationSeed("mesh_settings", 3, oSaveBinary(&oSource));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    for (const bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        // oRead starts with a Static entry of its own and a scale of 1. Appending instead of
        // replacing would give three entries, and a scale that was not read would stay 1.
        oCBasicAnimatedMeshSettings oRead;
        if (bBinary)
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        else
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
        EXPECT_EQ(oRead.m_rGeometryRef.GetPath(), oSStringRef("Samples\\arm.ogeo"));
        EXPECT_EQ(oRead.m_rMaterialRef.GetCategory(), oSStringRef("Materials"));
        ASSERT_EQ(oRead.m_oAnimDictionary.m_vEntries.Count(), 2u) << "reading replaces the constructor's entry";
        EXPECT_EQ(oRead.m_oAnimDictionary.m_vEntries[0].m_sName, oSStringRef("Static"));
        EXPECT_EQ(oRead.m_oAnimDictionary.m_vEntries[0].m_rAnimation.GetPath(), oSStringRef("Samples\\wave.oanim"));
        EXPECT_EQ(oRead.m_oAnimDictionary.m_vEntries[1].m_sName, oSStringRef("Wave"));
        EXPECT_EQ(oRead.m_fUniformScale, 0.5f);
    }
}

// The mesh's nodes and object hang in the owner's graph once attached, whose
// listeners may delete them as the object is attached, and whose end deletes
// them: the mesh forgets them, and what follows (shown, posed, detached,
// released twice, destroyed) neither uses nor deletes again what went.
TEST_F(oBasicAnimatedMesh, WhatAListenerOrTheGraphsEndDeletedIsForgotten)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bObjectStands;
        bool m_bRootStands;
    };
    // Deleting a node also deletes what hangs on it, so the object goes with the mesh node, and
    // both go with the root or the graph. Deleting the object or the mesh node leaves the root
    // above standing.
    const oSCase aCases[] = {
        {"removes the root from its parent", true, true},
        {"adds another object to the mesh node", true, true},
        {"deletes the object", false, true},
        {"deletes the mesh node", false, true},
        {"deletes the root", false, false},
        {"rebuilds the mesh node in its storage", false, true},
        {"destroys the graph", false, false},
        {"the graph ends after the attach", false, false},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = c.m_pWhat;
        // Each case has a graph of its own on the heap, since two of them delete it while the mesh
        // still exists.
        auto* pGraph = new oCSceneGraph();
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oSActAtAttach oListener;
        if (sWhat != "the graph ends after the attach")
            oListener.m_fnAct = [&](oI3dObject& a_rObject)
            {
                oI3dGraphNode* pNode = a_rObject.GetNode();
                if (sWhat == "removes the root from its parent")
                    EXPECT_TRUE(pNode->GetParent()->RemoveFromParent());
                else if (sWhat == "adds another object to the mesh node")
                    // Deleted with the mesh node, which owns what hangs on it.
                    EXPECT_NE(nullptr, pNode->AttachObject(new oCGraphic3dObject()));
                else if (sWhat == "deletes the object")
                    delete &a_rObject;
                else if (sWhat == "deletes the mesh node")
                    delete pNode;
                else if (sWhat == "deletes the root")
                    delete pNode->GetParent();
                else if (sWhat == "rebuilds the mesh node in its storage")
                {
                    // The storage stays allocated and holds a new node at the same address. That
                    // node is not part of the tree, so the test keeps it in pRebuilt and deletes
                    // it at the end.
                    auto* pBasic = static_cast<oCBasic3dGraphNode*>(pNode);
                    pBasic->~oCBasic3dGraphNode();
                    pRebuilt = new (pBasic) oCBasic3dGraphNode();
                }
                else if (sWhat == "destroys the graph")
                {
                    delete pGraph;
                    pGraph = nullptr;
                }
            };
        pGraph->AddListener(&oListener, &oSActAtAttach::Hear);
        {
            oCBasicAnimatedMesh oMesh(&m_oSettings);
            oMesh.Create(pGraph);
            oMesh.Attach();
            // An action that has run is expected to be gone from the listener. In the last case
            // none was set, so the check passes there without a call.
            EXPECT_FALSE(oListener.m_fnAct) << sWhat << ": the listener was told";
            if (sWhat == "the graph ends after the attach")
            {
                ASSERT_NE(nullptr, oMesh.GetGraphicObject()) << sWhat;
                delete pGraph;
                pGraph = nullptr;
            }
            EXPECT_EQ(c.m_bObjectStands, oMesh.GetGraphicObject() != nullptr) << sWhat;
            EXPECT_EQ(c.m_bRootStands, oMesh.GetRootNode() != nullptr) << sWhat;
            // The new node at the old address must not be taken for the mesh's own; otherwise
            // Release would delete it and the delete below would be a second one.
            if (pRebuilt)
                EXPECT_NE(pRebuilt, oMesh.GetMeshNode()) << sWhat;
            // The calls from here on are made in every case, also with root, node and object gone.
            // IsEnabled has to read false even when there is no node left to ask.
            oMesh.SetEnabled(false);
            EXPECT_FALSE(oMesh.IsEnabled()) << sWhat;
            oMesh.Update(0.5f);
            oMesh.ApplyPose();
            oMesh.Detach();
            oMesh.Release();
            EXPECT_EQ(nullptr, oMesh.GetRootNode()) << sWhat;
            EXPECT_EQ(nullptr, oMesh.GetGraphicObject()) << sWhat;
            // A second Release finds nothing left to free, and the destructor at the end of the
            // block then runs on the same empty state.
            oMesh.Release();
        }
        // What the mesh hung in a surviving graph has to be out of it again. A graph deleted by
        // its case left pGraph null, which skips this check and makes the delete below do nothing.
        if (pGraph)
            EXPECT_EQ(0u, pGraph->GetRoot().GetChildren().GetCount()) << sWhat;
        delete pRebuilt;
        delete pGraph;
    }
}
