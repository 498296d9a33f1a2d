/*
 * Checks the data a scene node carries about its meshes: objects are added, paired, shown, hidden,
 * removed and detached through oCQ1NodeAdditionnalData, whose parallel lists must keep one entry
 * per object at the same index. The first tests look at the plain results of these calls. The
 * later ones put the data's node in an oCSceneGraph and register a listener that acts on the data,
 * or on its objects, in the middle of a call. Each such test runs a table of cases, first makes
 * sure the listener was reached, then compares counts, flags and override pointers with the row.
 * Data that a listener may destroy is held by a unique_ptr, and an object rebuilt by a listener is
 * deleted by the test itself.
 */
#include "Game/World/oCQ1LeafAdditionnalData.h"

#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Geometries of a given number of sub-meshes (no mesh data: slots only).
class oCNodeDataTest : public ::testing::Test
{
protected:
    // The resource manager has to run before a test asks a library for a geometry or a skeleton.
    void SetUp() override { oSResourceManager::Get().Start(); }
    void TearDown() override
    {
        // The fixture's references are dropped first, so that no handle is left to release a
        // geometry after its library has gone.
        m_vpGeometries.clear();
        oReleaseMeshResourceLibraries();
    }
    // Answers a borrowed pointer: the fixture's vector holds the reference until TearDown, so
    // tests pass the geometry around without owning it.
    oCGeometry* MakeGeometry(std::uint32_t a_uSubMeshes)
    {
        m_vpGeometries.push_back(oNewDynamicResource(oCGeometry::GetLibrary(), 0));
        // Each null mesh still takes a slot, so MakeGeometry(3) gives a geometry whose m_vpMeshes
        // counts 3.
        for (std::uint32_t i = 0; i < a_uSubMeshes; ++i)
            m_vpGeometries.back()->AddMesh(nullptr);
        // Growth of the vector moves the handles and not the geometries, so pointers answered by
        // earlier calls stay valid.
        return m_vpGeometries.back().Get();
    }
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
};

// Number of override slots the object really uses, capped by its table: 3 sub-meshes give 3, while
// 150 give PartCount, that is 140.
std::uint32_t SubMeshSlotsOf(const oCGraphic3dObject& a_rObject)
{
    return std::min<std::uint32_t>(a_rObject.GetGeometry()->m_vpMeshes.Count(), oSMaterialOverrideTable::PartCount);
}

// Compares addresses, not contents, over the whole table. A null a_pOverride therefore counts the
// slots left empty.
std::uint32_t CountSlots(const oCGraphic3dObject& a_rObject, const oCMaterialOverride* a_pOverride)
{
    std::uint32_t uCount = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const oCMaterialOverride* p : a_rObject.m_oOverrides.m_apOverrides)
        uCount += p == a_pOverride;
    return uCount;
}

// A graph listener that acts once, at the attach of an object of one
// geometry.
struct oSActAtAttachOf
{
    // Static because the graph takes a plain function with a context pointer; a_pThis is the
    // listener that was given to AddListener along with it.
    static void Hear(void* a_pThis, const oSGraphObjectEvent& a_rEvent)
    {
        auto* pThis = static_cast<oSActAtAttachOf*>(a_pThis);
        // The event carries a general oI3dObject, so an object of another type gives null here and
        // is passed over.
        auto* pObject = dynamic_cast<oCGraphic3dObject*>(a_rEvent.m_pObject);
        // Detaches, a listener already spent and objects of other geometries are ignored, which
        // lets the action wait for one given attach.
        if (!a_rEvent.m_uAttached || !pThis->m_fnAct || !pObject || pObject->GetGeometry() != pThis->m_pGeometry)
            return;
        // The action is moved out and the member emptied before the call, because the action may
        // itself attach objects and come back into Hear; it then finds no action and returns. The
        // local keeps the function alive while it runs, and the explicit null is needed since a
        // moved-from std::function has no specified content.
        const std::function<void()> fnAct = std::move(pThis->m_fnAct);
        pThis->m_fnAct = nullptr;
        fnAct();
    }
    // Only compared with the object's geometry, never dereferenced.
    const oCGeometry* m_pGeometry = nullptr;
    // Empty once it has run, which the tests read as proof that the awaited attach took place.
    std::function<void()> m_fnAct;
};

// The lists of the data are in step, and each entry's object is whole, of
// the entry's geometry and with the entry's overrides (or a_pModel's, a
// material given to the whole model).
void ExpectListsInStep(const oCQ1NodeAdditionnalData& a_rData, const oCMaterialOverride* a_pModel = nullptr)
{
    // The object list is the reference: a list that missed an insertion or a removal shows as a
    // different size before the entries are compared by index.
    for (const std::size_t uSize : {a_rData.m_vMeshes.size(), a_rData.m_vLooks.size(), a_rData.m_vSubMeshOverrides.size(),
                                    a_rData.m_vVisible.size(), a_rData.m_vColors.size(), a_rData.m_vColorParams.size()})
        EXPECT_EQ(uSize, a_rData.m_vObjects.size());
    for (std::size_t i = 0; i < a_rData.m_vObjects.size(); ++i)
    {
        const oCGraphic3dObject& rObject = *a_rData.m_vObjects[i];
        EXPECT_EQ(rObject.GetGeometry(), a_rData.m_vMeshes[i].Get());
        // Slot 0 stands for the whole object, so each geometry checked here needs at least one
        // sub-mesh.
        const oCMaterialOverride* pFirst = rObject.m_oOverrides.m_apOverrides[0];
        // With a model override given, slot 0 may hold either that or the entry's own override.
        // With a_pModel null the condition is always true, so an empty slot fails instead of
        // passing as a match with null.
        if (pFirst != a_pModel || !a_pModel)
            EXPECT_EQ(pFirst, &a_rData.m_vSubMeshOverrides[i][0]);
    }
}
// What a graph's listener does, told of a mesh's object, to the data that
// holds the mesh and another.
enum class oEMeshAct
{
    Nothing,
    RemovesTheOtherMesh,
    RemovesTheMesh,
    AddsAMesh,
    DeletesTheObject,
    RebuildsTheObject,
    DestroysTheData,
};

