#include "Legacy/Services/Camera/KCameraTestHelpers.h"

#include "Legacy/Graphics/World/GfxCamera.h"

#include <cmath>

namespace
{
constexpr GfxVector3 kvCamTestZero{0.0f, 0.0f, 0.0f};

void ExpectVector(const GfxVector3& a_rExpected, const GfxVector3& a_rActual, float a_fTolerance,
                  const char* a_pWhat)
{
    EXPECT_NEAR(a_rExpected.x, a_rActual.x, a_fTolerance) << a_pWhat;
    EXPECT_NEAR(a_rExpected.y, a_rActual.y, a_fTolerance) << a_pWhat;
    EXPECT_NEAR(a_rExpected.z, a_rActual.z, a_fTolerance) << a_pWhat;
}

GfxVector3 ViewNodeWorld(CScreen* a_pScreen, bool a_bAt)
{
    const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(a_pScreen->GetViewNode()->GetFrame());
    return a_bAt ? pWorld->m_vAt : pWorld->m_vPos;
}
} // namespace

using CKSrvCameraTest = KCameraTest;

TEST_F(CKSrvCameraTest, TransitionsBlendTheOutputAlongTheirCurve)
{
    struct SCase
    {
        std::uint8_t m_uCurve;
        float m_fFraction;
    };
    for (const SCase& rCase : {SCase{0, 0.5f}, SCase{1, 0.5f}, SCase{2, 0.25f}, SCase{3, std::sqrt(0.5f)}})
    {
        CKCamera oFrom, oTo;
        KCameraPlace(oFrom, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 40.0f);
        KCameraPlace(oTo, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, 80.0f);
        m_pService->m_pActiveCamera = &oFrom;
        m_pService->Start();
        FrameTime() = 0.02f;
        Frame();
        m_pService->SwitchTo(&oTo, 2.0f, rCase.m_uCurve);
        FrameTime() = 0.1f;
        Frame(10);
        const KCameraOutput& rOut = m_pService->m_oLastOutput;
        EXPECT_NEAR(10.0f * rCase.m_fFraction, rOut.m_vEye.x, 2e-3f) << int(rCase.m_uCurve);
        EXPECT_NEAR(40.0f + 40.0f * rCase.m_fFraction, rOut.m_fFov, 1e-2f) << int(rCase.m_uCurve);
        EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagTransition));
        EXPECT_EQ(&oFrom, m_pService->m_pPreviousCamera);
        // The rest of the transition ends on the new camera, at rest.
        Frame(11);
        EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagTransition));
        EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
        EXPECT_FLOAT_EQ(10.0f, m_pService->m_oLastOutput.m_vEye.x);
        m_pService->Clear();
    }
}

