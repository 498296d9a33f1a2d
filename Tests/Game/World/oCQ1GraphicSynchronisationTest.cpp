/*
 * Runs the graphic synchronisation against a small legacy scene and checks what reaches the engine
 * side: node state, object visibility, bone poses, camera, far plane, sky and fog. Its inputs come
 * from one static struct through replaceable queries, so a test edits that struct or a legacy
 * node's fields, runs a whole frame or a single step of it, then reads the engine data back. A
 * legacy node gets that data when it is added under the installed mirror's root, which is why the
 * fixture installs the mirror first. Legacy nodes are locals or fixture members and are cleared
 * before they go, while the fixture holds geometries and skeletons until its teardown. Bone name
 * lookup, the fog formula and the end of a mirror are tested without the fixture.
 */
#include "Game/World/oCQ1GraphicSynchronisation.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace
{
// What the test's queries answer.
struct oSSyncTestWorld
{
    oSQ1LegacyView m_oView;
    bool m_bView = true;
    oSQ1LegacyEnvironment m_oEnvironment;
    bool m_bEnvironment = true;
    int m_iWidth = 640;
    int m_iHeight = 480;
    // 0 shows the original look alone, 1 the remaster look alone, and a value between them shows
    // both.
    float m_fLook = 1.0f;
    // Not owned: SetUp points it at the fixture's root branch.
    CSGLeaf* m_pRoot = nullptr;
};
// Static storage lets the lambdas below read it without a capture. SetUp assigns a fresh value, so
// no setting of one test reaches the next.
oSSyncTestWorld s_oWorld;

oCQ1GraphicSynchronisation::oSQueries TestQueries()
{
    oCQ1GraphicSynchronisation::oSQueries oQueries;
    // The view is copied out whatever m_bView says; only the return value tells the caller whether
    // it counts. The environment query works the same way.
    oQueries.m_pfnReadView = [](oSQ1LegacyView& a_rView)
    {
        a_rView = s_oWorld.m_oView;
        return s_oWorld.m_bView;
    };
    oQueries.m_pfnReadEnvironment = [](oSQ1LegacyEnvironment& a_rEnvironment)
    {
        a_rEnvironment = s_oWorld.m_oEnvironment;
        return s_oWorld.m_bEnvironment;
    };
    oQueries.m_pfnWindowSize = [](int* a_piWidth, int* a_piHeight)
    {
        *a_piWidth = s_oWorld.m_iWidth;
        *a_piHeight = s_oWorld.m_iHeight;
    };
    oQueries.m_pfnLookFactor = [] { return s_oWorld.m_fLook; };
    // Bone 0 is "Root" and every other index is "Bone", for any node. An index past the legacy
    // skeleton therefore still gets a name that matches an engine bone, so a name alone can't show
    // that the index is out of range.
    oQueries.m_pfnLegacyBoneName = [](const CAnimatedNode*, int a_iBone) -> const char*
    { return a_iBone == 0 ? "Root" : "Bone"; };
    oQueries.m_pfnSceneRoot = [] { return s_oWorld.m_pRoot; };
    return oQueries;
}

// Only the delta is set; the other members keep what oSTime's constructor gives them.
oSTime FrameTime(float a_fDelta)
{
    oSTime oTime;
    oTime.m_fDelta = a_fDelta;
    return oTime;
}

// An installed mirror over a legacy scene root of the test's, a
// synchronisation on the test's queries driving a camera of its own, and
// geometries (with a skeleton when asked).
class oCQ1GraphicSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The world is reset before its root is set, since the assignment would wipe the pointer.
        // The mirror is installed and given the root before a test adds its first node, because
        // that AddChild is expected to create the node's data.
        s_oWorld = oSSyncTestWorld{};
        s_oWorld.m_pRoot = &m_oRoot;
        oSResourceManager::Get().Start();
        m_oMirror.Install();
        m_oMirror.SetSceneRoot(&m_oRoot);
        m_oSync.SetQueries(TestQueries());
        m_oSync.SetCamera(&m_oCamera);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the root is cleared while the mirror is still installed, and the
        // fixture's handles are dropped before the libraries they came from are released.
        m_oRoot.Clear();
        m_oMirror.Uninstall();
        m_vpGeometries.clear();
        m_vpSkeletons.clear();
        oReleaseMeshResourceLibraries();
    }
    // Makes a new geometry with one null mesh entry, plus a skeleton of its own when bone names
    // are given. The fixture's vector keeps the handle, so the returned pointer stays good until
    // TearDown; a vector that grows moves the handles, not the geometry. Bone indices follow the
    // order of the names.
    oCGeometry* MakeGeometry(std::vector<const char*> a_vBones = {})
    {
        m_vpGeometries.push_back(oNewDynamicResource(oCGeometry::GetLibrary(), 0));
        m_vpGeometries.back()->AddMesh(nullptr);
        if (!a_vBones.empty())
        {
            m_vpSkeletons.push_back(oNewDynamicResource(oCSkeleton::GetLibrary(), 0));
            for (const char* pName : a_vBones)
                m_vpSkeletons.back()->AddBone(oCString(pName));
            m_vpGeometries.back()->m_pSkeleton.Assign(m_vpSkeletons.back().Get());
        }
        return m_vpGeometries.back().Get();
    }
    static oCQ1NodeAdditionnalData* NodeDataOf(const CSGLeaf& a_rLeaf)
    {
        // The result is null both for a leaf without data and for one whose data is of another
        // type, as dynamic_cast turns null into null.
        return dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(&a_rLeaf));
    }
    // Object i of the data: the data of an animated node makes a skinned
    // object for a geometry with a skeleton.
    static oCAnimGraphic3dObject* SkinnedObject(oCQ1NodeAdditionnalData& a_rData, std::uint32_t a_uObject)
    {
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns
        // void. On failure the caller gets the null.
        auto* pAnim = dynamic_cast<oCAnimGraphic3dObject*>(a_rData.m_vObjects[a_uObject]);
        EXPECT_NE(pAnim, nullptr);
        return pAnim;
    }
    // One whole frame: the camera is placed in the first step, nodes and poses in the second, and
    // the third moves the timed blends by 0.02.
    void Synchronise()
    {
        m_oSync.BeginSynchronisation();
        m_oSync.SynchroniseLegacyScene();
        m_oSync.EndSynchronisation(FrameTime(0.02f));
    }

    // This is the one shared mirror, which outlives the fixture, so TearDown has to uninstall it.
    oCQ1LegacySceneMirror& m_oMirror = oGetQ1LegacySceneMirror();
    CSGBranch m_oRoot;
    oCCamera m_oCamera;
    // Declared after the camera and the root, so it is destroyed before them and does not outlive
    // the camera pointer it was given.
    oCQ1GraphicSynchronisation m_oSync;
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
    std::vector<oCTResourcePtr<oCSkeleton>> m_vpSkeletons;
};
} // namespace

