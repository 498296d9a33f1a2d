#include "../KSceneTestHelpers.h"

#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Tools/LegacyRecords/oLegacyFxObjectRecords.h"

#include <cmath>
#include <limits>

namespace
{
// The graphics library with material effects; a level of the root and a
// sky "Sky" (11, 25) over an n x n grid geometry whose material carries a
// texture-transform effect (given after the load, then prepared again).
class CSkyNodeFxTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_bStarted = GfxEngineInit(nullptr) && SceneTestAttach() && GfxMatFXAttach() && GfxEngineOpen(&m_iWindow)
                     && GfxEngineStart();
        ASSERT_TRUE(m_bStarted);
        KGetSceneGameLayer() = KSceneGameLayer{};
        KSceneFrameCounter() = 1;
    }
    // Loads the sky; a_bTransform gives its material the effect.
    CSkyNodeFx* LoadSky(const oSLegacySkyRecord& a_rSky, int a_iGridVertices, bool a_bTransform = true)
    {
        oSLegacyGeometryRecord oGeometry;
        oGeometry.m_vAtomics = {oGfxSkyGridAtomic(a_iGridVertices)};
        oSLegacySkyRecord oSky = a_rSky;
        oSky.m_oLeaf = KSceneLeaf(oLegacyRef(11, 1), oLegacyNoRef, oSky.m_oLeaf.m_uFlags);
        oSky.m_uGeometry = oLegacyRef(10, 1);
        oSky.m_sName = "Sky";
        if (LoadLevel({{10, 1, 1, 2, 0, {oLegacyGeometryData(oGeometry)}},
                       {11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 25))}},
                       {11, 25, 1, 2, 0, {oLegacySkyData(oSky)}}})
            != 1)
            return nullptr;
        auto* pSky = Object<CSkyNodeFx>(11, 25);
        if (pSky && a_bTransform)
        {
            GfxMatFXMaterialSetEffects(Shape(pSky)->m_oMaterials.m_ppMaterials[0], GfxMatFXUVTransform);
            pSky->Prepare(0);
        }
        return pSky;
    }
    static VoRovorive* Shape(const CSkyNodeFx* a_pSky) { return a_pSky->m_pGeometries->GetAtomic()->m_pGeometry; }
    static GfxVector3 Vertex(const CSkyNodeFx* a_pSky, int a_iVertex)
    {
        return Shape(a_pSky)->m_pMorphTargets[0].m_pVertices[a_iVertex];
    }
    // A camera at the origin looking down +z, far 100, a 90-degree view
    // (window 1 x 1).
    static CSSkyView StraightView()
    {
        CSSkyView o;
        o.m_fFar = 100.0f;
        return o;
    }
    // The view turned about y by the angle (radians).
    static CSSkyView TurnedView(float a_fAngle)
    {
        CSSkyView o = StraightView();
        o.m_vAt = GfxVector3{std::sin(a_fAngle), 0.0f, std::cos(a_fAngle)};
        o.m_vRight = GfxVector3{std::cos(a_fAngle), 0.0f, -std::sin(a_fAngle)};
        return o;
    }
};

void ExpectNear(const GfxVector3& a_rExpected, const GfxVector3& a_rV, float a_fTolerance = 1e-3f)
{
    EXPECT_NEAR(a_rExpected.x, a_rV.x, a_fTolerance);
    EXPECT_NEAR(a_rExpected.y, a_rV.y, a_fTolerance);
    EXPECT_NEAR(a_rExpected.z, a_rV.z, a_fTolerance);
}
} // namespace

TEST_F(CSkyNodeFxTest, LoadsItsFieldsAndGivesTheMaterialItsTwoMatrices)
{
    oSLegacySkyRecord oRecord;
    oRecord.m_fDistanceFactor = 0.5f;
    oRecord.m_fDriftSpeed = 2.0f;
    oRecord.m_fLayerRatio = 3.0f;
    oRecord.m_fHorizonFactor = 4.0f;
    oRecord.m_auColour[2] = 7;
    oRecord.m_uGridSize = 4;
    CSkyNodeFx* pSky = LoadSky(oRecord, 4);
    ASSERT_NE(nullptr, pSky);
    EXPECT_EQ(0.5f, pSky->m_fDistanceFactor);
    EXPECT_EQ(2.0f, pSky->m_fDriftSpeed);
    EXPECT_EQ(3.0f, pSky->m_fLayerRatio);
    EXPECT_EQ(4.0f, pSky->m_fHorizonFactor);
    EXPECT_EQ(7, pSky->m_oVertexColour.m_uBlue);
    EXPECT_EQ(4, pSky->GetGridSize());
    EXPECT_EQ(1.0f, pSky->m_fSpeedMultiplier);
    EXPECT_FALSE(pSky->UsesEngineFx());
    const GfxMatrix* pBase = nullptr;
    const GfxMatrix* pDual = nullptr;
    GfxMatFXGetUVTransforms(Shape(pSky)->m_oMaterials.m_ppMaterials[0], &pBase, &pDual);
    EXPECT_EQ(pSky->GetLayerMatrix(0), pBase);
    EXPECT_EQ(pSky->GetLayerMatrix(1), pDual);
    EXPECT_TRUE(pSky->IsUsable());
    // A record cut inside its grid size fails the load.
    std::vector<std::uint8_t> vCut = oLegacySkyData(oRecord);
    vCut.pop_back();
    EXPECT_NE(1, LoadLevel({{11, 25, 1, 2, 0, {vCut}}}));
}