// Does a_eAct; answers the object rebuilt in a_rObject's storage, if it was.
oCGraphic3dObject* DoMeshAct(oEMeshAct a_eAct, std::unique_ptr<oCQ1NodeAdditionnalData>& a_rpData,
                             oI3dObject& a_rObject, oCGeometry* a_pMesh, oCGeometry* a_pOther, oCGeometry* a_pAdded)
{
    // The data comes as a reference to its unique_ptr so that an act can destroy it while one of
    // its own methods is still running further up the stack.
    switch (a_eAct)
    {
    case oEMeshAct::Nothing:
        break;
    case oEMeshAct::RemovesTheOtherMesh:
        a_rpData->RemoveMesh(a_pOther);
        break;
    case oEMeshAct::RemovesTheMesh:
        a_rpData->RemoveMesh(a_pMesh);
        break;
    case oEMeshAct::AddsAMesh:
        EXPECT_NE(a_rpData->AddMesh(a_pAdded, 1), nullptr);
        break;
    case oEMeshAct::DeletesTheObject:
        // Goes around RemoveMesh: the data is not asked to drop its entry and has to notice by
        // itself that the object is gone.
        delete &a_rObject;
        break;
    case oEMeshAct::RebuildsTheObject: {
        // The cast holds because the tests that use this function only have objects made by
        // AddMesh, for geometries without a skeleton.
        auto* pObject = static_cast<oCGraphic3dObject*>(&a_rObject);
        // Ending the object and building a new one in place leaves a live object at the old
        // address, so the address alone can't tell whether it is still the one the data made. The
        // new object belongs to the caller, who has to delete it.
        pObject->~oCGraphic3dObject();
        return new (pObject) oCGraphic3dObject();
    }
    case oEMeshAct::DestroysTheData:
        a_rpData.reset();
        break;
    }
    // Only the rebuild answers an object, so a caller can take any non-null answer as one it must
    // delete.
    return nullptr;
}
} // namespace

TEST_F(oCNodeDataTest, AGeometryIsAddedOnceWithAnOverridePerSubMeshSlot)
{
    // Declared before the data that is given its address, so it outlives that data.
    int iLegacy = 0;
    oCQ1NodeAdditionnalData oData(&iLegacy);
    oCGeometry* pSmall = MakeGeometry(3);
    // More sub-meshes than the object's 140 override slots: the rest get none.
    oCGeometry* pLarge = MakeGeometry(150);
    oCGraphic3dObject* pObject = oData.AddMesh(pSmall, 0);
    ASSERT_NE(pObject, nullptr);
    // The same geometry is refused even with another look: the geometry alone is the key. A null
    // geometry is refused in the same way.
    EXPECT_EQ(oData.AddMesh(pSmall, 1), nullptr);
    EXPECT_EQ(oData.AddMesh(nullptr, 1), nullptr);
    oCGraphic3dObject* pLargeObject = oData.AddMesh(pLarge, 1);
    ASSERT_NE(pLargeObject, nullptr);
    EXPECT_EQ(oData.GetObjectCount(), 2u);
    // The refused calls asked for look 1 and left nothing behind; the 1 in the list comes from
    // pLarge.
    EXPECT_EQ(oData.m_vLooks, (std::vector<int>{0, 1}));
    // 3 of the 140 slots are taken, so 137 stay null.
    EXPECT_EQ(CountSlots(*pObject, nullptr), oSMaterialOverrideTable::PartCount - 3);
    // Checked after a second entry was appended: the pointers held by the first object must still
    // lead to the overrides now in the list, even if the list had to grow.
    EXPECT_EQ(pObject->m_oOverrides.m_apOverrides[2], &oData.m_vSubMeshOverrides[0][2]);
    // 150 sub-meshes fill all 140 slots, and the last 10 have no slot to go to.
    EXPECT_EQ(CountSlots(*pLargeObject, nullptr), 0u);
    EXPECT_EQ(pObject->GetNode(), &oData.m_oNode);

    // Hiding takes the object off the node but keeps its entry, so showing it again puts the same
    // object back.
    EXPECT_TRUE(oData.SetMeshVisible(pSmall, false));
    EXPECT_EQ(pObject->GetNode(), nullptr);
    EXPECT_TRUE(oData.SetMeshVisible(pSmall, true));
    EXPECT_EQ(pObject->GetNode(), &oData.m_oNode);
    oData.RemoveMesh(pSmall);
    EXPECT_EQ(oData.GetObjectCount(), 1u);
    // The lists close up after a removal: pLarge moves from index 1 to index 0. An index must not
    // be kept across a RemoveMesh.
    EXPECT_EQ(oData.FindMesh(pLarge), 0);
    oData.Detach();
    EXPECT_EQ(oData.GetObjectCount(), 0u);
    EXPECT_TRUE(oData.m_oNode.GetObjects().IsEmpty());
}

TEST_F(oCNodeDataTest, BothLooksOfAModelGetTheirDistanceAndMaterials)
{
    // Both overrides outlive the data of each case, whose objects keep pointers to them.
    oCMaterialOverride oMissing;
    oCMaterialOverride oExtra;
    struct oSCase
    {
        const char* m_pName;
        bool m_bOriginal;
        bool m_bRemaster;
        oCMaterialOverride* m_pExtra;
        std::uint32_t m_uObjects;
        // Expected value of m_bRemasterMissing, which is set only for an original that stands
        // without a remaster.
        std::uint8_t m_bMissing;
    };
    // With the original alone, the node is marked and the missing-model override fills 32 of the
    // object's 40 used slots. With neither look there is nothing to mark, so the flag stays 0 and
    // no object is made.
    const std::vector<oSCase> vCases = {
        {"both looks", true, true, nullptr, 2, 0},
        {"original only", true, false, nullptr, 1, 1},
        {"remaster only, extra material", false, true, &oExtra, 1, 0},
        {"neither", false, false, nullptr, 0, 0},
    };
    for (const oSCase& rCase : vCases)
    {
        int iLegacy = 0;
        oCQ1NodeAdditionnalData oData(&iLegacy);
        // 40 sub-meshes: a material for the whole model covers the first 32.
        oCGeometry* pOriginal = rCase.m_bOriginal ? MakeGeometry(40) : nullptr;
        oCGeometry* pRemaster = rCase.m_bRemaster ? MakeGeometry(40) : nullptr;
        // True is expected even when both geometries are null: the answer doesn't say that an
        // object was added.
        EXPECT_TRUE(oData.AddMeshPair(pOriginal, pRemaster, oCQ1NodeAdditionnalData::DefaultViewDistance, &oMissing,
                                      rCase.m_pExtra));
        // An assertion that stops the test, because the checks below index the first and last
        // objects.
        ASSERT_EQ(oData.GetObjectCount(), rCase.m_uObjects) << rCase.m_pName;
        EXPECT_EQ(oData.m_bRemasterMissing, rCase.m_bMissing) << rCase.m_pName;
        // The view distance goes to both looks alike; the default one is expected to be 100.
        for (oCGraphic3dObject* pObject : oData.m_vObjects)
            EXPECT_EQ(pObject->m_fMaxDistance, 100.0f) << rCase.m_pName;
        if (rCase.m_bMissing)
        {
            EXPECT_EQ(CountSlots(*oData.m_vObjects[0], &oMissing), 32u) << rCase.m_pName;
        }
        if (rCase.m_pExtra)
        {
            EXPECT_EQ(CountSlots(*oData.m_vObjects[0], &oExtra), 32u) << rCase.m_pName;
        }
        // The remaster is added after the original, so it is the last object in both the one-look
        // and the two-look case.
        if (!rCase.m_pExtra && rCase.m_bRemaster)
        {
            EXPECT_EQ(CountSlots(*oData.m_vObjects.back(), &oExtra), 0u) << rCase.m_pName;
        }
    }
}

