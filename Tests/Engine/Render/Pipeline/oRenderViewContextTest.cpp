#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Scene/oCRenderOccluder.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oSPlaneSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void ExpectMatrixNear(const oCMatrix4& a_rm4Actual, const oCMatrix4& a_rm4Expected, float a_fTolerance, const char* a_pWhat)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a_rm4Actual.m_afValues[i], a_rm4Expected.m_afValues[i], a_fTolerance) << a_pWhat << " element " << i;
}

void ExpectIdentity(const oCMatrix4& a_rm4, const char* a_pWhat)
{
    ExpectMatrixNear(a_rm4, oCMatrix4(), 0.0f, a_pWhat);
}
} // namespace

// The view's records beside its matrices: the fog colour and range, the
// switches and the words, whatever the matrices.
TEST(oSRenderViewContext, BuildingFromIdentitiesGivesTheUnitCubesPlanesAndIdentityMatrices)
{
    oSRenderViewContext oView;
    oView.Build(oCMatrix4(), oCMatrix4());
    const float aafExpected[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
    ASSERT_EQ(oView.m_oFrustum.m_uCount, 6u);
    for (int i = 0; i < 6; ++i)
    {
        const oSPlane& rPlane = oView.m_oFrustum.m_aPlanes[i];
        EXPECT_EQ(rPlane.m_v3Normal, oCVec3(aafExpected[i][0], aafExpected[i][1], aafExpected[i][2])) << i;
        EXPECT_FLOAT_EQ(rPlane.m_fDistance, 1.0f) << i;
    }
    for (const oCMatrix4* pMatrix : {&oView.m_m4View, &oView.m_m4ViewAgain, &oView.m_m4Projection, &oView.m_m4Camera,
                                     &oView.m_m4InverseView, &oView.m_m4ViewProj})
        ExpectIdentity(*pMatrix, "matrix");
    EXPECT_EQ(oView.m_v4FogColor.m_fX, 1.0f);
    EXPECT_EQ(oView.m_v4FogColor.m_fY, 1.0f);
    EXPECT_EQ(oView.m_v4FogColor.m_fZ, 1.0f);
    EXPECT_EQ(oView.m_v4FogColor.m_fW, 1.0f);
    EXPECT_EQ(oView.m_fFogStart, 200.0f);
    EXPECT_EQ(oView.m_fFogEnd, 400.0f);
    EXPECT_FALSE(oView.m_bFogEnabled);
    EXPECT_EQ(oView.m_iUserFlag, 0);
    EXPECT_TRUE(oView.m_bLightsEnabled);
    EXPECT_TRUE(oView.m_bReuseOverride);
    EXPECT_TRUE(oView.m_bContextByte);
    EXPECT_EQ(oView.m_auWords[0], 0u);
    EXPECT_EQ(oView.m_auWords[1], 0u);
}

// A camera at (3, 2, 10) looking at the origin through a 60 degree lens
// from 1 to 100: its eye comes back from the camera matrix, the
// view-projection is the view's product, and points in front of it lie
// behind every plane while a point outside lies in front of exactly the
// plane on its side.
TEST(oSRenderViewContext, APerspectiveViewCutsSpaceAlongItsFrustum)
{
    const oCVec3 v3Eye(3.0f, 2.0f, 10.0f);
    oCMatrix4 m4View, m4Projection, m4ViewProj, m4Back;
    m4View.SetLookAt(v3Eye, oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f));
    m4Projection.SetPerspective(60.0f * 3.14159265f / 180.0f, 16.0f / 9.0f, 1.0f, 100.0f);
    oSRenderViewContext oView;
    oView.Build(m4View, m4Projection);
    m4ViewProj.Multiply(m4Projection, m4View);
    ExpectMatrixNear(oView.m_m4ViewProj, m4ViewProj, 0.0f, "view-projection");
    const oCVec3 v3Camera = oView.GetCameraPosition();
    EXPECT_NEAR(v3Camera.m_fX, v3Eye.m_fX, 1e-4f);
    EXPECT_NEAR(v3Camera.m_fY, v3Eye.m_fY, 1e-4f);
    EXPECT_NEAR(v3Camera.m_fZ, v3Eye.m_fZ, 1e-4f);
    m4Back.Multiply(oView.m_m4InverseView, m4View);
    ExpectMatrixNear(m4Back, oCMatrix4(), 1e-5f, "inverse view after view");
    ExpectMatrixNear(oView.m_m4Camera, oView.m_m4InverseView, 0.0f, "camera");

    // Along the view direction, and the camera's own axes out of the inverse view.
    const oCVec3 v3Forward = (oCVec3(0.0f, 0.0f, 0.0f) - v3Eye) * (1.0f / (oCVec3(0.0f, 0.0f, 0.0f) - v3Eye).Length());
    const oCVec3 v3Right = oView.m_m4Camera.GetRow(0);
    const oCVec3 v3Up = oView.m_m4Camera.GetRow(1);
    for (float fDepth : {1.5f, 10.0f, 99.0f})
    {
        const oCVec3 v3Inside = v3Eye + v3Forward * fDepth;
        for (int i = 0; i < 6; ++i)
            EXPECT_LT(oView.m_oFrustum.m_aPlanes[i].SignedDistance(v3Inside), 0.0f) << fDepth << " plane " << i;
    }
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Point;
        int m_iPlane;
    };
    const oSCase aCases[] = {
        {"left", v3Eye + v3Forward * 10.0f - v3Right * 30.0f, 0},
        {"right", v3Eye + v3Forward * 10.0f + v3Right * 30.0f, 1},
        {"top", v3Eye + v3Forward * 10.0f + v3Up * 20.0f, 2},
        {"bottom", v3Eye + v3Forward * 10.0f - v3Up * 20.0f, 3},
        {"nearer than the near plane", v3Eye + v3Forward * 0.5f, 4},
        {"beyond the far plane", v3Eye + v3Forward * 101.0f, 5},
    };
    for (const oSCase& rCase : aCases)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(oView.m_oFrustum.m_aPlanes[i].SignedDistance(rCase.m_v3Point) > 0.0f, i == rCase.m_iPlane)
                << rCase.m_pName << " plane " << i;
    for (const oSPlane& rPlane : oView.m_oFrustum.m_aPlanes)
        EXPECT_NEAR(rPlane.m_v3Normal.Length(), 1.0f, 1e-5f);
}