TEST_F(oCQ1GraphicSyncTest, EachLookShowsItsObjectsAndATransitionShowsBoth)
{
    struct oSCase
    {
        float m_fLook;
        bool m_bOriginal;
        bool m_bRemaster;
    };
    // A look within 5e-8 of an end counts as that end, so an almost finished transition does not
    // keep both looks visible. In single precision 1.0f - 5e-8f rounds to about 0.99999994, the
    // float just below 1, so the fourth row really differs from the fifth.
    const oSCase aCases[] = {{0.0f, true, false}, {5e-8f, true, false}, {0.5f, true, true},
                             {1.0f - 5e-8f, false, true}, {1.0f, false, true}};
    CNode oNode;
    m_oRoot.AddChild(&oNode);
    oCQ1NodeAdditionnalData* pData = NodeDataOf(oNode);
    ASSERT_NE(pData, nullptr);
    // The first geometry becomes object 0, the original look, and the second object 1, the
    // remaster look; the checks below rely on these indices.
    ASSERT_TRUE(pData->AddMeshPair(MakeGeometry(), MakeGeometry(), 100.0f, nullptr, nullptr));
    ASSERT_EQ(pData->GetObjectCount(), 2u);
    for (const oSCase& rCase : aCases)
    {
        s_oWorld.m_fLook = rCase.m_fLook;
        Synchronise();
        EXPECT_EQ(bool(pData->m_vVisible[0]), rCase.m_bOriginal) << "look " << rCase.m_fLook;
        EXPECT_EQ(bool(pData->m_vVisible[1]), rCase.m_bRemaster) << "look " << rCase.m_fLook;
        // A hidden object is also taken off its node, not merely flagged: its GetNode() is null
        // until its look shows again.
        EXPECT_EQ(pData->m_vObjects[1]->GetNode() != nullptr, rCase.m_bRemaster) << "look " << rCase.m_fLook;
    }
    oNode.Clear();
}

TEST_F(oCQ1GraphicSyncTest, ANodeShowsFromItsSecondSynchronisationUnlessHidden)
{
    struct oSCase
    {
        bool m_bGeometry;
        bool m_bHidden;
        bool m_bFirst;
        bool m_bSecond;
    };
    // The rows pair geometry and the hidden flag in all four ways. The first synchronisation
    // leaves a new node disabled in each of them; the second enables it unless the flag is set,
    // with or without geometry.
    const oSCase aCases[] = {{true, false, false, true}, {true, true, false, false},
                             {false, false, false, true}, {false, true, false, false}};
    for (const oSCase& rCase : aCases)
    {
        // A new node for each row, since the rule counts synchronisations from the node's own
        // beginning.
        CNode oNode;
        oNode.m_uFlags = rCase.m_bHidden ? CSGLeaf::FlagHidden : 0;
        m_oRoot.AddChild(&oNode);
        oCQ1NodeAdditionnalData* pData = NodeDataOf(oNode);
        ASSERT_NE(pData, nullptr);
        if (rCase.m_bGeometry)
            ASSERT_NE(pData->AddMesh(MakeGeometry(), 1), nullptr);
        Synchronise();
        EXPECT_EQ(pData->m_oNode.IsEnabled(), rCase.m_bFirst) << rCase.m_bGeometry << rCase.m_bHidden;
        Synchronise();
        EXPECT_EQ(pData->m_oNode.IsEnabled(), rCase.m_bSecond) << rCase.m_bGeometry << rCase.m_bHidden;
        oNode.Clear();
    }
}