TEST_F(oCNodeDataTest, DetachingABranchTakesItsSubtreeOffWhole)
{
    int aiLegacy[3] = {};
    oCQ1LeafAdditionnalData oRoot(&aiLegacy[0]);
    // On the heap because the test deletes it before the end, to see what its destruction does to
    // a child node.
    auto* pBranch = new oCQ1NodeAdditionnalData(&aiLegacy[1]);
    oCQ1LeafAdditionnalData oLeaf(&aiLegacy[2]);
    ASSERT_TRUE(oRoot.m_oNode.AddChild(&pBranch->m_oNode));
    ASSERT_TRUE(pBranch->m_oNode.AddChild(&oLeaf.m_oNode));
    ASSERT_NE(pBranch->AddMesh(MakeGeometry(1), 0), nullptr);
    // Serials grow in the order of construction; only the order is checked, not the values.
    EXPECT_GT(pBranch->m_uSerial, oRoot.m_uSerial);
    // Unlinks in both directions: the branch leaves the root, and the leaf below it is released
    // too instead of staying with the branch.
    pBranch->Detach();
    EXPECT_TRUE(oRoot.m_oNode.GetChildren().IsEmpty());
    EXPECT_EQ(pBranch->m_oNode.GetParent(), nullptr);
    EXPECT_EQ(oLeaf.m_oNode.GetParent(), nullptr);
    // The branch's data goes without deleting the leaf's node.
    ASSERT_TRUE(pBranch->m_oNode.AddChild(&oLeaf.m_oNode));
    // oLeaf lives on the stack and is read after this, so the destructor may only unlink its node.
    delete pBranch;
    EXPECT_EQ(oLeaf.m_oNode.GetParent(), nullptr);
}

// Only the data of an animated node makes a skinned object, and only for a
// geometry with a skeleton.
TEST_F(oCNodeDataTest, AnAnimatedNodesSkinnedGeometryGetsASkinnedObject)
{
    int iLegacy = 0;
    oCGeometry* pSkinned = MakeGeometry(1);
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    ASSERT_NE(pSkeleton.Get(), nullptr);
    // One bone makes a skeleton that is not empty.
    pSkeleton->AddBone(oCString("root"));
    pSkinned->m_pSkeleton.Assign(pSkeleton.Get());
    oCGeometry* pRigid = MakeGeometry(1);
    oCQ1AnimNodeAdditionnalData oAnimated(&iLegacy);
    oCQ1NodeAdditionnalData oPlain(&iLegacy);
    // Each row changes one of the two conditions, the kind of data or the skeleton, so neither is
    // enough by itself.
    const struct
    {
        oCQ1NodeAdditionnalData* m_pData;
        oCGeometry* m_pGeometry;
        bool m_bSkinned;
    } aoCases[] = {{&oAnimated, pSkinned, true}, {&oAnimated, pRigid, false}, {&oPlain, pSkinned, false}};
    for (const auto& rCase : aoCases)
    {
        // pSkinned goes into both data and is accepted twice: a geometry is unique within one
        // data, not across them.
        oCGraphic3dObject* pObject = rCase.m_pData->AddMesh(rCase.m_pGeometry, 1);
        ASSERT_NE(pObject, nullptr);
        // The cast tells the skinned class from its base, since AddMesh answers the base type for
        // both.
        EXPECT_EQ(dynamic_cast<oCAnimGraphic3dObject*>(pObject) != nullptr, rCase.m_bSkinned);
        EXPECT_EQ(pObject->GetNode(), &rCase.m_pData->m_oNode);
    }
    oAnimated.Detach();
    oPlain.Detach();
}

