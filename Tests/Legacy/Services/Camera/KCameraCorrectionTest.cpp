#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/KCameraMath.h"
#include "Legacy/Services/Camera/KCameraTestHelpers.h"
#include "Legacy/Services/Camera/KCameraTrackTestHelpers.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Collision/KCollisionTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"

// The world queries as the registry's collision service answers them.
class KTestCameraCollision : public IKBaseClass, public CKCollisionQueries
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return 2; }
};

// The camera service over a level of collision meshes: a 10 x 10 ground at
// y = 0 over [0, 10] x [0, 10]; tests call the corrections directly with
// an active camera of their flags.
class KCameraCorrectionTest : public KCameraTest
{
protected:
    void SetUp() override
    {
        KCameraTest::SetUp();
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        oGetLegacyYellowPages()->SetCollisionService(&m_oQueries);
        CKMeshKluster::ClearGroundsChange();
        KCameraPlace(m_oCamera, {5, 2, 0}, {5, 1, 5});
        m_pService->m_pActiveCamera = &m_oCamera;
        m_pService->m_fHalfHeightSlope = 0.2f;
        m_pService->m_vClearance = {1.0f, 0.5f, 0.3f}; // c = 0.2 + 0.3 + 0.1 = 0.6, m = 0.7
        m_pService->m_fProbeWidth = 0.3f;
        m_pService->m_fReferenceHeight = 1.5f;
        m_pService->m_fLedgeStiffness = 10.0f;
        m_pService->Start();
    }
    void TearDown() override
    {
        m_pService->m_pActiveCamera = nullptr;
        oGetLegacyYellowPages()->SetCollisionService(nullptr);
        oGetLegacyYellowPages()->SetLevel(nullptr);
        CKMeshKluster::ClearGroundsChange();
        KCameraTest::TearDown();
    }
    // The ground, and walls given as records, in one kluster of the
    // level-wide sector.
    void LoadMeshes(const std::vector<std::vector<std::uint8_t>>& a_rWalls = {})
    {
        std::vector<oSLegacyClassRecords> vClasses;
        vClasses.push_back({12, 18, 1, 1, 0, {oLegacyGroundData(oLegacyFlatGround(0, 0, 10, 10, 0))}});
        std::vector<std::uint32_t> vWalls;
        for (std::size_t i = 0; i < a_rWalls.size(); ++i)
            vWalls.push_back(oLegacyRef(12, 20, std::uint32_t(i)));
        if (!a_rWalls.empty())
            vClasses.push_back({12, 20, std::uint16_t(a_rWalls.size()), 1, 0, a_rWalls});
        oSLegacyBox oBox;
        oBox.m_aMin[0] = -20, oBox.m_aMin[1] = -20, oBox.m_aMin[2] = -20;
        oBox.m_aMax[0] = 30, oBox.m_aMax[1] = 20, oBox.m_aMax[2] = 30;
        vClasses.push_back({12, 66, 1, 2, 0, {oLegacyMeshKlusterData(oBox, {oLegacyRef(12, 18)}, vWalls, {})}});
        ASSERT_EQ(1, LoadLevel(vClasses));
        m_oLevel.m_vSectors[0].m_pFirst = Object<CKMeshKluster>(12, 66);
        m_oLevel.m_uFlags = IKLevelSectors::GroundsChanged;
        m_oQueries.UpdateKlusters();
        m_oLevel.m_uFlags = 0;
    }

    KTestCollisionLevel m_oLevel;
    KTestCameraCollision m_oQueries;
    CKCamera m_oCamera;
};

TEST_F(KCameraCorrectionTest, WithoutTheCameraBitsTheEyeIsLeftAndTheFlagsCleared)
{
    LoadMeshes();
    const std::uint32_t uCleared = CKSrvCamera::FlagEyeContact | CKSrvCamera::FlagOverhang
                                   | CKSrvCamera::FlagWallMoved | CKSrvCamera::FlagSweepBlocked
                                   | CKSrvCamera::FlagEyeContactBefore;
    m_pService->m_uFlags |= uCleared | CKSrvCamera::FlagGroundClamped | CKSrvCamera::FlagGroundUnder;
    GfxVector3 vEye{5, -3, 5};
    m_pService->WallTest(vEye, {5, 1.5f, 5});
    m_pService->GroundClamp(vEye, {5, 1, 5});
    m_pService->LedgeClamp(vEye, {5, 1, 5});
    KExpectCameraVector(vEye, 5, -3, 5);
    EXPECT_EQ(0u, m_pService->m_uFlags & (uCleared | CKSrvCamera::FlagGroundClamped | CKSrvCamera::FlagGroundUnder));
}