TEST_F(CSkyNodeFxTest, SkiesThatCannotScrollAreLeftAsTheyAre)
{
    struct SCase
    {
        const char* m_pName;
        std::uint8_t m_uGridSize;
        int m_iVertices;
        bool m_bTransform;
    };
    const SCase aCases[] = {
        {"no texture transform", 4, 4, false},
        {"grid of 1", 1, 4, true},
        {"grid of 0", 0, 4, true},
        // A grid larger than its geometry would write past the vertices.
        {"grid larger than the geometry", 5, 4, true},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSLegacySkyRecord oRecord;
        oRecord.m_uGridSize = r.m_uGridSize;
        oRecord.m_fDriftSpeed = 1.0f;
        CSkyNodeFx* pSky = LoadSky(oRecord, r.m_iVertices, r.m_bTransform);
        ASSERT_NE(nullptr, pSky);
        EXPECT_FALSE(pSky->IsUsable());
        pSky->ScrollLayers(TurnedView(0.3f), 0.05f);
        EXPECT_EQ(0.0f, pSky->GetLayerU(0));
        ExpectNear({0, 0, 0}, Vertex(pSky, 0));
    }
}

TEST_F(CSkyNodeFxTest, TurningMovesBothLayersByTheAngleAndTimeDriftsLayerTwoByTheRatio)
{
    oSLegacySkyRecord oRecord;
    oRecord.m_uGridSize = 2;
    CSkyNodeFx* pSky = LoadSky(oRecord, 2);
    ASSERT_NE(nullptr, pSky);
    // A camera turning at 0.1 radians a frame, no drift.
    pSky->ScrollLayers(TurnedView(0.0f), 0.05f);
    const float fU0 = pSky->GetLayerU(0);
    for (int i = 1; i <= 3; ++i)
    {
        pSky->ScrollLayers(TurnedView(0.1f * float(i)), 0.05f);
        EXPECT_NEAR(std::fabs(fU0 - pSky->GetLayerU(0)), 0.1f * float(i), 1e-4f) << i;
        EXPECT_EQ(pSky->GetLayerU(0), pSky->GetLayerU(1));
    }
    // Looking down +x (no turn from the starting heading): layer 1 drifts
    // by speed x step, layer 2 by the ratio of that; offsets wrap into -1 to
    // 1 (1.2 to 0.2, -1.5 to -0.5); drifts too large to keep a fraction, or
    // not numbers, start again at 0 instead of wrapping for ever.
    struct SCase
    {
        float m_fDrift;
        float m_fRatio;
        float m_fU1;
        float m_fU2;
    };
    const SCase aCases[] = {{4.0f, 0.5f, 0.2f, 0.1f},
                            {24.0f, -1.25f, 0.2f, -0.5f},
                            {1e30f, 1.0f, 0.0f, 0.0f},
                            {std::numeric_limits<float>::infinity(), 1.0f, 0.0f, 0.0f}};
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_fDrift);
        pSky = LoadSky(oRecord, 2);
        ASSERT_NE(nullptr, pSky);
        pSky->m_fDriftSpeed = r.m_fDrift;
        pSky->m_fLayerRatio = r.m_fRatio;
        pSky->ScrollLayers(TurnedView(std::asin(1.0f)), 0.05f);
        EXPECT_NEAR(r.m_fU1, pSky->GetLayerU(0), 1e-4f);
        EXPECT_NEAR(r.m_fU2, pSky->GetLayerU(1), 1e-4f);
        for (int iLayer = 0; iLayer < 2; ++iLayer)
        {
            EXPECT_LE(std::fabs(pSky->GetLayerV(iLayer)), 1.0f);
            // The layer's matrix: the view's scale (1 / 90 degrees in
            // radians) and the offsets.
            const GfxMatrix* pMatrix = pSky->GetLayerMatrix(iLayer);
            EXPECT_NEAR(1.0f / (90.0f * 0.01745329f), pMatrix->m_vRight.x, 1e-4f);
            EXPECT_EQ(pMatrix->m_vRight.x, pMatrix->m_vAt.z);
            EXPECT_EQ(0.0f, pMatrix->m_vRight.y);
            EXPECT_EQ(2u, pMatrix->m_uFlags);
            EXPECT_EQ(pSky->GetLayerU(iLayer), pMatrix->m_vPos.x);
            EXPECT_EQ(pSky->GetLayerV(iLayer), pMatrix->m_vPos.y);
        }
    }
}