// The graph's listeners are told of the new object while AddMesh attaches
// it, and may act then: every list stays in step (an entry a listener added
// keeps its own overrides), and an object a listener deleted or rebuilt in
// its storage, or whose mesh it removed, is forgotten (AddMesh answers null,
// nothing deletes it again); a listener that destroys the data ends AddMesh.
TEST_F(oCNodeDataTest, WhatTheGraphsListenersDoAtTheAttachLeavesTheListsInStep)
{
    enum class oEAct
    {
        Nothing,
        TakesTheNodeOut,
        TakesTheObjectOff,
        AddsAnotherMesh,
        RemovesTheMesh,
        DeletesTheObject,
        RebuildsTheObject,
        DestroysTheData,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        bool m_bAnswered;       // AddMesh answers the object
        std::uint32_t m_uCount; // objects left in the data
        bool m_bOnTheNode;      // the object is on the data's node
    };
    // Being answered and being on the node are separate: an object taken off the node still has
    // its entry and is answered, with its flag false. When the listener adds another mesh, that
    // inner AddMesh completes within the outer one, which gives 2 objects.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, true, 1, true},
        {"takes the node out of its tree", oEAct::TakesTheNodeOut, true, 1, true},
        {"takes the object off the node", oEAct::TakesTheObjectOff, true, 1, false},
        {"adds another mesh", oEAct::AddsAnotherMesh, true, 2, true},
        {"removes the mesh", oEAct::RemovesTheMesh, false, 0, false},
        {"deletes the object", oEAct::DeletesTheObject, false, 0, false},
        {"rebuilds the object in its storage", oEAct::RebuildsTheObject, false, 0, false},
        {"destroys the data", oEAct::DestroysTheData, false, 0, false},
    };
    // Shared by all the cases, as each case builds its own graph and data.
    oCGeometry* pGeometry = MakeGeometry(3);
    oCGeometry* pOther = MakeGeometry(2);
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        int iLegacy = 0;
        oCSceneGraph oGraph;
        auto pData = std::make_unique<oCQ1NodeAdditionnalData>(&iLegacy);
        // The node has to be in the graph before the mesh is added, else no listener would hear of
        // the attach.
        ASSERT_TRUE(oGraph.AddNode(&pData->m_oNode));
        oCGraphic3dObject* pRebuilt = nullptr;
        oSActAtAttach oListener;
        // Captures by reference, so the action sees pData become null and can hand pRebuilt back
        // to the test.
        oListener.m_fnAct = [&](oI3dObject& a_rObject) {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::TakesTheNodeOut:
                // Only the node leaves its tree; the object stays on the node, which is why this
                // row expects m_bOnTheNode.
                EXPECT_TRUE(pData->m_oNode.RemoveFromParent());
                break;
            case oEAct::TakesTheObjectOff:
                EXPECT_TRUE(pData->m_oNode.DetachObject(&a_rObject));
                break;
            case oEAct::AddsAnotherMesh:
                // Appends to every list while the outer AddMesh is still attaching its own object,
                // so references into the lists from before the attach may no longer hold.
                EXPECT_NE(pData->AddMesh(pOther, 1), nullptr);
                break;
            case oEAct::RemovesTheMesh:
                pData->RemoveMesh(pGeometry);
                break;
            case oEAct::DeletesTheObject:
                delete &a_rObject;
                break;
            case oEAct::RebuildsTheObject: {
                auto* pObject = static_cast<oCGraphic3dObject*>(&a_rObject);
                pObject->~oCGraphic3dObject();
                // Built in the storage AddMesh is still working with; the data must treat its own
                // object as gone and leave this one to the test.
                pRebuilt = new (pObject) oCGraphic3dObject();
                break;
            }
            case oEAct::DestroysTheData:
                pData.reset();
                break;
            }
        };
        oGraph.AddListener(&oListener, &oSActAtAttach::Hear);
        oCGraphic3dObject* pObject = pData ? pData->AddMesh(pGeometry, 0) : nullptr;
        // Without this check a case whose listener was never told could pass without having tested
        // its act.
        EXPECT_FALSE(oListener.m_fnAct) << "the listener was told";
        EXPECT_EQ(pObject != nullptr, c.m_bAnswered);
        EXPECT_EQ(pData == nullptr, c.m_eAct == oEAct::DestroysTheData);
        if (pData)
        {
            oCQ1NodeAdditionnalData& rData = *pData;
            EXPECT_EQ(rData.GetObjectCount(), c.m_uCount);
            for (const std::size_t uSize : {rData.m_vMeshes.size(), rData.m_vLooks.size(), rData.m_vSubMeshOverrides.size(),
                                            rData.m_vVisible.size(), rData.m_vColors.size(), rData.m_vColorParams.size()})
                EXPECT_EQ(uSize, rData.m_vObjects.size());
            // Each entry's object points at the entry's own overrides and
            // colours, and its flag says where the object is.
            for (std::size_t i = 0; i < rData.m_vObjects.size(); ++i)
            {
                const oCGraphic3dObject& rObject = *rData.m_vObjects[i];
                EXPECT_EQ(rObject.GetGeometry(), rData.m_vMeshes[i].Get());
                EXPECT_EQ(rObject.m_oOverrides.m_apOverrides[0], &rData.m_vSubMeshOverrides[i][0]);
                // One colour parameter per used slot: 3 for pGeometry, 2 for pOther.
                EXPECT_EQ(rData.m_vColorParams[i].size(), SubMeshSlotsOf(rObject));
                // The two geometries were added with different looks, so entries mixed up between
                // the lists would show here.
                EXPECT_EQ(rData.m_vLooks[i], rObject.GetGeometry() == pGeometry ? 0 : 1);
                // The flag follows where the object really is, even if the listener moved it after
                // the attach.
                EXPECT_EQ(bool(rData.m_vVisible[i]), rObject.GetNode() == &rData.m_oNode);
            }
            // FindMesh answers a negative index for a geometry the data doesn't hold.
            const int iIndex = rData.FindMesh(pGeometry);
            EXPECT_EQ(iIndex >= 0, c.m_bAnswered);
            if (pObject)
            {
                EXPECT_EQ(rData.m_vObjects[std::size_t(iIndex)], pObject);
                EXPECT_EQ(pObject->GetNode() == &rData.m_oNode, c.m_bOnTheNode);
                EXPECT_NE(pObject, pRebuilt);
            }
            // Both ways out leave nothing to delete twice.
            if (c.m_eAct == oEAct::AddsAnotherMesh)
                rData.RemoveMesh(pGeometry);
            rData.Detach();
            EXPECT_EQ(rData.GetObjectCount(), 0u);
            EXPECT_TRUE(rData.m_oNode.GetObjects().IsEmpty());
        }
        // Taken out before the listener goes out of scope: it is declared after the graph, so it
        // is destroyed first and the graph would keep a pointer to it.
        oGraph.RemoveListener(&oListener, &oSActAtAttach::Hear);
        pData.reset();
        // Null in every case but the rebuild, where deleting null does nothing. The rebuilt object
        // is still whole here because the data left it alone.
        delete pRebuilt;
    }
}

