/*
 * Checks the state that 2D drawing shares: the bound camera, the window, the matrix stack, the
 * flatness and the layer depth. Points in user space are sent through the view matrix and compared
 * with the camera-space position they should reach, so windows and transforms are judged by their
 * effect and not by matrix entries. Each test opens its own engine and so starts from the default
 * state. Camera x falls as user x grows, which is why the left edge maps to 2 and the right edge
 * to -2.
 */
#include "Gfx2dTestEngine.h"

#include <gtest/gtest.h>

namespace
{
// The view matrix already includes the top of the matrix stack, so translations, rotations and
// scales show in the result.
GfxVector3 Ctx2dTestMap(float a_fX, float a_fY)
{
    const GfxVector3 v{a_fX, a_fY, 0};
    GfxVector3 vOut{};
    GfxVector3TransformPoint(&vOut, &v, Gfx2dGetViewMatrix());
    return vOut;
}

void Ctx2dTestExpectMaps(float a_fX, float a_fY, float a_fCamX, float a_fCamY)
{
    const GfxVector3 v = Ctx2dTestMap(a_fX, a_fY);
    EXPECT_NEAR(v.x, a_fCamX, 2e-4f) << a_fX << ", " << a_fY;
    EXPECT_NEAR(v.y, a_fCamY, 2e-4f) << a_fX << ", " << a_fY;
}
} // namespace

