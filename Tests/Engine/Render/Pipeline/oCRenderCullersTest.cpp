/*
 * Checks four render cullers against volumes whose answers can be worked out by hand. A cube of
 * planes from -1 to 1 serves as the frustum, and boxes, spheres and cones are moved across one
 * plane at a time, so a single coordinate decides each result. The plane-set culler is also run
 * with a delegate that refills its occluders on each SetFromSource. In each expectation, true
 * means culled and false means kept.
 */
#include "Engine/Render/Pipeline/oCRenderCullers.h"

#include "Kernel/Math/oCBox3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The unit cube [-1, 1]^3 as six outward planes.
oSPlaneSet oCullerCube()
{
    // A point p is inside a plane when dot(normal, p) is at most the distance, so (1, 0, 0) with
    // distance 1 keeps x up to 1. The plane count stays at its default.
    oSPlaneSet oSet;
    const oCVec3 av3Normals[6] = {oCVec3(-1, 0, 0), oCVec3(1, 0, 0), oCVec3(0, -1, 0),
                                  oCVec3(0, 1, 0),  oCVec3(0, 0, -1), oCVec3(0, 0, 1)};
    for (int i = 0; i < 6; ++i)
    {
        oSet.m_aPlanes[i].m_v3Normal = av3Normals[i];
        oSet.m_aPlanes[i].m_fDistance = 1.0f;
    }
    return oSet;
}

oCFrustumRenderCuller oCubeCuller()
{
    oCFrustumRenderCuller oCuller;
    oCuller.SetFromSource(oCMatrix4(), oCullerCube(), oCVec3(), 0.1f, 100.0f);
    return oCuller;
}

oCBox3 oBoxAt(float a_fMinX, float a_fSize = 1.0f)
{
    // Y and z stay within half a unit of the axis, inside the cube, so only the x range can get
    // the box culled.
    return oCBox3(oCVec3(a_fMinX, -0.5f, -0.5f), oCVec3(a_fMinX + a_fSize, 0.5f, 0.5f));
}
} // namespace

TEST(oCFrustumRenderCuller, MarginsBeyondAPlane)
{
    const oCFrustumRenderCuller oCuller = oCubeCuller();
    struct Case
    {
        float m_fBeyond; // how far the nearest point lies outside the x = 1 plane
        bool m_bSphereCulled, m_bBoxCulled;
    };
    const Case aCases[] = {
        {-0.5f, false, false},
        {0.0f, false, false},   // touching
        {0.0005f, true, false}, // within the box test's tolerance
        {0.002f, true, true},
    };
    for (const Case& c : aCases)
    {
        // The centre is set back by the radius 0.5 so that the sphere's nearest point lies at 1 +
        // m_fBeyond. For 0.0005 the centre is 1.5005, which is 0.5005 beyond the plane and more
        // than the radius, so the sphere goes while the box at 1.0005 stays.
        EXPECT_EQ(oCuller.IsSphereCulled(oCVec3(1.0f + 0.5f + c.m_fBeyond, 0, 0), 0.5f), c.m_bSphereCulled) << c.m_fBeyond;
        EXPECT_EQ(oCuller.IsBoxCulled(oBoxAt(1.0f + c.m_fBeyond)), c.m_bBoxCulled) << c.m_fBeyond;
    }
}

TEST(oCFrustumRenderCuller, ConesCullOnlyWithApexAndBaseOutside)
{
    const oCFrustumRenderCuller oCuller = oCubeCuller();
    // Apex inside: never culled, however long the cone.
    for (float fLength : {1.0f, 100.0f, 10000.0f})
        EXPECT_FALSE(oCuller.IsConeCulled(oCVec3(0.5f, 0, 0), oCVec3(1, 0, 0), fLength, 0.3f)) << fLength;
    // Apex outside, pointing away: culled; pointing back across the plane: kept.
    EXPECT_TRUE(oCuller.IsConeCulled(oCVec3(2, 0, 0), oCVec3(1, 0, 0), 5.0f, 0.3f));
    // The base centre lands at x = 2 - 5 = -3, outside the opposite plane, yet the cone stays:
    // apex and base must both be outside the same plane.
    EXPECT_FALSE(oCuller.IsConeCulled(oCVec3(2, 0, 0), oCVec3(-1, 0, 0), 5.0f, 0.3f));
    // Apex outside, the base disc leaning back over the plane: kept.
    EXPECT_FALSE(oCuller.IsConeCulled(oCVec3(1.1f, 0, 0), oCVec3(0, 1, 0), 0.5f, 1.2f));
}

