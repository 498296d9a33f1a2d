/*
 * Builds a camera on a frame and compares what the engine derives from the pair with hand-computed
 * values. The fixture owns both objects; tests call Update() after changing the projection or
 * position, then read the view matrix, corners, planes and box or classify spheres as inside (2),
 * crossing (1) or outside (0). Other tests check the camera's stream form word by word, and
 * bounding boxes without an engine.
 */
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/World/GfxCamera.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include <gtest/gtest.h>

namespace
{
struct GfxCameraTest : ::testing::Test
{
    GfxWorldEngine m_oEngine;
    GfxFrame* m_pFrame = nullptr;
    GfxCamera* m_pCamera = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Started());
        m_pFrame = GfxFrameCreate();
        m_pCamera = GfxCameraCreate();
        ASSERT_TRUE(m_pFrame && m_pCamera);
        GfxCameraSetFrame(m_pCamera, m_pFrame);
    }
    // The camera goes first because it still refers to the frame.
    void TearDown() override
    {
        GfxCameraDestroy(m_pCamera);
        GfxFrameDestroy(m_pFrame);
    }
    // The camera is current between begin and end, and none is current afterwards. A failed ASSERT
    // leaves this helper but not the calling test.
    void Update()
    {
        ASSERT_EQ(GfxCameraBeginUpdate(m_pCamera), m_pCamera);
        EXPECT_EQ(GfxCameraGetCurrent(), m_pCamera);
        ASSERT_EQ(GfxCameraEndUpdate(m_pCamera), m_pCamera);
        EXPECT_EQ(GfxCameraGetCurrent(), nullptr);
    }
};

void CameraTestExpectVector(const GfxVector3& a_rV, float a_fX, float a_fY, float a_fZ)
{
    EXPECT_NEAR(a_rV.x, a_fX, 1e-5f);
    EXPECT_NEAR(a_rV.y, a_fY, 1e-5f);
    EXPECT_NEAR(a_rV.z, a_fZ, 1e-5f);
}
} // namespace

TEST_F(GfxCameraTest, PerspectiveViewMatrixAndCornersOnAnIdentityFrame)
{
    EXPECT_EQ(m_pCamera->m_oHead.m_oObject.m_uType, 4);
    EXPECT_EQ(m_pCamera->m_iProjection, GfxProjectionPerspective);
    Update();
    const GfxMatrix& rView = m_pCamera->m_oViewMatrix;
    // A point maps to x * right + y * up + z * at, and dividing by z gives window coordinates from
    // 0 to 1: (10, 10, 10) becomes (0, 0, 10), hence 0, and (-10, -10, 10) becomes (10, 10, 10),
    // hence 1.
    CameraTestExpectVector(rView.m_vRight, -0.5f, 0, 0);
    CameraTestExpectVector(rView.m_vUp, 0, -0.5f, 0);
    CameraTestExpectVector(rView.m_vAt, 0.5f, 0.5f, 1);
    CameraTestExpectVector(rView.m_vPos, 0, 0, 0);
    // Corners 0 to 3 lie on the near plane, 4 to 7 on the far one in the same sign order. The
    // half-width here equals the depth.
    const float aSigns[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i)
    {
        CameraTestExpectVector(m_pCamera->m_avCorners[i], 0.05f * aSigns[i][0], 0.05f * aSigns[i][1], 0.05f);
        CameraTestExpectVector(m_pCamera->m_avCorners[i + 4], 10 * aSigns[i][0], 10 * aSigns[i][1], 10);
    }
    CameraTestExpectVector(m_pCamera->m_oFrustumBox.m_vUpper, 10, 10, 10);
    CameraTestExpectVector(m_pCamera->m_oFrustumBox.m_vLower, -10, -10, 0.05f);
    // Far plane: normal at, through the far corners; near plane faces back.
    CameraTestExpectVector(m_pCamera->m_aPlanes[0].m_vNormal, 0, 0, 1);
    EXPECT_NEAR(m_pCamera->m_aPlanes[0].m_fDistance, 10.0f, 1e-5f);
    CameraTestExpectVector(m_pCamera->m_aPlanes[1].m_vNormal, 0, 0, -1);
    EXPECT_EQ(m_pCamera->m_aPlanes[1].m_auCorner[2], 0);
    EXPECT_EQ(m_pCamera->m_aPlanes[0].m_auCorner[2], 1);
}