TEST_F(oCQ1GraphicSyncTest, AHiddenNodeKeepsItsTransformOnlyWhenItCarriesGeometry)
{
    for (const bool bGeometry : {true, false})
    {
        CNode oNode;
        m_oRoot.AddChild(&oNode);
        oCQ1NodeAdditionnalData* pData = NodeDataOf(oNode);
        ASSERT_NE(pData, nullptr);
        if (bGeometry)
            ASSERT_NE(pData->AddMesh(MakeGeometry(), 1), nullptr);
        // Two passes, because a new node is enabled only by its second one. The node is thus
        // showing when the flag hides it.
        Synchronise();
        Synchronise();
        // A marker that the legacy transform cannot produce: if (1, 2, 3) is still there after the
        // pass, the pass wrote no transform. A node without geometry gets the identity written
        // over it instead.
        pData->m_oNode.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
        oNode.m_uFlags = CSGLeaf::FlagHidden;
        oNode.m_uTransformRefresh = 1;
        Synchronise();
        // The leaf has no frame here: its legacy transform is the identity.
        const oCVec3 v3Expected = bGeometry ? oCVec3(1.0f, 2.0f, 3.0f) : oCVec3(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(pData->m_oNode.GetTranslation(), v3Expected) << "geometry " << bGeometry;
        EXPECT_FALSE(pData->m_oNode.IsEnabled());
        oNode.Clear();
    }
}

// The graph's listeners told of the first hide of a frame act on the
// node's data: each entry there at the start is hidden once in that frame,
// one that left is passed over (also when its mesh comes back as a new
// entry), one added waits for the next frame, and the data's end ends the
// frame's walk over it.
TEST_F(oCQ1GraphicSyncTest, WhatTheGraphsListenersDoAtAHideLeavesEachEntryToItsOwnTurn)
{
    enum class oEAct
    {
        Nothing,
        RemovesItsMesh,
        RemovesTheNextMesh,
        AddsAMesh,
        RemovesItsMeshAndAddsItAgain,
        DeletesItsObject,
        RebuildsTheNextObjectInItsStorage,
        DestroysTheData,
    };
    // -1 not held, 0 hidden, 1 shown; geometries A (the first hidden), B, C
    // and D (the one added).
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        // The state of A, B, C and D right after the frame in which the listener acted. A mesh
        // added during the walk is still 1 here and turns 0 one frame later.
        int m_aiAfter[4];
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, {0, 0, 0, -1}},
        {"removes its mesh", oEAct::RemovesItsMesh, {-1, 0, 0, -1}},
        {"removes the next mesh", oEAct::RemovesTheNextMesh, {0, -1, 0, -1}},
        {"adds a mesh", oEAct::AddsAMesh, {0, 0, 0, 1}},
        {"removes its mesh and adds it again", oEAct::RemovesItsMeshAndAddsItAgain, {1, 0, 0, -1}},
        {"deletes its object", oEAct::DeletesItsObject, {-1, 0, 0, -1}},
        {"rebuilds the next object in its storage", oEAct::RebuildsTheNextObjectInItsStorage, {0, -1, 0, -1}},
        {"destroys the data", oEAct::DestroysTheData, {-1, -1, -1, -1}},
    };
    // Entries are looked up by geometry and not by index, because removing one can shift the
    // others. All cases share these four geometries.
    oCGeometry* apGeometries[4] = {MakeGeometry(), MakeGeometry(), MakeGeometry(), MakeGeometry()};
    // Being current is what lets a scene that goes take the synchronisation off. The scene here
    // ends with the test body, before the fixture's m_oSync does. Attaching puts the mirrored
    // nodes in the scene's graph, whose listeners this test needs.
    m_oSync.MakeCurrent();
    const std::unique_ptr<oCQ1GameScene> pScene = std::make_unique<oCQ1GameScene>();
    m_oSync.AttachToScene(pScene.get());
    oCSceneGraph* pGraph = &pScene->GetSceneGraph();
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        CNode oNode;
        m_oRoot.AddChild(&oNode);
        oCQ1NodeAdditionnalData* pData = NodeDataOf(oNode);
        EXPECT_NE(pData, nullptr);
        EXPECT_EQ(pData ? pData->m_oNode.GetGraph() : nullptr, pGraph);
        for (std::uint32_t i = 0; pData && i < 3; ++i)
            EXPECT_NE(pData->AddMesh(apGeometries[i], 1), nullptr);
        // A failed set-up goes on to the next case instead of asserting, since a fatal assertion
        // would return with oNode still hanging under the root.
        if (!pData || pData->GetObjectCount() != 3)
        {
            oNode.Clear();
            continue;
        }
        // The three meshes belong to the remaster look, so this frame shows them all and the
        // switch to look 0 further down has three objects to hide.
        s_oWorld.m_fLook = 1.0f;
        Synchronise();
        // Told first: the hides of each geometry in the frame.
        struct oSCountHides
        {
            // Counts detach events by geometry, adding 1 to the slot whose pointer matches. Attach
            // events and objects of another type end the loop before it counts.
            static void Hear(void* a_pThis, const oSGraphObjectEvent& a_rEvent)
            {
                auto* pThis = static_cast<oSCountHides*>(a_pThis);
                auto* pObject = dynamic_cast<oCGraphic3dObject*>(a_rEvent.m_pObject);
                for (std::uint32_t i = 0; pObject && !a_rEvent.m_uAttached && i < 4; ++i)
                    pThis->m_auHides[i] += pObject->GetGeometry() == pThis->m_ppGeometries[i];
            }
            oCGeometry* const* m_ppGeometries;
            std::uint32_t m_auHides[4] = {};
        } oHides{apGeometries};
        oCGraphic3dObject* pRebuilt = nullptr;
        oSActAtDetach oAtDetach;
        // Runs inside the graph's notice, while the synchronisation is still walking the node's
        // entries. It captures by reference, so the case, pData and pRebuilt must outlive the
        // listener's registration, which is removed in this same iteration.
        oAtDetach.m_fnAct = [&](oI3dObject& a_rObject)
        {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::RemovesItsMesh:
                pData->RemoveMesh(apGeometries[0]);
                break;
            case oEAct::RemovesTheNextMesh:
                pData->RemoveMesh(apGeometries[1]);
                break;
            case oEAct::AddsAMesh:
                EXPECT_NE(pData->AddMesh(apGeometries[3], 1), nullptr);
                break;
            case oEAct::RemovesItsMeshAndAddsItAgain:
                pData->RemoveMesh(apGeometries[0]);
                EXPECT_NE(pData->AddMesh(apGeometries[0], 1), nullptr);
                break;
            case oEAct::DeletesItsObject:
                // The object that the notice is about dies before the notice returns, so the walk
                // must not touch it afterwards. Its entry is gone too: the expected state of A is
                // -1.
                delete &a_rObject;
                break;
            case oEAct::RebuildsTheNextObjectInItsStorage: {
                // The destructor takes B's entry out of the data, then a new object is built at
                // the same address. A walk that compared addresses alone would take the newcomer
                // for B and hide an object that the data does not hold.
                oCGraphic3dObject* pNext = pData->m_vObjects[std::size_t(pData->FindMesh(apGeometries[1]))];
                pNext->~oCGraphic3dObject();
                pRebuilt = new (pNext) oCGraphic3dObject();
                break;
            }
            case oEAct::DestroysTheData:
                m_oMirror.Release(&oNode);
                break;
            }
        };
        // The counter is registered before the acting listener, so it reads the object's geometry
        // before an action such as the delete can make the object invalid.
        pGraph->AddListener(&oHides, &oSCountHides::Hear);
        pGraph->AddListener(&oAtDetach, &oSActAtDetach::Hear);
        s_oWorld.m_fLook = 0.0f;
        Synchronise();
        // An emptied m_fnAct is the sign that the listener was told. If it were still set, no hide
        // would have been announced and the case would have tested nothing.
        EXPECT_FALSE(oAtDetach.m_fnAct) << "the listener was told";
        pGraph->RemoveListener(&oAtDetach, &oSActAtDetach::Hear);
        pGraph->RemoveListener(&oHides, &oSCountHides::Hear);
        // B and C, when there from the start to the end of the frame, are
        // hidden once each.
        for (std::uint32_t i = 1; i < 3; ++i)
            if (c.m_aiAfter[i] == 0)
                EXPECT_EQ(oHides.m_auHides[i], 1u) << "hides of " << "ABCD"[i];
        // Except after DestroysTheData, the node must keep the very same data. In that one case
        // pData dangles, which is why the reads of it below sit behind the next condition.
        EXPECT_EQ(NodeDataOf(oNode), c.m_eAct == oEAct::DestroysTheData ? nullptr : pData);
        if (c.m_eAct != oEAct::DestroysTheData)
        {
            // What waited is hidden by the next frame.
            for (const bool bNextFrame : {false, true})
            {
                if (bNextFrame)
                    Synchronise();
                for (std::uint32_t i = 0; i < 4; ++i)
                {
                    const int iIndex = pData->FindMesh(apGeometries[i]);
                    // The next frame hides whatever is still shown: min turns 1 into 0 and leaves
                    // 0 and -1 alone. A mesh removed and added again goes from 1 to 0 here, like
                    // the newly added D.
                    const int iExpected = bNextFrame ? std::min(c.m_aiAfter[i], 0) : c.m_aiAfter[i];
                    const int iState = iIndex < 0 ? -1 : int(pData->m_vVisible[std::size_t(iIndex)]);
                    EXPECT_EQ(iState, iExpected) << "ABCD"[i] << (bNextFrame ? " at the next frame" : "");
                    // The visible flag and the attachment must agree: a shown object hangs on the
                    // data's node, a hidden one does not.
                    if (iIndex >= 0)
                        EXPECT_EQ(bool(iState), pData->m_vObjects[std::size_t(iIndex)]->GetNode() == &pData->m_oNode);
                }
            }
        }
        oNode.Clear();
        // The data does not hold the rebuilt object, so the test deletes it. In the other cases
        // the pointer is null and the delete does nothing.
        delete pRebuilt;
    }
}