// A view that cannot be inverted (a zero scale, all zero) leaves the camera
// and inverse view at identity rather than dividing by its zero
// determinant; the rest is built from it as it is.
TEST(oSRenderViewContext, ASingularViewKeepsIdentityCameraAndInverse)
{
    oCMatrix4 m4Flat;
    m4Flat.At(1, 1) = 0.0f;
    oCMatrix4 m4Zero;
    for (float& rfValue : m4Zero.m_afValues)
        rfValue = 0.0f;
    for (const oCMatrix4* pView : {&m4Flat, &m4Zero})
    {
        oSRenderViewContext oView;
        oView.Build(*pView, oCMatrix4());
        ExpectIdentity(oView.m_m4Camera, "camera");
        ExpectIdentity(oView.m_m4InverseView, "inverse view");
        ExpectMatrixNear(oView.m_m4View, *pView, 0.0f, "view");
        ExpectMatrixNear(oView.m_m4ViewProj, *pView, 0.0f, "view-projection");
        for (const oSPlane& rPlane : oView.m_oFrustum.m_aPlanes)
        {
            EXPECT_TRUE(std::isfinite(rPlane.m_fDistance));
            EXPECT_TRUE(std::isfinite(rPlane.m_v3Normal.m_fX) && std::isfinite(rPlane.m_v3Normal.m_fY) &&
                        std::isfinite(rPlane.m_v3Normal.m_fZ));
        }
    }
}

// A default occluder: an empty rectangle, an empty box at the origin, the
// identity, no restricted use; a copy copies every member.
TEST(oCRenderOccluder, ADefaultOccluderIsEmptyAtTheOriginAndACopyTakesEveryMember)
{
    const oCRenderOccluder oDefault;
    EXPECT_EQ(oDefault.m_v2HalfSize.m_fX, 0.0f);
    EXPECT_EQ(oDefault.m_v2HalfSize.m_fY, 0.0f);
    EXPECT_EQ(oDefault.m_b3World.m_v3Min, oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(oDefault.m_b3World.m_v3Max, oCVec3(0.0f, 0.0f, 0.0f));
    ExpectIdentity(oDefault.m_m4World, "transform");
    EXPECT_FALSE(oDefault.m_bReversed);
    EXPECT_FALSE(oDefault.m_bCameraCulling);
    EXPECT_FALSE(oDefault.m_bSecondUse);

    oCRenderOccluder oSet;
    oSet.m_v2HalfSize = oCVec2(2.0f, 3.0f);
    oSet.m_b3World = oCBox3(oCVec3(-1.0f, -2.0f, -3.0f), oCVec3(1.0f, 2.0f, 3.0f));
    oSet.m_m4World.SetTranslation(oCVec3(4.0f, 5.0f, 6.0f));
    oSet.m_bReversed = oSet.m_bCameraCulling = oSet.m_bSecondUse = true;
    const oCRenderOccluder oCopy(oSet);
    EXPECT_EQ(oCopy.m_v2HalfSize.m_fY, 3.0f);
    EXPECT_EQ(oCopy.m_b3World.m_v3Min, oCVec3(-1.0f, -2.0f, -3.0f));
    ExpectMatrixNear(oCopy.m_m4World, oSet.m_m4World, 0.0f, "copied transform");
    EXPECT_TRUE(oCopy.m_bReversed && oCopy.m_bCameraCulling && oCopy.m_bSecondUse);
}
