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
    void SetUp() override { oSResourceManager::Get().Start(); }
    void TearDown() override
    {
        m_vpGeometries.clear();
        oReleaseMeshResourceLibraries();
    }
    oCGeometry* MakeGeometry(std::uint32_t a_uSubMeshes)
    {
        m_vpGeometries.push_back(oNewDynamicResource(oCGeometry::GetLibrary(), 0));
        for (std::uint32_t i = 0; i < a_uSubMeshes; ++i)
            m_vpGeometries.back()->AddMesh(nullptr);
        return m_vpGeometries.back().Get();
    }
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
};

std::uint32_t SubMeshSlotsOf(const oCGraphic3dObject& a_rObject)
{
    return std::min<std::uint32_t>(a_rObject.GetGeometry()->m_vpMeshes.Count(), oSMaterialOverrideTable::PartCount);
}

std::uint32_t CountSlots(const oCGraphic3dObject& a_rObject, const oCMaterialOverride* a_pOverride)
{
    std::uint32_t uCount = 0;
    for (const oCMaterialOverride* p : a_rObject.m_oOverrides.m_apOverrides)
        uCount += p == a_pOverride;
    return uCount;
}
} // namespace

TEST_F(oCNodeDataTest, AGeometryIsAddedOnceWithAnOverridePerSubMeshSlot)
{
    int iLegacy = 0;
    oCQ1NodeAdditionnalData oData(&iLegacy);
    oCGeometry* pSmall = MakeGeometry(3);
    // More sub-meshes than the object's 140 override slots: the rest get none.
    oCGeometry* pLarge = MakeGeometry(150);
    oCGraphic3dObject* pObject = oData.AddMesh(pSmall, 0);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(oData.AddMesh(pSmall, 1), nullptr);
    EXPECT_EQ(oData.AddMesh(nullptr, 1), nullptr);
    oCGraphic3dObject* pLargeObject = oData.AddMesh(pLarge, 1);
    ASSERT_NE(pLargeObject, nullptr);
    EXPECT_EQ(oData.GetObjectCount(), 2u);
    EXPECT_EQ(oData.m_vLooks, (std::vector<int>{0, 1}));
    EXPECT_EQ(CountSlots(*pObject, nullptr), oSMaterialOverrideTable::PartCount - 3);
    EXPECT_EQ(pObject->m_oOverrides.m_apOverrides[2], &oData.m_vSubMeshOverrides[0][2]);
    EXPECT_EQ(CountSlots(*pLargeObject, nullptr), 0u);
    EXPECT_EQ(pObject->GetNode(), &oData.m_oNode);

    oData.SetMeshVisible(pSmall, false);
    EXPECT_EQ(pObject->GetNode(), nullptr);
    oData.SetMeshVisible(pSmall, true);
    EXPECT_EQ(pObject->GetNode(), &oData.m_oNode);
    oData.RemoveMesh(pSmall);
    EXPECT_EQ(oData.GetObjectCount(), 1u);
    EXPECT_EQ(oData.FindMesh(pLarge), 0);
    oData.Detach();
    EXPECT_EQ(oData.GetObjectCount(), 0u);
    EXPECT_TRUE(oData.m_oNode.GetObjects().IsEmpty());
}