TEST_F(oCNodeDataTest, WhatTheGraphsListenersDoAtAMeshsDetachLeavesTheListsInStep)
{
    using oEAct = oEMeshAct;
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        std::uint32_t m_uLeft; // objects left after RemoveMesh of the first
    };
    // Each case starts from two meshes, and the first one goes in all of them. Removing the other
    // too leaves 2 - 1 - 1 = 0, and adding one leaves 2 - 1 + 1 = 2. These counts are for
    // RemoveMesh; Detach has to end at 0 whatever was done.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, 1},
        {"removes the other mesh", oEAct::RemovesTheOtherMesh, 0},
        {"removes the mesh", oEAct::RemovesTheMesh, 1},
        {"adds a mesh", oEAct::AddsAMesh, 2},
        {"deletes the object", oEAct::DeletesTheObject, 1},
        {"rebuilds the object in its storage", oEAct::RebuildsTheObject, 1},
        {"destroys the data", oEAct::DestroysTheData, 0},
    };
    oCGeometry* pFirst = MakeGeometry(3);
    oCGeometry* pSecond = MakeGeometry(2);
    oCGeometry* pAdded = MakeGeometry(1);
    // Every act runs through both ways out, since each notifies listeners while it takes entries
    // from the lists.
    for (const bool bWhole : {false, true})
        for (const oSCase& c : aCases)
        {
            SCOPED_TRACE(std::string(bWhole ? "Detach: " : "RemoveMesh: ") + c.m_pWhat);
            int iLegacy = 0;
            oCSceneGraph oGraph;
            auto pData = std::make_unique<oCQ1NodeAdditionnalData>(&iLegacy);
            ASSERT_TRUE(oGraph.AddNode(&pData->m_oNode));
            // Added first so that it has index 0 and is also the object whose detach is told first
            // when the whole data is detached.
            ASSERT_NE(pData->AddMesh(pFirst, 0), nullptr);
            ASSERT_NE(pData->AddMesh(pSecond, 1), nullptr);
            oCGraphic3dObject* pRebuilt = nullptr;
            // Kept for comparison only, as the object may be gone by the time it is read.
            const oI3dObject* pTold = nullptr;
            oSActAtDetach oListener;
            oListener.m_fnAct = [&](oI3dObject& a_rObject) {
                pTold = &a_rObject;
                if (oCGraphic3dObject* pObject = DoMeshAct(c.m_eAct, pData, a_rObject, pFirst, pSecond, pAdded))
                    pRebuilt = pObject;
            };
            const oI3dObject* pFirstObject = pData->m_vObjects[0];
            oGraph.AddListener(&oListener, &oSActAtDetach::Hear);
            if (bWhole)
                pData->Detach();
            else
                pData->RemoveMesh(pFirst);
            EXPECT_FALSE(oListener.m_fnAct) << "the listener was told";
            // The listener must have been told of the first mesh's object, or the act was made at
            // another moment than the case means.
            EXPECT_EQ(pTold, pFirstObject);
            EXPECT_EQ(pData == nullptr, c.m_eAct == oEAct::DestroysTheData);
            if (pData)
            {
                oCQ1NodeAdditionnalData& rData = *pData;
                // For a whole Detach this also covers the mesh added by the listener during it,
                // which must not survive.
                EXPECT_EQ(rData.GetObjectCount(), bWhole ? 0u : c.m_uLeft);
                EXPECT_LT(rData.FindMesh(pFirst), 0);
                for (const std::size_t uSize : {rData.m_vMeshes.size(), rData.m_vLooks.size(), rData.m_vSubMeshOverrides.size(),
                                                rData.m_vVisible.size(), rData.m_vColors.size(), rData.m_vColorParams.size()})
                    EXPECT_EQ(uSize, rData.m_vObjects.size());
                // What is left is whole and on the node; nothing the lists
                // hold is the rebuilt object.
                for (std::size_t i = 0; i < rData.m_vObjects.size(); ++i)
                {
                    const oCGraphic3dObject& rObject = *rData.m_vObjects[i];
                    EXPECT_NE(&rObject, pRebuilt);
                    EXPECT_EQ(rObject.GetGeometry(), rData.m_vMeshes[i].Get());
                    EXPECT_EQ(rObject.m_oOverrides.m_apOverrides[0], &rData.m_vSubMeshOverrides[i][0]);
                    EXPECT_EQ(rObject.GetNode(), &rData.m_oNode);
                }
                if (bWhole)
                    EXPECT_TRUE(rData.m_oNode.GetObjects().IsEmpty());
                // After a whole Detach this is a second one on empty data, which has to leave it
                // empty.
                rData.Detach();
                EXPECT_EQ(rData.GetObjectCount(), 0u);
            }
            oGraph.RemoveListener(&oListener, &oSActAtDetach::Hear);
            pData.reset();
            delete pRebuilt;
        }
}

