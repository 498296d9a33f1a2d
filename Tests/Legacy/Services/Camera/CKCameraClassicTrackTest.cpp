#include "Legacy/Services/Camera/CKCameraClassicTrack.h"
#include "Legacy/Services/Camera/KCameraTrackTestHelpers.h"
#include "Legacy/Services/Camera/KCameraMath.h"
#include "Legacy/Services/Camera/KCameraTestHelpers.h"

#include <cmath>

namespace
{
void SetPreset(float* a_pfPreset, float a_fTargetHeight, float a_fEyeHeight, float a_fDistance)
{
    a_pfPreset[0] = a_fTargetHeight;
    a_pfPreset[1] = a_fEyeHeight;
    a_pfPreset[2] = a_fDistance;
}
} // namespace

// A classic track behind the followed point at the origin: base preset
// (target 1, eye 2, distance 5), A (1, 4, 10), B (0.5, 1, 3); the service
// at rest, the camera's input scripted.
class CKCameraClassicTrackTest : public KCameraTest
{
protected:
    void SetUp() override
    {
        KCameraTest::SetUp();
        ASSERT_EQ(1, m_oInput.m_iLoaded);
        m_pService->SetCameraInput(m_oInput.Map());
        KCameraPlace(m_oTrack, {0, 3, -5}, {0, 1, 0});
        SetPreset(m_oTrack.m_afBase, 1.0f, 2.0f, 5.0f);
        SetPreset(m_oTrack.m_afPresetA, 1.0f, 4.0f, 10.0f);
        SetPreset(m_oTrack.m_afPresetB, 0.5f, 1.0f, 3.0f);
        m_oTrack.m_fMaxTurnSpeed = 0.5f;
        m_oTrack.m_fPresetRate = 2.0f;
        m_pService->m_uFlags |= CKSrvCamera::FlagAtRest;
        m_pService->m_vFollowedPoint = {0, 0, 0};
    }
    void TearDown() override
    {
        m_pService->SetCameraInput(nullptr);
        KCameraTest::TearDown();
    }
    void Step(int a_iCount = 1)
    {
        for (int i = 0; i < a_iCount; ++i)
        {
            m_oTime.Update();
            m_oTrack.Update(&m_oTime);
        }
    }
    float Offset(int a_iAxis) const { return m_oTrack.m_aoOffsets[a_iAxis].m_fCurrent; }
    float Goal(int a_iAxis) const { return m_oTrack.m_aoOffsets[a_iAxis].m_fGoal; }

    KCameraInputRig m_oInput;
    CKCameraClassicTrack m_oTrack;
};

TEST_F(CKCameraClassicTrackTest, PlacementKeepsTheEyeAtTheDistanceAndHeightBehind)
{
    m_oTrack.Start();
    Step();
    // Target F + base target height; the eye 5 back along its own horizontal
    // direction, at target height + eye height (variant 0).
    KExpectCameraVector(m_oTrack.m_vTarget, 0, 1, 0);
    KExpectCameraVector(m_oTrack.m_vEye, 0, 3, -5);
    m_pService->m_vFollowedPoint = {0, 0, 3};
    Step();
    KExpectCameraVector(m_oTrack.m_vEye, 0, 3, -2);
    // Variant 1 takes the eye height from the followed point.
    m_oTrack.m_uVariant = 1;
    m_pService->m_vFollowedPoint = {0, 2, 3};
    Step();
    EXPECT_NEAR(2.0f + 2.0f, m_oTrack.m_vEye.y, 1e-4f);
    EXPECT_NEAR(3.0f, m_oTrack.m_vTarget.y, 1e-4f);
    // An eye straight above the target keeps the target's x and z.
    m_oTrack.m_uVariant = 0;
    m_oTrack.m_vEye = {0, 9, 3};
    Step();
    KExpectCameraVector(m_oTrack.m_vEye, 0, 5, 3);
    EXPECT_EQ(0.0f, m_oTrack.GetEyeHeight() - 2.0f);
}

TEST_F(CKCameraClassicTrackTest, WithoutInputVariantZeroReturnsTheOffsetsAtThePresetRate)
{
    m_oTrack.m_uFlags |= CKCameraClassicTrack::FlagStepZoom;
    m_oTrack.Start();
    m_oTrack.m_aoOffsets[0].m_fCurrent = 0.5f;
    m_oTrack.m_aoOffsets[1].m_fCurrent = -0.03f;
    m_oTrack.m_aoOffsets[2].m_fCurrent = 1.0f;
    Step();
    // 2 units a second over 0.02 s, never past 0.
    EXPECT_NEAR(0.46f, Offset(0), 1e-5f);
    EXPECT_EQ(0.0f, Offset(1));
    EXPECT_NEAR(0.96f, Offset(2), 1e-5f);
    Step(50);
    EXPECT_EQ(0.0f, Offset(0));
    EXPECT_EQ(0.0f, Offset(2));
}