TEST(Gfx2dContextTest, OpenResetsTheStateAndBindsTheCamera)
{
    Gfx2dEngine oEngine;
    ASSERT_TRUE(oEngine.Open());
    EXPECT_EQ(Gfx2dGetCamera(), oEngine.Camera());
    EXPECT_EQ(Gfx2dGetFlatness(), 0.5f);
    EXPECT_EQ(Gfx2dGetLayerDepth(), 1.0f);
    EXPECT_EQ(Gfx2dGetCurveDepth(), 7);
    EXPECT_EQ(Gfx2dGetContext()->m_auStripIndices[255], 255);
    EXPECT_EQ(Gfx2dOpen(oEngine.Camera()), 0) << "open twice";
    // A 4 x 3 view: the window is (0, 0, 4/3, 1); user (0, 0) is the bottom-left
    // corner and one unit the view's height.
    float x = -1, y = -1, w = -1, h = -1;
    Gfx2dGetWindow(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FLOAT_EQ(w, 4.0f / 3.0f);
    EXPECT_EQ(h, 1);
    Ctx2dTestExpectMaps(0, 0, 2, -1.5f);
    Ctx2dTestExpectMaps(4.0f / 3.0f, 1, -2, 1.5f);
}

TEST(Gfx2dContextTest, WindowMapsTheUserRectangleOntoTheView)
{
    Gfx2dEngine oEngine;
    ASSERT_TRUE(oEngine.Open());
    // The axes scale separately: 4 / 2 = 2 camera units per user unit across, 3 / 1 = 3 upwards.
    ASSERT_EQ(Gfx2dSetWindow(0, 0, 2, 1), 1);
    Ctx2dTestExpectMaps(2, 1, -2, 1.5f);
    Ctx2dTestExpectMaps(0, 0, 2, -1.5f);
    ASSERT_EQ(Gfx2dSetWindow(10, 20, 640, 480), 1);
    Ctx2dTestExpectMaps(10, 20, 2, -1.5f);
    // The window is an origin and a size, so the far corner is (10 + 640, 20 + 480) and the centre
    // (330, 260).
    Ctx2dTestExpectMaps(650, 500, -2, 1.5f);
    Ctx2dTestExpectMaps(330, 260, 0, 0);
    EXPECT_EQ(Gfx2dGetContext()->m_iTop, 0) << "the window's push is popped";
    // The inverse view takes camera space back to user space.
    const GfxVector3 vCamera{-2, 1.5f, 0};
    GfxVector3 vUser{};
    GfxVector3TransformPoint(&vUser, &vCamera, Gfx2dGetInverseViewMatrix());
    // One user unit is 4 / 640 = 0.00625 camera units here, so 0.05 is only about 0.0003 in camera
    // space.
    EXPECT_NEAR(vUser.x, 650, 0.05f); // table square roots
    EXPECT_NEAR(vUser.y, 500, 0.05f);
}

TEST(Gfx2dContextTest, MatrixStackHoldsThirtyTwoMatrices)
{
    Gfx2dEngine oEngine;
    ASSERT_TRUE(oEngine.Open());
    Gfx2dTranslate(3, 4);
    // The bottom matrix is one of the 32, so 31 pushes fill the stack and each kind of push is
    // refused after that.
    for (int i = 1; i <= 31; ++i)
        ASSERT_EQ(Gfx2dPush(), 1) << i;
    EXPECT_EQ(Gfx2dGetContext()->m_iTop, 31);
    EXPECT_EQ(Gfx2dPush(), 0);
    EXPECT_EQ(Gfx2dPushMatrix(Gfx2dGetCurrentMatrix()), 0);
    EXPECT_EQ(Gfx2dPushMultiply(nullptr), 0);
    EXPECT_EQ(Gfx2dGetCurrentMatrix()->m_vPos.x, 3) << "pushed copies";
    for (int i = 0; i < 40; ++i)
        Gfx2dPop();
    EXPECT_EQ(Gfx2dGetContext()->m_iTop, 0) << "a pop at the bottom does nothing";
    EXPECT_EQ(Gfx2dGetCurrentMatrix()->m_vPos.y, 4);
}

TEST(Gfx2dContextTest, TransformsComposeWithTheGivenMatrixFirst)
{
    Gfx2dEngine oEngine;
    ASSERT_TRUE(oEngine.Open());
    Gfx2dSetWindow(0, 0, 4, 3); // one user unit = one camera unit
    Gfx2dTranslate(1, 1);
    Gfx2dRotate(90); // applied before the translation
    // (1, 0) turns to (0, 1) and moves to (1, 2). With the scale below it becomes (2, 0), turns to
    // (0, 2) and ends at (1, 3).
    Ctx2dTestExpectMaps(1, 0, 2 - 1, -1.5f + 2);
    Gfx2dScale(2, 1); // applied before both
    Ctx2dTestExpectMaps(1, 0, 2 - 1, -1.5f + 3);
    GfxMatrix oShift;
    GfxMatrixSetIdentity(&oShift);
    oShift.m_vPos = {0, 1, 0};
    // The identity flag must not outlive the new position, or the matrix could be taken for an
    // identity and the shift skipped.
    oShift.m_uFlags = 0;
    ASSERT_EQ(Gfx2dPushMultiply(&oShift), 1);
    // (0, 0) -> shift (0, 1) -> scale (0, 1) -> rotate (-1, 0) -> translate (0, 1).
    Ctx2dTestExpectMaps(0, 0, 2, -0.5f);
    Gfx2dPop();
    Gfx2dIdentity();
    Ctx2dTestExpectMaps(0, 0, 2, -1.5f);
    EXPECT_TRUE(Gfx2dGetCurrentMatrix()->m_uFlags & GfxMatrixIdentity);
}

TEST(Gfx2dContextTest, ToleranceFollowsTheFlatnessAndTheParallelCameraIgnoresTheLayerDepth)
{
    Gfx2dEngine oEngine;
    ASSERT_TRUE(oEngine.Open());
    const float fHalf = Gfx2dGetTolerance();
    // Half a pixel of 4 / 640 camera units, in units of the view height 3.
    EXPECT_NEAR(fHalf, (0.5f * 4 / 640 / 3) * (0.5f * 4 / 640 / 3), 1e-12f);
    ASSERT_EQ(Gfx2dSetFlatness(1.0f), 1);
    // The tolerance is a squared distance, so twice the flatness gives four times the value.
    EXPECT_NEAR(Gfx2dGetTolerance() / fHalf, 4.0f, 1e-4f);
    struct SRefusal
    {
        float m_fValue;
    };
    // Negative zero compares equal to zero and is refused with it. A refused value leaves the
    // stored one in place.
    for (const SRefusal& r : {SRefusal{0}, SRefusal{-1}, SRefusal{-0.0f}})
    {
        EXPECT_EQ(Gfx2dSetFlatness(r.m_fValue), 0);
        EXPECT_EQ(Gfx2dSetLayerDepth(r.m_fValue), 0);
    }
    EXPECT_EQ(Gfx2dGetFlatness(), 1.0f);
    EXPECT_EQ(Gfx2dGetLayerDepth(), 1.0f);

    ASSERT_EQ(Gfx2dSetLayerDepth(2.0f), 1);
    // Perspective: the view is taken at the layer depth.
    Ctx2dTestExpectMaps(0, 0, 4, -3);
    GfxCameraSetProjection(oEngine.Camera(), GfxProjectionParallel);
    // The projection was changed on the camera itself and not through a Gfx2d call, so the view
    // has to be marked stale by hand.
    Gfx2dInvalidateView();
    Ctx2dTestExpectMaps(0, 0, 2, -1.5f);
}

TEST(Gfx2dContextTest, CamerasWithoutARasterAreNotBound)
{
    Gfx2dEngine oEngine;
    ASSERT_TRUE(oEngine.Open());
    GfxCamera* pBare = GfxCameraCreate();
    ASSERT_TRUE(pBare);
    EXPECT_EQ(Gfx2dSetCamera(pBare), 0);
    EXPECT_EQ(Gfx2dSetCamera(nullptr), 0);
    EXPECT_EQ(Gfx2dGetCamera(), oEngine.Camera());
    GfxCameraDestroy(pBare);
}

TEST(Gfx2dContextTest, VisibilityAndMirroring)
{
    Gfx2dEngine oEngine;
    ASSERT_TRUE(oEngine.Open());
    struct SCase
    {
        float x, y, w, h;
        int m_iVisible;
    };
    // The window spans 0 to 4/3 across and 0 to 1 upwards. The second rectangle encloses it with
    // no corner inside, and the last one overlaps it across but ends at y = -1.
    const SCase aCases[] = {
        {0.1f, 0.1f, 0.2f, 0.2f, 1}, {-1, -1, 10, 10, 1}, {1.2f, 0.5f, 1, 1, 1},   {1.4f, 0.5f, 1, 1, 0},
        {-2, 0.5f, 1, 1, 0},         {0.5f, 1.1f, 1, 1, 0}, {0.5f, -2, 1, 1, 0},   {-2, -2, 10, 1, 0},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Gfx2dIsRectVisible(c.x, c.y, c.w, c.h), c.m_iVisible) << c.x << ", " << c.y;
    // The starting value is taken from the view and not assumed; flipping one axis must turn it
    // from 0 to 1 or back.
    const int iMirrored = Gfx2dIsMirrored();
    Gfx2dScale(-1, 1);
    EXPECT_EQ(Gfx2dIsMirrored(), 1 - iMirrored);
}