TEST_F(CKSrvCameraTest, ACutToAClassicTrackRunsTwoSecondsOfCameraSteps)
{
    struct SCase
    {
        int m_iClassId;
        float m_fDuration;
        int m_iSteps;
    };
    for (const SCase& rCase : {SCase{3, 0.0f, 100}, SCase{2, 0.0f, 1}, SCase{3, 0.5f, 1}})
    {
        KCountingCamera oFrom, oTo;
        KCameraPlace(oFrom, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
        KCameraPlace(oTo, {5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 10.0f});
        oTo.m_iClassId = rCase.m_iClassId;
        m_pService->m_pActiveCamera = &oFrom;
        m_pService->Start();
        Frame();
        m_pService->SwitchTo(&oTo, rCase.m_fDuration, 0);
        Frame();
        EXPECT_EQ(rCase.m_iSteps, oTo.m_iUpdates) << rCase.m_iClassId << " " << rCase.m_fDuration;
        EXPECT_EQ(&oTo, m_pService->m_pActiveCamera);
        m_pService->Clear();
    }
}

TEST_F(CKSrvCameraTest, SectorBoxesHoldOnlyPointsStrictlyInside)
{
    CKCameraSector oSector;
    KCameraSectorBox(oSector, {0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f}, nullptr, 0);
    struct SCase
    {
        GfxVector3 m_vPoint;
        bool m_bInside;
    };
    for (const SCase& rCase : {SCase{{5.0f, 5.0f, 5.0f}, true}, SCase{{0.0f, 5.0f, 5.0f}, false},
                               SCase{{10.0f, 5.0f, 5.0f}, false}, SCase{{5.0f, 0.0f, 5.0f}, false},
                               SCase{{5.0f, 10.0f, 5.0f}, false}, SCase{{5.0f, 5.0f, 0.0f}, false},
                               SCase{{5.0f, 5.0f, 10.0f}, false}, SCase{{0.001f, 9.999f, 5.0f}, true}})
        EXPECT_EQ(rCase.m_bInside, oSector.Contains(rCase.m_vPoint))
            << rCase.m_vPoint.x << " " << rCase.m_vPoint.y << " " << rCase.m_vPoint.z;
}

TEST_F(CKSrvCameraTest, SectorsPickTheFirstEnabledBoxAndSwitchOffOnExit)
{
    CKCamera oLevelCamera, oFirst, oSecond;
    KCameraPlace(oLevelCamera, {0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    KCameraPlace(oFirst, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    KCameraPlace(oSecond, {20.0f, 5.0f, -5.0f}, {20.0f, 0.0f, 0.0f});
    CKCameraSector oA, oB;
    KCameraSectorBox(oA, {0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f}, &oFirst,
                     CKCameraSector::FlagInitiallyEnabled | CKCameraSector::FlagInitiallyDisableOnExit, 0.0f,
                     0, &oB);
    KCameraSectorBox(oB, {5.0f, 5.0f, 5.0f}, {15.0f, 15.0f, 15.0f}, &oSecond,
                     CKCameraSector::FlagInitiallyEnabled, 1.5f, 2);
    CSGLeaf* pHero = Node({1.0f, 1.0f, 1.0f});
    m_pService->m_pSectorList = &oA;
    m_pService->m_apLevelCameras[0] = &oLevelCamera;
    m_pService->m_apLevelNodes[0] = pHero;
    m_pService->m_uFlags |= CKSrvCamera::FlagSectors;
    m_pService->Start();
    EXPECT_EQ(&oA, m_pService->GetCurrentSector());
    EXPECT_EQ(&oFirst, m_pService->m_pActiveCamera);
    EXPECT_TRUE(oA.IsDisabledOnExit());
    // In both boxes: the first of the list stays.
    MoveNode(pHero, {7.0f, 7.0f, 7.0f});
    Frame();
    EXPECT_EQ(&oA, m_pService->GetCurrentSector());
    EXPECT_EQ(&oFirst, m_pService->m_pActiveCamera);
    // In the second only: its camera with its duration and curve; the first
    // switches itself off.
    MoveNode(pHero, {12.0f, 12.0f, 12.0f});
    Frame();
    EXPECT_EQ(&oB, m_pService->GetCurrentSector());
    EXPECT_EQ(&oSecond, m_pService->m_pActiveCamera);
    EXPECT_FLOAT_EQ(1.5f, m_pService->m_fTransitionDuration);
    EXPECT_EQ(2, m_pService->m_uTransitionCurve);
    EXPECT_FALSE(oA.IsEnabled());
    // In no box: the current sector stays, enabled.
    MoveNode(pHero, {30.0f, 30.0f, 30.0f});
    Frame();
    EXPECT_EQ(&oB, m_pService->GetCurrentSector());
    EXPECT_TRUE(oB.IsEnabled());
    // The disabled first box is not chosen until a message enables it.
    MoveNode(pHero, {2.0f, 2.0f, 2.0f});
    Frame();
    EXPECT_EQ(&oB, m_pService->GetCurrentSector());
    EXPECT_EQ(0, oA.OnMessage(0x701, nullptr));
    Frame();
    EXPECT_EQ(&oA, m_pService->GetCurrentSector());
    EXPECT_EQ(&oFirst, m_pService->m_pActiveCamera);
    // A start gives every sector its initial state back, but for those that
    // keep it.
    EXPECT_EQ(0, oA.OnMessage(0x700, nullptr));
    EXPECT_EQ(0, oB.OnMessage(0x700, nullptr));
    EXPECT_EQ(0, oB.OnMessage(0x1200, nullptr));
    oB.m_uFlags |= CKCameraSector::FlagKeepAtStart;
    m_pService->Start();
    EXPECT_TRUE(oA.IsEnabled());
    EXPECT_FALSE(oB.IsEnabled());
    EXPECT_EQ(0, oA.OnMessage(0x702, nullptr));
    EXPECT_FALSE(oA.IsDisabledOnExit());
    EXPECT_EQ(0, oA.OnMessage(0x703, nullptr));
    EXPECT_TRUE(oA.IsDisabledOnExit());
}

TEST_F(CKSrvCameraTest, ARestartingTargetChangeKeepsItsTimingAgainstSectors)
{
    CKCamera oFirst, oSecond;
    KCameraPlace(oFirst, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    KCameraPlace(oSecond, {20.0f, 5.0f, -5.0f}, {20.0f, 0.0f, 0.0f});
    CKCameraSector oA, oB;
    KCameraSectorBox(oA, {0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f}, &oFirst,
                     CKCameraSector::FlagInitiallyEnabled, 3.0f, 1, &oB);
    KCameraSectorBox(oB, {10.0f, 0.0f, 0.0f}, {20.0f, 10.0f, 10.0f}, &oSecond,
                     CKCameraSector::FlagInitiallyEnabled, 3.0f, 1);
    CSGLeaf* pHero = Node({5.0f, 5.0f, 5.0f});
    CSGLeaf* pOther = Node({15.0f, 5.0f, 5.0f});
    m_pService->m_pSectorList = &oA;
    m_pService->m_apLevelNodes[0] = pHero;
    m_pService->m_uFlags |= CKSrvCamera::FlagSectors;
    m_pService->Start();
    Frame();
    ASSERT_EQ(&oFirst, m_pService->m_pActiveCamera);
    m_pService->FollowNode(0.5f, pOther, true);
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagRestartHold));
    EXPECT_EQ(&oFirst, m_pService->m_pPendingCamera);
    EXPECT_EQ(pHero, m_pService->m_pSavedNode);
    // The sector change makes its camera pending with the target change's
    // timing.
    Frame();
    EXPECT_EQ(&oSecond, m_pService->m_pActiveCamera);
    EXPECT_FLOAT_EQ(0.5f, m_pService->m_fTransitionDuration);
    EXPECT_EQ(0, m_pService->m_uTransitionCurve);
    // Once a switch has used them, a sector change while the hold lasts is a
    // cut.
    m_pService->m_fBlendElapsed = 0.0f;
    m_pService->m_fBlendDuration = 0.5f;
    m_pService->m_uFlags |= CKSrvCamera::FlagRestartHold;
    MoveNode(pOther, {5.0f, 5.0f, 5.0f});
    Frame();
    EXPECT_EQ(&oFirst, m_pService->m_pActiveCamera);
    EXPECT_FLOAT_EQ(0.0f, m_pService->m_fTransitionDuration);
    // The target comes back through the saved node.
    m_pService->RestoreTarget(0.0f, false);
    EXPECT_EQ(pHero, m_pService->m_pFollowedNode);
}

TEST_F(CKSrvCameraTest, TargetChangesBlendTheFollowedPoint)
{
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    CSGLeaf* pHero = Node({0.0f, 0.0f, 0.0f});
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->m_apLevelNodes[0] = pHero;
    m_pService->Start();
    Frame();
    m_pService->FollowPoint(0.1f, {10.0f, 0.0f, 0.0f}, false);
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagFixedPoint));
    Frame(); // 0.02 of 0.1
    ExpectVector({2.0f, 0.0f, 0.0f}, m_pService->m_vFollowedPoint, 1e-4f, "blended");
    Frame(4);
    ExpectVector({10.0f, 0.0f, 0.0f}, m_pService->m_vFollowedPoint, 1e-4f, "arrived");
    // Back to the node, at once.
    m_pService->RestoreTarget(0.0f, false);
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagFixedPoint));
    Frame();
    ExpectVector(kvCamTestZero, m_pService->m_vFollowedPoint, 1e-6f, "node");
}

