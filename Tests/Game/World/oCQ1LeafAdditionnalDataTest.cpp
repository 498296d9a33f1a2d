#include "Game/World/oCQ1LeafAdditionnalData.h"

#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Resources/oILibrary.h"

#include <gtest/gtest.h>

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