// The remaster's attach tells the graph's listeners while the original
// stands: what they did to the original decides what it gets after (an
// original they removed, deleted or rebuilt gets neither the missing-model
// override nor the mark), and data they destroyed is answered false.
TEST_F(oCNodeDataTest, WhatTheGraphsListenersDoAtTheRemastersAttachLeavesTheOriginalAlone)
{
    enum class oEAct
    {
        Nothing,
        RemovesTheRemaster,
        RemovesTheOriginal,
        RemovesBoth,
        AddsAMesh,
        DeletesTheOriginalRemovesTheRemaster,
        RebuildsTheOriginalRemovesTheRemaster,
        DestroysTheData,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        std::uint32_t m_uObjects; // objects left in the data
        std::uint8_t m_bMissing;  // the node is marked as missing its remaster
        bool m_bOriginal;         // the original is left, with the missing-model override when marked
    };
    // The mark depends on what is left at the end: an original alone gets 1, while a remaster
    // alone, or no object at all, gets 0. Removing the original leaves 2 - 1 = 1 object, the
    // remaster, and so no mark.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, 2, 0, true},
        {"removes the remaster", oEAct::RemovesTheRemaster, 1, 1, true},
        {"removes the original", oEAct::RemovesTheOriginal, 1, 0, false},
        {"removes both", oEAct::RemovesBoth, 0, 0, false},
        {"adds a mesh", oEAct::AddsAMesh, 3, 0, true},
        {"deletes the original, removes the remaster", oEAct::DeletesTheOriginalRemovesTheRemaster, 0, 0, false},
        {"rebuilds the original in its storage, removes the remaster", oEAct::RebuildsTheOriginalRemovesTheRemaster, 0,
         0, false},
        {"destroys the data", oEAct::DestroysTheData, 0, 0, false},
    };
    // Different from the default of 100, so an object with this value can only have got it from
    // the call.
    constexpr float fDistance = 42.0f;
    // Declared outside the loop because objects of every case may point at it.
    oCMaterialOverride oMissing;
    oCGeometry* pOriginal = MakeGeometry(40);
    oCGeometry* pRemaster = MakeGeometry(40);
    oCGeometry* pAdded = MakeGeometry(1);
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        int iLegacy = 0;
        oCSceneGraph oGraph;
        auto pData = std::make_unique<oCQ1NodeAdditionnalData>(&iLegacy);
        ASSERT_TRUE(oGraph.AddNode(&pData->m_oNode));
        oCGraphic3dObject* pRebuilt = nullptr;
        oSActAtAttachOf oListener;
        // Set to the remaster's geometry so that the original's attach, which comes first, doesn't
        // use up the action.
        oListener.m_pGeometry = pRemaster;
        oListener.m_fnAct = [&] {
            // Looked up before the act, while the original is still listed; this gives the object
            // to delete or rebuild without going through RemoveMesh.
            oCGraphic3dObject* pFirst = pData->m_vObjects[std::size_t(pData->FindMesh(pOriginal))];
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::RemovesTheRemaster:
                pData->RemoveMesh(pRemaster);
                break;
            case oEAct::RemovesTheOriginal:
                pData->RemoveMesh(pOriginal);
                break;
            case oEAct::RemovesBoth:
                pData->RemoveMesh(pOriginal);
                pData->RemoveMesh(pRemaster);
                break;
            case oEAct::AddsAMesh:
                EXPECT_NE(pData->AddMesh(pAdded, 1), nullptr);
                break;
            case oEAct::DeletesTheOriginalRemovesTheRemaster:
                // The original's entry is left to the data, which then has to go through its lists
                // for the removal of the remaster.
                delete pFirst;
                pData->RemoveMesh(pRemaster);
                break;
            case oEAct::RebuildsTheOriginalRemovesTheRemaster:
                pFirst->~oCGraphic3dObject();
                pRebuilt = new (pFirst) oCGraphic3dObject();
                pData->RemoveMesh(pRemaster);
                break;
            case oEAct::DestroysTheData:
                pData.reset();
                break;
            }
        };
        oGraph.AddListener(&oListener, &oSActAtAttachOf::Hear);
        // Adds the original, then the remaster; the listener acts inside the second attach, before
        // the pair's distance and overrides are checked below.
        const bool bStands = pData->AddMeshPair(pOriginal, pRemaster, fDistance, &oMissing, nullptr);
        EXPECT_FALSE(oListener.m_fnAct) << "the listener was told";
        EXPECT_EQ(bStands, c.m_eAct != oEAct::DestroysTheData);
        EXPECT_EQ(pData == nullptr, c.m_eAct == oEAct::DestroysTheData);
        if (pData)
        {
            oCQ1NodeAdditionnalData& rData = *pData;
            // The lists are read directly from here on, so entries whose object was deleted or
            // rebuilt are dropped first.
            rData.ForgetDeletedObjects();
            EXPECT_EQ(rData.GetObjectCount(), c.m_uObjects);
            EXPECT_EQ(rData.m_bRemasterMissing, c.m_bMissing);
            // An original marked as missing its remaster has oMissing in slot 0 in place of its
            // own override, hence the second argument.
            ExpectListsInStep(rData, &oMissing);
            const int iOriginal = rData.FindMesh(pOriginal);
            EXPECT_EQ(iOriginal >= 0, c.m_bOriginal);
            // 32 of the 40 used slots when marked, and none at all when the remaster stands.
            if (iOriginal >= 0)
                EXPECT_EQ(CountSlots(*rData.m_vObjects[std::size_t(iOriginal)], &oMissing), c.m_bMissing ? 32u : 0u);
            // pAdded came in through the listener's own AddMesh and isn't part of the pair, so the
            // pair's distance isn't expected on it.
            for (const oCGraphic3dObject* pObject : rData.m_vObjects)
                if (pObject->GetGeometry() != pAdded)
                    EXPECT_EQ(pObject->m_fMaxDistance, fDistance);
            // The rebuilt object sits at the original's old address; an override written there
            // through an old pointer would be counted here.
            if (pRebuilt)
                EXPECT_EQ(CountSlots(*pRebuilt, &oMissing), 0u);
            rData.Detach();
            EXPECT_EQ(rData.GetObjectCount(), 0u);
            EXPECT_TRUE(rData.m_oNode.GetObjects().IsEmpty());
        }
        oGraph.RemoveListener(&oListener, &oSActAtAttachOf::Hear);
        pData.reset();
        delete pRebuilt;
    }
}

// A graph listener that adds a mesh of a new geometry at every detach
// would keep Detach's rounds going: past its rounds the data takes no new
// mesh (one error line), and Detach ends with every object deleted.
TEST_F(oCNodeDataTest, AHookThatAddsAMeshAtEveryDetachLetsDetachEnd)
{
    struct oSAddAtEveryDetach
    {
        static void Hear(void* a_pThis, const oSGraphObjectEvent& a_rEvent)
        {
            // Attaches stop at the first condition and don't raise m_uTold, so the counter holds
            // detaches only.
            auto* pThis = static_cast<oSAddAtEveryDetach*>(a_pThis);
            // The cap only lets a Detach that never refuses end here.
            if (!a_rEvent.m_uAttached && pThis->m_uTold++ < 1000)
                pThis->m_uAdded += pThis->m_pData->AddMesh(pThis->m_fnMake(), 1) != nullptr;
        }
        // Makes a new geometry at each call: the same one again could be refused as a duplicate,
        // which would hide whether Detach itself refuses.
        std::function<oCGeometry*()> m_fnMake;
        oCQ1NodeAdditionnalData* m_pData = nullptr;
        // Detaches heard, against meshes accepted in m_uAdded. The difference is the number of
        // AddMesh calls that were refused, as long as the cap isn't reached.
        std::uint32_t m_uTold = 0;
        std::uint32_t m_uAdded = 0;
    };
    int iLegacy = 0;
    oCSceneGraph oGraph;
    oCQ1NodeAdditionnalData oData(&iLegacy);
    ASSERT_TRUE(oGraph.AddNode(&oData.m_oNode));
    ASSERT_NE(oData.AddMesh(MakeGeometry(1), 0), nullptr);
    ASSERT_NE(oData.AddMesh(MakeGeometry(2), 1), nullptr);
    // Fills the first two members in order of declaration; both counters keep their 0.
    oSAddAtEveryDetach oHook{[this] { return MakeGeometry(1); }, &oData};
    oGraph.AddListener(&oHook, &oSAddAtEveryDetach::Hear);
    // Capture starts right before Detach, so the text holds what that call writes and nothing from
    // the setup.
    testing::internal::CaptureStderr();
    oData.Detach();
    const std::string sErr = testing::internal::GetCapturedStderr();
    oGraph.RemoveListener(&oHook, &oSAddAtEveryDetach::Hear);
    // Staying under the cap shows that Detach came to its end without help from the hook.
    EXPECT_LT(oHook.m_uTold, 1000u);
    // Meshes are still accepted in the first rounds; refusal comes only later.
    EXPECT_GT(oHook.m_uAdded, 0u);
    EXPECT_LT(oHook.m_uAdded, oHook.m_uTold) << "the last round took no new mesh";
    EXPECT_EQ(oData.GetObjectCount(), 0u);
    EXPECT_TRUE(oData.m_oNode.GetObjects().IsEmpty());
    // One line break means one message, however many meshes were refused.
    EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr;
    EXPECT_NE(sErr.find("kept adding meshes"), std::string::npos) << sErr;
    // Once the Detach is over the data takes meshes again.
    ASSERT_NE(oData.AddMesh(MakeGeometry(1), 0), nullptr);
    // The hook is no longer registered, so this Detach has nothing to add to its rounds.
    oData.Detach();
}