TEST_F(CKSrvCameraTest, ShakeRequestsMergeByMaximaAndRestartTheDecay)
{
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->Start();
    m_pService->RequestShake(1.0f, 0.01f, 4, 1.0f, 2.0f);
    const KCameraShake& r = m_pService->m_oShake;
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagShake));
    EXPECT_FLOAT_EQ(0.25f, r.m_fFrequency);
    Frame(2);
    EXPECT_EQ(2u, r.m_uFrames);
    EXPECT_NEAR(0.04f, r.m_fElapsed, 1e-6f);
    m_pService->RequestShake(0.5f, 0.02f, 2, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, r.m_fAmplitude);
    EXPECT_FLOAT_EQ(0.02f, r.m_fMinAmplitude);
    EXPECT_FLOAT_EQ(0.5f, r.m_fFrequency);
    EXPECT_FLOAT_EQ(1.0f, r.m_fDuration);
    EXPECT_FLOAT_EQ(2.0f, r.m_fDecay);
    EXPECT_EQ(0u, r.m_uFrames);
    EXPECT_NEAR(0.04f, r.m_fElapsed, 1e-6f);
    // The shake ends with its duration.
    Frame(60);
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagShake));
    // A period of no frame shakes once a frame instead of giving the view
    // an infinite frequency.
    m_pService->RequestShake(0.5f, 0.0f, 0, 0.2f, 0.0f);
    EXPECT_FLOAT_EQ(1.0f, r.m_fFrequency);
    Frame();
    EXPECT_TRUE(std::isfinite(m_pService->m_oLastOutput.m_vEye.x));
    EXPECT_TRUE(std::isfinite(m_pService->m_oLastOutput.m_vTarget.y));
}

TEST_F(CKSrvCameraTest, SpringStepsStayWithinTheirBounds)
{
    struct SCase
    {
        KCameraSpring m_oIn;
        float m_fK, m_fD, m_fH, m_fUpper;
        KCameraSpring m_oOut;
    };
    const SCase aCases[] = {
        {{0.0f, 0.0f, 0.0f}, 10.0f, 1.0f, 0.1f, 1000.0f, {0.0f, 0.0f, 0.0f}},         // at rest: untouched
        {{0.0f, 1.0f, 0.0f}, 10.0f, 0.0f, 0.1f, 1000.0f, {0.0f, 0.9f, -1.0f}},        // pulled towards rest
        {{0.0f, 0.05f, 0.0f}, 100.0f, 0.0f, 0.1f, 1000.0f, {0.0f, 0.0f, -0.5f}},      // never below 0
        {{0.0f, 999.0f, 100.0f}, 0.0f, 0.0f, 1.0f, 1000.0f, {0.0f, 1000.0f, 100.0f}}, // never above the limit
        {{0.0f, 99999.0f, 5.0f}, 0.0f, 0.0f, 1.0f, 100000.0f, {0.0f, 100000.0f, 5.0f}},
        {{0.5f, 0.5f, 0.5f}, 0.0f, 5.0f, 0.2f, 1000.0f, {0.5f, 0.5f, 0.0f}}, // arrives at rest, still
    };
    for (const SCase& rCase : aCases)
    {
        KCameraSpring o = rCase.m_oIn;
        CKSrvCamera::SpringStep(o, rCase.m_fK, rCase.m_fD, rCase.m_fH, rCase.m_fUpper);
        EXPECT_NEAR(rCase.m_oOut.m_fValue, o.m_fValue, 1e-5f) << rCase.m_oIn.m_fValue;
        EXPECT_NEAR(rCase.m_oOut.m_fVelocity, o.m_fVelocity, 1e-5f) << rCase.m_oIn.m_fValue;
        EXPECT_FLOAT_EQ(rCase.m_oOut.m_fRest, o.m_fRest);
    }
}