TEST_F(KCameraCorrectionTest, TheGroundClampKeepsTheEyeAboveTheGround)
{
    LoadMeshes();
    m_oCamera.m_uFlags |= CKCamera::FlagGroundClamp;
    struct Case
    {
        GfxVector3 m_vCorrected;
        GfxVector3 m_vEye;
        float m_fY;
        bool m_bClamped;
    };
    const Case aCases[] = {
        {{5, 2, 5}, {5, -1, 5}, 0.7f, true},  // below the ground: m above it
        {{5, 2, 5}, {5, 0.3f, 5}, 0.7f, true}, // above it, but within the clearance
        {{5, 2, 5}, {5, 3, 5}, 3.0f, false},   // well above: left alone
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(r.m_vEye.y);
        m_pService->m_vCorrectedEye = r.m_vCorrected;
        GfxVector3 vEye = r.m_vEye;
        m_pService->GroundClamp(vEye, {5, 1, 5});
        EXPECT_NEAR(r.m_fY, vEye.y, 1e-4f);
        EXPECT_EQ(r.m_bClamped, m_pService->HasFlag(CKSrvCamera::FlagGroundClamped));
        EXPECT_EQ(r.m_bClamped, m_pService->HasFlag(CKSrvCamera::FlagGroundUnder));
        KExpectCameraVector(m_pService->m_oCorrection.m_vGroundPointA, 5, 0, 5);
    }
}

TEST_F(KCameraCorrectionTest, AnEyeOffTheGroundStopsAtTheBorderAndTheLedgeHoldsIt)
{
    LoadMeshes();
    m_oCamera.m_uFlags |= CKCamera::FlagGroundClamp | CKCamera::FlagWallTest;
    // The way from the corrected eye over the ground to an eye past its
    // edge at x = 10 crosses the border.
    m_pService->m_vCorrectedEye = {8, 1, 5};
    GfxVector3 vEye{14, 1, 5};
    m_pService->GroundClamp(vEye, {5, 1, 5});
    EXPECT_LT(vEye.x, 10.5f);
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagGroundClamped));
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagLedgeHold));
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagAtRest));
    // The ledge clamp on a smoothed eye past the edge holds it behind the
    // last output eye with a spring of damping 0, its velocity reset on the
    // first frame of the hold.
    m_pService->SetFlag(CKSrvCamera::FlagLedgeHold, false);
    m_pService->m_oLastOutput.m_vEye = {8, 1, 5};
    m_pService->m_vCorrectedEye = {12, 1, 5};
    m_pService->m_oDistanceSpring.m_fVelocity = 5.0f;
    m_pService->m_vEyeFramingVelocity = {1, 1, 1};
    GfxVector3 vSmoothed{12, 1, 5};
    m_pService->LedgeClamp(vSmoothed, {5, 1, 5});
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagLedgeHold));
    // Spring from 4 towards 0 with stiffness 10 over 0.02 s: 4 - 10 x 4 x
    // 0.02 x 0.02.
    EXPECT_NEAR(4.0f - 0.016f, m_pService->m_oDistanceSpring.m_fValue, 1e-4f);
    EXPECT_NEAR(8.0f + 0.016f, vSmoothed.x, 1e-4f);
    KExpectCameraVector(m_pService->m_vEyeFramingVelocity, 0, 0, 0);
    // Back over the ground the hold ends.
    GfxVector3 vOver{6, 3, 5};
    m_pService->LedgeClamp(vOver, {5, 1, 5});
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagLedgeHold));
}