// An object deleted (or rebuilt in its storage) other than through
// RemoveMesh, by a listener told of another object's attach or detach, is
// forgotten by the lists at their next use, never touched or deleted again.
TEST_F(oCNodeDataTest, AnObjectDeletedElsewhereLeavesTheLists)
{
    enum class oEWhen
    {
        AtTheFirstsRemoval,
        AtANewMeshsAttach,
        AtTheFirstsDetachInDetach,
    };
    enum class oEUse
    {
        AddsItsMeshAgain,
        HidesIt,
        RemovesIt,
        SetsTheColour,
        Detaches,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEWhen m_eWhen;
        bool m_bRebuilds;       // the listener rebuilds the second object in its storage, else deletes it
        oEUse m_eUse;           // what is asked of the data next
        std::uint32_t m_uCount; // objects left after that
    };
    // Each case starts with two meshes. After the first's removal and the second's deletion 0 are
    // left, and adding the second's mesh again makes 1. With the new mesh attached instead, the
    // first and the new one make 2, or 3 once the second's mesh is added again.
    const oSCase aCases[] = {
        {"at the first's removal, then adds its mesh again", oEWhen::AtTheFirstsRemoval, false, oEUse::AddsItsMeshAgain, 1},
        {"at the first's removal, then hides it", oEWhen::AtTheFirstsRemoval, false, oEUse::HidesIt, 0},
        {"at the first's removal, then removes it", oEWhen::AtTheFirstsRemoval, false, oEUse::RemovesIt, 0},
        {"at the first's removal, then sets the colour", oEWhen::AtTheFirstsRemoval, false, oEUse::SetsTheColour, 0},
        {"at the first's removal, then detaches", oEWhen::AtTheFirstsRemoval, false, oEUse::Detaches, 0},
        {"rebuilt at the first's removal, then hides it", oEWhen::AtTheFirstsRemoval, true, oEUse::HidesIt, 0},
        {"at a new mesh's attach, then adds its mesh again", oEWhen::AtANewMeshsAttach, false, oEUse::AddsItsMeshAgain, 3},
        {"at a new mesh's attach, then removes it", oEWhen::AtANewMeshsAttach, false, oEUse::RemovesIt, 2},
        {"at a new mesh's attach, then sets the colour", oEWhen::AtANewMeshsAttach, false, oEUse::SetsTheColour, 2},
        {"rebuilt at a new mesh's attach, then removes it", oEWhen::AtANewMeshsAttach, true, oEUse::RemovesIt, 2},
        {"at the first's detach in Detach", oEWhen::AtTheFirstsDetachInDetach, false, oEUse::Detaches, 0},
        {"rebuilt at the first's detach in Detach", oEWhen::AtTheFirstsDetachInDetach, true, oEUse::Detaches, 0},
    };
    oCGeometry* pFirst = MakeGeometry(3);
    oCGeometry* pSecond = MakeGeometry(2);
    oCGeometry* pNew = MakeGeometry(1);
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        int iLegacy = 0;
        oCSceneGraph oGraph;
        auto pData = std::make_unique<oCQ1NodeAdditionnalData>(&iLegacy);
        ASSERT_TRUE(oGraph.AddNode(&pData->m_oNode));
        ASSERT_NE(pData->AddMesh(pFirst, 0), nullptr);
        // Kept so that the listener can end an object other than the one it is told of.
        oCGraphic3dObject* pSecondObject = pData->AddMesh(pSecond, 1);
        ASSERT_NE(pSecondObject, nullptr);
        oCGraphic3dObject* pRebuilt = nullptr;
        // The object of the event is ignored on purpose: the act always falls on the second mesh.
        const auto Act = [&](oI3dObject&) {
            if (c.m_bRebuilds)
            {
                pSecondObject->~oCGraphic3dObject();
                pRebuilt = new (pSecondObject) oCGraphic3dObject();
            }
            else
                delete pSecondObject;
        };
        // Both listeners are registered in every case, but only the one for the case's moment is
        // given the action.
        oSActAtDetach oAtDetach;
        oSActAtAttach oAtAttach;
        oGraph.AddListener(&oAtDetach, &oSActAtDetach::Hear);
        oGraph.AddListener(&oAtAttach, &oSActAtAttach::Hear);
        switch (c.m_eWhen)
        {
        case oEWhen::AtTheFirstsRemoval:
            oAtDetach.m_fnAct = Act;
            pData->RemoveMesh(pFirst);
            break;
        case oEWhen::AtANewMeshsAttach:
            oAtAttach.m_fnAct = Act;
            EXPECT_NE(pData->AddMesh(pNew, 1), nullptr);
            break;
        case oEWhen::AtTheFirstsDetachInDetach:
            // Nothing is called yet: the Detach in the next switch sets the action off, at the
            // detach of the first object.
            oAtDetach.m_fnAct = Act;
            break;
        }
        switch (c.m_eUse)
        {
        case oEUse::AddsItsMeshAgain:
            // A non-null answer shows that the dead object's entry no longer counts as holding the
            // geometry.
            EXPECT_NE(pData->AddMesh(pSecond, 1), nullptr);
            break;
        case oEUse::HidesIt:
            // True although the mesh is no longer held: the answer says that the data still
            // stands, not that the mesh was found.
            EXPECT_TRUE(pData->SetMeshVisible(pSecond, false));
            break;
        case oEUse::RemovesIt:
            pData->RemoveMesh(pSecond);
            break;
        case oEUse::SetsTheColour:
            // Names no mesh, so it concerns every entry; the dead object's entry must be gone
            // before its object would be reached.
            pData->SetColour({0.5f, 0.5f, 0.5f, 1.0f});
            break;
        case oEUse::Detaches:
            pData->Detach();
            break;
        }
        EXPECT_FALSE(oAtDetach.m_fnAct || oAtAttach.m_fnAct) << "the listener was told";
        // Both leave the graph before the final Detach, which is then heard by neither.
        oGraph.RemoveListener(&oAtDetach, &oSActAtDetach::Hear);
        oGraph.RemoveListener(&oAtAttach, &oSActAtAttach::Hear);
        oCQ1NodeAdditionnalData& rData = *pData;
        EXPECT_EQ(rData.GetObjectCount(), c.m_uCount);
        ExpectListsInStep(rData);
        for (const oCGraphic3dObject* pObject : rData.m_vObjects)
            EXPECT_EQ(pObject->GetNode(), &rData.m_oNode);
        rData.Detach();
        EXPECT_EQ(rData.GetObjectCount(), 0u);
        EXPECT_TRUE(rData.m_oNode.GetObjects().IsEmpty());
        pData.reset();
        // Neither Detach nor the data's destruction may have deleted it, so this is its one
        // deletion.
        delete pRebuilt;
    }
}