TEST_F(CKSrvCameraTest, HeightSmoothingHoldsTheJumpAndSettlesAfterTheLanding)
{
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    CSGLeaf* pHero = Node({0.0f, 0.0f, 0.0f});
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->m_apLevelNodes[0] = pHero;
    m_pService->Start();
    Frame();
    m_pService->RequestHeightSmoothing();
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagHeightRequested | CKSrvCamera::FlagHeightActive));
    // Going up during the jump: the followed height stays; moving across
    // is followed at once.
    MoveNode(pHero, {1.0f, 2.0f, 0.0f});
    Frame();
    ExpectVector({1.0f, 0.0f, 0.0f}, m_pService->m_vFollowedPoint, 1e-5f, "jumping");
    // Landed higher: the height follows through the spring.
    m_pService->ReleaseHeightSmoothing();
    Frame();
    EXPECT_NEAR(0.02f, m_pService->m_vFollowedPoint.y, 1e-4f);
    float fLast = m_pService->m_vFollowedPoint.y;
    for (int i = 0; i < 400 && m_pService->HasFlag(CKSrvCamera::FlagHeightActive); ++i)
    {
        Frame();
        EXPECT_GE(m_pService->m_oHeightSpring.m_fValue, 0.0f);
        EXPECT_LE(m_pService->m_oHeightSpring.m_fValue, 100000.0f);
        EXPECT_GE(m_pService->m_vFollowedPoint.y, fLast - 1e-4f);
        fLast = m_pService->m_vFollowedPoint.y;
    }
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagHeightActive));
    Frame();
    ExpectVector({1.0f, 2.0f, 0.0f}, m_pService->m_vFollowedPoint, 1e-5f, "settled");
}

TEST_F(CKSrvCameraTest, LevelSlotsOutsideTheTableSelectNoCamera)
{
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    for (CKCamera*& r : m_pService->m_apLevelCameras)
        r = &oCamera;
    CSGLeaf* pHero = Node({1.0f, 0.0f, 0.0f});
    for (CSGLeaf*& r : m_pService->m_apLevelNodes)
        r = pHero;
    m_pService->m_uFlags |= CKSrvCamera::FlagSectors;
    for (const int iSlot : {-1, 20, 1000})
    {
        KGetCameraGameState().m_iLevelSlot = iSlot;
        EXPECT_EQ(nullptr, m_pService->GetLevelCamera()) << iSlot;
        EXPECT_EQ(nullptr, m_pService->GetLevelNode()) << iSlot;
        m_pService->Start();
        EXPECT_EQ(nullptr, m_pService->m_pActiveCamera) << iSlot;
    }
    KGetCameraGameState().m_iLevelSlot = 19;
    m_pService->Start();
    EXPECT_EQ(&oCamera, m_pService->m_pActiveCamera);
    EXPECT_EQ(pHero, m_pService->m_pFollowedNode);
}

TEST_F(CKSrvCameraTest, TheOutputReachesTheScreenTheViewNodeAndTheFrustum)
{
    // Without an active camera the screen gets the default distances.
    Frame();
    const GfxCamera* pMain = Screen()->GetMainCamera();
    EXPECT_FLOAT_EQ(100.0f, pMain->m_fFarPlane);
    EXPECT_FLOAT_EQ(0.1f, pMain->m_fNearPlane);
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 2.0f, -10.0f}, {0.0f, 2.0f, 0.0f}, 60.0f);
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->Start();
    Frame();
    EXPECT_FLOAT_EQ(60.0f, Screen()->GetFieldOfView());
    EXPECT_FLOAT_EQ(200.0f, pMain->m_fFarPlane);
    EXPECT_FLOAT_EQ(0.5f, pMain->m_fNearPlane);
    ExpectVector({0.0f, 2.0f, -10.0f}, ViewNodeWorld(Screen(), false), 1e-5f, "eye");
    ExpectVector({0.0f, 0.0f, 1.0f}, ViewNodeWorld(Screen(), true), 1e-5f, "at");
    ExpectVector({0.0f, 0.0f, 1.0f}, m_pService->m_vViewDirection, 1e-5f, "direction");
    // Half width at 10: tan 30 * 10 = 5.77; half height 0.75 of that.
    struct SCase
    {
        GfxVector3 m_vPoint;
        bool m_bInside;
    };
    for (const SCase& rCase : {SCase{{0.0f, 2.0f, 0.0f}, true}, SCase{{0.0f, 2.0f, -10.2f}, false},
                               SCase{{0.0f, 2.0f, -9.4f}, true}, SCase{{0.0f, 2.0f, -9.6f}, false},
                               SCase{{0.0f, 2.0f, 191.0f}, false}, SCase{{5.5f, 2.0f, 0.0f}, true},
                               SCase{{6.0f, 2.0f, 0.0f}, false}, SCase{{-6.0f, 2.0f, 0.0f}, false},
                               SCase{{0.0f, 6.2f, 0.0f}, true}, SCase{{0.0f, 6.5f, 0.0f}, false},
                               SCase{{0.0f, -2.5f, 0.0f}, false}})
        EXPECT_EQ(rCase.m_bInside, m_pService->IsInFrustum(rCase.m_vPoint))
            << rCase.m_vPoint.x << " " << rCase.m_vPoint.y << " " << rCase.m_vPoint.z;
    // Looking almost straight down, the view node keeps its orientation.
    CKCamera oDown;
    KCameraPlace(oDown, {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.1f});
    m_pService->SwitchTo(&oDown, 0.0f, 0);
    Frame();
    ExpectVector({0.0f, 10.0f, 0.0f}, ViewNodeWorld(Screen(), false), 1e-5f, "eye above");
    ExpectVector({0.0f, 0.0f, 1.0f}, ViewNodeWorld(Screen(), true), 1e-5f, "kept at");
    // ApplyCamera sets the screen from a camera's initial view at once.
    CKCamera oApplied;
    KCameraPlace(oApplied, {3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, -5.0f}, 45.0f);
    oApplied.m_fFar = 50.0f;
    m_pService->ApplyCamera(&oApplied);
    EXPECT_FLOAT_EQ(45.0f, Screen()->GetFieldOfView());
    EXPECT_FLOAT_EQ(50.0f, pMain->m_fFarPlane);
    ExpectVector({3.0f, 0.0f, 0.0f}, ViewNodeWorld(Screen(), false), 1e-5f, "applied eye");
    ExpectVector({0.0f, 0.0f, -1.0f}, ViewNodeWorld(Screen(), true), 1e-5f, "applied at");
}

