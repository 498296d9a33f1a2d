/*
 * Builds an oSRenderView from a view and a projection matrix and checks what is derived from the
 * pair. The identity pair pins the order of the six planes and the default values, since nothing
 * is moved or scaled there. A shifted view with a stretched projection then shows which matrix is
 * inverted and in what order the two are multiplied.
 */
#include "Engine/Scene/oSRenderView.h"

#include <gtest/gtest.h>

namespace
{
void ExpectMatrixNear(const oCMatrix4& a_rm4Actual, const oCMatrix4& a_rm4Expected, const char* a_pcWhat)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a_rm4Actual.m_afValues[i], a_rm4Expected.m_afValues[i], 1e-6f) << a_pcWhat << " [" << i << "]";
}
} // namespace

TEST(oSRenderView, AnIdentityViewAndProjectionGiveTheUnitCubesPlanes)
{
    const oSRenderView oView{oCMatrix4(), oCMatrix4()};
    ASSERT_EQ(oView.m_oPlanes.m_uCount, 6u);
    // The order counts as well as the values: x planes, then y, then z, each one unit from the
    // origin.
    const oCVec3 av3Normals[6] = {oCVec3(-1, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 1, 0),
                                  oCVec3(0, -1, 0), oCVec3(0, 0, -1), oCVec3(0, 0, 1)};
    for (int i = 0; i < 6; ++i)
    {
        const oSPlane& rPlane = oView.m_oPlanes.m_aPlanes[i];
        EXPECT_NEAR(rPlane.m_v3Normal.m_fX, av3Normals[i].m_fX, 1e-6f) << i;
        EXPECT_NEAR(rPlane.m_v3Normal.m_fY, av3Normals[i].m_fY, 1e-6f) << i;
        EXPECT_NEAR(rPlane.m_v3Normal.m_fZ, av3Normals[i].m_fZ, 1e-6f) << i;
        EXPECT_NEAR(rPlane.m_fDistance, 1.0f, 1e-6f) << i;
    }
    for (const oCMatrix4* pm4 : {&oView.m_m4Camera, &oView.m_m4InverseView, &oView.m_m4ViewProjection})
        ExpectMatrixNear(*pm4, oCMatrix4(), "identity");
    EXPECT_EQ(oView.m_fFirstDistance, 200.0f);
    EXPECT_EQ(oView.m_fSecondDistance, 400.0f);
    EXPECT_EQ(oView.m_cColor.m_fA, 1.0f);
    EXPECT_FALSE(oView.m_bFlag);
    EXPECT_TRUE(oView.m_abFlags[0] && oView.m_abFlags[1] && oView.m_abFlags[2]);
}

TEST(oSRenderView, TheCameraIsTheViewsInverseAndTheViewComesFirst)
{
    oCMatrix4 m4View;
    m4View.m_afValues[12] = 3.0f; // the world moves 3 along x in the view
    oCMatrix4 m4Projection;
    // With the view first, x becomes 2 (x + 3) = 2x + 6; with the projection first it would be 2x
    // + 3. Value 12 of the product tells the two orders apart.
    m4Projection.m_afValues[0] = 2.0f; // x doubled
    const oSRenderView oView{m4View, m4Projection};
    EXPECT_NEAR(oView.m_m4Camera.m_afValues[12], -3.0f, 1e-6f);
    ExpectMatrixNear(oView.m_m4InverseView, oView.m_m4Camera, "inverse view");
    ExpectMatrixNear(oView.m_m4View, m4View, "view");
    ExpectMatrixNear(oView.m_m4ViewCopy, m4View, "second view");
    ExpectMatrixNear(oView.m_m4Projection, m4Projection, "projection");
    // View first: the translation is doubled by the projection.
    EXPECT_NEAR(oView.m_m4ViewProjection.m_afValues[12], 6.0f, 1e-6f);
    EXPECT_NEAR(oView.m_m4ViewProjection.m_afValues[0], 2.0f, 1e-6f);
}