// Showing or hiding a mesh tells the graph's listeners of the attach or
// detach: what they did decides the flag (read from the object, found again
// by its entry), an entry they took out gets none, and data they destroyed
// is answered false.
TEST_F(oCNodeDataTest, WhatTheGraphsListenersDoAtAShowOrHideLeavesTheFlagsTrue)
{
    using oEAct = oEMeshAct;
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        std::uint32_t m_uLeft; // objects left
        bool m_bHeld;          // the data still holds the mesh shown or hidden
    };
    // Starting from two meshes, hiding or showing alone keeps both. An object deleted or rebuilt
    // counts as no longer held, just like a mesh removed, which leaves only the other one.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, 2, true},
        {"removes the other mesh", oEAct::RemovesTheOtherMesh, 1, true},
        {"removes the mesh", oEAct::RemovesTheMesh, 1, false},
        {"adds a mesh", oEAct::AddsAMesh, 3, true},
        {"deletes the object", oEAct::DeletesTheObject, 1, false},
        {"rebuilds the object in its storage", oEAct::RebuildsTheObject, 1, false},
        {"destroys the data", oEAct::DestroysTheData, 0, false},
    };
    // The other mesh is added first and takes index 0, the shown one index 1. When the listener
    // removes the other, the shown mesh moves to index 0 during the call, so its flag can't be
    // written at the index found before.
    oCGeometry* pOther = MakeGeometry(3);
    oCGeometry* pShown = MakeGeometry(2);
    oCGeometry* pAdded = MakeGeometry(1);
    for (const bool bShow : {false, true})
        for (const oSCase& c : aCases)
        {
            SCOPED_TRACE(std::string(bShow ? "shows: " : "hides: ") + c.m_pWhat);
            int iLegacy = 0;
            oCSceneGraph oGraph;
            auto pData = std::make_unique<oCQ1NodeAdditionnalData>(&iLegacy);
            ASSERT_TRUE(oGraph.AddNode(&pData->m_oNode));
            ASSERT_NE(pData->AddMesh(pOther, 0), nullptr);
            ASSERT_NE(pData->AddMesh(pShown, 1), nullptr);
            // A new mesh is on the node, so it is hidden first to give the show something to
            // attach. No listener is registered yet and the action isn't used up.
            if (bShow)
                ASSERT_TRUE(pData->SetMeshVisible(pShown, false));
            oCGraphic3dObject* pRebuilt = nullptr;
            const auto Act = [&](oI3dObject& a_rObject) {
                if (oCGraphic3dObject* pObject = DoMeshAct(c.m_eAct, pData, a_rObject, pShown, pOther, pAdded))
                    pRebuilt = pObject;
            };
            // Only the listener for the expected event is given the action: the attach for a show,
            // the detach for a hide. An event of the other kind would leave the action in place
            // and fail the check after the call.
            oSActAtDetach oAtDetach;
            oSActAtAttach oAtAttach;
            (bShow ? oAtAttach.m_fnAct : oAtDetach.m_fnAct) = Act;
            oGraph.AddListener(&oAtDetach, &oSActAtDetach::Hear);
            oGraph.AddListener(&oAtAttach, &oSActAtAttach::Hear);
            // The answer tells whether the data survived the call; it stays true when the mesh
            // itself was taken out.
            const bool bStands = pData->SetMeshVisible(pShown, bShow);
            EXPECT_FALSE(oAtDetach.m_fnAct || oAtAttach.m_fnAct) << "the listener was told";
            oGraph.RemoveListener(&oAtDetach, &oSActAtDetach::Hear);
            oGraph.RemoveListener(&oAtAttach, &oSActAtAttach::Hear);
            EXPECT_EQ(bStands, c.m_eAct != oEAct::DestroysTheData);
            EXPECT_EQ(pData == nullptr, c.m_eAct == oEAct::DestroysTheData);
            if (pData)
            {
                oCQ1NodeAdditionnalData& rData = *pData;
                EXPECT_EQ(rData.GetObjectCount(), c.m_uLeft);
                ExpectListsInStep(rData);
                // Checked for all the entries, so a flag written to a neighbour's place is caught
                // as well.
                for (std::size_t i = 0; i < rData.m_vObjects.size(); ++i)
                    EXPECT_EQ(bool(rData.m_vVisible[i]), rData.m_vObjects[i]->GetNode() == &rData.m_oNode);
                const int iShown = rData.FindMesh(pShown);
                EXPECT_EQ(iShown >= 0, c.m_bHeld);
                // A mesh still held must have ended in the state asked for, whatever happened to
                // the other entries.
                if (iShown >= 0)
                    EXPECT_EQ(bool(rData.m_vVisible[std::size_t(iShown)]), bShow);
                rData.Detach();
                EXPECT_EQ(rData.GetObjectCount(), 0u);
                EXPECT_TRUE(rData.m_oNode.GetObjects().IsEmpty());
            }
            pData.reset();
            delete pRebuilt;
        }
}