TEST(oCFrustumRenderCuller, EmptyPlaneSetCullsNothing)
{
    oSPlaneSet oEmpty = oCullerCube();
    // The six planes stay filled in, so this shows that the count alone decides how many of them
    // are tested.
    oEmpty.m_uCount = 0;
    oCFrustumRenderCuller oCuller;
    oCuller.SetFromSource(oCMatrix4(), oEmpty, oCVec3(), 0.1f, 100.0f);
    EXPECT_FALSE(oCuller.IsBoxCulled(oBoxAt(50.0f)));
    EXPECT_FALSE(oCuller.IsSphereCulled(oCVec3(50, 0, 0), 1.0f));
    EXPECT_FALSE(oCuller.IsConeCulled(oCVec3(50, 0, 0), oCVec3(1, 0, 0), 1.0f, 0.2f));
}

namespace
{
struct oSFillRecord
{
    int m_iCalls = 0;
    float m_fNear = 0.0f;
    oSPlaneSet m_oOccluder;
};

void oFillOccluders(void* a_pObject, oCPlanesetsRenderCuller& a_rCuller, const oSRenderCullerSource& a_rSource)
{
    // The delegate gets its object as a bare pointer, so m_pFillObject must point at an
    // oSFillRecord whenever this function is installed.
    oSFillRecord& rRecord = *static_cast<oSFillRecord*>(a_pObject);
    ++rRecord.m_iCalls;
    rRecord.m_fNear = a_rSource.m_fNear;
    // The list is emptied first because the same culler is set up more than once, and occluders of
    // an earlier call would otherwise pile up.
    a_rCuller.m_vOccluders.Clear();
    a_rCuller.m_vOccluders.Add(rRecord.m_oOccluder);
}
} // namespace

TEST(oCPlanesetsRenderCuller, DelegateFillsTheOccludersThatHideWhatTheyHold)
{
    oCPlanesetsRenderCuller oCuller;
    // Without a delegate: a frustum culler.
    oCuller.SetFromSource(oCMatrix4(), oCullerCube(), oCVec3(), 0.5f, 10.0f);
    EXPECT_FALSE(oCuller.IsBoxCulled(oBoxAt(-0.5f)));
    EXPECT_TRUE(oCuller.IsBoxCulled(oBoxAt(3.0f)));

    oSFillRecord oRecord;
    oRecord.m_oOccluder = oCullerCube();
    oRecord.m_oOccluder.m_uCount = 1; // everything with x < -1 is behind the occluder
    oRecord.m_oOccluder.m_aPlanes[0].m_v3Normal = oCVec3(1, 0, 0);
    // With normal (1, 0, 0) and distance -0.25 the occluder holds what lies at x below -0.25. The
    // volumes below end just before, on or past that value.
    oRecord.m_oOccluder.m_aPlanes[0].m_fDistance = -0.25f;
    oCuller.m_pFillObject = &oRecord;
    oCuller.m_pFillFunction = &oFillOccluders;
    // Object and function have to be in place before this call, since the delegate runs inside it.
    oCuller.SetFromSource(oCMatrix4(), oCullerCube(), oCVec3(), 0.5f, 10.0f);
    EXPECT_EQ(oRecord.m_iCalls, 1);
    EXPECT_EQ(oRecord.m_fNear, 0.5f);
    EXPECT_TRUE(oCuller.IsBoxCulled(oCBox3(oCVec3(-0.9f, 0, 0), oCVec3(-0.3f, 0.5f, 0.5f))));
    EXPECT_FALSE(oCuller.IsBoxCulled(oCBox3(oCVec3(-0.9f, 0, 0), oCVec3(-0.25f, 0.5f, 0.5f)))); // touching: no tolerance
    // The sphere reaches x = -0.6 + 0.3 = -0.3 and is fully hidden. With radius 0.4 it reaches
    // -0.2, past the occluder's plane, and stays.
    EXPECT_TRUE(oCuller.IsSphereCulled(oCVec3(-0.6f, 0, 0), 0.3f));
    EXPECT_FALSE(oCuller.IsSphereCulled(oCVec3(-0.6f, 0, 0), 0.4f));
    EXPECT_TRUE(oCuller.IsConeCulled(oCVec3(-0.9f, 0, 0), oCVec3(0, 1, 0), 0.5f, 0.2f));
    // The base centre is at x = -0.9 + 0.8 = -0.1, outside the occluder, so hiding the apex is not
    // enough.
    EXPECT_FALSE(oCuller.IsConeCulled(oCVec3(-0.9f, 0, 0), oCVec3(1, 0, 0), 0.8f, 0.2f));

    // An occluder of count 0 hides everything inside the frustum.
    oRecord.m_oOccluder.m_uCount = 0;
    // The changed record reaches the culler only through the delegate, so the source has to be set
    // again.
    oCuller.SetFromSource(oCMatrix4(), oCullerCube(), oCVec3(), 0.5f, 10.0f);
    EXPECT_TRUE(oCuller.IsBoxCulled(oBoxAt(-0.5f)));
    EXPECT_TRUE(oCuller.IsSphereCulled(oCVec3(0, 0, 0), 0.5f));
    EXPECT_TRUE(oCuller.IsConeCulled(oCVec3(0, 0, 0), oCVec3(1, 0, 0), 0.5f, 0.2f));
}