TEST_F(GfxCameraTest, SphereTestsAgainstTheFrustum)
{
    Update();
    struct SCase
    {
        GfxSphere m_oSphere;
        std::int32_t m_iResult;
    };
    // The side planes are at |x| = z and |y| = z. At depth 5 the sphere at x = 8 is (8 - 5) /
    // sqrt(2), about 2.1, outside, while the one at x = 5 has its centre on the plane.
    const SCase aCases[] = {
        {{{0, 0, 5}, 0.01f}, 2},  // on the axis between near and far
        {{{0, 0, -5}, 0.01f}, 0}, // behind the camera
        {{{0, 0, 10}, 0.5f}, 1},  // crossing the far plane
        {{{8, 0, 5}, 0.1f}, 0},   // outside a side
        {{{5, 0, 5}, 0.5f}, 1},   // on a side
    };
    for (const SCase& rCase : aCases)
        EXPECT_EQ(GfxCameraFrustumTestSphere(m_pCamera, &rCase.m_oSphere), rCase.m_iResult) << rCase.m_oSphere.m_vCentre.x;
    // The frame moves: the next update brings the view along.
    const GfxVector3 vMove{0, 0, 100};
    GfxFrameTranslate(m_pFrame, &vMove);
    Update();
    // The frustum now runs from z = 100.05 to 110, so the old spot is behind it.
    const GfxSphere oOld{{0, 0, 5}, 0.01f};
    EXPECT_EQ(GfxCameraFrustumTestSphere(m_pCamera, &oOld), 0);
    const GfxSphere oNew{{0, 0, 105}, 0.01f};
    EXPECT_EQ(GfxCameraFrustumTestSphere(m_pCamera, &oNew), 2);
}

TEST_F(GfxCameraTest, ParallelProjectionAndRefusedProjections)
{
    ASSERT_EQ(GfxCameraSetProjection(m_pCamera, GfxProjectionParallel), m_pCamera);
    Update();
    CameraTestExpectVector(m_pCamera->m_avCorners[0], 1, 1, 0.05f);
    // Corner 6 is the far one with signs (-1, -1); the width no longer grows with depth, so x = 3
    // at depth 5 is now outside.
    CameraTestExpectVector(m_pCamera->m_avCorners[6], -1, -1, 10);
    const GfxSphere oInside{{0.5f, 0, 5}, 0.1f};
    EXPECT_EQ(GfxCameraFrustumTestSphere(m_pCamera, &oInside), 2);
    const GfxSphere oOutside{{3, 0, 5}, 0.1f};
    EXPECT_EQ(GfxCameraFrustumTestSphere(m_pCamera, &oOutside), 0);
    // Takes any pending error first, so that the code read below belongs to the refused call.
    GfxTakeError();
    EXPECT_EQ(GfxCameraSetProjection(m_pCamera, 3), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_BADPARAM);
    EXPECT_EQ(m_pCamera->m_iProjection, GfxProjectionParallel);
    const GfxVector2 vWindow{2.0f, 4.0f};
    GfxCameraSetViewWindow(m_pCamera, &vWindow);
    EXPECT_EQ(m_pCamera->m_vRecipViewWindow.y, 0.25f);
    // The clone shares the frame, which must outlive the clone's destruction because TearDown
    // destroys it.
    GfxCamera* pClone = GfxCameraClone(m_pCamera);
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->m_iProjection, GfxProjectionParallel);
    EXPECT_EQ(pClone->m_vViewWindow.x, 2.0f);
    EXPECT_EQ(GfxCameraGetFrame(pClone), m_pFrame);
    GfxCameraDestroy(pClone);
}

