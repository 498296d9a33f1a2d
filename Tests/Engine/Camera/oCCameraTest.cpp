/*
 * Checks the matrices and directions that oCCamera derives from its position, target, up and lens,
 * or from an explicit view matrix. The placement (camera to world) comes first, the view is its
 * inverse, and the view-projection is the projection multiplied by the view. Results with a closed
 * form are compared within a tolerance, while two ways to the same matrix must agree exactly.
 * Asking for a placement also updates m_v3ComputedUp, even on a const camera, so the order of
 * calls matters where that field is read or set by hand.
 */
#include "Engine/Camera/oCCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The tolerance is absolute, which suits the small coordinates used here. Near 1000 neighbouring
// floats are about 6e-5 apart, so there it would amount to exact equality.
void oCamExpectVecNear(const oCVec3& a_v3Expected, const oCVec3& a_v3Actual, const char* a_pWhat)
{
    EXPECT_NEAR(a_v3Expected.m_fX, a_v3Actual.m_fX, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_v3Expected.m_fY, a_v3Actual.m_fY, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_v3Expected.m_fZ, a_v3Actual.m_fZ, 1e-5f) << a_pWhat;
}
} // namespace

TEST(oCCamera, ADefaultCameraLooksFromTenTenTenAtTheOrigin)
{
    const oCCamera oCamera;
    EXPECT_EQ(oCamera.GetClassHash(), 5775u);
    EXPECT_EQ(oCamera.m_fFieldOfView, 70.0f);
    EXPECT_EQ(oCamera.m_fFar, 5000.0f);
    EXPECT_EQ(oCamera.m_oFog.m_fNear, 200.0f);
    EXPECT_EQ(oCamera.m_oFog.m_fFar, 400.0f);
    oCMatrix4 m4Placement;
    oCamera.GetPlacementMatrix(m4Placement);
    const float fThird = 1.0f / std::sqrt(3.0f);
    // Row 2 points from the target back to the eye: (10, 10, 10) normalised gives 1/sqrt(3) in
    // each component.
    oCamExpectVecNear(oCVec3(fThird, fThird, fThird), m4Placement.GetRow(2), "back axis");
    oCamExpectVecNear(oCVec3(10.0f, 10.0f, 10.0f), m4Placement.GetTranslation(), "eye");
    // Read only after GetPlacementMatrix, which stores the up axis it built; the next check ties
    // it to row 1 of the placement.
    EXPECT_GT(oCamera.m_v3ComputedUp.m_fY, 0.0f);
    oCamExpectVecNear(m4Placement.GetRow(1), oCamera.m_v3ComputedUp, "computed up");
    // The view is the placement's inverse: the eye maps to the origin, the
    // target onto the negative z axis.
    oCMatrix4 m4View;
    oCamera.GetWorldToViewMatrix(m4View);
    oCamExpectVecNear(oCVec3(0.0f, 0.0f, 0.0f), m4View.TransformPoint(oCVec3(10.0f, 10.0f, 10.0f)), "eye in view");
    // The distance from eye to target is sqrt(10² + 10² + 10²) = sqrt(300), about 17.32, and the
    // camera looks down negative z.
    oCamExpectVecNear(oCVec3(0.0f, 0.0f, -std::sqrt(300.0f)), m4View.TransformPoint(oCVec3(0.0f, 0.0f, 0.0f)),
                      "target in view");
}