TEST_F(CKCameraClassicTrackTest, ZoomActionsMoveTowardsThePresets)
{
    struct Case
    {
        std::uint32_t m_uZoom;
        int m_iAction;
        int m_iValue;
        float m_afGoals[3];
    };
    const Case aCases[] = {
        // Step zoom, variant 0: the preset's offsets scaled by the value.
        {CKCameraClassicTrack::FlagStepZoom, 0, 255, {-0.5f, -1.0f, -2.0f}},
        {CKCameraClassicTrack::FlagStepZoom, 1, 51, {0.0f, 0.4f, 1.0f}},
        // Continuous zoom: action 1 to A, action 0 back to the base.
        {CKCameraClassicTrack::FlagContinuousZoom, 1, 128, {0.0f, 2.0f, 5.0f}},
        {CKCameraClassicTrack::FlagContinuousZoom, 0, 128, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(int(&r - aCases));
        m_oTrack.m_uFlags &= ~(CKCameraClassicTrack::FlagStepZoom | CKCameraClassicTrack::FlagContinuousZoom);
        m_oTrack.m_uFlags |= r.m_uZoom;
        m_oTrack.Start();
        m_oInput.Set({{r.m_iAction, r.m_iValue}});
        Step();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r.m_afGoals[i], Goal(i), 1e-5f) << i;
        EXPECT_TRUE(m_oTrack.HasFlag(CKCameraClassicTrack::FlagSteered));
        m_oInput.Set({});
    }
    // A forced preset request (step zoom, 1) goes to B without input.
    m_oTrack.m_uFlags = CKCameraClassicTrack::FlagStepZoom;
    m_oTrack.Start();
    m_pService->m_uFlags |= 1u << 28;
    Step();
    EXPECT_NEAR(-2.0f, Goal(2), 1e-5f);
    EXPECT_FALSE(m_oTrack.HasFlag(CKCameraClassicTrack::FlagSteered));
}

TEST_F(CKCameraClassicTrackTest, VariantOneBringsTheThreeOffsetsHomeTogether)
{
    m_oTrack.m_uVariant = 1;
    m_oTrack.m_uFlags |= CKCameraClassicTrack::FlagContinuousZoom;
    m_oTrack.Start();
    m_oTrack.m_aoOffsets[0] = {0.0f, 2.0f, 0.01f};
    m_oTrack.m_aoOffsets[1] = {0.0f, 2.0f, -0.02f};
    m_oTrack.m_aoOffsets[2] = {0.0f, 2.0f, -0.04f};
    m_oInput.Set({{0, 255}}); // zoom back to the base: goals 0, rate 2
    Step();
    EXPECT_EQ(0.0f, Offset(0));
    EXPECT_EQ(0.0f, Offset(1));
    EXPECT_EQ(0.0f, Offset(2));
    // Farther away they all cover the same share of their way.
    m_oTrack.m_aoOffsets[0].m_fCurrent = 0.5f;
    m_oTrack.m_aoOffsets[1].m_fCurrent = -1.0f;
    m_oTrack.m_aoOffsets[2].m_fCurrent = -2.0f;
    Step();
    EXPECT_NEAR(0.5f * (1.0f - 0.02f), Offset(0), 1e-5f);
    EXPECT_NEAR(-1.0f * (1.0f - 0.02f), Offset(1), 1e-5f);
    EXPECT_NEAR(-2.0f + 0.04f, Offset(2), 1e-5f);
}

TEST_F(CKCameraClassicTrackTest, TurningMovesTheEyeRoundTheTargetAndCancelsASwing)
{
    m_oTrack.m_uFlags |= CKCameraClassicTrack::FlagTurn | CKCameraClassicTrack::FlagRecentre;
    m_oTrack.Start();
    Step();
    // A swing towards behind the node runs ...
    CSGLeaf* pNode = Node({0, 0, 0});
    GfxMatrix oTurned = *pNode->GetWorldMatrix();
    oTurned.m_vRight = {0, 0, -1};
    oTurned.m_vAt = {1, 0, 0};
    SetNodeMatrix(pNode, oTurned);
    pNode->UpdateWorldMatrix();
    m_pService->m_pFollowedNode = pNode;
    m_oTrack.SwingBehindTarget();
    EXPECT_TRUE(m_oTrack.m_uFollowFlags & CKCameraClassicTrack::FollowSwing);
    // ... until a turn input cancels it at once.
    m_oInput.Set({{2, 255}});
    const GfxVector3 vBefore = m_oTrack.m_vEye;
    Step();
    EXPECT_FALSE(m_oTrack.m_uFollowFlags & CKCameraClassicTrack::FollowSwing);
    EXPECT_TRUE(m_oTrack.HasFlag(CKCameraClassicTrack::FlagSteered));
    EXPECT_FALSE(m_oTrack.m_uFollowFlags & CKCameraClassicTrack::FollowFollowing);
    EXPECT_GT(std::fabs(m_oTrack.m_vEye.x - vBefore.x), 1e-4f);
    // The eye keeps its distance from the target.
    EXPECT_NEAR(5.0f, std::hypot(m_oTrack.m_vEye.x, m_oTrack.m_vEye.z), 1e-3f);
    // Re-centring: the snap puts the eye behind the node's at row.
    m_oInput.Set({{4, 255}});
    Step();
    KExpectCameraVector(m_oTrack.m_vEye, -5, 3, 0);
    EXPECT_EQ(0.0f, m_oTrack.m_fTurnSpeed);
}