TEST_F(KCameraCorrectionTest, TheWallTestKeepsTheEyeOnTheHerosSideOfTheGroundsBorder)
{
    // The cylinder moves meet the borders of the grounds: the ground's edge
    // at z = 0 stands between the hero and an eye asked for past it.
    LoadMeshes();
    m_oCamera.m_uFlags |= CKCamera::FlagWallTest;
    const GfxVector3 vReference{5, 1.5f, 5};
    // Free: an eye over the ground moves where it asks.
    m_pService->m_vCorrectedEye = {5, 2, 4};
    GfxVector3 vEye{5, 2, 3};
    m_pService->WallTest(vEye, vReference);
    KExpectCameraVector(vEye, 5, 2, 3);
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagWallMoved));
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagSweepBlocked));
    // An eye asked for past the border is held on the ground's side, a
    // probe radius in.
    m_pService->m_vCorrectedEye = {5, 2, 3};
    vEye = {5, 2, -1};
    m_pService->WallTest(vEye, vReference);
    EXPECT_GT(vEye.z, 0.29f);
    EXPECT_NEAR(5.0f, vEye.x, 1e-3f);
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagSweepBlocked));
    // Without the collision service the test changes nothing.
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    vEye = {5, 2, -1};
    m_pService->WallTest(vEye, vReference);
    KExpectCameraVector(vEye, 5, 2, -1);
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagSweepBlocked));
}

TEST_F(KCameraCorrectionTest, TheEyeVolumesContactsStopAndPushTheEye)
{
    LoadMeshes();
    m_oCamera.m_uFlags |= CKCamera::FlagWallTest;
    CKBoundingSphere oEyeVolume;
    oEyeVolume.m_fRadius = 0.4f;
    m_pService->m_pEyeVolume = &oEyeVolume;
    // A push of 0.6 along +z: a move against it (-z) is dropped, and the
    // eye goes out by 0.6 - half the radius.
    m_pService->m_uFlags |= CKSrvCamera::FlagEyeContact;
    m_pService->m_vContactPush = {0, 0, 0.6f};
    m_pService->m_vCorrectedEye = {5, 2, 4};
    GfxVector3 vEye{6, 2, 3};
    m_pService->WallTest(vEye, {5, 1.5f, 8});
    KExpectCameraVector(vEye, 6, 2, 4.4f);
    // A zero push changes nothing.
    m_pService->m_vContactPush = {};
    vEye = {6, 2, 3};
    m_pService->WallTest(vEye, {5, 1.5f, 8});
    KExpectCameraVector(vEye, 6, 2, 3);
    m_pService->m_pEyeVolume = nullptr;
}

TEST_F(KCameraCorrectionTest, AnEyeRisingIntoACeilingStaysBelowIt)
{
    // The only ground is a ceiling at y = 3 that plain probes skip (state
    // flag bit 3); the camera's probes ask for all grounds.
    std::vector<oSLegacyClassRecords> vClasses;
    vClasses.push_back({12, 18, 1, 1, 0, {oLegacyGroundData(oLegacyFlatGround(0, 0, 10, 10, 3))}});
    oSLegacyBox oBox;
    oBox.m_aMin[0] = oBox.m_aMin[1] = oBox.m_aMin[2] = -20;
    oBox.m_aMax[0] = oBox.m_aMax[1] = oBox.m_aMax[2] = 30;
    vClasses.push_back({12, 66, 1, 2, 0, {oLegacyMeshKlusterData(oBox, {oLegacyRef(12, 18)}, {}, {})}});
    ASSERT_EQ(1, LoadLevel(vClasses));
    m_oLevel.m_vSectors[0].m_pFirst = Object<CKMeshKluster>(12, 66);
    m_oLevel.m_uFlags = IKLevelSectors::GroundsChanged;
    m_oQueries.UpdateKlusters();
    m_oLevel.m_uFlags = 0;
    Object<CGround>(12, 18)->m_uStateFlags |= ICollisionMesh::StateSkipProbe;
    m_oCamera.m_uFlags |= CKCamera::FlagGroundClamp;
    // Rising from 0.2 below the ceiling to 0.2 above it (dy >= -0.01): the
    // probe from the corrected eye's height finds the ceiling in state 2,
    // and the eye is put c + 0.001 below it.
    m_pService->m_uFlags |= CKSrvCamera::FlagGroundUnder;
    m_pService->m_vCorrectedEye = {5, 2.8f, 5};
    GfxVector3 vEye{5, 3.2f, 5};
    m_pService->GroundClamp(vEye, {5, 1, 5});
    EXPECT_EQ(CSGroundContact::FarBelow, m_pService->m_oCorrection.m_oContactA.m_iState);
    EXPECT_NEAR(3.0f - 0.6f - 0.001f, vEye.y, 1e-4f);
    EXPECT_TRUE(m_pService->HasFlag(CKSrvCamera::FlagGroundClamped));
    EXPECT_FALSE(m_pService->HasFlag(CKSrvCamera::FlagGroundUnder));
}