TEST_F(CSkyNodeFxTest, TheGridCoversTheViewOrSitsOnTheHorizon)
{
    oSLegacySkyRecord oRecord;
    oRecord.m_uGridSize = 3;
    oRecord.m_fDistanceFactor = 0.5f;
    oRecord.m_oLeaf.m_uFlags = CSkyNodeFx::FlagWholeView | CSkyNodeFx::FlagWriteColours;
    oRecord.m_auColour[0] = 9;
    CSkyNodeFx* pSky = LoadSky(oRecord, 3);
    ASSERT_NE(nullptr, pSky);
    // The whole view: at half the far distance, corners 50 out; row 0 from
    // the top right to the top left, row 2 along the bottom.
    pSky->ScrollLayers(StraightView(), 0.05f);
    ExpectNear({50, 50, 50}, Vertex(pSky, 0));
    ExpectNear({0, 50, 50}, Vertex(pSky, 1));
    ExpectNear({-50, 50, 50}, Vertex(pSky, 2));
    ExpectNear({0, 0, 50}, Vertex(pSky, 4));
    ExpectNear({50, -50, 50}, Vertex(pSky, 6));
    ExpectNear({-50, -50, 50}, Vertex(pSky, 8));
    // Both coordinate sets: the direction's right and up parts.
    for (int iSet = 0; iSet < 2; ++iSet)
    {
        EXPECT_NEAR(1.0f / std::sqrt(3.0f), Shape(pSky)->m_apTexCoords[iSet][0].m_fU, 1e-5f);
        EXPECT_NEAR(-1.0f / std::sqrt(3.0f), Shape(pSky)->m_apTexCoords[iSet][8].m_fV, 1e-5f);
        EXPECT_EQ(0.0f, Shape(pSky)->m_apTexCoords[iSet][4].m_fU);
    }
    // The vertex colours are written once.
    EXPECT_EQ(9, Shape(pSky)->m_pPreLit[8].m_uRed);
    EXPECT_FALSE(pSky->m_uFlags & CSkyNodeFx::FlagWriteColours);
    Shape(pSky)->m_pPreLit[8].m_uRed = 1;
    pSky->ScrollLayers(StraightView(), 0.05f);
    EXPECT_EQ(1, Shape(pSky)->m_pPreLit[8].m_uRed);

    // Without the whole-view bit a view whose lower edge looks below the
    // horizon puts the bottom row on it: a straight view at height 0 meets
    // it 100 ahead, spread by the view's width.
    pSky->m_uFlags &= std::uint16_t(~CSkyNodeFx::FlagWholeView);
    pSky->ScrollLayers(StraightView(), 0.05f);
    ExpectNear({50, 50, 50}, Vertex(pSky, 0));
    ExpectNear({100, 0, 100}, Vertex(pSky, 6));
    ExpectNear({-100, 0, 100}, Vertex(pSky, 8));
    // Looking steeply down from 10 up: the bottom's middle lies on the line
    // toward the far horizon point and on the plane across the view at the
    // far distance.
    CSSkyView oDown = StraightView();
    oDown.m_vPosition = GfxVector3{0.0f, 10.0f, 0.0f};
    oDown.m_vAt = GfxVector3{0.0f, -0.8f, 0.6f};
    oDown.m_vUp = GfxVector3{0.0f, 0.6f, 0.8f};
    pSky->ScrollLayers(oDown, 0.05f);
    const GfxVector3 vH = Vertex(pSky, 7);
    EXPECT_NEAR(0.0f, vH.x, 1e-3f);
    EXPECT_NEAR(100.0f, (vH.y - 10.0f) * -0.8f + vH.z * 0.6f, 1e-2f);
    EXPECT_NEAR(-10.0f / 6000.0f, (vH.y - 10.0f) / vH.z, 1e-5f);
    const float fSpread = std::sqrt((vH.y - 10.0f) * (vH.y - 10.0f) + vH.z * vH.z);
    ExpectNear({fSpread, vH.y, vH.z}, Vertex(pSky, 6), 1e-2f);
    // Looking up, the lower edge is above the horizon: the view's own
    // bottom corners.
    CSSkyView oUp = StraightView();
    oUp.m_vAt = GfxVector3{0.0f, 0.8f, 0.6f};
    oUp.m_vUp = GfxVector3{0.0f, 0.6f, -0.8f};
    pSky->ScrollLayers(oUp, 0.05f);
    ExpectNear({50.0f, 40.0f - 30.0f, 30.0f + 40.0f}, Vertex(pSky, 6));
}