TEST_F(CKSrvCameraTest, MessagesReachTheActiveCameraAndAnswerZero)
{
    KCountingCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(0, m_pService->OnMessage(CKSrvCamera::MessageSnapBehind, nullptr));
    m_pService->m_pActiveCamera = &oCamera;
    EXPECT_EQ(0, m_pService->OnMessage(CKSrvCamera::MessageSnapBehind, nullptr));
    EXPECT_EQ(0, m_pService->OnMessage(CKSrvCamera::MessageSwingBehind, nullptr));
    EXPECT_EQ(0, m_pService->OnMessage(0x602, nullptr));
    EXPECT_EQ(0, m_pService->OnMessage(0x1203, nullptr));
    EXPECT_EQ(1, oCamera.m_iSnaps);
    EXPECT_EQ(1, oCamera.m_iSwings);
    EXPECT_EQ(0, m_pService->OnMessage(CKSrvCamera::MessageContacts, nullptr));
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagEyeContact));
}

TEST_F(CKSrvCameraTest, AFramedTargetInsideItsBoxOnlyLosesVelocity)
{
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    oCamera.m_uFlags = CKCamera::FlagTargetFraming;
    oCamera.m_auProfiles[CKCamera::ProfileTargetSpring] = 2;
    oCamera.m_auProfiles[CKCamera::ProfileTargetFraming] = 3;
    *m_pService->DampingRow(2) = {1.0f, 2.0f, 4.0f};
    *m_pService->StiffnessRow(2) = {5.0f, 5.0f, 5.0f};
    *m_pService->FramingLowerRow(3) = {-0.5f, -0.5f, -1.0f};
    *m_pService->FramingUpperRow(3) = {0.5f, 0.5f, 1.0f};
    *m_pService->FramingGainRow(3) = 3.0f;
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->Start();
    m_pService->m_vTargetFramingVelocity = {1.0f, 1.0f, 1.0f};
    Frame();
    // One sub-step of 0.02: v -= 0.02 * D * v; the target moves by 0.02 v.
    ExpectVector({0.98f, 0.96f, 0.92f}, m_pService->m_vTargetFramingVelocity, 1e-5f, "velocity");
    ExpectVector({0.0196f, 0.0192f, 0.0184f}, m_pService->GetCurrentView().m_vTarget, 1e-5f, "target");
}

TEST_F(CKSrvCameraTest, AnEyeShakingBackAndForthTurnsToTheDampedMode)
{
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    oCamera.m_uFlags = CKCamera::FlagEyeFraming;
    *m_pService->DampingRow(0) = {1.0f, 1.0f, 1.0f};
    *m_pService->StiffnessRow(0) = {1.0f, 1.0f, 1.0f};
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->Start();
    m_pService->m_avStiffness[0] = {400.0f, 400.0f, 400.0f};
    m_pService->m_avDamping[0] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
    {
        oCamera.m_vEye = {i % 2 ? 1.0f : -1.0f, 0.0f, -10.0f};
        Frame();
    }
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagDampedEye));
    EXPECT_EQ(6u, m_pService->m_uJitterFrames);
    oCamera.m_vEye = {-1.0f, 0.0f, -10.0f};
    Frame();
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagDampedEye));
    EXPECT_EQ(1u, m_pService->m_uJitterFrames);
}