// An animated node whose legacy skeleton is two bones ("Root", "Bone") of
// the test's matrices, and whose two looks are skinned objects of the
// engine bones "Root" and "Arm:Bone"; the original look's engine bone 1
// stands at x = 5, the remaster look's at x = 7.
class oCQ1BoneSyncTest : public oCQ1GraphicSyncTest
{
protected:
    void SetUp() override
    {
        oCQ1GraphicSyncTest::SetUp();
        m_oHierarchy.m_iNumNodes = 2;
        m_oHierarchy.m_pMatrices = m_aoLegacyBones;
        for (GfxMatrix& rBone : m_aoLegacyBones)
            rBone = GfxMatrix{{1.0f, 0.0f, 0.0f}, 0, {0.0f, 1.0f, 0.0f}, 0, {0.0f, 0.0f, 1.0f}, 0, {0.0f, 0.0f, 0.0f}, 0};
        // Legacy bone 1 is offset along y and the engine poses along x, so a translation tells its
        // source: (0, 3, 0) is the legacy pose, (5, 0, 0) the original look's own and (7, 0, 0)
        // the remaster look's own.
        m_aoLegacyBones[1].m_vPos = {0.0f, 3.0f, 0.0f};
        m_oParent.m_pHierarchy = &m_oHierarchy;
        m_oRoot.AddChild(&m_oParent);
        m_pData = NodeDataOf(m_oParent);
        ASSERT_NE(m_pData, nullptr);
        // The remaster skeleton has one bone more, "Tail", which no legacy bone name matches.
        ASSERT_TRUE(m_pData->AddMeshPair(MakeGeometry({"Root", "Arm:Bone"}), MakeGeometry({"Root", "Arm:Bone", "Tail"}),
                                         100.0f, nullptr, nullptr));
        m_apAnim[0] = SkinnedObject(*m_pData, 0);
        m_apAnim[1] = SkinnedObject(*m_pData, 1);
        for (std::uint32_t i = 0; i < 2; ++i)
        {
            // Two matrices for both looks, although the remaster skeleton has three bones. A count
            // of 3 later on shows that the synchronisation has written that pose.
            m_apAnim[i]->m_oModelPose.m_vBoneMatrices.Resize(2);
            m_apAnim[i]->m_oModelPose.m_vBoneMatrices[1].SetTranslation(oCVec3(i == 0 ? 5.0f : 7.0f, 0.0f, 0.0f));
        }
    }
    void TearDown() override
    {
        for (CSGLeaf& rChild : m_aoChildren)
        {
            // The links that HangOnBone made by hand are undone by hand, children first. The
            // parent's hierarchy and bone children are fixture members that it does not own, so
            // both pointers are reset before its Clear(), and the base teardown comes last.
            rChild.m_pParent = nullptr;
            rChild.Clear();
        }
        m_oParent.m_pBoneChildren = nullptr;
        m_oParent.m_pHierarchy = nullptr;
        m_oParent.Clear();
        oCQ1GraphicSyncTest::TearDown();
    }
    // Child i on legacy bone a_uBone of the parent.
    oCQ1LeafAdditionnalData* HangOnBone(std::uint32_t a_uChild, std::uint8_t a_uBone)
    {
        // Links the child at the head of the parent's bone list, then tells the mirror itself,
        // since no AddChild does it here. Create comes before Attach so that the child has data to
        // attach. Use each child once: hung twice in a row, it would become its own m_pNext.
        CSGLeaf& rChild = m_aoChildren[a_uChild];
        rChild.m_pParent = &m_oParent;
        rChild.m_uBoneIndex = a_uBone;
        rChild.m_pNext = m_oParent.m_pBoneChildren;
        m_oParent.m_pBoneChildren = &rChild;
        m_oMirror.Create(&rChild);
        m_oMirror.Attach(&m_oParent, &rChild, a_uBone);
        return oCQ1LegacySceneMirror::DataOf(&rChild);
    }