TEST(oCSphereRenderCuller, VolumesMissingTheSphereAreCulled)
{
    oCSphereRenderCuller oCuller;
    oCuller.m_v3Centre = oCVec3(0, 0, 0);
    oCuller.m_fRadius = 1.0f;
    EXPECT_FALSE(oCuller.IsBoxCulled(oBoxAt(0.99f)));
    EXPECT_TRUE(oCuller.IsBoxCulled(oBoxAt(1.01f)));
    // Within the radius on each axis but not in distance: the box's corner.
    EXPECT_TRUE(oCuller.IsBoxCulled(oCBox3(oCVec3(0.8f, 0.8f, 0.8f), oCVec3(2, 2, 2))));
    // The centre distance 3 equals the sum of the radii, 1 + 2, and touching counts as visible.
    EXPECT_FALSE(oCuller.IsSphereCulled(oCVec3(3, 0, 0), 2.0f)); // touching
    EXPECT_TRUE(oCuller.IsSphereCulled(oCVec3(3.01f, 0, 0), 2.0f));
    // From y = -3 the cone runs 5 units up to y = 2 and so passes through the sphere. The next one
    // starts above the sphere and points away from it.
    EXPECT_FALSE(oCuller.IsConeCulled(oCVec3(0, -3, 0), oCVec3(0, 1, 0), 5.0f, 0.1f));
    EXPECT_TRUE(oCuller.IsConeCulled(oCVec3(0, 3, 0), oCVec3(0, 1, 0), 5.0f, 0.1f));
}

TEST(oCConeRenderCuller, BoxesAndSpheresAgainstTheCone)
{
    oCConeRenderCuller oCuller;
    oCuller.m_oCone = oCCone(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 4.0f, 0.4f);
    EXPECT_FALSE(oCuller.IsBoxCulled(oCBox3(oCVec3(-0.1f, 1, -0.1f), oCVec3(0.1f, 2, 0.1f))));
    EXPECT_TRUE(oCuller.IsBoxCulled(oCBox3(oCVec3(5, 1, 5), oCVec3(6, 2, 6))));   // outside the rim's sphere
    // The box comes within 2.5 units of the apex, less than the cone's length of 4, so distance
    // alone would not cull it. Its direction does.
    EXPECT_TRUE(oCuller.IsBoxCulled(oCBox3(oCVec3(-0.2f, -3, -0.2f), oCVec3(0.2f, -2.5f, 0.2f)))); // behind the apex
    EXPECT_FALSE(oCuller.IsSphereCulled(oCVec3(0, 2, 0), 0.1f));
    EXPECT_TRUE(oCuller.IsSphereCulled(oCVec3(3, 1, 0), 0.5f));
    // A cone is kept here even 100 units away, so a false from this test does not mean that the
    // two cones meet.
    EXPECT_FALSE(oCuller.IsConeCulled(oCVec3(100, 0, 0), oCVec3(1, 0, 0), 1.0f, 0.1f));
}
