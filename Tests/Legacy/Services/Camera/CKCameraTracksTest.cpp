#include "Legacy/Services/Camera/CKCameraTracks.h"
#include "Legacy/Services/Camera/KCameraTrackTestHelpers.h"
#include "Legacy/Services/Camera/KCameraMath.h"
#include "Legacy/Services/Camera/KCameraTestHelpers.h"
#include "Legacy/Services/PathFinding/CKLine.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"
#include "Tools/LegacyRecords/oLegacyCameraTrackRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"

#include <cmath>

namespace
{
template<class T>
int LoadRecord(T& a_rObject, const std::vector<std::uint8_t>& a_rBytes, int a_iKind = 0)
{
    KMemBytes oBytes(a_rBytes);
    return a_rObject.Load(&oBytes.m_oFile, a_iKind);
}
} // namespace

// The tracks read the service of the fixture; each test sets its followed
// point and calls the track directly, one 0.02 s frame at a time.
class CKCameraTracksTest : public KCameraTest
{
protected:
    void Step(CKCamera& a_rCamera, int a_iCount = 1)
    {
        for (int i = 0; i < a_iCount; ++i)
        {
            m_oTime.Update();
            a_rCamera.Update(&m_oTime);
        }
    }
    // A straight line along x from the origin, 20 long.
    CKLine& Line()
    {
        if (m_oLine.m_vPoints.empty())
        {
            KMemBytes oBytes(oLegacyLineData({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
            EXPECT_EQ(1, m_oLine.Load(&oBytes.m_oFile, 0));
        }
        return m_oLine;
    }
    // Sampled along x every 5 units, 20 long.
    CKSpline4L& Sampled()
    {
        if (m_oSampled.m_vSamples.empty())
        {
            KMemBytes oBytes(oLegacySpline4LData({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}}));
            EXPECT_EQ(1, m_oSampled.Load(&oBytes.m_oFile, 0));
        }
        return m_oSampled;
    }

    CKLine m_oLine;
    CKSpline4L m_oSampled;
};

TEST_F(CKCameraTracksTest, TracksAreRegisteredWithTheirClassWords)
{
    for (const auto& r : {std::pair<int, std::uint32_t>{2, 135}, {3, 199}, {4, 263}, {6, 391}, {7, 455}, {8, 519}, {10, 647}})
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(7, r.first);
        ASSERT_NE(nullptr, p) << r.first;
        EXPECT_EQ(r.second, p->GetClassWord());
        EXPECT_TRUE(p->IsKindOf(r.second) && p->IsKindOf(71) && p->IsKindOf(1022) && p->IsKindOf(12));
        if (r.first != 3)
            EXPECT_EQ(0.0f, dynamic_cast<CKCamera*>(p)->GetEyeHeight());
        oGetLegacyFactory()->Destroy(p);
    }
}

TEST_F(CKCameraTracksTest, RigidTrackKeepsItsOffsetsFromTheFollowedPoint)
{
    CKCameraRigidTrack oTrack;
    KCameraPlace(oTrack, {0, 0, 0}, {0, 0, 1}, 50.0f);
    oTrack.m_vInitialUp = {0, 0, 1};
    oTrack.m_vEyeOffset = {0, 2, -5};
    oTrack.m_vTargetOffset = {0, 1, 0};
    m_pService->m_vFollowedPoint = {10, 0, 10};
    oTrack.m_vUp = {1, 0, 0};
    oTrack.Start();
    KExpectCameraVector(oTrack.m_vTarget, 10, 1, 10);
    KExpectCameraVector(oTrack.m_vEye, 10, 3, 5);
    KExpectCameraVector(oTrack.m_vUp, 0, 0, 1);
    m_pService->m_vFollowedPoint = {-4, 2, 0};
    Step(oTrack);
    KExpectCameraVector(oTrack.m_vTarget, -4, 3, 0);
    KExpectCameraVector(oTrack.m_vEye, -4, 5, -5);
}

TEST_F(CKCameraTracksTest, FixTrackLooksAtTheFollowedPointFromItsEye)
{
    CKCameraFixTrack oTrack;
    KCameraPlace(oTrack, {3, 4, 5}, {0, 0, 1});
    oTrack.m_fTargetHeight = 1.5f;
    m_pService->m_vFollowedPoint = {2, 0, 2};
    // Without flag 17 the start keeps the initial view.
    oTrack.Start();
    KExpectCameraVector(oTrack.m_vTarget, 0, 0, 1);
    oTrack.m_uFlags |= CKCamera::FlagComputeAtStart;
    oTrack.Start();
    KExpectCameraVector(oTrack.m_vTarget, 2, 1.5f, 2);
    KExpectCameraVector(oTrack.m_vEye, 3, 4, 5);
    // Along the followed node's rows: a node turned a quarter about y has
    // its at row on +x and its right row on -z.
    CSGLeaf* pNode = Node({2, 0, 2});
    GfxMatrix oTurned = *pNode->GetWorldMatrix();
    oTurned.m_vRight = {0, 0, -1};
    oTurned.m_vAt = {1, 0, 0};
    SetNodeMatrix(pNode, oTurned);
    pNode->UpdateWorldMatrix();
    m_pService->m_pFollowedNode = pNode;
    oTrack.m_fSideOffset = 1.0f;
    oTrack.m_fForwardOffset = 2.0f;
    Step(oTrack);
    KExpectCameraVector(oTrack.m_vTarget, 4, 1.5f, 1);
    oTrack.m_uRelative = 0;
    Step(oTrack);
    KExpectCameraVector(oTrack.m_vTarget, 2, 1.5f, 2);
    oTrack.ResetNodeRelativeOffsets();
    EXPECT_EQ(1, oTrack.m_uRelative);
    EXPECT_EQ(0.0f, oTrack.m_fSideOffset);
}

TEST_F(CKCameraTracksTest, AxisTrackStandsOnTheLineThroughTheAxisPoint)
{
    CKCameraAxisTrack oTrack;
    KCameraPlace(oTrack, {0, 0, 0}, {0, 0, 10}); // the axis point without a node: (0, 10)
    oTrack.m_fTargetHeight = 1.0f;
    oTrack.m_fEyeHeight = 2.0f;
    oTrack.m_fDistance = 4.0f;
    struct Case
    {
        GfxVector3 m_vFollowed;
        std::uint8_t m_uAxisFlags;
        bool m_bLockX;
        GfxVector3 m_vEye;
    };
    const Case aCases[] = {
        {{0, 0, 0}, 0, false, {0, 3, 4}},    // towards the axis point
        {{0, 0, 0}, 1, false, {0, 3, -4}},   // away from it
        {{0, 5, 10}, 0, false, {0, 8, 10}},  // on the axis point: no direction, the eye on F's x and z
        {{3, 0, 0}, 0, true, {}},            // the locked x (-6) in place of F's: checked below
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(int(&r - aCases));
        m_pService->m_vFollowedPoint = r.m_vFollowed;
        m_pService->m_vLockedPoint = {-6, 0, 0};
        m_pService->SetFlag(CKSrvCamera::FlagLockX, r.m_bLockX);
        oTrack.m_uAxisFlags = r.m_uAxisFlags;
        Step(oTrack);
        KExpectCameraVector(oTrack.m_vTarget, r.m_vFollowed.x, r.m_vFollowed.y + 1.0f, r.m_vFollowed.z);
        if (&r - aCases == 3)
            KExpectCameraVector(oTrack.m_vEye, -6 + 6 * 4 / 11.6619f, 3, 0 + 10 * 4 / 11.6619f, 2e-3f);
        else
            KExpectCameraVector(oTrack.m_vEye, r.m_vEye.x, r.m_vEye.y, r.m_vEye.z);
    }
    // An axis node gives the axis point.
    m_pService->SetFlag(CKSrvCamera::FlagLockX, false);
    m_pService->m_vFollowedPoint = {0, 0, 0};
    oTrack.SetAxisNode(Node({-8, 0, 0}));
    oTrack.m_uAxisFlags = 0;
    Step(oTrack);
    KExpectCameraVector(oTrack.m_vEye, -4, 3, 0);
}

TEST_F(CKCameraTracksTest, PathTrackMovesAlongItsPathUpToTheEnd)
{
    CKCameraPathTrack oTrack;
    KCameraPlace(oTrack, {9, 9, 9}, {0, 2, 4});
    oTrack.m_pPath = &Line();
    oTrack.m_fSpeed = 50.0f; // one unit a frame
    oTrack.m_fTargetHeight = 1.0f;
    oTrack.m_fPosition = 7.0f;
    oTrack.Start();
    EXPECT_EQ(0.0f, oTrack.m_fPosition);
    KExpectCameraVector(oTrack.m_vEye, 0, 0, 0); // the initial eye is the path's start
    KExpectCameraVector(oTrack.m_vInitialEye, 0, 0, 0);
    m_pService->m_vFollowedPoint = {5, 0, 5};
    struct Case
    {
        std::uint8_t m_uMode;
        GfxVector3 m_vTarget;
    };
    // Offset from initial eye (0, 0, 0) to initial target (0, 2, 4).
    const Case aCases[] = {{0, {5, 1, 5}}, {1, {0, 3, 4}}, {2, {2, 2, 4}}, {3, {2, 0, 4}}};
    // (Mode 3 turns the offset's horizontal parts only.)
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(int(r.m_uMode));
        oTrack.m_uMode = r.m_uMode;
        oTrack.m_fPosition = 1.0f;
        Step(oTrack);
        EXPECT_NEAR(2.0f, oTrack.m_fPosition, 1e-4f);
        KExpectCameraVector(oTrack.m_vEye, 2, 0, 0);
        KExpectCameraVector(oTrack.m_vTarget, r.m_vTarget.x, r.m_vTarget.y, r.m_vTarget.z);
    }
    oTrack.m_uMode = 0;
    Step(oTrack, 40);
    EXPECT_FLOAT_EQ(20.0f, oTrack.m_fPosition);
    KExpectCameraVector(oTrack.m_vEye, 20, 0, 0);
    oTrack.Rewind();
    EXPECT_EQ(0.0f, oTrack.m_fPosition);
    // Without a path nothing moves.
    oTrack.m_pPath = nullptr;
    oTrack.m_vEye = {7, 7, 7};
    Step(oTrack);
    KExpectCameraVector(oTrack.m_vEye, 7, 7, 7);
}