TEST(oCCamera, DegeneratePlacementsKeepAnIdentityRotation)
{
    oCCamera oCamera;
    // A marker of length 7: no normalised up axis could equal it, so finding it later proves that
    // the field was not written.
    oCamera.m_v3ComputedUp = oCVec3(0.0f, 0.0f, 7.0f);
    oCamera.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oCamera.SetTarget(oCVec3(1.0f, 2.0f, 3.0f));
    // With the eye on the target the stored distance is a tiny positive number, not 0.
    EXPECT_EQ(oCamera.m_fTargetDistance, 1e-7f);
    oCMatrix4 m4Placement;
    oCamera.GetPlacementMatrix(m4Placement);
    // A default matrix is the identity, so setting the translation alone gives the expected
    // placement without rotation.
    oCMatrix4 m4Expected;
    m4Expected.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m4Placement, m4Expected);
    EXPECT_EQ(oCamera.m_v3ComputedUp, oCVec3(0.0f, 0.0f, 7.0f)) << "left as it was";

    // Second degenerate case: eye and target differ, but the back axis (0, 1, 0) is parallel to
    // the up, so their cross product is zero and gives no side axis.
    oCamera.SetPosition(oCVec3(0.0f, 10.0f, 0.0f));
    oCamera.SetTarget(oCVec3(0.0f, 0.0f, 0.0f)); // up parallel to the view
    oCamera.GetPlacementMatrix(m4Placement);
    m4Expected.SetTranslation(oCVec3(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(m4Placement, m4Expected);
}

TEST(oCCamera, ProjectionsHoldTheirWorkedValues)
{
    oCCamera oCamera;
    oCMatrix4 m4;
    oCamera.GetProjection(oCUInt2(1280, 720), m4);
    // The cotangent of half the default field of view of 70 degrees, about 1.428. It scales y; x
    // is scaled by 1.428 * 720 / 1280, about 0.803.
    const float fCot35 = 1.0f / std::tan(35.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(m4[5], fCot35, 1e-5f);
    EXPECT_NEAR(m4[0], fCot35 * 720.0f / 1280.0f, 1e-5f);
    // Elements 11 and 15 make the clip w equal to minus the view z, which is what gives the
    // perspective divide.
    EXPECT_EQ(m4[11], -1.0f);
    EXPECT_EQ(m4[15], 0.0f);
    EXPECT_NEAR(m4[10], -(0.1f + 5000.0f) / (5000.0f - 0.1f), 1e-6f);

    oCamera.m_bOrthographic = true;
    // The orthographic shape follows this member and not the viewport: element 5 is 2 times
    // element 0, where 1280 x 720 would give about 1.78. The scales 0.02 and 0.04 span a volume
    // 100 wide and 50 high.
    oCamera.m_fAspect = 2.0f;
    oCamera.GetProjection(oCUInt2(1280, 720), m4);
    EXPECT_FLOAT_EQ(m4[0], 0.02f);
    EXPECT_FLOAT_EQ(m4[5], 0.04f);
    // With elements 10 and 14, a view z of -0.1 maps to depth 0 and -5000 to 1. The perspective
    // values above map the same planes to -1 and 1, so the two lenses do not share a depth range.
    EXPECT_FLOAT_EQ(m4[10], 1.0f / (0.1f - 5000.0f));
    EXPECT_FLOAT_EQ(m4[14], 0.1f / (0.1f - 5000.0f));
    EXPECT_EQ(m4[15], 1.0f);
    oCMatrix4 m4Inverse, m4Product;
    oCamera.GetInverseProjection(oCUInt2(1280, 720), m4Inverse);
    m4Product.Multiply(m4, m4Inverse);
    // Indices 0, 5, 10 and 15 are the diagonal, hence the test i % 5 == 0 for the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m4Product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
}

TEST(oCCamera, TheLimitedFarAppliesOnlyWhenAskedAndEnabled)
{
    struct oSCase
    {
        bool m_bEnabled;
        float m_fLimitedFar;
        bool m_bAsk;
        float m_fExpectedFar;
    };
    // The fog's far plane replaces the camera's only if the fog is enabled, the caller asks for
    // it, and it is the nearer one: 8000 leaves the camera's own 5000 in place.
    const oSCase aCases[] = {
        {true, 400.0f, true, 400.0f},
        {true, 400.0f, false, 5000.0f},
        {false, 400.0f, true, 5000.0f},
        {true, 8000.0f, true, 5000.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        oCCamera oCamera;
        oCamera.m_oFog.m_bEnabled = rCase.m_bEnabled;
        oCamera.m_oFog.m_fFar = rCase.m_fLimitedFar;
        oCMatrix4 m4;
        oCamera.GetProjection(oCUInt2(100, 100), m4, rCase.m_bAsk);
        const float n = 0.1f, f = rCase.m_fExpectedFar;
        // Element 14 barely depends on the far plane: about -0.200050 for 400 and -0.200004 for
        // 5000. EXPECT_FLOAT_EQ, at 4 units in the last place, still tells them apart; a tolerance
        // of 1e-4 would not.
        EXPECT_FLOAT_EQ(m4[14], -2.0f * n * f / (f - n)) << rCase.m_fLimitedFar << " " << rCase.m_bAsk;
    }
}

TEST(oCCamera, AMinimisedViewportUsesAspectOne)
{
    oCCamera oCamera;
    oCMatrix4 m4;
    // A height of 0 would make width / height infinite. With the aspect 1 instead, the x and y
    // scales are equal.
    oCamera.GetProjection(oCUInt2(1280, 0), m4);
    EXPECT_TRUE(std::isfinite(m4[0]));
    EXPECT_FLOAT_EQ(m4[0], m4[5]);
    oSViewProjectionPair oPair;
    EXPECT_TRUE(oCamera.GetViewProjectionPair(oCUInt2(1280, 0), oPair));
}

// A side of 0 gives the aspect 1 whichever side it is; every viewport size
// keeps the perspective and orthographic view-projections finite.
TEST(oCCamera, EveryViewportSizeGivesAFiniteAspectAndViewProjection)
{
    // As a float this rounds up to 2^32, so the extreme aspects are about 4.3e9 and 2.3e-10.
    constexpr std::uint32_t kuMax = std::numeric_limits<std::uint32_t>::max();
    const struct
    {
        std::uint32_t m_uWidth;
        std::uint32_t m_uHeight;
        float m_fAspect;
    } aCases[] = {
        {0, 0, 1.0f},
        {0, 720, 1.0f},
        {1280, 0, 1.0f},
        {kuMax, 0, 1.0f},
        {0, kuMax, 1.0f},
        {1280, 720, 1280.0f / 720.0f},
        {1, 1, 1.0f},
        {1, kuMax, 1.0f / float(kuMax)},
        {kuMax, 1, float(kuMax)},
        {kuMax, kuMax, 1.0f},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << rCase.m_uWidth << " x " << rCase.m_uHeight);
        for (const bool bOrthographic : {false, true})
        {
            oCCamera oCamera;
            oCamera.m_bOrthographic = bOrthographic;
            EXPECT_FLOAT_EQ(oCamera.GetAspect(float(rCase.m_uWidth), float(rCase.m_uHeight)), rCase.m_fAspect);
            oCMatrix4 m4;
            oCamera.GetViewProjection(oCUInt2(rCase.m_uWidth, rCase.m_uHeight), m4);
            // isfinite rejects NaN as well as infinity, so it covers both 0 / 0 and 1280 / 0. At 1
            // x kuMax the perspective x scale is about 1.428 * 4.3e9, large but finite.
            for (int i = 0; i < 16; ++i)
                EXPECT_TRUE(std::isfinite(m4[i])) << "element " << i << (bOrthographic ? ", orthographic" : "");
        }
    }
}

TEST(oCCamera, ViewProjectionIsProjectionAfterViewAndInvertsBack)
{
    oCCamera oCamera;
    oCamera.SetPosition(oCVec3(3.0f, 4.0f, 5.0f));
    oCamera.SetTarget(oCVec3(-1.0f, 0.0f, 2.0f));
    const oCUInt2 oViewport(640, 480);
    oCMatrix4 m4ViewProjection, m4Projection, m4View, m4Expected;
    oCamera.GetViewProjection(oViewport, m4ViewProjection);
    oCamera.GetProjection(oViewport, m4Projection);
    oCamera.GetWorldToViewMatrix(m4View);
    // Points are transformed as columns here, so the right-hand factor, the view, acts first. The
    // comparison that follows is exact: the combined call must round just as this product does.
    m4Expected.Multiply(m4Projection, m4View);
    EXPECT_EQ(m4ViewProjection, m4Expected);
    // The target projects to the centre of the screen.
    const oCVec3 v3Clip = m4ViewProjection.TransformPointProjective(oCVec3(-1.0f, 0.0f, 2.0f));
    EXPECT_NEAR(v3Clip.m_fX, 0.0f, 1e-5f);
    EXPECT_NEAR(v3Clip.m_fY, 0.0f, 1e-5f);
    oCMatrix4 m4Inverse, m4Identity;
    oCamera.GetInverseViewProjection(oViewport, m4Inverse);
    m4Identity.Multiply(m4ViewProjection, m4Inverse);
    // Looser than the other identity checks, as inverting a projection with planes at 0.1 and 5000
    // magnifies rounding errors.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m4Identity[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-3f) << i;

    oSViewProjectionInfo oInfo;
    ASSERT_TRUE(oCamera.GetViewProjectionInfo(oInfo, oViewport));
    EXPECT_EQ(oInfo.m_fWidth, 640.0f);
    EXPECT_EQ(oInfo.m_fInverseHeight, 1.0f / 480.0f);

    oSPlaneSet oFrustum;
    oCamera.GetFrustum(oViewport, oFrustum);
    EXPECT_FALSE(oFrustum.IsPointOutside(oCVec3(-1.0f, 0.0f, 2.0f)));
    // This is the target mirrored through the eye: (3, 4, 5) + (4, 4, 3). It lies on the view axis
    // and would also project to the screen's centre, so only the planes can tell it is behind.
    EXPECT_TRUE(oFrustum.IsPointOutside(oCVec3(7.0f, 8.0f, 8.0f))) << "behind the eye";
}

TEST(oCCamera, AZeroExplicitViewCannotBeInverted)
{
    oCCamera oCamera;
    for (float& rValue : oCamera.m_m4View.m_afValues)
        rValue = 0.0f;
    // The flag makes the camera use m_m4View in place of position, target and up. All zeros has
    // determinant 0, so there is no inverse to build a placement from.
    oCamera.m_bUseViewMatrix = true;
    oSViewProjectionInfo oInfo;
    EXPECT_FALSE(oCamera.GetViewProjectionInfo(oInfo, oCUInt2(16, 16)));
    EXPECT_EQ(oInfo.m_fWidth, 0.0f) << "the sizes stay unwritten";
    oCMatrix4 m4Placement;
    oCamera.GetPlacementMatrix(m4Placement);
    EXPECT_EQ(m4Placement, oCMatrix4()) << "identity when the view cannot be inverted";
    oCamera.SetUp(oCVec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(oCamera.m_bUseViewMatrix) << "a setter drops the explicit view";
}

TEST(oCCamera, LeftAndHorizontalDirections)
{
    oCCamera oCamera;
    oCamera.SetPosition(oCVec3(0.0f, 0.0f, 1.0f));
    oCamera.SetTarget(oCVec3(0.0f, 0.0f, 0.0f));
    oCVec3 v3;
    oCamera.GetLeft(v3);
    // Left is up x forward: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
    oCamExpectVecNear(oCVec3(-1.0f, 0.0f, 0.0f), v3, "left");
    oCamera.SetPosition(oCVec3(0.0f, 5.0f, 5.0f));
    // The forward (0, -5, -5) loses its y and is normalised again, giving (0, 0, -1) at full
    // length.
    oCamera.GetHorizontalForward(v3);
    oCamExpectVecNear(oCVec3(0.0f, 0.0f, -1.0f), v3, "horizontal forward");
    oCamera.GetHorizontalLeft(v3);
    oCamExpectVecNear(oCVec3(-1.0f, 0.0f, 0.0f), v3, "horizontal left");
    oCamera.SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
    oCamera.GetLeft(v3);
    // With the eye on the target there is no forward to cross with, so a fixed x axis is returned.
    EXPECT_EQ(v3, oCVec3(1.0f, 0.0f, 0.0f)) << "no view direction";
    // Looking straight down: the up of the last placement stands in.
    oCamera.SetPosition(oCVec3(0.0f, 10.0f, 0.0f));
    // The camera's own up is parallel to this view. The substitute gives (0, 0, -1) x (0, -1, 0) =
    // (-1, 0, 0).
    oCamera.m_v3ComputedUp = oCVec3(0.0f, 0.0f, -1.0f);
    oCamera.GetLeft(v3);
    oCamExpectVecNear(oCVec3(-1.0f, 0.0f, 0.0f), v3, "left from the computed up");
}

// The view-projection is the product P V for every kind of placement and
// both projections: the eye on the target, an up along the view, an
// explicit view matrix, and an orthographic lens.
TEST(oCCamera, ViewProjectionIsTheProductForEveryPlacementAndLens)
{
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Position;
        oCVec3 m_v3Target;
        oCVec3 m_v3Up;
        bool m_bOrthographic;
        bool m_bExplicitView;
        // Lens and viewport: 0 keeps the camera's default lens.
        float m_fFov = 0.0f;
        float m_fNear = 0.0f;
        float m_fFar = 0.0f;
        oCUInt2 m_oViewport{800, 600};
    };
    const oSCase aCases[] = {
        {"perspective", {3.0f, 4.0f, 5.0f}, {-1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, false, false},
        {"orthographic", {3.0f, 4.0f, 5.0f}, {-1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, true, false},
        {"eye on target", {2.0f, 2.0f, 2.0f}, {2.0f, 2.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, false, false},
        {"up along the view", {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, true, false},
        {"far and tilted", {1000.0f, -20.0f, 4000.0f}, {0.5f, 0.25f, 0.0f}, {0.3f, 1.0f, -0.2f}, false, false},
        {"explicit view", {3.0f, 4.0f, 5.0f}, {-1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, false, true},
        {"odd lens", {-7.5f, 3.25f, 11.0f}, {2.0f, -1.0f, -3.0f}, {0.1f, 1.0f, 0.05f}, false, false, 53.3f, 0.37f,
         1234.5f, {1277, 719}},
        {"odd orthographic lens", {-7.5f, 3.25f, 11.0f}, {2.0f, -1.0f, -3.0f}, {0.1f, 1.0f, 0.05f}, true, false, 41.0f,
         0.73f, 333.3f, {641, 479}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCCamera oCamera;
        oCamera.SetPosition(rCase.m_v3Position);
        oCamera.SetTarget(rCase.m_v3Target);
        oCamera.SetUp(rCase.m_v3Up);
        oCamera.m_bOrthographic = rCase.m_bOrthographic;
        // The field of view alone decides whether the row's lens is used, so a row that sets near
        // or far must give a field of view other than 0 too.
        if (rCase.m_fFov != 0.0f)
        {
            oCamera.SetFieldOfView(rCase.m_fFov);
            oCamera.SetNear(rCase.m_fNear);
            oCamera.SetFar(rCase.m_fFar);
        }
        if (rCase.m_bExplicitView)
        {
            oCamera.m_m4View.SetTranslation(oCVec3(1.0f, -2.0f, 3.0f));
            // A scale of 2 on x makes the view more than a rotation and a move, so transposing its
            // rotation part would not invert it.
            oCamera.m_m4View.m_afValues[0] = 2.0f;
            // Set after the position, target and up, because a setter switches the explicit view
            // off again.
            oCamera.m_bUseViewMatrix = true;
        }
        const oCUInt2 oViewport = rCase.m_oViewport;
        oCMatrix4 m4ViewProjection, m4Projection, m4View, m4Expected;
        oCamera.GetViewProjection(oViewport, m4ViewProjection);
        oCamera.GetProjection(oViewport, m4Projection);
        oCamera.GetWorldToViewMatrix(m4View);
        m4Expected.Multiply(m4Projection, m4View);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m4ViewProjection[i], m4Expected[i]) << rCase.m_pName << " " << i;
        EXPECT_EQ(oCamera.GetViewProjection(float(oViewport.m_uX), float(oViewport.m_uY)), m4ViewProjection)
            << rCase.m_pName;
        // The view is the inverse of the placement.
        oCMatrix4 m4Placement, m4Identity;
        oCamera.GetPlacementMatrix(m4Placement);
        m4Identity.Multiply(m4View, m4Placement);
        // Elements 12 to 14 hold the translation. With an eye at z = 4000 floats are about 2.4e-4
        // apart, so these elements get the wider 2e-3.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m4Identity[i], i % 5 == 0 ? 1.0f : 0.0f, i >= 12 ? 2e-3f : 1e-5f) << rCase.m_pName << " " << i;
    }
}

// The perspective of one camera whose lens changes between projections (by
// the setter, by the member, by a copy) is always oCMatrix4::SetPerspective's
// of the current lens, bit for bit: a field of view of -0 is not the one of
// +0 (the cotangent's sign), and a NaN one gives NaN again.
TEST(oCCamera, EachProjectionFollowsTheCurrentFieldOfView)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The order matters: 70 twice covers an unchanged value, 0 and -0 compare equal yet need
    // different matrices, and NaN differs even from itself. A comparison with == could therefore
    // not tell reliably whether the lens changed.
    const float afFovs[] = {70.0f, 70.0f, 35.5f, 70.0f, 0.0f, -0.0f, 0.0f, fNaN, fNaN, 179.0f, 1e-30f};
    const oCUInt2 oViewport{1024, 768};
    oCCamera oCamera;
    for (int iRound = 0; iRound < 3; ++iRound)
        for (const float fFov : afFovs)
        {
            // Round 0 goes through the setter; later rounds write the member directly, so the
            // projection cannot rely on the setter being told of a change.
            if (iRound == 0)
                oCamera.SetFieldOfView(fFov);
            else
                oCamera.m_fFieldOfView = fFov;
            // Round 2 projects through a copy made before the change too.
            const oCCamera oCopy = oCamera;
            oCMatrix4 m4Expected, m4Projection, m4CopyProjection;
            // The factor is pi / 180. The comparison is by bits, so its exact float value counts.
            m4Expected.SetPerspective(fFov * 0.017453292f, 1024.0f / 768.0f, oCamera.m_fNear, oCamera.m_fFar);
            oCamera.GetProjection(oViewport, m4Projection);
            oCopy.GetProjection(oViewport, m4CopyProjection);
            // The view-projection against a camera that never projected.
            oCCamera oFresh;
            oFresh.m_fFieldOfView = fFov;
            oCMatrix4 m4ViewProjection, m4Product;
            oCamera.GetViewProjection(oViewport, m4ViewProjection);
            oFresh.GetViewProjection(oViewport, m4Product);
            for (int i = 0; i < 16; ++i)
            {
                // memcmp is used because == would accept -0 for +0 and reject a NaN that matches
                // bit for bit.
                EXPECT_EQ(0, std::memcmp(&m4Expected[i], &m4Projection[i], sizeof(float)))
                    << "fov " << fFov << " element " << i << ": " << m4Expected[i] << " vs " << m4Projection[i];
                EXPECT_EQ(0, std::memcmp(&m4Expected[i], &m4CopyProjection[i], sizeof(float))) << fFov << " " << i;
                EXPECT_EQ(0, std::memcmp(&m4Product[i], &m4ViewProjection[i], sizeof(float))) << fFov << " " << i;
            }
            if (iRound == 2)
                oCamera.m_fFieldOfView = 12.0f;
        }
}