TEST_F(GfxCameraTest, CameraChunkBytesAndLongStructs)
{
    const GfxVector2 vWindow{0.5f, 0.25f};
    GfxCameraSetViewWindow(m_pCamera, &vWindow);
    m_pCamera->m_vViewOffset = {0.125f, 2.0f};
    GfxCameraSetNearClipPlane(m_pCamera, 0.5f);
    GfxCameraSetFarClipPlane(m_pCamera, 100.0f);
    m_pCamera->m_fFogPlane = 50.0f;
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxCameraStreamWrite(m_pCamera, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    // The second word of a three-word header is its byte size. Seven floats and the projection
    // make 32; inner header, data and empty trailing chunk make 12 + 32 + 12 = 56.
    const std::vector<std::uint8_t> vExpected =
        GfxWords({5, 56, 0x1C020065, 1, 32, 0x1C020065, GfxFloatWord(0.5f), GfxFloatWord(0.25f), GfxFloatWord(0.125f),
                  GfxFloatWord(2.0f), GfxFloatWord(0.5f), GfxFloatWord(100.0f), GfxFloatWord(50.0f), 1, 3, 0, 0x1C020065});
    EXPECT_EQ(vBytes, vExpected);
    // A 40-byte struct: its first 32 bytes, the reader goes on after the 40.
    oCGfxChunkBuilder oLong;
    oGfxWriteCameraChunk(oLong, {0.5f, 0.25f, 0.125f, 2.0f, 0.5f, 100.0f, 50.0f}, 2, 40);
    // A marker behind the chunk: ending at Size() - 4 shows that the reader consumed the 8 surplus
    // bytes and nothing more.
    oLong.U32(0xABCD);
    GfxReadStream oIn(oLong.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkCamera, nullptr, nullptr));
    GfxCamera* pRead = GfxCameraStreamRead(oIn.Get());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_iProjection, GfxProjectionParallel);
    EXPECT_EQ(pRead->m_fFarPlane, 100.0f);
    EXPECT_EQ(pRead->m_vRecipViewWindow.x, 2.0f);
    EXPECT_EQ(pRead->m_vViewOffset.y, 2.0f);
    EXPECT_EQ(pRead->m_fFogPlane, 50.0f);
    EXPECT_EQ(oIn.Position(), oLong.Size() - 4);
    GfxCameraDestroy(pRead);
    // A short struct leaves the rest 0 (projection 0 is refused: perspective stays).
    oCGfxChunkBuilder oShort;
    // 20 bytes hold five floats, up to the near plane, so the far plane of 10, the fog plane and
    // the projection are cut off.
    oGfxWriteCameraChunk(oShort, {1, 1, 0, 0, 0.1f, 10, 5}, 1, 20);
    GfxReadStream oShortIn(oShort.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oShortIn.Get(), GfxChunkCamera, nullptr, nullptr));
    pRead = GfxCameraStreamRead(oShortIn.Get());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_fFarPlane, 0.0f);
    EXPECT_EQ(pRead->m_iProjection, GfxProjectionPerspective);
    GfxCameraDestroy(pRead);
}

TEST(GfxBBoxTest, OnePointBoxesAndFaces)
{
    const GfxVector3 aPoints[3] = {{1, 2, 3}, {-1, 5, 0}, {0, 0, 4}};
    GfxBBox oBox;
    ASSERT_TRUE(GfxBBoxCalculate(&oBox, aPoints, 1));
    EXPECT_EQ(oBox.m_vUpper.y, 2.0f);
    EXPECT_EQ(oBox.m_vLower.y, 2.0f);
    EXPECT_EQ(GfxBBoxContainsPoint(&oBox, &aPoints[0]), 1);
    // The box spans (-1, 0, 0) to (1, 5, 4). Its faces belong to it, so x = -1 is inside and -1.01
    // is not.
    ASSERT_TRUE(GfxBBoxCalculate(&oBox, aPoints, 3));
    const GfxVector3 vFace{-1, 3, 2};
    const GfxVector3 vOut{-1.01f, 3, 2};
    EXPECT_EQ(GfxBBoxContainsPoint(&oBox, &vFace), 1);
    EXPECT_EQ(GfxBBoxContainsPoint(&oBox, &vOut), 0);
    EXPECT_EQ(GfxBBoxCalculate(&oBox, aPoints, 0), nullptr);
}