TEST_F(CKCameraTracksTest, PathTrackModeThreeTurnsTheOffsetWithThePath)
{
    // An L: along x for 10, then along z.
    CKLine oL;
    KMemBytes oBytes(oLegacyLineData({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}));
    ASSERT_EQ(1, oL.Load(&oBytes.m_oFile, 0));
    CKCameraPathTrack oTrack;
    KCameraPlace(oTrack, {0, 0, 0}, {0, 1, 3}); // 3 to the left of the path's start direction
    oTrack.m_pPath = &oL;
    oTrack.m_uMode = 3;
    oTrack.Start();
    oTrack.m_fPosition = 14.0f;
    oTrack.m_fSpeed = 0.0f;
    Step(oTrack);
    // Start tangent +x, h0 = (0, 0, 1): the offset is 3 along h0. On the
    // second leg t1 = +z, h1 = (-1, 0, 0).
    KExpectCameraVector(oTrack.m_vEye, 10, 0, 4);
    KExpectCameraVector(oTrack.m_vTarget, 7, 0, 4);
}

TEST_F(CKCameraTracksTest, PassivePathTrackKeepsItsBandAndCoastsToAStop)
{
    CKCameraPassivePathTrack oTrack;
    KCameraPlace(oTrack, {0, 0, 0}, {0, 0, 1});
    oTrack.m_pPath = &Sampled();
    oTrack.m_fFarBand = 25.0f;  // 5 units
    oTrack.m_fNearBand = 4.0f;  // 2 units
    oTrack.m_fStiffness = 10.0f;
    oTrack.m_fDamping = 2.0f;
    oTrack.m_fSpeedLimit = 30.0f;
    // Mode 0 start: both ends equally far from the target take distance 0.
    m_pService->m_vFollowedPoint = {10, 0, 3};
    oTrack.Start();
    EXPECT_EQ(0.0f, oTrack.m_fPosition);
    KExpectCameraVector(oTrack.m_vEye, 0, 0, 0);
    // Far outside the band the spring pulls the eye along the path towards
    // the target.
    Step(oTrack, 30);
    EXPECT_GT(oTrack.m_fPosition, 3.0f);
    EXPECT_NEAR(0.0f, oTrack.m_vEye.z, 1e-5f);
    // Inside the band the eye coasts, losing speed, and stops once slower
    // than 0.2.
    oTrack.m_fPosition = 9.0f;
    oTrack.m_fSpeed = 3.0f;
    oTrack.m_vEye = {9, 0, 0};
    Step(oTrack);
    EXPECT_NEAR(3.0f - 2.0f * 3.0f * 0.02f, oTrack.m_fSpeed, 1e-4f);
    int iSteps = 0;
    while (oTrack.m_fSpeed != 0.0f && iSteps < 10000)
        Step(oTrack), ++iSteps;
    EXPECT_LT(iSteps, 10000);
    const float fStopped = oTrack.m_fPosition;
    Step(oTrack, 5);
    EXPECT_EQ(fStopped, oTrack.m_fPosition);
    // Mode 3 stands on the projection of the target.
    oTrack.m_uMode = 3;
    m_pService->m_vFollowedPoint = {12.5f, 4, 1};
    Step(oTrack);
    EXPECT_NEAR(12.5f, oTrack.m_fPosition, 1e-4f);
    KExpectCameraVector(oTrack.m_vEye, 12.5f, 0, 0);
    // The position stays on the path: a projection past the end is held at
    // the length.
    m_pService->m_vFollowedPoint = {40, 0, 0};
    Step(oTrack);
    EXPECT_FLOAT_EQ(20.0f, oTrack.m_fPosition);
}