TEST_F(CKCameraClassicTrackTest, CorrectedEyesReachOnlyVariantZeroWithoutAZoomBit)
{
    m_oTrack.Start();
    Step();
    m_oTrack.OnEyeCorrected({1, 3, -2}, {0, 1, 0});
    EXPECT_EQ(1.0f, m_oTrack.m_vEye.x);
    EXPECT_EQ(-2.0f, m_oTrack.m_vEye.z);
    m_oTrack.m_uVariant = 1;
    m_oTrack.OnEyeCorrected({4, 3, 4}, {0, 1, 0});
    EXPECT_EQ(1.0f, m_oTrack.m_vEye.x);
    // With continuous zoom a wall that pushes the eye in shortens the
    // distance offset (not below 0 while not steered).
    m_oTrack.m_uVariant = 0;
    m_oTrack.m_uFlags |= CKCameraClassicTrack::FlagContinuousZoom;
    m_oTrack.OnEyeCorrected({0, 3, -8}, {0, 1, 0});
    EXPECT_NEAR(3.0f, Offset(2), 1e-3f);
    m_oTrack.OnEyeCorrected({0, 3, -2}, {0, 1, 0});
    EXPECT_EQ(0.0f, Offset(2));
}

TEST_F(CKCameraClassicTrackTest, AFarCorrectedEyeAsksForASnapPastSixtyOnePointTwo)
{
    // Largest presets: distance 40, eye height 8 (A, continuous zoom): the
    // limit is the root of 60 squared plus 12 squared, about 61.2.
    m_oTrack.m_uVariant = 1;
    m_oTrack.m_uFlags |= CKCameraClassicTrack::FlagContinuousZoom;
    SetPreset(m_oTrack.m_afPresetA, 1.0f, 8.0f, 40.0f);
    m_oTrack.Start();
    struct Case
    {
        float m_fDistance;
        bool m_bSnap;
    };
    for (const Case& r : {Case{61.0f, false}, Case{61.3f, true}, Case{100.0f, true}})
    {
        SCOPED_TRACE(r.m_fDistance);
        m_pService->m_pPendingCamera = nullptr;
        m_oTrack.m_uSnapRequested = 0;
        m_pService->m_vCorrectedEye = {0, 0, -r.m_fDistance};
        Step();
        EXPECT_EQ(r.m_bSnap, m_oTrack.m_uSnapRequested == 1);
        EXPECT_EQ(r.m_bSnap ? &m_oTrack : nullptr, m_pService->m_pPendingCamera);
        if (r.m_bSnap)
            EXPECT_EQ(0.0f, m_pService->m_fPendingDuration);
    }
    // Not during a transition.
    m_pService->m_pPendingCamera = nullptr;
    m_pService->m_uFlags |= CKSrvCamera::FlagTransition;
    Step();
    EXPECT_EQ(nullptr, m_pService->m_pPendingCamera);
}

TEST_F(CKCameraClassicTrackTest, ACutToTheTrackSnapsTheEyeOutToItsDistance)
{
    // Through the service: a cut to the classic track runs two seconds of
    // camera steps in one update; the start puts the eye 0.01 behind the
    // target and the placement pushes it out to the distance.
    CKCamera oFirst;
    KCameraPlace(oFirst, {0, 5, 20}, {0, 0, 0});
    m_pService->m_pActiveCamera = &oFirst;
    m_pService->SwitchTo(&m_oTrack, 0.0f, 0);
    Frame();
    EXPECT_EQ(&m_oTrack, m_pService->m_pActiveCamera);
    KExpectCameraVector(m_oTrack.m_vTarget, 0, 1, 0);
    // Without a followed node the eye starts 0.01 along +x.
    KExpectCameraVector(m_oTrack.m_vEye, 5, 3, 0);
    // A snap the track asked for itself starts behind along the previous
    // camera's view direction: here its own, from (5, 3, 0) to the target.
    m_pService->m_pFollowedNode = Node({0, 0, 10});
    m_pService->m_vCorrectedEye = {0, 0, 200};
    m_oTrack.m_uVariant = 1;
    Frame();
    EXPECT_EQ(&m_oTrack, m_pService->m_pPendingCamera);
    Frame();
    EXPECT_EQ(0, m_oTrack.m_uSnapRequested);
    KExpectCameraVector(m_oTrack.m_vTarget, 0, 1, 10);
    EXPECT_NEAR(5.0f, std::hypot(m_oTrack.m_vEye.x, m_oTrack.m_vEye.z - 10.0f), 1e-3f);
}