    GfxMatrix m_aoLegacyBones[2];
    GfxHierarchy m_oHierarchy{};
    CAnimatedNode m_oParent;
    CSGLeaf m_aoChildren[2];
    oCQ1NodeAdditionnalData* m_pData = nullptr;
    // Not owned: these point at the objects that m_pData lists, index 0 for the original look and
    // 1 for the remaster look.
    oCAnimGraphic3dObject* m_apAnim[2] = {};
};

TEST_F(oCQ1BoneSyncTest, AChildOnABoneFollowsTheBoneOfTheLookShownAndOnePastTheMapNone)
{
    oCQ1LeafAdditionnalData* pOnBone = HangOnBone(0, 1);
    oCQ1LeafAdditionnalData* pPastMap = HangOnBone(1, 3);
    ASSERT_NE(pOnBone, nullptr);
    ASSERT_NE(pPastMap, nullptr);
    // Not drawn by the legacy frame: the engine bones keep their pose.
    KSceneFrameCounter() = 9;
    // A node counts as drawn when its stamp equals the scene's frame counter. With 8 against 9 the
    // legacy pose is not copied, so the x offsets of SetUp stay and show which look's bone was
    // used.
    m_oParent.m_uStamp = 8;
    struct oSCase
    {
        float m_fLook;
        float m_fX;
    };
    // Legacy bone 1, "Bone", maps to engine bone 1, "Arm:Bone". At look 0 the child takes the
    // original object's x = 5. At 0.5, where both looks show, it already follows the remaster
    // object at x = 7.
    for (const oSCase& rCase : {oSCase{0.0f, 5.0f}, oSCase{0.5f, 7.0f}, oSCase{1.0f, 7.0f}})
    {
        s_oWorld.m_fLook = rCase.m_fLook;
        Synchronise();
        EXPECT_EQ(pOnBone->m_oNode.GetTranslation(), oCVec3(rCase.m_fX, 0.0f, 0.0f)) << "look " << rCase.m_fLook;
        // Bone 3 lies past the parent's two-bone map: no bone moves it.
        EXPECT_EQ(pPastMap->m_oNode.GetTranslation(), oCVec3(0.0f, 0.0f, 0.0f)) << "look " << rCase.m_fLook;
    }
    // The counter is global, so it is put back for the tests that follow.
    KSceneFrameCounter() = 0;
}

// A look's object deleted other than through the data leaves its lists
// before a child on one of its bones is placed: no bone moves the child.
TEST_F(oCQ1BoneSyncTest, ALooksObjectDeletedElsewhereMovesNoChild)
{
    oCQ1LeafAdditionnalData* pOnBone = HangOnBone(0, 1);
    ASSERT_NE(pOnBone, nullptr);
    KSceneFrameCounter() = 9;
    m_oParent.m_uStamp = 8;
    s_oWorld.m_fLook = 1.0f;
    Synchronise();
    EXPECT_EQ(pOnBone->m_oNode.GetTranslation(), oCVec3(7.0f, 0.0f, 0.0f));
    delete m_apAnim[1];
    m_apAnim[1] = nullptr;
    // Synchronises the one child without a whole frame in between, so the parent's lists must
    // already be without the deleted object. The remaster look then has no bone to offer and the
    // child returns to the origin instead of keeping x = 7.
    m_oSync.SynchroniseLegacyNode(&m_aoChildren[0]);
    EXPECT_EQ(pOnBone->m_oNode.GetTranslation(), oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pData->GetObjectCount(), 1u);
    // A whole frame must not bring the old bone back either.
    Synchronise();
    EXPECT_EQ(pOnBone->m_oNode.GetTranslation(), oCVec3(0.0f, 0.0f, 0.0f));
    KSceneFrameCounter() = 0;
}

TEST_F(oCQ1BoneSyncTest, AnObjectAddedAfterTheMapsWereBuiltGetsItsPose)
{
    KSceneFrameCounter() = 9;
    // The stamp equals the counter, so the node counts as drawn and this pass copies the legacy
    // pose, growing the remaster pose from 2 to 3 matrices.
    m_oParent.m_uStamp = 9;
    s_oWorld.m_fLook = 1.0f;
    Synchronise();
    ASSERT_EQ(m_apAnim[1]->m_oModelPose.m_vBoneMatrices.Count(), 3u);
    // A third skinned remaster object comes in later.
    ASSERT_NE(m_pData->AddMesh(MakeGeometry({"Bone"}), 1), nullptr);
    oCAnimGraphic3dObject* pLate = SkinnedObject(*m_pData, 2);
    Synchronise();
    // In the late object "Bone" is engine bone 0, while in the earlier remaster object the same
    // legacy bone drives engine bone 1. The expected (0, 3, 0) at index 0 therefore needs a bone
    // map made for this object.
    ASSERT_EQ(pLate->m_oModelPose.m_vBoneMatrices.Count(), 1u);
    EXPECT_EQ(pLate->m_oModelPose.m_vBoneMatrices[0].GetTranslation(), oCVec3(0.0f, 3.0f, 0.0f));
    KSceneFrameCounter() = 0;
}