TEST_F(CKCameraTracksTest, PassivePathTrackStartsWhereItsModeSays)
{
    CKCameraPassivePathTrack oTrack;
    KCameraPlace(oTrack, {0, 0, 0}, {0, 0, 1});
    oTrack.m_pPath = &Sampled();
    m_pService->m_vFollowedPoint = {16, 0, 2};
    oTrack.m_uMode = 0; // the nearer end
    oTrack.Start();
    EXPECT_FLOAT_EQ(20.0f, oTrack.m_fPosition);
    oTrack.m_uMode = 1; // the projection of the target
    oTrack.Start();
    EXPECT_NEAR(16.0f, oTrack.m_fPosition, 1e-4f);
    oTrack.m_uMode = 2; // the projection of the previous camera's eye
    CKCamera oPrevious;
    oPrevious.m_vEye = {3, 0, 5};
    m_pService->m_pPreviousCamera = &oPrevious;
    oTrack.Start();
    EXPECT_NEAR(3.0f, oTrack.m_fPosition, 1e-4f);
    m_pService->m_pPreviousCamera = nullptr;
    oTrack.Start();
    EXPECT_NEAR(16.0f, oTrack.m_fPosition, 1e-4f);
    // Without a path the view stays as it was.
    CKCameraPassivePathTrack oNoPath;
    oNoPath.m_vEye = {7, 7, 7};
    oNoPath.m_vInitialEye = {1, 1, 1};
    oNoPath.Start();
    KExpectCameraVector(oNoPath.m_vEye, 7, 7, 7);
}