TEST_F(oCNodeDataTest, BothLooksOfAModelGetTheirDistanceAndMaterials)
{
    oCMaterialOverride oMissing;
    oCMaterialOverride oExtra;
    struct oSCase
    {
        const char* m_pName;
        bool m_bOriginal;
        bool m_bRemaster;
        oCMaterialOverride* m_pExtra;
        std::uint32_t m_uObjects;
        std::uint8_t m_bMissing;
    };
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
        oData.AddMeshPair(pOriginal, pRemaster, oCQ1NodeAdditionnalData::DefaultViewDistance, &oMissing, rCase.m_pExtra);
        ASSERT_EQ(oData.GetObjectCount(), rCase.m_uObjects) << rCase.m_pName;
        EXPECT_EQ(oData.m_bRemasterMissing, rCase.m_bMissing) << rCase.m_pName;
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
    auto* pBranch = new oCQ1NodeAdditionnalData(&aiLegacy[1]);
    oCQ1LeafAdditionnalData oLeaf(&aiLegacy[2]);
    ASSERT_TRUE(oRoot.m_oNode.AddChild(&pBranch->m_oNode));
    ASSERT_TRUE(pBranch->m_oNode.AddChild(&oLeaf.m_oNode));
    pBranch->AddMesh(MakeGeometry(1), 0);
    EXPECT_GT(pBranch->m_uSerial, oRoot.m_uSerial);
    pBranch->Detach();
    EXPECT_TRUE(oRoot.m_oNode.GetChildren().IsEmpty());
    EXPECT_EQ(pBranch->m_oNode.GetParent(), nullptr);
    EXPECT_EQ(oLeaf.m_oNode.GetParent(), nullptr);
    // The branch's data goes without deleting the leaf's node.
    ASSERT_TRUE(pBranch->m_oNode.AddChild(&oLeaf.m_oNode));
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
    pSkeleton->AddBone(oCString("root"));
    pSkinned->m_pSkeleton.Assign(pSkeleton.Get());
    oCGeometry* pRigid = MakeGeometry(1);
    oCQ1AnimNodeAdditionnalData oAnimated(&iLegacy);
    oCQ1NodeAdditionnalData oPlain(&iLegacy);
    const struct
    {
        oCQ1NodeAdditionnalData* m_pData;
        oCGeometry* m_pGeometry;
        bool m_bSkinned;
    } aoCases[] = {{&oAnimated, pSkinned, true}, {&oAnimated, pRigid, false}, {&oPlain, pSkinned, false}};
    for (const auto& rCase : aoCases)
    {
        oCGraphic3dObject* pObject = rCase.m_pData->AddMesh(rCase.m_pGeometry, 1);
        ASSERT_NE(pObject, nullptr);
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
    oCGeometry* pGeometry = MakeGeometry(3);
    oCGeometry* pOther = MakeGeometry(2);
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        int iLegacy = 0;
        oCSceneGraph oGraph;
        auto pData = std::make_unique<oCQ1NodeAdditionnalData>(&iLegacy);
        ASSERT_TRUE(oGraph.AddNode(&pData->m_oNode));
        oCGraphic3dObject* pRebuilt = nullptr;
        oSActAtAttach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject) {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::TakesTheNodeOut:
                EXPECT_TRUE(pData->m_oNode.RemoveFromParent());
                break;
            case oEAct::TakesTheObjectOff:
                EXPECT_TRUE(pData->m_oNode.DetachObject(&a_rObject));
                break;
            case oEAct::AddsAnotherMesh:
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
                EXPECT_EQ(rData.m_vColorParams[i].size(), SubMeshSlotsOf(rObject));
                EXPECT_EQ(rData.m_vLooks[i], rObject.GetGeometry() == pGeometry ? 0 : 1);
                EXPECT_EQ(bool(rData.m_vVisible[i]), rObject.GetNode() == &rData.m_oNode);
            }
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
        oGraph.RemoveListener(&oListener, &oSActAtAttach::Hear);
        pData.reset();
        delete pRebuilt;
    }
}

TEST_F(oCNodeDataTest, WhatTheGraphsListenersDoAtAMeshsDetachLeavesTheListsInStep)
{
    enum class oEAct
    {
        Nothing,
        RemovesTheOtherMesh,
        RemovesTheMesh,
        AddsAMesh,
        DeletesTheObject,
        RebuildsTheObject,
        DestroysTheData,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        std::uint32_t m_uLeft; // objects left after RemoveMesh of the first
    };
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
    for (const bool bWhole : {false, true})
        for (const oSCase& c : aCases)
        {
            SCOPED_TRACE(std::string(bWhole ? "Detach: " : "RemoveMesh: ") + c.m_pWhat);
            int iLegacy = 0;
            oCSceneGraph oGraph;
            auto pData = std::make_unique<oCQ1NodeAdditionnalData>(&iLegacy);
            ASSERT_TRUE(oGraph.AddNode(&pData->m_oNode));
            ASSERT_NE(pData->AddMesh(pFirst, 0), nullptr);
            ASSERT_NE(pData->AddMesh(pSecond, 1), nullptr);
            oCGraphic3dObject* pRebuilt = nullptr;
            const oI3dObject* pTold = nullptr;
            oSActAtDetach oListener;
            oListener.m_fnAct = [&](oI3dObject& a_rObject) {
                pTold = &a_rObject;
                switch (c.m_eAct)
                {
                case oEAct::Nothing:
                    break;
                case oEAct::RemovesTheOtherMesh:
                    pData->RemoveMesh(pSecond);
                    break;
                case oEAct::RemovesTheMesh:
                    pData->RemoveMesh(pFirst);
                    break;
                case oEAct::AddsAMesh:
                    EXPECT_NE(pData->AddMesh(pAdded, 1), nullptr);
                    break;
                case oEAct::DeletesTheObject:
                    delete &a_rObject;
                    break;
                case oEAct::RebuildsTheObject: {
                    auto* pObject = static_cast<oCGraphic3dObject*>(&a_rObject);
                    pObject->~oCGraphic3dObject();
                    pRebuilt = new (pObject) oCGraphic3dObject();
                    break;
                }
                case oEAct::DestroysTheData:
                    pData.reset();
                    break;
                }
            };
            const oI3dObject* pFirstObject = pData->m_vObjects[0];
            oGraph.AddListener(&oListener, &oSActAtDetach::Hear);
            if (bWhole)
                pData->Detach();
            else
                pData->RemoveMesh(pFirst);
            EXPECT_FALSE(oListener.m_fnAct) << "the listener was told";
            EXPECT_EQ(pTold, pFirstObject);
            EXPECT_EQ(pData == nullptr, c.m_eAct == oEAct::DestroysTheData);
            if (pData)
            {
                oCQ1NodeAdditionnalData& rData = *pData;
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
                rData.Detach();
                EXPECT_EQ(rData.GetObjectCount(), 0u);
            }
            oGraph.RemoveListener(&oListener, &oSActAtDetach::Hear);
            pData.reset();
            delete pRebuilt;
        }
}