TEST_F(CKSrvCameraTest, LevelRecordsLinkCamerasAndSectorsAndBadOnesFailTheLoad)
{
    const auto Level = [](std::uint8_t a_uProfile, std::uint32_t a_uLastCamera, std::uint32_t a_uLastSector,
                          std::size_t a_uCut)
    {
        oSLegacyCameraServiceRecord oService;
        oService.m_uFlags = 0x1; // locked x
        oService.m_uCameraList = oLegacyRef(7, 1, 0);
        oService.m_uSectorList = oLegacyRef(12, 8, 0);
        oService.m_auLevelCameras[0] = oLegacyRef(7, 1, 1);
        oService.m_avDamping[1] = {1.0f, 2.0f, 3.0f};
        oService.m_afFramingGain[12] = 7.0f;
        oService.m_oView.m_auProfiles[1] = a_uProfile;
        std::vector<std::uint8_t> vService = oLegacyCameraServiceData(oService);
        if (a_uCut)
            vService.resize(vService.size() - a_uCut);
        oSLegacyCameraRecord oFirst, oSecond;
        oFirst.m_uNext = oLegacyRef(7, 1, 1);
        oFirst.m_fFar = 150.0f;
        oSecond.m_uNext = a_uLastCamera;
        oSecond.m_auProfiles[3] = 12;
        oSLegacyCameraSectorRecord oSector;
        oSector.m_uFlags = 0x05;
        oSector.m_uCamera = oLegacyRef(7, 1, 1);
        oSector.m_fDuration = 0.75f;
        oSector.m_uNext = a_uLastSector;
        return std::vector<oSLegacyClassRecords>{
            {1, 3, 0, 0, 0, {vService}},
            {7, 1, 2, 1, 0, {oLegacyCameraData(oFirst), oLegacyCameraData(oSecond)}},
            {12, 8, 1, 1, 0, {oLegacyCameraSectorData(oSector)}}};
    };
    ASSERT_EQ(1, LoadLevel(Level(0, oLegacyNoRef, oLegacyNoRef, 0)));
    CKCamera* pFirst = Object<CKCamera>(7, 1, 0);
    CKCamera* pSecond = Object<CKCamera>(7, 1, 1);
    CKCameraSector* pSector = Object<CKCameraSector>(12, 8, 0);
    ASSERT_NE(nullptr, pSecond);
    ASSERT_NE(nullptr, pSector);
    EXPECT_EQ(pFirst, m_pService->m_pCameraList);
    EXPECT_EQ(pSecond, pFirst->m_pNextCamera);
    EXPECT_FLOAT_EQ(150.0f, pFirst->m_fFar);
    EXPECT_EQ(12, pSecond->GetProfile(CKCamera::ProfileTargetFraming));
    EXPECT_EQ(pSector, m_pService->m_pSectorList);
    EXPECT_EQ(pSecond, m_pService->m_apLevelCameras[0]);
    EXPECT_EQ(pSecond, pSector->m_pCamera);
    EXPECT_FLOAT_EQ(0.75f, pSector->m_fDuration);
    // The loaded state is the initial one.
    EXPECT_EQ(0x0F, pSector->m_uFlags);
    EXPECT_EQ(CKSrvCamera::FlagLockX | CKSrvCamera::FlagSectors, m_pService->m_uFlags);
    ExpectVector({1.0f, 2.0f, 3.0f}, *m_pService->DampingRow(1), 0.0f, "damping");
    EXPECT_FLOAT_EQ(7.0f, *m_pService->FramingGainRow(12));
    EXPECT_FLOAT_EQ(1.0f, m_pService->m_afReservedB[6]);
    EXPECT_FLOAT_EQ(25.0f, m_pService->m_fVerticalStiffness);
    EXPECT_FLOAT_EQ(1.5f, m_pService->m_fReferenceHeight);
    m_pService->Start();
    EXPECT_EQ(pSecond, m_pService->m_pActiveCamera);
    Frame();
    m_pLoader.reset();
    m_pService->Clear();
    EXPECT_EQ(nullptr, m_pService->m_pActiveCamera);
    EXPECT_EQ(nullptr, m_pService->m_pCameraList);
    // A profile row past the tables, a looping camera or sector list and a
    // short record fail the load.
    struct SCase
    {
        std::uint8_t m_uProfile;
        std::uint32_t m_uLastCamera;
        std::uint32_t m_uLastSector;
        std::size_t m_uCut;
    };
    for (const SCase& rCase :
         {SCase{13, oLegacyNoRef, oLegacyNoRef, 0}, SCase{255, oLegacyNoRef, oLegacyNoRef, 0},
          SCase{0, oLegacyRef(7, 1, 0), oLegacyNoRef, 0}, SCase{0, oLegacyNoRef, oLegacyRef(12, 8, 0), 0},
          SCase{0, oLegacyNoRef, oLegacyNoRef, 2}})
    {
        EXPECT_NE(1,
                  LoadLevel(Level(rCase.m_uProfile, rCase.m_uLastCamera, rCase.m_uLastSector, rCase.m_uCut)))
            << int(rCase.m_uProfile) << " " << rCase.m_uLastCamera << " " << rCase.m_uLastSector << " "
            << rCase.m_uCut;
        m_pLoader.reset();
        m_pService->Clear();
    }
}

TEST_F(CKSrvCameraTest, ATransitionOfNoNumberEndsAtOnce)
{
    CKCamera oFrom, oTo;
    KCameraPlace(oFrom, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
    KCameraPlace(oTo, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f});
    m_pService->m_pActiveCamera = &oFrom;
    m_pService->Start();
    Frame();
    m_pService->SwitchTo(&oTo, std::nanf(""), 1);
    Frame();
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagTransition));
    EXPECT_FLOAT_EQ(10.0f, m_pService->m_oLastOutput.m_vEye.x);
    EXPECT_FLOAT_EQ(10.0f, m_pService->m_oLastOutput.m_vTarget.x);
}