TEST_F(CKCameraTracksTest, SpyTrackFollowsZoomsAndMovesByTheCameraActions)
{
    KCameraInputRig oInput;
    ASSERT_EQ(1, oInput.m_iLoaded);
    ASSERT_NE(nullptr, oInput.Map());
    m_pService->SetCameraInput(oInput.Map());
    CKCameraSpyTrack oTrack;
    KCameraPlace(oTrack, {0, 0, 0}, {0, 0, 1});
    oTrack.m_fZoomOutHeight = 10.0f;
    oTrack.m_fZoomInHeight = 4.0f;
    oTrack.m_fFollowSpeed = 5.0f;
    oTrack.m_fMoveSpeed = 25.5f;
    oTrack.m_fSlowDownPercent = 20.0f;
    m_pService->m_oLastOutput.m_vTarget = {1, 0, 2};
    oTrack.Start();
    // Pitch 0: straight above the target at the zoom-out height.
    KExpectCameraVector(oTrack.m_vTarget, 1, 0, 2);
    KExpectCameraVector(oTrack.m_vEye, 1, 10, 2);
    // Zooming in lowers the height at the move speed, never past the goal.
    oInput.Set({{5, 255}});
    Step(oTrack);
    EXPECT_NEAR(10.0f - 25.5f * 0.02f, oTrack.m_fHeight, 1e-4f);
    Step(oTrack, 20);
    EXPECT_FLOAT_EQ(4.0f, oTrack.m_fHeight);
    KExpectCameraVector(oTrack.m_vEye, 1, 4, 2);
    // Moving: action 0 decreases z, action 3 increases x, by value / 255 x
    // move speed a second.
    m_pService->m_oLastOutput.m_vEye = oTrack.m_vEye;
    oInput.Set({{0, 255}, {3, 51}});
    Step(oTrack);
    KExpectCameraVector(oTrack.m_vTarget, 1 + 0.02f * 5.1f, 0, 2 - 0.02f * 25.5f);
    KExpectCameraVector(oTrack.m_vEye, 1 + 0.02f * 5.1f, 4, 2 - 0.02f * 25.5f);
    // Without actions the target follows the node, slowing near it.
    oInput.Set({});
    CSGLeaf* pNode = Node({6, 0, 2});
    m_pService->m_pFollowedNode = pNode;
    m_pService->m_oLastOutput.m_vEye = oTrack.m_vEye;
    const GfxVector3 vBefore = oTrack.m_vTarget;
    Step(oTrack);
    EXPECT_NEAR(0.02f * 5.0f, KCamLength(KCamSub(oTrack.m_vTarget, vBefore)), 1e-3f);
    for (int i = 0; i < 2000; ++i)
    {
        m_pService->m_oLastOutput.m_vEye = oTrack.m_vEye;
        Step(oTrack);
    }
    EXPECT_LT(KCamLength(KCamSub(oTrack.m_vTarget, GfxVector3{6, 0, 2})), 1.2f);
    m_pService->SetCameraInput(nullptr);
}

