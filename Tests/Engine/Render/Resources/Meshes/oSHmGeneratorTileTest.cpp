#include "Engine/Render/Resources/Meshes/oSHmGeneratorTile.h"

#include "Common/Kernel/Memory/oIRefCountOwner.h"

#include <gtest/gtest.h>

namespace
{
// A shared object whose owner counts the hand-backs at zero.
struct oSTileSharedOwner : oIRefCountOwner
{
    void OnNoReference(oCRefCountObject*) override { ++m_uDisposed; }
    uint32_t m_uDisposed = 0;
};

struct oSTileResources
{
    oSTileResources() { m_oShared.SetOwner(&m_oOwner); }
    void Fill(oSHmGeneratorTile& a_rTile)
    {
        a_rTile.m_pFirstResource.Assign(&m_oFirst);
        a_rTile.m_pMesh.Assign(&m_oMesh);
        a_rTile.m_pGeometry.Assign(&m_oGeometry);
        a_rTile.m_pShared.Assign(&m_oShared);
    }
    std::vector<int32_t> Counts() const
    {
        return {m_oFirst.GetRefCount(), m_oMesh.GetRefCount(), m_oGeometry.GetRefCount(), m_oShared.GetRefCount()};
    }
    oSTileSharedOwner m_oOwner;
    oCGeometry m_oFirst;
    oCMeshBuffer m_oMesh;
    oCGeometry m_oGeometry;
    oCRefCountObject m_oShared;
};
} // namespace