TEST_F(CKSrvCameraTest, StopsSwitchesAndDriftKeepTheirFlags)
{
    CKCamera oCamera, oOther;
    KCameraPlace(oCamera, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, 50.0f);
    KCameraPlace(oOther, {0.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, 70.0f);
    CSGLeaf* pHero = Node({0.0f, 0.0f, 0.0f});
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->m_apLevelNodes[0] = pHero;
    m_pService->Start();
    Frame();
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
    // A stop with bit 11 gives the camera its initial field of view back.
    oCamera.m_fFov = 20.0f;
    m_pService->m_uFlags |= CKSrvCamera::FlagRestoreFov;
    m_pService->Stop();
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagRestoreFov));
    EXPECT_FLOAT_EQ(50.0f, oCamera.m_fFov);
    EXPECT_FLOAT_EQ(50.0f, m_pService->GetCurrentView().m_fFov);
    // So does a switch away from it; the switch clears the rest bit.
    oCamera.m_fFov = 20.0f;
    m_pService->m_uFlags |= CKSrvCamera::FlagRestoreFov;
    m_pService->SwitchTo(&oOther, 1.0f, 0);
    Frame();
    EXPECT_FLOAT_EQ(50.0f, oCamera.m_fFov);
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagTransition));
    // The followed point drifting by a unit while walls move the eye marks
    // the drift and leaves the view not at rest; the rest comes back when
    // the transition ends and the walls let go.
    m_pService->m_uFlags |= CKSrvCamera::FlagWallMoved;
    MoveNode(pHero, {0.0f, 0.0f, 1.5f});
    Frame();
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagDrift));
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
    Frame(60);
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagDrift));
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
    EXPECT_FLOAT_EQ(70.0f, m_pService->m_oLastOutput.m_fFov);
    // Set at rest only when nothing holds the view.
    m_pService->SetViewAtRest(false);
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
    m_pService->m_uFlags |= CKSrvCamera::FlagLedgeHold;
    m_pService->SetViewAtRest(true);
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
    m_pService->SetLedgeHold(false);
    m_pService->SetViewAtRest(true);
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
    m_pService->m_uFlags |= 0x30000000u;
    m_pService->SetPresetRequest(1);
    EXPECT_EQ(0x40000000u, m_pService->m_uFlags & CKSrvCamera::FlagsClient);
}

TEST_F(CKSrvCameraTest, TheViewNodeTurnsInItsParentsSpace)
{
    CSGLeaf* pParent = Node({2.0f, 0.0f, 0.0f});
    SetNodeRotation(pParent, {0.0f, 1.0f, 0.0f}, 90.0f);
    CSGLeaf* pChild = Node({0.0f, 0.0f, 0.0f});
    GfxFrameAddChild(pParent->GetFrame(), pChild->GetFrame());
    const GfxVector3 vEye = GfxFrameGetWorldMatrix(pChild->GetFrame())->m_vPos;
    KOrientViewNodeToPoint(pChild, {vEye.x + 3.0f, vEye.y, vEye.z + 3.0f});
    const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pChild->GetFrame());
    const float f = std::sqrt(0.5f);
    ExpectVector({f, 0.0f, f}, pWorld->m_vAt, 1e-4f, "at");
    ExpectVector({0.0f, 1.0f, 0.0f}, pWorld->m_vUp, 1e-4f, "up");
    ExpectVector({f, 0.0f, -f}, pWorld->m_vRight, 1e-4f, "right");
    GfxFrameRemoveChild(pChild->GetFrame());
}

TEST_F(CKSrvCameraTest, TheDistanceSpringRunsOutAfterTheLastWallMove)
{
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    oCamera.m_uFlags = CKCamera::FlagEyeFraming;
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->m_fDistanceStiffness = 50.0f;
    m_pService->m_fDistanceDamping = 1.0f;
    m_pService->Start();
    EXPECT_EQ(200u, m_pService->m_uDistanceFrames);
    m_pService->m_uDistanceFrames = 2;
    oCamera.m_vEye = {0.0f, 0.0f, -12.0f};
    Frame();
    EXPECT_EQ(1u, m_pService->m_uDistanceFrames);
    EXPECT_GT(m_pService->m_oDistanceSpring.m_fValue, 0.0f);
    EXPECT_LE(m_pService->m_oDistanceSpring.m_fValue, 1000.0f);
    Frame(2);
    EXPECT_EQ(200u, m_pService->m_uDistanceFrames);
    EXPECT_FLOAT_EQ(0.0f, m_pService->m_oDistanceSpring.m_fValue);
    EXPECT_FLOAT_EQ(0.0f, m_pService->m_oDistanceSpring.m_fVelocity);
}