TEST_F(CKCameraTracksTest, TrackRecordsReadBackAndShortOnesFailTheLoad)
{
    oSLegacyCameraRecord oBase;
    oBase.m_fInitialFov = 45.0f;
    struct Case
    {
        int m_iClassId;
        std::vector<std::uint8_t> m_vTrack;
    };
    const Case aCases[] = {
        {2, oLegacyRigidTrackData(oBase, oLegacyNoRef, {0, 2, -5}, {0, 1, 0})},
        {4, oLegacyPathTrackData(oBase, oLegacyNoRef, 1.0f, 2.0f, 3.0f, 2)},
        {6, oLegacyFixTrackData(oBase, 1.0f, 2.0f, 3.0f)},
        {7, oLegacyAxisTrackData(oBase, 1, 1.0f, 2.0f, 3.0f, oLegacyNoRef)},
        {8, oLegacySpyTrackData(oBase, {10.0f, 4.0f, 5.0f, 6.0f, 20.0f, 0.0f})},
        {10, oLegacyPassivePathTrackData(oBase, oLegacyNoRef, {1.0f, 25.0f, 4.0f, 10.0f, 2.0f, 30.0f}, 3)},
        {3, oLegacyClassicTrackData(oBase, oSLegacyClassicTrackRecord{})},
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(r.m_iClassId);
        IKBaseClass* p = oGetLegacyFactory()->Create(7, r.m_iClassId);
        CKCamera* pCamera = dynamic_cast<CKCamera*>(p);
        ASSERT_NE(nullptr, pCamera);
        ASSERT_EQ(1, LoadRecord(*pCamera, r.m_vTrack));
        EXPECT_FLOAT_EQ(45.0f, pCamera->m_fInitialFov);
        // Written again, the record comes back byte for byte.
        KMemBytes oOut({});
        oOut.m_oFile.Open(&oOut.m_oRecord, 1, 0);
        ASSERT_EQ(1, pCamera->Save(&oOut.m_oFile, 0));
        EXPECT_EQ(r.m_vTrack, oOut.Used());
        std::vector<std::uint8_t> vShort = r.m_vTrack;
        vShort.pop_back();
        EXPECT_EQ(0, LoadRecord(*pCamera, vShort));
        oGetLegacyFactory()->Destroy(p);
    }
}