TEST(HmGeneratorTile, CountsFollowTheTilesThatHoldTheResources)
{
    oSTileResources oRes;
    {
        // Built and destroyed without being filled: nothing to release.
        oSHmGeneratorTile oEmpty;
        EXPECT_EQ(oEmpty.m_iSamplesX + oEmpty.m_iFirstSampleY, 0);
        EXPECT_EQ(oEmpty.m_fWorldWidth, 0.0f);
        EXPECT_EQ(oEmpty.m_pShared.Get(), nullptr);
    }
    EXPECT_EQ(oRes.m_oOwner.m_uDisposed, 0u);

    auto* pFirst = new oSHmGeneratorTile;
    auto* pSecond = new oSHmGeneratorTile;
    oRes.Fill(*pFirst);
    pFirst->m_iSamplesX = 33;
    pFirst->m_fWorldHeight = 12.5f;
    pFirst->m_oNode.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    pFirst->m_oObject.m_fMaxDistance = 80.0f;
    EXPECT_EQ(oRes.Counts(), (std::vector<int32_t>{1, 1, 1, 1}));

    // A tile copied onto itself changes no count.
    oSHmGeneratorTile& rSame = *pFirst;
    *pFirst = rSame;
    EXPECT_EQ(oRes.Counts(), (std::vector<int32_t>{1, 1, 1, 1}));
    // A copy takes one count more of each, the values and the settings.
    *pSecond = *pFirst;
    EXPECT_EQ(oRes.Counts(), (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(pSecond->m_iSamplesX, 33);
    EXPECT_EQ(pSecond->m_fWorldHeight, 12.5f);
    EXPECT_EQ(pSecond->m_oNode.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pSecond->m_oObject.m_fMaxDistance, 80.0f);
    EXPECT_EQ(pSecond->m_oNode.GetParent(), nullptr);

    // The shared object lives while one tile still holds it.
    delete pFirst;
    EXPECT_EQ(oRes.Counts(), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(oRes.m_oOwner.m_uDisposed, 0u);
    delete pSecond;
    EXPECT_EQ(oRes.Counts(), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(oRes.m_oOwner.m_uDisposed, 1u);
}

TEST(HmGeneratorTile, GeneratorCutsSamplesIntoLinkedTilesAndUnlinksThem)
{
    oC3dRootNode oRoot(nullptr);
    oIHmGeneratorTiledGeometry oGenerator;
    // 7 x 5 samples in tiles of 3: three columns, two rows; inner tiles take
    // one sample more, the last column and row what is left.
    ASSERT_EQ(oGenerator.BuildTiles(7, 5, 3, 2.0f, &oRoot), 6u);
    struct oSExpected
    {
        int32_t m_aiHeader[4];
        float m_afWorld[4];
    };
    const oSExpected aExpected[] = {
        {{0, 0, 4, 4}, {0, 0, 8, 8}},  {{3, 0, 4, 4}, {6, 0, 8, 8}},  {{6, 0, 1, 4}, {12, 0, 2, 8}},
        {{0, 3, 4, 2}, {0, 6, 8, 4}},  {{3, 3, 4, 2}, {6, 6, 8, 4}},  {{6, 3, 1, 2}, {12, 6, 2, 4}},
    };
    for (uint32_t i = 0; i < 6; ++i)
    {
        const oSHmGeneratorTile& rTile = oGenerator.GetTiles()[i];
        EXPECT_EQ(rTile.m_iFirstSampleX, aExpected[i].m_aiHeader[0]) << i;
        EXPECT_EQ(rTile.m_iFirstSampleY, aExpected[i].m_aiHeader[1]) << i;
        EXPECT_EQ(rTile.m_iSamplesX, aExpected[i].m_aiHeader[2]) << i;
        EXPECT_EQ(rTile.m_iSamplesY, aExpected[i].m_aiHeader[3]) << i;
        EXPECT_EQ(rTile.m_fWorldX, aExpected[i].m_afWorld[0]) << i;
        EXPECT_EQ(rTile.m_fWorldY, aExpected[i].m_afWorld[1]) << i;
        EXPECT_EQ(rTile.m_fWorldWidth, aExpected[i].m_afWorld[2]) << i;
        EXPECT_EQ(rTile.m_fWorldHeight, aExpected[i].m_afWorld[3]) << i;
        EXPECT_EQ(rTile.m_oNode.GetParent(), &oRoot) << i;
        EXPECT_EQ(rTile.m_oObject.GetNode(), &rTile.m_oNode) << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&rTile) % 16, 0u);
    }
    EXPECT_EQ(oRoot.GetChildren().m_uCount, 6u);

    // A copy of the vector holds unattached tiles with one more count.
    oSTileResources oRes;
    oRes.Fill(oGenerator.GetTiles()[0]);
    {
        oCTVector<oSHmGeneratorTile> vCopy;
        vCopy = oGenerator.GetTiles();
        ASSERT_EQ(vCopy.Count(), 6u);
        EXPECT_EQ(vCopy[5].m_iSamplesX, 1);
        EXPECT_EQ(vCopy[0].m_oNode.GetParent(), nullptr);
        EXPECT_EQ(vCopy[0].m_oObject.GetNode(), nullptr);
        EXPECT_EQ(oRes.Counts(), (std::vector<int32_t>{2, 2, 2, 2}));
    }
    EXPECT_EQ(oRes.Counts(), (std::vector<int32_t>{1, 1, 1, 1}));

    // Rebuilding and destroying unlink every tile before it goes.
    EXPECT_EQ(oGenerator.BuildTiles(2, 2, 8, 1.0f, &oRoot), 1u);
    EXPECT_EQ(oRes.m_oOwner.m_uDisposed, 1u);
    EXPECT_EQ(oGenerator.GetTiles()[0].m_iSamplesX, 2);
    EXPECT_EQ(oRoot.GetChildren().m_uCount, 1u);
    oGenerator.DestroyTiles();
    EXPECT_EQ(oRoot.GetChildren().m_uCount, 0u);
    // Counts and sizes that make no grid build nothing.
    EXPECT_EQ(oGenerator.BuildTiles(0, 5, 3, 1.0f, &oRoot), 0u);
    EXPECT_EQ(oGenerator.BuildTiles(5, 5, 0, 1.0f, &oRoot), 0u);
    EXPECT_EQ(oGenerator.BuildTiles(5, 5, 3, 0.0f, &oRoot), 0u);
    EXPECT_EQ(oGenerator.BuildTiles(1 << 20, 1 << 20, 1, 1.0f, &oRoot), 0u);
}