TEST_F(CKSrvCameraTest, TheEyeVolumesFollowTheViewAndSumTheirPushes)
{
    auto* pCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, 2));
    ASSERT_NE(nullptr, pCollision);
    ASSERT_EQ(1, pCollision->Init());
    auto* pFront = dynamic_cast<CKBoundingSphere*>(oGetLegacyFactory()->Create(11, 14));
    auto* pEye = dynamic_cast<CKBoundingSphere*>(oGetLegacyFactory()->Create(11, 14));
    auto* pWall = dynamic_cast<CKBoundingSphere*>(oGetLegacyFactory()->Create(11, 14));
    auto* pProp = dynamic_cast<CKBoundingSphere*>(oGetLegacyFactory()->Create(11, 14));
    ASSERT_TRUE(pFront && pEye && pWall && pProp);
    pFront->m_fRadius = 2.0f;
    pWall->m_uKindMask = 1u << 10;
    m_pService->m_pFrontVolume = pFront;
    m_pService->m_pEyeVolume = pEye;
    CKCamera oCamera;
    KCameraPlace(oCamera, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    m_pService->m_pActiveCamera = &oCamera;
    m_pService->Start();
    EXPECT_TRUE(pEye->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    EXPECT_TRUE(pFront->m_uVolumeFlags & IKBoundingVolume::FlagActive);
    Frame();
    // The front volume half its radius ahead of the eye.
    ExpectVector({0.0f, 0.0f, -9.0f}, GfxFrameGetWorldMatrix(pFront->GetFrame())->m_vPos, 1e-5f, "front");
    ExpectVector({0.0f, 0.0f, -10.0f}, GfxFrameGetWorldMatrix(pEye->GetFrame())->m_vPos, 1e-5f, "eye");
    // Pushes: out of the wall as the first volume and as the second, none
    // from a volume without kind bit 10, none without a depth, along z
    // without a normal.
    CSPairContact* pContacts = const_cast<CSPairContact*>(KCollisionContacts());
    ASSERT_NE(nullptr, pContacts);
    pContacts[0] = {CSPairContact::HasDepth | CSPairContact::HasNormal, 0.0f, 0.5f, {1.0f, 0.0f, 0.0f}, {}};
    pContacts[1] = {CSPairContact::HasDepth, 0.0f, 0.25f, {}, {}};
    pContacts[2] = {CSPairContact::HasDepth | CSPairContact::HasNormal, 0.0f, 4.0f, {0.0f, 1.0f, 0.0f}, {}};
    pContacts[3] = {CSPairContact::HasNormal, 0.0f, 4.0f, {0.0f, 1.0f, 0.0f}, {}};
    CSCollisionPair aPairs[5];
    aPairs[0].m_pFirst = pEye, aPairs[0].m_pSecond = pWall, aPairs[0].m_uContact = 0;
    aPairs[1].m_pFirst = pWall, aPairs[1].m_pSecond = pEye, aPairs[1].m_uContact = 1;
    aPairs[2].m_pFirst = pEye, aPairs[2].m_pSecond = pProp, aPairs[2].m_uContact = 2;
    aPairs[3].m_pFirst = pEye, aPairs[3].m_pSecond = pWall, aPairs[3].m_uContact = 3;
    aPairs[4].m_pFirst = pEye, aPairs[4].m_pSecond = pWall; // no contact
    CSPairContactLink aLinks[5];
    for (int i = 0; i < 5; ++i)
    {
        aLinks[i].m_pPair = &aPairs[i];
        aLinks[i].m_pNext = i < 4 ? &aLinks[i + 1] : nullptr;
    }
    EXPECT_EQ(0, m_pService->OnMessage(CKSrvCamera::MessageContacts, &aLinks[0]));
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagEyeContact));
    ExpectVector({-0.5f, 0.0f, 0.25f}, m_pService->m_vContactPush, 1e-6f, "push");
    // The flag lasts until the next frame's output.
    Frame();
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagEyeContact));
    // Without an active camera the volumes are switched off.
    m_pService->m_pActiveCamera = nullptr;
    m_pService->Start();
    EXPECT_FALSE(pEye->m_uVolumeFlags & (IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive));
    m_pService->Clear();
    for (IKBaseClass* p : {static_cast<IKBaseClass*>(pFront), static_cast<IKBaseClass*>(pEye),
                           static_cast<IKBaseClass*>(pWall), static_cast<IKBaseClass*>(pProp),
                           static_cast<IKBaseClass*>(pCollision)})
        oGetLegacyFactory()->Destroy(p);
}

TEST_F(CKSrvCameraTest, TheControlledHeroFallsFastOnlyWhenGrounded)
{
    struct SCase
    {
        bool m_bAirborne;
        float m_fLanding;
        float m_fFollowedY;
    };
    // Falling 5 below the smoothed point: k = 10 settles in one step; with
    // any airborne state the plain step moves by 0.05; a higher landing
    // point holds the reference at its height.
    for (const SCase& rCase :
         {SCase{false, -100.0f, 0.0f}, SCase{true, -100.0f, 4.95f}, SCase{false, 5.0f, 5.0f}})
    {
        CKCamera oCamera;
        KCameraPlace(oCamera, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
        CSGLeaf* pHero = Node({0.0f, 5.0f, 0.0f});
        KCameraGameState& rGame = KGetCameraGameState();
        rGame.m_pHeroNode = pHero;
        rGame.m_abHeroAirborne[2] = rCase.m_bAirborne;
        rGame.m_vHeroLandingPoint = {0.0f, rCase.m_fLanding, 0.0f};
        m_pService->m_pActiveCamera = &oCamera;
        m_pService->m_apLevelNodes[0] = pHero;
        m_pService->Start();
        Frame();
        m_pService->RequestHeightSmoothing();
        MoveNode(pHero, {0.0f, 0.0f, 0.0f});
        Frame();
        EXPECT_NEAR(rCase.m_fFollowedY, m_pService->m_vFollowedPoint.y, 1e-4f)
            << rCase.m_bAirborne << " " << rCase.m_fLanding;
        m_pService->Clear();
    }
}