TEST_F(oCQ1BoneSyncTest, TheLegacyPoseGoesToTheEngineBonesOfTheSameNameWhenTheNodeWasDrawn)
{
    KSceneFrameCounter() = 9;
    // The undrawn pass has to come first: once a drawn pass has grown the pose to 3 matrices, a
    // count of 2 could no longer show that nothing was written.
    for (const bool bDrawn : {false, true})
    {
        m_oParent.m_uStamp = bDrawn ? 9 : 8;
        s_oWorld.m_fLook = 1.0f;
        Synchronise();
        // The remaster object has three engine bones; legacy "Bone" drives
        // "Arm:Bone", "Tail" is driven by none and keeps the identity.
        const oCTVector<oCMatrix4>& rvPose = m_apAnim[1]->m_oModelPose.m_vBoneMatrices;
        if (!bDrawn)
        {
            EXPECT_EQ(rvPose.Count(), 2u) << "a node the legacy frame did not draw keeps its pose";
            continue;
        }
        ASSERT_EQ(rvPose.Count(), 3u);
        EXPECT_EQ(rvPose[1].GetTranslation(), oCVec3(0.0f, 3.0f, 0.0f));
        EXPECT_EQ(rvPose[2].GetTranslation(), oCVec3(0.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(rvPose[2].At(0, 0), 1.0f);
        // The hidden original object is left as it was.
        EXPECT_EQ(m_apAnim[0]->m_oModelPose.m_vBoneMatrices[1].GetTranslation(), oCVec3(5.0f, 0.0f, 0.0f));
    }
    KSceneFrameCounter() = 0;
}

TEST(oQ1EngineBoneTest, ALegacyNameWithAColonMatchesOnlyTheSameFullName)
{
    // There is no fixture here, so the test starts the resource manager and releases the libraries
    // itself. The inner block ends the skeleton handles before that release.
    oSResourceManager::Get().Start();
    {
        oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        // The position in this list is the index the lookup returns. "Rig:Pelvis" at 4 would also
        // match "Pelvis" by its last part, but the plain name at 0 wins.
        for (const char* pName : {"Pelvis", "Rig:Spine", "Left:Rig:Hand", "Head:", "Rig:Pelvis"})
            pSkeleton->AddBone(oCString(pName));
        struct oSCase
        {
            const char* m_pLegacy;
            std::int32_t m_iBone;
        };
        const oSCase aCases[] = {
            {"Pelvis", 0},         // the plain name first
            {"Spine", 1},          // after the engine name's last ':'
            {"Hand", 2},           // after the last ':' only
            {"Rig:Hand", -1},      // a qualified legacy name is never cut
            {"Rig:Spine", 1},      // the same full name
            {"Spine:", -1},        // no engine bone of that full name
            {"spine", -1},         // exact comparisons
            {"", 3},               // "Head:" ends in an empty part
            {"Rig", -1},
            {"Pelvis_Extra_Name_That_Runs_Past_34_Chars", -1},
        };
        for (const oSCase& rCase : aCases)
            EXPECT_EQ(oFindQ1EngineBone(rCase.m_pLegacy, *pSkeleton.Get()), rCase.m_iBone) << rCase.m_pLegacy;
        EXPECT_EQ(oFindQ1EngineBone(nullptr, *pSkeleton.Get()), -1);
        // A legacy name is read up to 34 characters.
        oCTResourcePtr<oCSkeleton> pLong = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        // This engine name is exactly 34 characters long. The legacy name below has 39, and
        // cutting it to 34 drops "EXTRA" and leaves an equal name.
        pLong->AddBone(oCString("B234567890123456789012345678901234"));
        EXPECT_EQ(oFindQ1EngineBone("B234567890123456789012345678901234EXTRA", *pLong.Get()), 0);
    }
    oReleaseMeshResourceLibraries();
}

TEST_F(oCQ1GraphicSyncTest, TheCameraFollowsTheLegacyCameraAndAMinimisedWindowKeepsTheFieldOfView)
{
    oSQ1LegacyView& rView = s_oWorld.m_oView;
    // The viewing direction has length 2 on purpose. The target must lie 50 units ahead whatever
    // that length is: z = 3 + 50 = 53, where an unnormalised direction would give 103.
    rView.m_m4Camera.SetRow(2, oCVec3(0.0f, 0.0f, 2.0f));
    rView.m_m4Camera.SetRow(3, oCVec3(1.0f, 2.0f, 3.0f));
    rView.m_fHorizontalFov = 90.0f;
    s_oWorld.m_iWidth = 800;
    s_oWorld.m_iHeight = 400;
    m_oSync.BeginSynchronisation();
    EXPECT_EQ(m_oCamera.m_v3Position, oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_oCamera.m_v3Target, oCVec3(1.0f, 2.0f, 53.0f));
    EXPECT_NEAR(m_oCamera.m_fTargetDistance, 50.0f, 1e-4f);
    // The legacy angle is horizontal and the camera's is vertical, so its half tangent is scaled
    // by height over width: tan(45) * 400 / 800 = 0.5, and 2 * atan(0.5) is about 53.13 degrees.
    // The last factor turns radians into degrees.
    const float fVertical = 2.0f * std::atan(0.5f) * 57.29578f;
    EXPECT_NEAR(m_oCamera.m_fFieldOfView, fVertical, 1e-3f);
    EXPECT_FLOAT_EQ(m_oCamera.m_fNear, 0.2f);
    // A side of 0: the field of view of the last frame stays.
    for (const auto& rSize : {std::pair{0, 400}, std::pair{800, 0}, std::pair{0, 0}})
    {
        s_oWorld.m_iWidth = rSize.first;
        s_oWorld.m_iHeight = rSize.second;
        // The legacy angle changes as well, so an unchanged result shows that the old value was
        // kept and not computed again.
        rView.m_fHorizontalFov = 30.0f;
        m_oSync.BeginSynchronisation();
        EXPECT_NEAR(m_oCamera.m_fFieldOfView, fVertical, 1e-3f) << rSize.first << " x " << rSize.second;
    }
}

TEST_F(oCQ1GraphicSyncTest, TheFarPlaneFollowsTheLookAndTheFarZone)
{
    // The zone weight, clamped to 0..1, moves the far distance from the legacy 300 to the zone's
    // 800, and the plane lies 0.5 percent beyond: a weight of 0.5 gives 300 + 0.5 * 500 = 550,
    // then 552.75. Look 0 ignores the zone, while look 0.5 already takes it in full. With m_bKeep
    // the second far distance, 150, wins over a full zone weight.
    struct oSCase
    {
        float m_fLook;
        float m_fWeight;
        bool m_bKeep;
        float m_fFarPlane;
    };
    // Legacy far 300, second far 150.
    const oSCase aCases[] = {
        {0.0f, 0.0f, false, 1.005f * 300.0f}, {1.0f, 0.0f, false, 1.005f * 300.0f},
        {1.0f, 1.0f, false, 1.005f * 800.0f}, {0.5f, 1.0f, false, 1.005f * 800.0f},
        {0.0f, 1.0f, false, 1.005f * 300.0f}, {1.0f, 0.5f, false, 1.005f * 550.0f},
        {1.0f, 7.0f, false, 1.005f * 800.0f}, {1.0f, -3.0f, false, 1.005f * 300.0f},
        {1.0f, 1.0f, true, 1.005f * 150.0f},
    };
    s_oWorld.m_oView.m_fFar = 300.0f;
    s_oWorld.m_oView.m_fSecondFar = 150.0f;
    for (const oSCase& rCase : aCases)
    {
        s_oWorld.m_fLook = rCase.m_fLook;
        s_oWorld.m_oView.m_bKeepSecondFar = rCase.m_bKeep;
        m_oSync.SetFarZone(rCase.m_fWeight, 800.0f);
        m_oSync.BeginSynchronisation();
        EXPECT_NEAR(m_oCamera.m_fFar, rCase.m_fFarPlane, 1e-2f)
            << "look " << rCase.m_fLook << " weight " << rCase.m_fWeight << " keep " << rCase.m_bKeep;
        // This getter keeps reporting the plain legacy distance, without the zone, the second far
        // distance or the 1.005 margin.
        EXPECT_FLOAT_EQ(m_oSync.GetOriginalFarDistance(), 300.0f);
    }
}

TEST(oQ1FogTest, AFogStartOutsideAHundredPercentIsClamped)
{
    // The start is the clamped percentage of the far distance, and the end is start + sqrt(far *
    // far - start * start): 60 percent of 100 gives 60 + sqrt(10000 - 3600) = 140. Unclamped, 150
    // percent would put a negative number under the root. A NaN percentage counts as 0.
    struct oSCase
    {
        float m_fPercent;
        float m_fStart;
        float m_fEnd;
    };
    const oSCase aCases[] = {
        {0.0f, 0.0f, 100.0f},     {60.0f, 60.0f, 140.0f}, {100.0f, 100.0f, 100.0f},
        {150.0f, 100.0f, 100.0f}, {-20.0f, 0.0f, 100.0f}, {std::nanf(""), 0.0f, 100.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        // No row expects -1, so an output left unwritten fails the checks.
        float fStart = -1.0f;
        float fEnd = -1.0f;
        oComputeQ1Fog(100.0f, rCase.m_fPercent, fStart, fEnd);
        EXPECT_NEAR(fStart, rCase.m_fStart, 1e-3f) << rCase.m_fPercent;
        EXPECT_NEAR(fEnd, rCase.m_fEnd, 1e-3f) << rCase.m_fPercent;
    }
}

TEST_F(oCQ1GraphicSyncTest, TheEnvironmentFeedsTheOriginalSkyAndFogAndTheBlendsMove)
{
    // The fog start is a percentage of the far distance: 50 of 200 gives 100, and the end is 100 +
    // sqrt(40000 - 10000). Colours go from bytes to 0..1, so 51 becomes 0.2 and 102 becomes 0.4.
    s_oWorld.m_oView.m_fFar = 200.0f;
    s_oWorld.m_oView.m_fFogStart = 50.0f;
    s_oWorld.m_oView.m_auFogColour[0] = 255;
    s_oWorld.m_oView.m_auFogColour[2] = 51;
    s_oWorld.m_oEnvironment.m_auSkyColour[1] = 255;
    s_oWorld.m_oEnvironment.m_auCloudColour[3] = 102;
    s_oWorld.m_oEnvironment.m_fCloudSpeed = 2.0f;
    s_oWorld.m_oEnvironment.m_bPotionSky = true;
    s_oWorld.m_fLook = 0.5f;
    m_oSync.BeginSynchronisation();
    // The quarter step advances the cloud time by speed times delta, 2 * 0.25 = 0.5, and the
    // potion blend by 0.25 towards 1. The twister blend has no request and stays at 0.
    m_oSync.EndSynchronisation(FrameTime(0.25f));
    const oSQ1SkyFogParameters& rParameters = m_oSync.GetSkyFogParameters();
    EXPECT_TRUE(rParameters.m_bFogChanged);
    EXPECT_FLOAT_EQ(rParameters.m_afFogColour[0], 1.0f);
    EXPECT_FLOAT_EQ(rParameters.m_afFogColour[2], 0.2f);
    EXPECT_FLOAT_EQ(rParameters.m_fFogStart, 100.0f);
    EXPECT_NEAR(rParameters.m_fFogEnd, 100.0f + std::sqrt(30000.0f), 1e-3f);
    EXPECT_TRUE(rParameters.m_bSkyChanged);
    EXPECT_FLOAT_EQ(rParameters.m_afSkyColour[1], 1.0f);
    EXPECT_FLOAT_EQ(rParameters.m_afCloudColour[3], 0.4f);
    EXPECT_FLOAT_EQ(rParameters.m_fCloudTime, 0.5f);
    EXPECT_FLOAT_EQ(m_oSync.GetPotionBlend(), 0.25f);
    EXPECT_FLOAT_EQ(m_oSync.GetTwisterBlend(), 0.0f);
    // The blend reaches its target within a step and stays there.
    for (int i = 0; i < 4; ++i)
        m_oSync.EndSynchronisation(FrameTime(0.25f));
    // Three of the four further steps bring the blend from 0.25 to 1; the fourth must not carry it
    // past.
    EXPECT_FLOAT_EQ(m_oSync.GetPotionBlend(), 1.0f);

    // The remaster look alone: the original sky and fog are left as they are.
    m_oSync.GetSkyFogParameters() = oSQ1SkyFogParameters{};
    // The parameters were just cleared through the returned reference, so a changed flag found set
    // below could only come from this one call.
    s_oWorld.m_fLook = 1.0f;
    m_oSync.EndSynchronisation(FrameTime(0.25f));
    EXPECT_FALSE(m_oSync.GetSkyFogParameters().m_bFogChanged);
    EXPECT_FALSE(m_oSync.GetSkyFogParameters().m_bSkyChanged);

    // A level request: unscrolled clouds, neither special sky.
    m_oSync.ResetForLevel();
    // The reset is immediate: the potion blend drops from 1 to 0 without passing through timed
    // steps.
    EXPECT_FLOAT_EQ(m_oSync.GetCloudScroll(), 0.0f);
    EXPECT_FLOAT_EQ(m_oSync.GetPotionBlend(), 0.0f);
}

TEST_F(oCQ1GraphicSyncTest, TheLegacyFrameCullsWithTheCamerasPlanesOnlyOnAWindow)
{
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    m_oCamera.SetPositionTarget(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 10.0f));
    m_oSync.BeforeLegacyFrame();
    // A full set of six planes comes from the camera. A count of 0 means that the legacy frame
    // culls nothing, so planes left by an earlier frame must be cleared when there is no window or
    // no camera.
    EXPECT_EQ(rScene.m_oViewPlanes.m_uCount, 6u);
    s_oWorld.m_iHeight = 0;
    m_oSync.BeforeLegacyFrame();
    EXPECT_EQ(rScene.m_oViewPlanes.m_uCount, 0u) << "a minimised window culls nothing";
    m_oSync.SetCamera(nullptr);
    // The window gets its height back, so the missing camera is the only reason left for a count
    // of 0.
    s_oWorld.m_iHeight = 480;
    m_oSync.BeforeLegacyFrame();
    EXPECT_EQ(rScene.m_oViewPlanes.m_uCount, 0u);
}

// The mirrored level hangs in the game scene's graph (under the anchor), and
// neither the anchor nor the mirror's root, both members, is deleted by a
// graph or a node that goes before its owner: a scene that goes takes the
// current synchronisation off, and a synchronisation that goes takes the
// anchor off its scene and the mirror's root off the anchor.
TEST_F(oCQ1GraphicSyncTest, TheMirroredLevelHangsInTheScenesGraphAndItsMemberNodesLeaveBeforeTheirParentsGo)
{
    CSGBranch oBranch;
    CSGLeaf oLeaf;
    m_oRoot.AddChild(&oBranch);
    oBranch.AddChild(&oLeaf);
    m_oSync.MakeCurrent();
    // A plain new, because the test chooses the moment when the scene goes.
    auto* pScene = new oCQ1GameScene();
    m_oSync.AttachToScene(pScene);
    EXPECT_EQ(m_oSync.GetScene(), pScene);
    // From the top the chain is the graph's root, the anchor, the mirror's root, the branch's
    // node, the leaf's node. The leaf's node therefore reports the scene's graph although it was
    // never added there directly.
    EXPECT_EQ(m_oSync.GetAnchorNode().GetParent(), &pScene->GetSceneGraph().GetRoot());
    EXPECT_EQ(m_oMirror.GetRootNode().GetParent(), &m_oSync.GetAnchorNode());
    const oCQ1LeafAdditionnalData* pLeafData = oCQ1LegacySceneMirror::DataOf(&oLeaf);
    ASSERT_NE(pLeafData, nullptr);
    EXPECT_EQ(pLeafData->m_oNode.GetGraph(), &pScene->GetSceneGraph());
    // The scene goes first: the mirrored nodes stay with their owners.
    delete pScene;
    // Only the link between the graph's root and the anchor is cut. Everything below the anchor
    // keeps its parent, so a new scene needs no rebuilt mirror.
    EXPECT_EQ(m_oSync.GetScene(), nullptr);
    EXPECT_EQ(m_oSync.GetAnchorNode().GetParent(), nullptr);
    EXPECT_EQ(m_oMirror.GetRootNode().GetParent(), &m_oSync.GetAnchorNode());
    EXPECT_EQ(pLeafData->m_oNode.GetGraph(), nullptr);
    ASSERT_NE(oCQ1LegacySceneMirror::DataOf(&oBranch), nullptr);
    EXPECT_EQ(pLeafData->m_oNode.GetParent(), &oCQ1LegacySceneMirror::DataOf(&oBranch)->m_oNode);

    // The synchronisation goes first: the scene's graph keeps nothing of it.
    pScene = new oCQ1GameScene();
    {
        // A second synchronisation takes the shared mirror's root over from m_oSync's anchor. It
        // ends with this block, while the scene lives on.
        oCQ1GraphicSynchronisation oOther;
        oOther.MakeCurrent();
        oOther.AttachToScene(pScene);
        EXPECT_EQ(m_oMirror.GetRootNode().GetParent(), &oOther.GetAnchorNode());
    }
    EXPECT_TRUE(pScene->GetSceneGraph().GetRoot().GetChildren().IsEmpty());
    EXPECT_EQ(m_oMirror.GetRootNode().GetParent(), nullptr);
    EXPECT_EQ(pLeafData->m_oNode.GetGraph(), nullptr);
    delete pScene;
    // The leaf is cleared before the branch that holds it; both are locals and must be out of the
    // scene before they go.
    oLeaf.Clear();
    oBranch.Clear();
}

// A mirror that goes leaves its parent and keeps the nodes under its root
// (the leaves' data own them).
TEST(oCQ1LegacySceneMirrorNodes, AMirrorThatGoesLeavesTheNodesUnderItsRootToTheirOwners)
{
    // Both nodes are declared outside the block so that they outlive the mirror. That mirror is a
    // local one, apart from the shared one the fixture uses, and it is not installed.
    oCBasic3dGraphNode oParent;
    oCBasic3dGraphNode oChild;
    {
        oCQ1LegacySceneMirror oMirror;
        ASSERT_TRUE(oParent.AddChild(&oMirror.GetRootNode()));
        ASSERT_TRUE(oMirror.GetRootNode().AddChild(&oChild));
    }
    EXPECT_TRUE(oParent.GetChildren().IsEmpty());
    EXPECT_EQ(oChild.GetParent(), nullptr);
}
