#include "KBeaconTestLevel.h"
#include "KGroundTestLevel.h"
#include "KTrioTestHero.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KBeaconBlockMessages.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float MotionTestPi = 3.1415927f;

float s_fMotionTestStep = 0.02f;
CKSrvPathFinding* s_pMotionPaths = nullptr;
CKServiceLife* s_pMotionServices = nullptr;

// The input module with a "Torvik Trio" map of a_iSlots analog actions
// whose values a scripted bridge gives.
class KMotionInputRig
{
public:
    explicit KMotionInputRig(const oSLegacyInputConfig& a_rConfig)
    {
        KGetLegacyGameLayer().m_pInputBridge = &m_oBridge;
        m_oInput.Init(nullptr);
        KMemBytes oBytes(oLegacyInputConfigData(a_rConfig));
        m_iLoaded = m_oInput.LoadConfiguration(&oBytes.m_oFile);
        m_oInput.SetMappingEnabled(0, 1);
    }
    explicit KMotionInputRig(int a_iSlots)
    {
        KGetLegacyGameLayer().m_pInputBridge = &m_oBridge;
        m_oInput.Init(nullptr);
        oSLegacyInputConfig oConfig;
        oConfig.m_vDictionaries = {"Torvik Trio"};
        oConfig.m_uGroups = 1;
        oConfig.m_vGroupActions = {{}};
        oConfig.m_vGroupCombos = {{}};
        oConfig.m_vCells = {{{std::uint8_t(a_iSlots), 0}}};
        for (int i = 0; i < a_iSlots; ++i)
        {
            oSLegacyInputAction oAction;
            oAction.m_aBindings[0] = {1, std::uint8_t(10 + i), 0};
            oAction.m_uContinuous = 1;
            oAction.m_uFilterKind = 2;
            oAction.m_vParameters = {0};
            oConfig.m_vActions.push_back(oAction);
            oConfig.m_vGroupActions[0].push_back(std::uint8_t(i));
        }
        KMemBytes oBytes(oLegacyInputConfigData(oConfig));
        m_iLoaded = m_oInput.LoadConfiguration(&oBytes.m_oFile);
        m_oInput.SetMappingEnabled(0, 1);
    }
    ~KMotionInputRig()
    {
        m_oInput.Shutdown();
        KGetLegacyGameLayer().m_pInputBridge = nullptr;
    }
    void Set(std::initializer_list<std::pair<int, int>> a_oValues)
    {
        m_oBridge.m_oValues.clear();
        for (const auto& r : a_oValues)
            m_oBridge.m_oValues[{0, r.first}] = r.second;
        m_oInput.BeginFrame(nullptr);
    }
    const CKInputDico* Map() { return m_oInput.GetCell(0, 0); }

    KTestInputBridge m_oBridge;
    CKInput m_oInput;
    int m_iLoaded = 0;
};

// The owner of the water current beacons: it reads their records.
class KMotionCurrentOwner : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 234; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        return KAnswerBeaconBlockMessage(a_iMessage, a_pParameter) ? 0 : 1;
    }
};

// A hero of the trio on a flat ground at height 0 over [-20, 20]^2 (the
// ground flags given), legacy frames of s_fMotionTestStep seconds, and the
// game manager with a fresh player record.
class IKHkTrioMotionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        s_fMotionTestStep = 0.02f;
        m_pfnOldFrameTime = KGetLegacyGameLayer().m_pfnFrameTime;
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fMotionTestStep; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oLevel);
        ASSERT_EQ(1, m_oManager.Init());
        m_oManager.m_u32GameFlags = 0;
        pPages->SetGameManager(&m_oManager);
        m_pHero = MakeHero<CKHkTorvik>();
        ASSERT_NE(nullptr, m_pHero);
    }
    void TearDown() override
    {
        if (s_pMotionPaths)
        {
            CKYellowPages* pPages = oGetLegacyYellowPages();
            s_pMotionPaths->Clear();
            s_pMotionServices->Clear();
            pPages->SetCurrentLoadingManager(nullptr);
            m_pPathLoader.reset();
            pPages->SetPathFindingService(nullptr);
            pPages->SetServiceManager(nullptr);
            pPages->SetFindService(nullptr);
            oGetLegacyFactory()->Destroy(s_pMotionServices);
            s_pMotionServices = nullptr;
            oGetLegacyFactory()->Destroy(s_pMotionPaths);
            s_pMotionPaths = nullptr;
        }
        for (IKHkTrio* pHero : {m_pHero, m_pOther})
            if (pHero)
            {
                // The tests' groups live in the test bodies and are gone.
                pHero->m_pGroup = nullptr;
                pHero->Clear();
                oGetLegacyFactory()->Destroy(pHero);
            }
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetGameManager(nullptr);
        pPages->SetCollisionService(nullptr);
        pPages->SetBeaconService(nullptr);
        pPages->SetLevel(nullptr);
        if (m_pKluster)
        {
            m_oLevel.m_iReleasing = 0;
            m_pKluster->Clear();
            m_oLevel.m_iReleasing = -2;
            oGetLegacyFactory()->Destroy(m_pKluster);
        }
        if (m_pBeacons)
            oGetLegacyFactory()->Destroy(m_pBeacons);
        if (m_pCollision)
            oGetLegacyFactory()->Destroy(m_pCollision);
        m_pGroundLoader.reset();
        m_oManager.Shutdown();
        KGetLegacyGameLayer().m_pfnFrameTime = m_pfnOldFrameTime;
    }

    template<class T>
    T* MakeHero()
    {
        T* pHero = dynamic_cast<T*>(oGetLegacyFactory()->Create(2, T::ClassId));
        if (!pHero)
            return nullptr;
        pHero->m_pTime = &m_oTime;
        for (int r = 0; r < 2; ++r)
        {
            const float afSpeeds[8] = {0.0f, 1.0f, 3.0f, 6.0f, 10.0f, 4.0f, 5.0f, 8.0f};
            for (int c = 0; c < 8; ++c)
            {
                pHero->m_aafSpeedByClass[r][c] = afSpeeds[c];
                pHero->m_aafTurnRate[r][c] = 360.0f;
            }
            pHero->m_afAcceleration[r] = 20.0f;
        }
        pHero->m_fStepHeight = 0.5f;
        pHero->m_fCollisionHeight = pHero->m_fFrameHeight = 2.0f;
        pHero->m_fCollisionRadius = 0.4f;
        pHero->m_fWallFriction = 0.5f;
        pHero->m_fSlopeLimit = 0.95f;
        pHero->m_fSlipLimit = 0.6f;
        pHero->m_fSlipDelay = 0.5f;
        pHero->m_fGravity = pHero->m_fGravityNow = -30.0f;
        pHero->m_fMaxFallSpeed = -20.0f;
        pHero->m_fJumpGraceTime = 0.1f;
        for (int k = 0; k < 5; ++k)
            pHero->m_afJumpSpeed[k] = 10.0f + float(k);
        pHero->m_fLeanAngle = 20.0f;
        pHero->m_fLeanRate = pHero->m_fLeanRateNow = 1000.0f;
        pHero->m_vFacing = {1.0f, 0.0f, 0.0f};
        return pHero;
    }

    void Ground(std::uint16_t a_uFlags = 0)
    {
        KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -20.0f, -20.0f, 20.0f, 20.0f, 0.0f, false,
                        a_uFlags);
    }

    // The sample path graph: zone 0 over x -8..0 and zone 1 over x 0..8 (z
    // -4..4, y 0..2, cells of 1), a wall in zone 0 at x -4..-3 from z -3 to 4
    // and a jumping link (kind 1) from zone 0 near x -1..0, z 2..3 into zone
    // 1. TearDown takes it down.
    void Paths()
    {
        s_pMotionPaths = dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
        ASSERT_NE(nullptr, s_pMotionPaths);
        ASSERT_EQ(1, s_pMotionPaths->Init());
        s_pMotionServices = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
        ASSERT_NE(nullptr, s_pMotionServices);
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetServiceManager(s_pMotionServices);
        pPages->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == 1 ? static_cast<IKBaseClass*>(s_pMotionServices)
                                   : a_iClassId == CKSrvPathFinding::ClassId ? s_pMotionPaths : nullptr;
        });
        pPages->SetPathFindingService(s_pMotionPaths);
        m_pPathLoader = std::make_unique<CKLoadingManager>();
        pPages->SetCurrentLoadingManager(m_pPathLoader.get());
        const std::vector<std::uint8_t> vFile = oBuildLegacyLevelFile(1, 0, oLegacySamplePathGraph());
        KMemBytes oBytes(vFile);
        ASSERT_EQ(1, m_pPathLoader->ImportLevelFile(&oBytes.m_oFile, 1));
        ASSERT_EQ(2, s_pMotionPaths->GetNodeCount());
    }

    // Water current beacons (kind 15) in the level-wide sector.
    void Currents(const std::vector<oSLegacyBeacon>& a_rBeacons)
    {
        m_pBeacons = dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId));
        m_pKluster = dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId));
        ASSERT_TRUE(m_pBeacons && m_pKluster);
        oGetLegacyYellowPages()->SetBeaconService(m_pBeacons);
        m_oReader.m_vObjects = {&m_oOwner, m_pBeacons, m_pKluster};
        KLoadTestBeacons(m_oLevel, *m_pBeacons, *m_pKluster, m_oReader, 15, 0, 1000.0f, a_rBeacons);
    }
    // A swimmer (control mode 8) without drag, floating 1 deep.
    void Swimmer(IKHkTrio& a_rHero)
    {
        a_rHero.m_u8Control = 8u << 1;
        a_rHero.m_fFloatDepth = 1.0f;
        a_rHero.m_fBuoyancyDepth = 1.0f;
        a_rHero.m_fSwimMaxSpeed = a_rHero.m_fSwimFastMaxSpeed = 100.0f;
        a_rHero.m_vPosition = {0.0f, 5.0f, 0.0f};
        a_rHero.m_vSwimVel = {};
        a_rHero.m_fWaterDepth = 1.0f;
    }

    // Runs a_iFrames walking steps, the clock advancing a frame before each.
    void Walk(IKHkTrio& a_rHero, int a_iFrames = 1)
    {
        for (int i = 0; i < a_iFrames; ++i)
        {
            m_oTime.Update();
            a_rHero.UpdateSpeedClass();
            a_rHero.WalkStep();
        }
    }

    KLevelSectorTable m_oLevel;
    CKSrvCollision* m_pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> m_pGroundLoader;
    std::unique_ptr<CKLoadingManager> m_pPathLoader;
    CKTorvikGameManager m_oManager;
    CKTime m_oTime;
    float (*m_pfnOldFrameTime)() = nullptr;
    IKHkTrio* m_pHero = nullptr;
    IKHkTrio* m_pOther = nullptr;
    CKSrvBeacon* m_pBeacons = nullptr;
    CKBeaconKluster* m_pKluster = nullptr;
    KTestReader m_oReader;
    KMotionCurrentOwner m_oOwner;
};
} // namespace

TEST_F(IKHkTrioMotionTest, ATargetPastAQuarterTurnStopsTheHeroWhileItTurns)
{
    struct KCase
    {
        float m_fOffset;
        bool m_bStops;
        float m_fAccelerationScale;
    };
    // e = heading - target; a = |pi - e|; past 90 degrees a is at most pi/2.
    const KCase aCases[] = {
        {0.0f, false, 2.0f}, {MotionTestPi / 4.0f, false, 1.5f}, {-MotionTestPi / 4.0f, false, 1.5f},
        {MotionTestPi / 2.0f + 0.01f, true, 1.0f}, {-(MotionTestPi / 2.0f + 0.01f), true, 1.0f},
        {MotionTestPi, true, 1.0f},
    };
    Ground();
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = *m_pHero;
        h.m_fHeading = 0.0f;
        h.m_fTargetHeading = std::fmod(c.m_fOffset + 2.0f * MotionTestPi, 2.0f * MotionTestPi);
        h.m_fTargetSpeed = 5.0f;
        h.m_fSpeed = 0.0f;
        h.m_aafTurnRate[0][0] = 0.0f; // no turn this frame
        h.WalkStep();
        EXPECT_EQ(c.m_bStops, h.m_fTargetSpeed == 0.0f) << c.m_fOffset;
        EXPECT_NEAR(c.m_fAccelerationScale * 20.0f, h.m_fAcceleration, 0.05f) << c.m_fOffset;
    }
}

TEST_F(IKHkTrioMotionTest, TheHeroWalksAlongItsHeadingAndKeepsToTheGround)
{
    Ground();
    IKHkTrio& h = *m_pHero;
    h.m_vPosition = {0.0f, 0.0f, 0.0f};
    h.m_fHeading = h.m_fTargetHeading = MotionTestPi / 2.0f; // +z
    h.m_fTargetSpeed = 6.0f;
    h.m_fSpeed = 6.0f;
    Walk(h, 10);
    EXPECT_NEAR(0.0f, h.m_vPosition.x, 1e-4f);
    EXPECT_NEAR(10.0f * 0.02f * 6.0f, h.m_vPosition.z, 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, h.m_vPosition.y);
    EXPECT_EQ(0, h.GetAirState());
    EXPECT_NEAR(0.0f, h.m_vFacing.x, 1e-5f);
    EXPECT_NEAR(1.0f, h.m_vFacing.z, 1e-5f);
    EXPECT_EQ(CSGroundContact::OnSurface, h.m_oGround.m_iState);
}

TEST_F(IKHkTrioMotionTest, StepAndSinkHeightsSnapTheHeroOrStartAFall)
{
    struct KCase
    {
        float m_fHeight;
        int m_iAir;
        float m_fAfter;
    };
    // Step height 0.5: above by less snaps down, above by more falls, sunk
    // by less than the up window comes back up.
    const KCase aCases[] = {
        {0.3f, 0, 0.0f},
        {0.8f, 1, 0.8f},
        {-0.3f, 0, 0.0f},
        {-1.0f, 0, -1.0f}, // a rise above the up window: the move is refused
    };
    Ground();
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = *m_pHero;
        h.m_u32Air = 0;
        h.m_vPosition = {0.0f, c.m_fHeight, 0.0f};
        h.m_fSpeed = h.m_fTargetSpeed = 0.0f;
        h.m_fVerticalSpeed = 0.0f;
        h.m_oGround = CSGroundContact{};
        h.WalkStep();
        EXPECT_EQ(c.m_iAir, h.GetAirState()) << c.m_fHeight;
        EXPECT_NEAR(c.m_fAfter, h.m_vPosition.y, 1e-5f) << c.m_fHeight;
        if (c.m_iAir)
            EXPECT_FLOAT_EQ(h.Now(), h.m_fTakeOffTime);
    }
}

TEST_F(IKHkTrioMotionTest, AFallingHeroLandsOnTheGround)
{
    Ground();
    IKHkTrio& h = *m_pHero;
    h.m_vPosition = {0.0f, 0.4f, 0.0f};
    h.SetAirState(1);
    h.m_fVerticalSpeed = -10.0f;
    // Still above the ground after one frame (0.4 - 0.212), below it by
    // less than the widened up window after the second.
    h.WalkStep();
    EXPECT_EQ(1, h.GetAirState());
    EXPECT_NEAR(0.188f, h.m_vPosition.y, 1e-5f);
    Walk(h);
    EXPECT_EQ(0, h.GetAirState());
    EXPECT_EQ(1, h.GetPrevAirState());
    EXPECT_FLOAT_EQ(0.0f, h.m_vPosition.y);
    EXPECT_FLOAT_EQ(0.0f, h.m_fVerticalSpeed);
    EXPECT_NE(0u, h.m_u32Air & (1u << 18)); // standing
    EXPECT_NE(0u, h.m_u32Air & (1u << 20)); // landed this frame
}

TEST_F(IKHkTrioMotionTest, WindowsGrowWhenDescendingAndWhenTooFastButNotWithoutATopSpeed)
{
    struct KCase
    {
        float m_fVerticalSpeed;
        bool m_bInAir;
        float m_fSpeed, m_fTop;
        float m_fUp, m_fHigh;
    };
    // Step 0.5, frame height 2; a fall of 10 units/s for 0.02 s descends by
    // (-10 - 30 x 0.02) x 0.02 = -0.212.
    const KCase aCases[] = {
        {0.0f, false, 0.0f, 10.0f, 0.5f, 2.0f},
        {-10.0f, true, 0.0f, 10.0f, 0.5f + 0.212f, 2.0f + 0.212f},
        {0.0f, false, 15.0f, 10.0f, 0.5f + 0.5f * 0.5f, 2.0f},
        {0.0f, false, 15.0f, 0.0f, 0.5f, 2.0f},
    };
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = *m_pHero;
        h.m_u32Air = 0;
        h.m_vPosition = {0.0f, c.m_bInAir ? 5.0f : 0.0f, 0.0f};
        if (c.m_bInAir)
            h.SetAirState(1);
        h.m_fVerticalSpeed = c.m_fVerticalSpeed;
        h.m_fSpeed = h.m_fTargetSpeed = c.m_fSpeed;
        h.m_aafSpeedByClass[0][4] = c.m_fTop;
        h.WalkStep();
        EXPECT_NEAR(c.m_fUp, h.m_oGroundWindow.m_fTolerance1, 1e-4f) << c.m_fSpeed << " " << c.m_fTop;
        EXPECT_NEAR(c.m_fHigh, h.m_oGroundWindow.m_fTolerance2, 1e-4f) << c.m_fSpeed << " " << c.m_fTop;
    }
}

TEST_F(IKHkTrioMotionTest, TheRollFollowsTheTurnAndAZeroTopSpeedRollsNothing)
{
    struct KCase
    {
        float m_fTargetHeading, m_fTop;
        float m_fLean;
    };
    // Speed 5, lean angle 20: a full turn window rolls 20 x 5 / top, to the
    // side of the turn.
    const KCase aCases[] = {
        {0.0f, 10.0f, 0.0f},
        {1.0f, 10.0f, 10.0f},
        {2.0f * MotionTestPi - 1.0f, 10.0f, -10.0f},
        {1.0f, 0.0f, 0.0f},
    };
    Ground();
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = *m_pHero;
        h.m_vPosition = {};
        h.m_fHeading = 0.0f;
        h.m_fTargetHeading = c.m_fTargetHeading;
        h.m_fLean = 0.0f;
        h.m_aafTurnRate[0][2] = h.m_aafTurnRate[0][3] = 0.0f;
        h.m_aafSpeedByClass[0][4] = c.m_fTop;
        h.m_fSpeed = h.m_fTargetSpeed = 5.0f;
        h.m_u32Air = 3u << 8; // class 3, no turn
        h.WalkStep();
        EXPECT_TRUE(std::isfinite(h.m_fLean));
        EXPECT_NEAR(c.m_fLean, h.m_fLean, 1e-3f) << c.m_fTargetHeading << " " << c.m_fTop;
    }
}

TEST_F(IKHkTrioMotionTest, GroundFlaggedEightIsSteepAndGroundFlaggedOneNeverIs)
{
    struct KCase
    {
        std::uint16_t m_uFlags;
        bool m_bSteep;
    };
    const KCase aCases[] = {{0, false}, {1u << 8, true}, {(1u << 8) | (1u << 1), false}};
    for (const KCase& c : aCases)
    {
        if (m_pCollision)
        {
            oGetLegacyYellowPages()->SetCollisionService(nullptr);
            oGetLegacyFactory()->Destroy(m_pCollision);
            m_pCollision = nullptr;
        }
        Ground(c.m_uFlags);
        IKHkTrio& h = *m_pHero;
        h.m_u32Move = 0;
        h.m_vPosition = {};
        h.m_oGround = CSGroundContact{};
        h.WalkStep(); // finds the ground
        h.WalkStep(); // judges it
        EXPECT_EQ(c.m_bSteep, (h.m_u32Move & (1u << 6)) != 0) << c.m_uFlags;
    }
}

TEST_F(IKHkTrioMotionTest, FallsIntegrateInStepsOfAtMostAFortyFifthAndStopAtTheFloor)
{
    struct KCase
    {
        float m_fStep, m_fStartSpeed;
    };
    const KCase aCases[] = {{0.02f, 0.0f}, {0.05f, 0.0f}, {0.1f, -18.0f}, {0.02f, -20.0f}};
    for (const KCase& c : aCases)
    {
        s_fMotionTestStep = c.m_fStep;
        m_oTime.Update();
        IKHkTrio& h = *m_pHero;
        h.m_u32Air = 0;
        h.SetAirState(1);
        h.m_fVerticalSpeed = c.m_fStartSpeed;
        // The same integration written out.
        float fLeft = c.m_fStep, v = c.m_fStartSpeed, fChange = 0.0f;
        while (fLeft > 0.0f)
        {
            const float dt = std::fmin(fLeft, 1.0f / 45.0f);
            fLeft -= dt;
            v = std::fmax(v + -30.0f * dt, -20.0f);
            fChange += v * dt;
        }
        EXPECT_FLOAT_EQ(fChange, h.IntegrateVertical()) << c.m_fStep;
        EXPECT_FLOAT_EQ(v, h.m_fVerticalSpeed);
        EXPECT_GE(h.m_fVerticalSpeed, h.m_fMaxFallSpeed);
    }
}

TEST_F(IKHkTrioMotionTest, JumpKindsFollowTheAirStateTheGraceTimeAndTheHero)
{
    m_pOther = MakeHero<CKHkGrumbo>();
    ASSERT_NE(nullptr, m_pOther);
    struct KCase
    {
        bool m_bFirstHero;
        int m_iAir;
        float m_fTakeOffAgo;
        bool m_bBoosted;
        int m_iKind; // -1 none
    };
    const KCase aCases[] = {
        {true, 0, 1.0f, false, 1},  {true, 1, 0.05f, false, 1}, {true, 1, 0.5f, false, 2},
        {true, 2, 0.5f, true, 3},   {true, 2, 0.5f, false, -1}, {false, 2, 0.5f, true, -1},
        {false, 1, 0.05f, false, 1}, {true, 4, 0.5f, false, -1},
    };
    for (int i = 0; i < 20; ++i)
        m_oTime.Update();
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = c.m_bFirstHero ? *m_pHero : *m_pOther;
        h.m_u32Air = std::uint32_t(c.m_iAir);
        h.m_u32Move = c.m_bBoosted ? 1u << 2 : 0u;
        h.m_oFightStates.m_uCurrent = 0;
        h.m_fTakeOffTime = h.Now() - c.m_fTakeOffAgo;
        h.m_fVerticalSpeed = -1.0f;
        h.Jump();
        if (c.m_iKind < 0)
        {
            EXPECT_EQ(c.m_iAir, h.GetAirState());
            EXPECT_FLOAT_EQ(-1.0f, h.m_fVerticalSpeed);
            continue;
        }
        EXPECT_EQ(c.m_iKind, h.GetAirState()) << c.m_iAir << " " << c.m_fTakeOffAgo;
        EXPECT_FLOAT_EQ(10.0f + float(c.m_iKind), h.m_fVerticalSpeed);
        EXPECT_NE(0u, h.m_u32Air & (1u << 17));
        if (c.m_iAir == 1 && c.m_iKind == 1)
            EXPECT_FLOAT_EQ(IKHkTrio::Never, h.m_fTakeOffTime);
    }
}

TEST_F(IKHkTrioMotionTest, HarmfulGroundPushesTheHeroBackAndOnlyTheLeaderIsHurt)
{
    m_pOther = MakeHero<CKHkGrumbo>();
    ASSERT_NE(nullptr, m_pOther);
    struct KCase
    {
        std::uint16_t m_uFlags;
        bool m_bFollower;
        int m_iKind;
    };
    const KCase aCases[] = {
        {1u << 4, false, 2}, {1u << 5, false, 3}, {1u << 6, false, 4},
        {(1u << 4) | (1u << 5) | (1u << 6), false, 4}, {1u << 6, true, 4},
    };
    for (const KCase& c : aCases)
    {
        if (m_pCollision)
        {
            oGetLegacyYellowPages()->SetCollisionService(nullptr);
            oGetLegacyFactory()->Destroy(m_pCollision);
            m_pCollision = nullptr;
        }
        Ground(c.m_uFlags);
        IKHkTrio& h = c.m_bFollower ? *m_pOther : *m_pHero;
        h.m_u8Control = c.m_bFollower ? 1 : 0;
        for (int k = 0; k < 4; ++k)
        {
            h.m_afHazardPushSpeed[k] = 1.0f + float(k);
            h.m_afHazardHopSpeed[k] = 5.0f + float(k);
        }
        h.m_au8HazardDamage[0] = 1;
        h.m_au8HazardDamage[1] = 2;
        h.m_au8HazardDamage[2] = 3;
        h.m_u32Air = 0;
        h.m_vPosition = {0.0f, 0.0f, 0.0f};
        h.m_vSafePos = {-5.0f, 0.0f, 0.0f};
        h.m_oGround = CSGroundContact{};
        h.WalkStep();
        ASSERT_EQ(CSGroundContact::OnSurface, h.m_oGround.m_iState);
        CKTorvikPlayer& rPlayer = *m_oManager.GetCurrentPlayer();
        rPlayer.m_u8Health = 15;
        h.m_vHitPos = {9.0f, 9.0f, 9.0f};
        h.ApplyGroundEffects();
        EXPECT_FLOAT_EQ(h.m_vPosition.x, h.m_vHitPos.x) << c.m_uFlags << ": hit where it stood";
        EXPECT_FLOAT_EQ(h.m_vPosition.z, h.m_vHitPos.z) << c.m_uFlags;
        EXPECT_FLOAT_EQ(float(c.m_iKind), h.m_fPushSpeed) << c.m_uFlags;
        EXPECT_FLOAT_EQ(-1.0f, h.m_vPushDir.x);
        EXPECT_EQ(4, h.GetAirState());
        EXPECT_FLOAT_EQ(5.0f + float(c.m_iKind - 1), h.m_fVerticalSpeed);
        EXPECT_EQ(c.m_bFollower ? 15 : 15 - (c.m_iKind - 1), int(rPlayer.m_u8Health)) << c.m_uFlags;
        EXPECT_FLOAT_EQ(-5.0f, h.m_vSafePos.x);
    }
}

TEST_F(IKHkTrioMotionTest, HarmlessGroundKeepsTheSafePlace)
{
    Ground();
    IKHkTrio& h = *m_pHero;
    h.m_vPosition = {3.0f, 0.0f, 2.0f};
    h.WalkStep();
    h.ApplyGroundEffects();
    EXPECT_FLOAT_EQ(3.0f, h.m_vSafePos.x);
    EXPECT_FLOAT_EQ(2.0f, h.m_vSafePos.z);
    EXPECT_EQ(0, h.GetAirState());
}

TEST_F(IKHkTrioMotionTest, NoGroundLeavesTheHeroWhereItWasWithoutSpeed)
{
    // No ground anywhere (no collision service): both ground tests refuse.
    IKHkTrio& h = *m_pHero;
    h.m_vPosition = {4.0f, 1.0f, 3.0f};
    h.m_fHeading = h.m_fTargetHeading = 0.0f;
    h.m_fSpeed = h.m_fTargetSpeed = 10.0f;
    h.m_u32Air = 3u << 8;
    h.WalkStep();
    EXPECT_FLOAT_EQ(4.0f, h.m_vPosition.x);
    EXPECT_FLOAT_EQ(1.0f, h.m_vPosition.y);
    EXPECT_FLOAT_EQ(3.0f, h.m_vPosition.z);
    EXPECT_FLOAT_EQ(0.0f, h.m_fSpeed);
    EXPECT_EQ(0, h.GetSpeedClass());
    EXPECT_EQ(0, h.GetAirState());
}

TEST_F(IKHkTrioMotionTest, TheGroundsBorderHoldsTheHeroBack)
{
    Ground();
    IKHkTrio& h = *m_pHero;
    h.m_vPosition = {19.0f, 0.0f, 0.0f};
    h.m_fHeading = h.m_fTargetHeading = 0.0f;
    Walk(h);
    h.m_fSpeed = h.m_fTargetSpeed = 10.0f;
    Walk(h, 20);
    EXPECT_LT(h.m_vPosition.x, 20.0f);
    EXPECT_EQ(0, h.GetAirState());
    EXPECT_NE(0, h.m_eWallHit);
}

TEST_F(IKHkTrioMotionTest, BuoyancyBalancesGravityAtTheFloatDepth)
{
    struct KCase
    {
        float m_fDepth, m_fBuoyancyDepth;
        float m_fAcceleration; // vertical, from rest
    };
    const KCase aCases[] = {
        {1.0f, 1.0f, 0.0f},          // at the float depth
        {1.0f, 2.0f, 0.0f},          // a deeper buoyancy limit changes nothing there
        {3.0f, 1.0f, 0.0f},          // deeper: buoyancy stops growing at its limit
        {3.0f, 2.0f, 9.8f},          // up to its limit of 2
        {0.5f, 1.0f, -4.9f},         // half under water
        {-1.0f, 1.0f, -9.8f},        // out of the water
    };
    Ground();
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = *m_pHero;
        Swimmer(h);
        h.m_fWaterDepth = c.m_fDepth;
        h.m_fBuoyancyDepth = c.m_fBuoyancyDepth;
        h.SwimStep();
        EXPECT_NEAR(c.m_fAcceleration * 0.02f, h.m_vSwimVel.y, 1e-5f) << c.m_fDepth << " " << c.m_fBuoyancyDepth;
        EXPECT_FLOAT_EQ(0.0f, h.m_fVerticalSpeed);
        EXPECT_EQ(8, h.GetControlMode());
    }
}

TEST_F(IKHkTrioMotionTest, ARiseNearTheSurfaceIsHalvedAndTheSpeedIsCapped)
{
    Ground();
    IKHkTrio& h = *m_pHero;
    Swimmer(h);
    h.m_fWaterDepth = 0.5f; // not fully under water
    h.m_vSwimVel = {30.0f, 2.0f, 40.0f};
    h.m_fSwimMaxSpeed = 10.0f;
    h.SwimStep();
    EXPECT_NEAR(1.0f + 0.02f * (-9.8f + 4.9f), h.m_vSwimVel.y, 1e-5f);
    EXPECT_NEAR(6.0f, h.m_vSwimVel.x, 1e-4f);
    EXPECT_NEAR(8.0f, h.m_vSwimVel.z, 1e-4f);
    EXPECT_FLOAT_EQ(10.0f, h.m_fSpeed);
    EXPECT_FLOAT_EQ(10.0f, h.m_fTargetSpeed);
}

TEST_F(IKHkTrioMotionTest, TheNearestCurrentOfTheFirstGroupPushesAndFastSwimmersAgainstItAreNotPushed)
{
    Ground();
    // Beacons at (10, 5, 0), strength 2 along +x (angle 64: pi / 2), and
    // at (100, 5, 0) with strength 5.
    const std::uint16_t uAlongX = std::uint16_t(64u | (20u << 8));
    Currents({{{100, 50, 0}, uAlongX}, {{1000, 50, 0}, std::uint16_t(64u | (50u << 8))}});
    IKHkTrio& h = *m_pHero;
    const KV3d c = h.GetCurrentPush();
    EXPECT_NEAR(2.0f, c.x, 1e-5f);
    EXPECT_NEAR(0.0f, c.z, 1e-5f);

    struct KCase
    {
        float m_fSwimX;     // horizontal swim velocity along x
        float m_fAlignSpeed;
        float m_fPush;      // the current's push this frame along x
    };
    // The push approaches 2 x g x 0.02 at a rate of 100 per second (at once).
    const KCase aCases[] = {
        {0.0f, 5.0f, 0.04f},  // slow: the full push
        {-8.0f, 5.0f, 0.0f},  // fast against the current: none
        {8.0f, 5.0f, 0.04f},  // fast along it: all of it
        {-3.0f, 5.0f, 0.04f}, // slow against it: all of it
    };
    for (const KCase& k : aCases)
    {
        Swimmer(h);
        h.m_uWaterFlags = 0;
        h.m_eWallHit = 0;
        h.m_oCurrentPush = KPointMover{};
        h.m_fSwimAlignSpeed = k.m_fAlignSpeed;
        h.m_fSwimThrustRate = 100.0f;
        h.m_vSwimVel = {k.m_fSwimX, 0.0f, 0.0f};
        h.SwimStep();
        EXPECT_NEAR(k.m_fPush, h.m_oCurrentPush.m_vCurrent.x, 1e-5f) << k.m_fSwimX;
        EXPECT_NEAR(k.m_fSwimX * 0.02f + k.m_fPush, h.m_vFrameStep.x, 1e-4f) << k.m_fSwimX;
    }
    // A follower, and a swimmer just in the water, take no current.
    h.m_u8Control |= 1u;
    h.m_oCurrentPush = KPointMover{};
    h.m_vSwimVel = {};
    h.SwimStep();
    EXPECT_FLOAT_EQ(0.0f, h.m_vFrameStep.x);
}

TEST_F(IKHkTrioMotionTest, SteeringRampsTheSpeedDownNearTheGoalAndAZeroRatioTakesTheGroupSpeed)
{
    m_pOther = MakeHero<CKHkGrumbo>();
    ASSERT_NE(nullptr, m_pOther);
    CKGrpTrio oTrio;
    oTrio.m_apHero[0] = m_pHero;
    oTrio.m_u8Leader = 0;
    IKHkTrio& f = *m_pOther;
    f.m_u8Control = 1;
    f.m_pGroup = &oTrio;
    f.m_afFollowSpeeds[0] = 4.0f;
    f.m_afFollowSpeeds[1] = 2.0f;
    f.m_afFollowSpeeds[2] = 9.0f;
    f.m_fArriveRadius = 0.5f;
    f.m_fFollowDistanceB = 1.0f;
    struct KCase
    {
        float m_fDistance, m_fRatio;
        bool m_bArriving, m_bRun;
        std::uint32_t m_uLeaderMove, m_uTrack;
        float m_fTargetSpeed;
    };
    // Not arriving: base g = 4, w = ratio / 5.
    const KCase aCases[] = {
        {10.0f, 10.0f, false, false, 0, 0, 4.0f},         // group speed 4
        {10.0f, 10.0f, false, false, 1u << 2, 0, 9.0f},   // boosted leader: fast entry
        {10.0f, 10.0f, false, false, 1u << 1, 0, 2.0f},   // slow leader: slow entry
        {10.0f, 10.0f, false, false, 0, 1u << 5, 9.0f},   // hurry
        {1.0f, 50.0f, false, false, 1u << 2, 0, 4.5f},    // 5 x 1 / 10 + 4
        {1.0f, 50.0f, true, false, 1u << 2, 0, 0.18f},    // arriving: g = 0, w = 50, 9 x 1 / 50
        {0.7f, 50.0f, true, false, 0, 0, 3.0f},           // within distance B: walk
        {0.2f, 50.0f, true, false, 0, 0, 0.0f},           // arrived
        {10.0f, 10.0f, false, true, 0, 0, 6.0f},          // run
        {1.0f, 0.0f, false, false, 1u << 2, 0, 9.0f},     // zero ratio: the group speed at once
        {1.0f, 0.0f, true, false, 0, 0, 4.0f},
        {1.0f, -3.0f, false, false, 0, 0, 4.0f},          // a ratio below 0 as well
    };
    for (const KCase& c : aCases)
    {
        m_pHero->m_u32Move = c.m_uLeaderMove;
        f.m_uTrackFlags = c.m_uTrack;
        f.m_fFollowRatio = c.m_fRatio;
        f.m_vPosition = {};
        f.m_fSpeed = 0.0f;
        f.SteerTo({0.0f, 0.0f, c.m_fDistance}, {1.0f, 0.0f, 0.0f}, c.m_bArriving, c.m_bRun, false);
        EXPECT_TRUE(std::isfinite(f.m_fTargetSpeed));
        EXPECT_NEAR(c.m_fTargetSpeed, f.m_fTargetSpeed, 1e-5f) << c.m_fDistance << " " << c.m_fRatio;
        if (c.m_fTargetSpeed != 0.0f)
            EXPECT_NEAR(MotionTestPi / 2.0f, f.m_fTargetHeading, 1e-5f);
        else
            EXPECT_FLOAT_EQ(0.0f, f.m_fTargetHeading); // a standing hero faces the reference
        EXPECT_FLOAT_EQ(c.m_fDistance, f.m_vSteerGoal.z);
    }
}

TEST_F(IKHkTrioMotionTest, SteerArriveStopsAndFacesAtAStillGoalAndFollowsAMovingOne)
{
    IKHkTrio& h = *m_pHero;
    h.m_fFollowDistanceB = 1.0f;
    h.m_fFollowAngle = 10.0f;
    h.m_afFollowSpeeds[0] = 4.0f;
    h.m_fFollowRatio = 0.0f;
    h.m_vFacing = h.m_vPrevFacing = {1.0f, 0.0f, 0.0f};
    h.m_fHeading = 0.0f;
    // A still goal near: stop, turn to the reference (+z) when more than
    // 10 degrees off, arrived-and-facing only once facing it.
    h.m_vSteerGoal = {0.0f, 0.0f, 0.5f};
    h.SteerArrive({0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, true);
    EXPECT_FLOAT_EQ(0.0f, h.m_fTargetSpeed);
    EXPECT_NEAR(MotionTestPi / 2.0f, h.m_fTargetHeading, 1e-5f);
    EXPECT_EQ(0u, h.m_uTrackFlags & (1u << 4));
    h.SteerArrive({0.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.05f}, true);
    EXPECT_FLOAT_EQ(0.0f, h.m_fHeading);
    EXPECT_NE(0u, h.m_uTrackFlags & (1u << 4));
    // A goal ahead moving at 5 units/s (0.1 in a frame), beyond half of
    // distance B, moving hero: its own speed towards it.
    h.m_fSpeed = 3.0f;
    h.m_vSteerGoal = {0.8f, 0.0f, 0.0f};
    h.SteerArrive({0.9f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true);
    EXPECT_NEAR(5.0f, h.m_fTargetSpeed, 1e-3f);
    // Nearer than half of distance B: a little slower than the goal.
    h.m_vSteerGoal = {0.3f, 0.0f, 0.0f};
    h.SteerArrive({0.4f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true);
    EXPECT_NEAR(4.9f, h.m_fTargetSpeed, 1e-3f);
}

TEST_F(IKHkTrioMotionTest, TheStickFallsIntoClassesByItsLengthAndTurnsWithTheCamera)
{
    KMotionInputRig oInput(21);
    ASSERT_EQ(1, oInput.m_iLoaded);
    ASSERT_NE(nullptr, oInput.Map());
    CKGrpTrio oTrio;
    oTrio.m_pInputMap = oInput.Map();
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    struct KCase
    {
        int m_iForward, m_iRight;
        int m_iClass;
    };
    // Class limits are exclusive: 80 is 0, 140 is 1, 200 is 2.
    const KCase aCases[] = {{80, 0, 0}, {81, 0, 1}, {140, 0, 1}, {141, 0, 2}, {200, 0, 2}, {201, 0, 3},
                            {0, 0, 0}, {120, 120, 2}, {150, 150, 3}};
    for (const KCase& c : aCases)
    {
        oInput.Set({{0, c.m_iForward}, {3, c.m_iRight}});
        h.SampleInput();
        EXPECT_EQ(std::uint32_t(c.m_iClass), h.m_u32Input & 7u) << c.m_iForward << " " << c.m_iRight;
        h.ApplyInput();
        EXPECT_FLOAT_EQ(h.m_aafSpeedByClass[0][c.m_iClass], h.m_fTargetSpeed);
        EXPECT_EQ(c.m_iClass == 1, (h.m_u32Move & 2u) != 0);
    }
    // Forward on the stick is the camera's forward: a camera looking along
    // +x turns a forward stick to heading 0; slot 3 (x = -255, a quarter
    // turn from forward) to +z.
    CKSrvCamera oCamera;
    oCamera.m_vViewForward = {1.0f, 0.0f, 0.0f};
    oGetLegacyYellowPages()->SetCameraService(&oCamera);
    oInput.Set({{0, 255}});
    h.SampleInput();
    h.ApplyInput();
    EXPECT_NEAR(0.0f, h.m_fTargetHeading, 1e-4f);
    EXPECT_NEAR(1.0f, h.m_vStick.x, 1e-5f);
    oInput.Set({{3, 255}});
    h.SampleInput();
    h.ApplyInput();
    EXPECT_NEAR(1.0f, h.m_vStick.z, 1e-5f);
    EXPECT_NEAR(MotionTestPi / 2.0f, h.m_fTargetHeading, 1e-4f);
    oGetLegacyYellowPages()->SetCameraService(nullptr);
}

TEST_F(IKHkTrioMotionTest, ButtonsAreReadFromTheirSlotsAndSlotsPastTheBlockReadZero)
{
    CKGrpTrio oTrio;
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    {
        KMotionInputRig oInput(21);
        oTrio.m_pInputMap = oInput.Map();
        struct KCase
        {
            int m_iSlot;
            std::uint32_t m_uBit;
        };
        const KCase aCases[] = {{4, 1u << 3}, {5, 1u << 4}, {6, 1u << 5}, {7, 1u << 6}, {8, 1u << 7}, {10, 1u << 8}};
        for (const KCase& c : aCases)
        {
            oInput.Set({{c.m_iSlot, 255}});
            h.SampleInput();
            EXPECT_EQ(c.m_uBit, h.m_u32Input & 0x1FF8u) << c.m_iSlot;
        }
        // A value short of 255 is not a press.
        oInput.Set({{4, 254}});
        h.SampleInput();
        EXPECT_EQ(0u, h.m_u32Input & 0x1FF8u);
        // Gated buttons count only when their action is allowed, or all
        // actions are unlocked.
        oInput.Set({{16, 255}, {17, 255}, {19, 255}, {20, 255}});
        h.SampleInput();
        EXPECT_EQ(0u, h.m_u32Input & 0x1E00u);
        m_oManager.GetCurrentPlayer()->m_uProgressB = (1u << 14) | (1u << 4);
        h.SampleInput();
        EXPECT_EQ(1u << 11, h.m_u32Input & 0x1E00u);
        m_oManager.m_u32GameFlags = CKTorvikGameManager::FlagUnlockAll;
        h.SampleInput();
        EXPECT_EQ(0x1E00u, h.m_u32Input & 0x1E00u);
        // The input lock clears the stick and the buttons.
        m_oManager.m_u32GameFlags = CKTorvikGameManager::FlagBit6;
        oInput.Set({{0, 255}, {4, 255}});
        h.SampleInput();
        EXPECT_EQ(0u, h.m_u32Input & 0x1FFFu);
        EXPECT_FLOAT_EQ(0.0f, h.m_vStick.z);
        m_oManager.m_u32GameFlags = 0;
    }
    // A block of six slots: the jump (slot 4) is read, the call (slot 10) and
    // the gated buttons lie past it and read 0.
    KMotionInputRig oShort(6);
    oTrio.m_pInputMap = oShort.Map();
    m_oManager.m_u32GameFlags = CKTorvikGameManager::FlagUnlockAll;
    oShort.Set({{4, 255}, {10, 255}, {16, 255}});
    h.SampleInput();
    EXPECT_EQ(1u << 3, h.m_u32Input & 0x1FF8u);
}

TEST_F(IKHkTrioMotionTest, APunchIsBufferedAndAJumpPressJumps)
{
    KMotionInputRig oInput(21);
    CKGrpTrio oTrio;
    oTrio.m_pInputMap = oInput.Map();
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    h.m_fPunchBuffer = 0.1f;
    h.m_oFightStates.m_uCurrent = 0;
    h.m_u32Fight = 1u << 13; // landing: no jump
    oInput.Set({{4, 255}, {5, 255}});
    h.SampleInput();
    h.ApplyInput();
    EXPECT_EQ(0, h.GetAirState());
    EXPECT_NE(0u, h.m_u32Move & (1u << 5));
    oInput.Set({});
    for (int i = 0; i < 4; ++i)
    {
        m_oTime.Update();
        h.SampleInput();
        h.ApplyInput();
        EXPECT_NE(0u, h.m_u32Move & (1u << 5)) << i; // within 0.1 s of the press
    }
    for (int i = 0; i < 2; ++i)
    {
        m_oTime.Update();
        h.SampleInput();
        h.ApplyInput();
    }
    EXPECT_EQ(0u, h.m_u32Move & (1u << 5));
    h.m_u32Fight = 0;
    oInput.Set({{4, 255}});
    h.SampleInput();
    h.ApplyInput();
    EXPECT_EQ(1, h.GetAirState());
    EXPECT_FLOAT_EQ(11.0f, h.m_fVerticalSpeed);
    // Grab and dash presses are dropped in the air.
    oInput.Set({{6, 255}, {7, 255}, {8, 255}});
    h.SampleInput();
    h.ApplyInput();
    EXPECT_EQ(1u << 7, h.m_u32Input & 0x1E0u);
}

// A punch press on the ground outside a fight goes to a context action that
// claims it (here the shop's offer, action bit 3): input bit 13 is set and
// no punch is requested; without the offer, in the air or in a fight
// phase it stays a punch (or nothing) and bit 13 is cleared.
TEST_F(IKHkTrioMotionTest, APunchPressGoesToTheOfferedContextActionOnTheGroundOutsideAFight)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bOffered;
        bool m_bInAir;
        bool m_bTaken;
    };
    for (const oSCase& r : {oSCase{"the shop offered", true, false, true}, oSCase{"nothing offered", false, false, false},
                            oSCase{"offered, in the air", true, true, false}})
    {
        SCOPED_TRACE(r.m_pWhat);
        KMotionInputRig oInput(21);
        CKGrpTrio oTrio;
        oTrio.m_pInputMap = oInput.Map();
        IKHkTrio& h = *m_pHero;
        h.m_pGroup = &oTrio;
        h.m_fPunchBuffer = 0.1f;
        h.m_oFightStates.m_uCurrent = 0;
        h.m_u32Fight = 1u << 13; // landing: no jump
        // A stale answer of an earlier press must not stand.
        h.m_u32Input = r.m_bOffered ? 0u : 1u << 13;
        h.m_u32Action = r.m_bOffered ? 1u << 3 : 0u;
        h.m_u32Air = r.m_bInAir ? 1u : 0u;
        oInput.Set({{5, 255}});
        h.SampleInput();
        h.ApplyInput();
        EXPECT_EQ(r.m_bTaken, (h.m_u32Input & (1u << 13)) != 0);
        EXPECT_EQ(r.m_bTaken, (h.m_u32Move & (1u << 5)) == 0) << "the punch request";
        h.m_u32Air = 0;
        h.m_u32Action = 0;
        h.m_u32Input = 0;
        h.m_u32Move = 0;
        h.m_pGroup = nullptr;
    }
}

TEST_F(IKHkTrioMotionTest, TheLeaderTrailKeepsTheLastFifteenPositions)
{
    // The leader's node has a frame while the graphics library runs.
    GfxStartedEngine oEngine;
    CKGrpTrio oTrio;
    CSGLeaf oLeaderNode;
    KTrioTestHero oLeader;
    oLeader.m_pNode = &oLeaderNode;
    oTrio.m_apHero[0] = &oLeader;
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    h.m_u8LeaderTrailIndex = 0;
    for (int i = 0; i < 16; ++i)
    {
        KTrioPlaceLeader(oTrio, {float(i), 0.0f, 0.0f});
        h.SampleLeader();
    }
    // The 16th sample overwrote the first.
    EXPECT_FLOAT_EQ(15.0f, h.m_avLeaderTrail[0].x);
    for (int i = 1; i < 15; ++i)
        EXPECT_FLOAT_EQ(float(i), h.m_avLeaderTrail[i].x);
    EXPECT_EQ(1, int(h.m_u8LeaderTrailIndex));
    EXPECT_NEAR(15.0f, h.m_fLeaderDistance, 0.01f);
}

TEST_F(IKHkTrioMotionTest, ASwimmerJumpsOutOnlyNearTheSurface)
{
    struct KCase
    {
        float m_fDepth;
        bool m_bJumps;
    };
    // Float depth 1: out of the water under 1.2.
    const KCase aCases[] = {{1.1f, true}, {1.19f, true}, {1.2f, false}, {2.0f, false}};
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = *m_pHero;
        h.m_u8Control = std::uint8_t((9u << 1) | 1u); // a swimming follower
        h.m_u32Air = 0;
        h.m_u32Fight = 0;
        h.m_fFloatDepth = 1.0f;
        h.m_fSwimDepth = 0.8f;
        h.m_fWaterDepth = c.m_fDepth;
        h.m_vPosition = {0.0f, 0.0f, 0.0f};
        h.Jump();
        EXPECT_EQ(c.m_bJumps ? 1 : 9, h.GetControlMode()) << c.m_fDepth;
        EXPECT_TRUE(h.IsFollower());
        EXPECT_EQ(c.m_bJumps ? 1 : 0, h.GetAirState()) << c.m_fDepth;
        EXPECT_NEAR(c.m_bJumps ? c.m_fDepth - 0.8f + 0.1f : 0.0f, h.m_vPosition.y, 1e-5f);
    }
}

TEST_F(IKHkTrioMotionTest, EnteringTheWaterTurnsTheWalkIntoASwimVelocity)
{
    IKHkTrio& h = *m_pHero;
    h.m_vFacing = {0.6f, 0.0f, 0.8f};
    h.m_fSpeed = h.m_fTargetSpeed = 5.0f;
    h.SetAirState(1);
    h.m_fVerticalSpeed = -3.0f;
    h.m_u32Move = (1u << 6) | (1u << 7);
    h.m_fPushSpeed = h.m_fPushTarget = 2.0f;
    h.m_fSwimDepth = 0.8f;
    h.m_fFloatDepth = 1.0f;
    h.m_fSwimAlignSpeed = 0.0f;
    h.m_vPosition = {0.0f, 3.0f, 0.0f};
    h.EnterWater();
    EXPECT_FLOAT_EQ(3.0f, h.m_vSwimVel.x);
    EXPECT_FLOAT_EQ(-3.0f, h.m_vSwimVel.y);
    EXPECT_FLOAT_EQ(4.0f, h.m_vSwimVel.z);
    EXPECT_EQ(0.0f, h.m_fSpeed + h.m_fTargetSpeed + h.m_fVerticalSpeed + h.m_fPushSpeed + h.m_fPushTarget);
    EXPECT_EQ(0b111u, h.m_uWaterFlags & 7u); // align only, just entered, no current
    EXPECT_EQ(0, h.GetAirState());
    EXPECT_EQ(1, h.GetPrevAirState());
    EXPECT_EQ(0u, h.m_u32Move & ((1u << 6) | (1u << 7)));
    EXPECT_NEAR(2.8f, h.m_vPosition.y, 1e-5f);
}

TEST_F(IKHkTrioMotionTest, HoverHoldsTheHeightOnlyInTheAir)
{
    IKHkTrio& h = *m_pHero;
    h.SetHover(true);
    EXPECT_EQ(0u, h.m_u32Air & (1u << 26));
    h.SetAirState(1);
    h.SetHover(true);
    h.m_fVerticalSpeed = -5.0f;
    EXPECT_FLOAT_EQ(0.0f, h.IntegrateVertical());
    EXPECT_FLOAT_EQ(0.0f, h.m_fVerticalSpeed);
    // A bounce jump does not integrate either.
    h.SetHover(false);
    h.m_u32Fight = 1u << 5;
    h.m_fVerticalSpeed = -5.0f;
    EXPECT_FLOAT_EQ(0.0f, h.IntegrateVertical());
    EXPECT_FLOAT_EQ(-5.0f, h.m_fVerticalSpeed);
}

TEST_F(IKHkTrioMotionTest, BouncyGroundLaunchesTheHeroAlongItsNormal)
{
    Ground(1u << 0);
    IKHkTrio& h = *m_pHero;
    h.m_fBounceSpeed = 12.0f;
    h.m_fSpeed = 3.0f;
    h.WalkStep();
    ASSERT_EQ(0, h.GetAirState());
    h.ApplyGroundEffects();
    EXPECT_EQ(1, h.GetAirState());
    EXPECT_NE(0u, h.m_u32Fight & (1u << 5));
    EXPECT_FLOAT_EQ(12.0f, h.m_fPushSpeed);
    EXPECT_FLOAT_EQ(30.0f, h.m_fPushRate); // -gravity
    EXPECT_FLOAT_EQ(1.0f, h.m_vPushDir.y);
    EXPECT_FLOAT_EQ(0.0f, h.m_fSpeed);
    // The bounce rises by the push and ends once the push is spent.
    const float fStart = h.m_vPosition.y;
    h.Move();
    EXPECT_GT(h.m_vPosition.y, fStart);
}

TEST_F(IKHkTrioMotionTest, WaterDeeperThanTheSwimDepthMakesASwimmerAndShoresLetItOut)
{
    m_pOther = MakeHero<CKHkGrumbo>();
    ASSERT_NE(nullptr, m_pOther);
    struct KCase
    {
        std::uint16_t m_uFlags;
        float m_fSurface;
        bool m_bFollower, m_bJustEntered;
        int m_iModeBefore, m_iModeAfter;
    };
    // Swim depth 0.8; the hero stands on the water's ground at 0.
    const KCase aCases[] = {
        {1u << 1, 0.5f, false, false, 0, 0},                // wading
        {1u << 1, 1.0f, false, false, 0, 8},                // swimming leader
        {1u << 1, 1.0f, true, false, 1, 9},                 // swimming follower
        {0, 1.0f, false, false, 8, 0},                      // out of the water
        {1u << 1, 0.5f, false, true, 8, 0},                 // a flat shore: walks out
        {(1u << 1) | (1u << 3), 0.5f, false, true, 8, 8},   // a shore flagged 3 holds it
    };
    for (const KCase& c : aCases)
    {
        if (m_pCollision)
        {
            oGetLegacyYellowPages()->SetCollisionService(nullptr);
            oGetLegacyFactory()->Destroy(m_pCollision);
            m_pCollision = nullptr;
        }
        Ground(c.m_uFlags);
        IKHkTrio& h = c.m_bFollower ? *m_pOther : *m_pHero;
        h.m_u8Control = std::uint8_t(c.m_bFollower ? 1u : 0u);
        h.m_fSwimDepth = 0.8f;
        h.m_fHeldWetDepth = 100.0f;
        h.m_u32Air = 0;
        h.m_vPosition = {};
        h.m_oGround = CSGroundContact{};
        h.WalkStep();
        ASSERT_NE(nullptr, h.m_oGround.m_pMesh);
        static_cast<CGround*>(h.m_oGround.m_pMesh)->m_fReferenceHeight = c.m_fSurface;
        h.m_u8Control = std::uint8_t((c.m_iModeBefore << 1) | (c.m_bFollower ? 1 : 0));
        h.m_uWaterFlags = c.m_bJustEntered ? 0b110u : 0u;
        h.m_vSwimVel = {0.0f, 0.0f, 2.0f};
        h.m_fTurnRate = 0.0f;
        h.ApplyGroundEffects();
        EXPECT_EQ(c.m_iModeAfter, h.GetControlMode()) << c.m_uFlags << " " << c.m_fSurface;
        EXPECT_EQ(c.m_bFollower, h.IsFollower());
        if (c.m_uFlags & 2u)
        {
            EXPECT_FLOAT_EQ(c.m_fSurface, h.m_fWaterDepth);
            EXPECT_NE(0u, h.m_u32Fight & (1u << 2));
        }
        else
            EXPECT_EQ(0u, h.m_u32Fight & (1u << 2));
        if (c.m_iModeAfter >= 8 && !c.m_bJustEntered)
            EXPECT_NEAR(360.0f * 0.01745329f, h.m_fTurnRate, 1e-4f);
        if (c.m_bJustEntered && c.m_iModeAfter == 8)
        {
            EXPECT_NE(0u, h.m_uWaterFlags & (1u << 2));
            EXPECT_FLOAT_EQ(2.0f, h.m_fSpeed);
        }
    }
}

TEST_F(IKHkTrioMotionTest, TheTrackerChooserKeepsTheWishUnlessARuleChangesIt)
{
    IKHook* pSomeone = m_pHero;
    struct KCase
    {
        std::uint8_t m_uWished;
        std::uint32_t m_uMisc, m_uMove, m_uFight, m_uTrack;
        bool m_bTarget;
        float m_fGoalDistance, m_fSpeed;
        std::uint8_t m_uState;
    };
    const std::uint32_t uHit = 1u << 18, uPushed = 1u << 12, uArrived = 1u << 4;
    const KCase aCases[] = {
        {0, 1u << 7, 0, 0, 0, false, 0.0f, 5.0f, 15},     // a move without the grid, at once
        {1, 0, uHit, 0, 0, false, 9.0f, 5.0f, 10},        // hit while going somewhere
        {3, 0, uHit, 0, 0, false, 0.0f, 5.0f, 3},         // waiting is not interrupted
        {8, 0, uHit, 0, 0, false, 0.0f, 5.0f, 8},         // nor hanging from a beam
        {1, 0, 0, 0, uArrived, false, 0.2f, 5.0f, 3},     // arrived and facing at the goal: wait
        {1, 0, 0, 0, uArrived, false, 2.0f, 5.0f, 1},     // facing, but not there yet
        {1, 0, 0, 0, 0, false, 0.2f, 5.0f, 1},
        {2, 0, 0, 0, uArrived, false, 9.0f, 5.0f, 3},
        {3, 0, 0, 0, 1u << 8, false, 0.0f, 5.0f, 12},     // outside control taken
        {12, 0, 0, 0, 1u << 9, false, 0.0f, 5.0f, 3},     // and left
        {4, 0, 0, 0, 0, false, 0.0f, 5.0f, 0},            // no target to hit
        {5, 0, 0, 0, 0, true, 0.0f, 5.0f, 5},
        {11, 0, 0, 0, 0, true, 0.0f, 5.0f, 0},            // nothing pushes any more
        {255, 0, 0, 0, 0, false, 0.0f, 5.0f, 0},
        {0, 0, 0, uPushed, 0, false, 0.0f, 1.0f, 11},     // pushed and slow: clear the path
        {0, 0, 0, uPushed, 0, false, 0.0f, 5.0f, 0},      // pushed but walking on
        {4, 0, 0, uPushed, 0, false, 0.0f, 1.0f, 11},
    };
    IKHkTrio& h = *m_pHero;
    h.m_u8Control = 1;
    h.m_fArriveRadius = 0.5f;
    for (const KCase& c : aCases)
    {
        h.m_u32Misc = c.m_uMisc;
        h.m_u32Move = c.m_uMove;
        h.m_u32Fight = c.m_uFight;
        h.m_uTrackFlags = c.m_uTrack;
        h.m_pTarget = c.m_bTarget ? pSomeone : nullptr;
        h.m_vPosition = {};
        h.m_vSteerGoal = {c.m_fGoalDistance, 0.0f, 0.0f};
        h.m_fSpeed = c.m_fSpeed;
        EXPECT_EQ(int(c.m_uState), int(h.ChooseTrackerState(c.m_uWished))) << int(c.m_uWished);
    }
    h.m_pTarget = nullptr;
}

// In the group's fight a hit becomes a send, and the dog keeps count of
// leaving the leader's radius.
TEST_F(IKHkTrioMotionTest, TheGroupsFightSendsAndLeashesTheDog)
{
    auto* pDog = MakeHero<CKHkWuffel>();
    ASSERT_NE(nullptr, pDog);
    m_pOther = pDog;
    CKGrpTrio oTrio;
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = pDog->m_pGroup = &oTrio;
    h.m_u8Control = pDog->m_u8Control = 1;
    h.m_fSpeed = pDog->m_fSpeed = 5.0f;
    pDog->m_fLeaderRadius = 4.0f;
    struct KCase
    {
        bool m_bFight;
        std::uint8_t m_uWished;
        float m_fLeaderDistance;
        std::uint8_t m_uHero, m_uDog;
        bool m_bLeashed;
    };
    const KCase aCases[] = {
        {false, 4, 5.0f, 4, 4, false},
        {true, 4, 5.0f, 5, 5, false},
        {true, 5, 5.0f, 5, 5, false},
        {true, 0, 5.0f, 0, 0, true},
        {true, 0, 3.0f, 0, 0, false},
        {false, 0, 5.0f, 0, 0, false}, // outside a fight the bit is left as it was
    };
    for (const KCase& c : aCases)
    {
        oTrio.m_uGroupFlags = c.m_bFight ? 1u << 6 : 0u;
        h.m_pTarget = pDog->m_pTarget = m_pHero;
        pDog->m_fLeaderDistance = c.m_fLeaderDistance;
        pDog->m_uDogFlags = 0;
        EXPECT_EQ(int(c.m_uHero), int(h.ChooseTrackerState(c.m_uWished))) << c.m_bFight << int(c.m_uWished);
        EXPECT_EQ(int(c.m_uDog), int(pDog->ChooseTrackerState(c.m_uWished))) << c.m_bFight << int(c.m_uWished);
        EXPECT_EQ(c.m_bLeashed, (pDog->m_uDogFlags & 2u) != 0) << c.m_fLeaderDistance;
    }
    h.m_pTarget = pDog->m_pTarget = nullptr;
    h.m_pGroup = pDog->m_pGroup = nullptr;
}

TEST_F(IKHkTrioMotionTest, AMovingGroundCarriesAndTurnsTheHeroButNotWhenItJumps)
{
    KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -20.0f, -20.0f, 20.0f, 20.0f, 0.0f, true);
    IKHkTrio& h = *m_pHero;
    h.m_vPosition = {1.0f, 0.0f, 2.0f};
    h.WalkStep();
    auto* pGround = dynamic_cast<CDynamicGround*>(h.m_oGround.m_pMesh);
    ASSERT_NE(nullptr, pGround);
    ASSERT_LT(h.m_oGround.m_iState, CSGroundContact::NoGround);
    h.FollowCarrier();
    EXPECT_EQ(pGround, h.m_pCarrierGround);
    struct KCase
    {
        float m_fDx;     // the ground's move this frame
        bool m_bTurn;    // a quarter turn about the origin
        float m_fX, m_fZ; // the hero after
    };
    // 0.5 in a frame of 0.02 s is 25 units/s; 4 is 200 units/s, a jump.
    const KCase aCases[] = {
        {0.5f, false, 1.5f, 2.0f},
        {4.0f, false, 1.5f, 2.0f},
    };
    float fX = 0.0f;
    for (const KCase& c : aCases)
    {
        fX += c.m_fDx;
        pGround->m_oLocalToWorld.m_vPos.x = fX;
        h.FollowCarrier();
        EXPECT_NEAR(c.m_fX, h.m_vPosition.x, 1e-5f) << c.m_fDx;
        EXPECT_NEAR(c.m_fZ, h.m_vPosition.z, 1e-5f) << c.m_fDx;
    }
    // A quarter turn of the ground (first row to +z) turns the hero with it.
    pGround->m_oLocalToWorld.m_vPos.x = 0.0f;
    h.FollowCarrier();
    ASSERT_NEAR(1.0f, h.m_vPosition.x, 1e-5f);
    h.m_fHeading = h.m_fTargetHeading = 0.0f;
    h.m_vFacing = {1.0f, 0.0f, 0.0f};
    h.m_u32Air &= ~(1u << 20);
    GfxMatrix& m = pGround->m_oLocalToWorld;
    m.m_vRight = {0.0f, 0.0f, 1.0f};
    m.m_vAt = {-1.0f, 0.0f, 0.0f};
    // The contact at local (1, 0, 2) is now at world (-2, 0, 1) + (2.9, 0,
    // 0); the hero stands there already (no jump to judge).
    m.m_vPos = {2.9f, 0.0f, 0.0f};
    h.m_vPosition = {0.9f, 0.0f, 1.0f};
    h.FollowCarrier();
    EXPECT_NEAR(0.9f, h.m_vPosition.x, 1e-4f);
    EXPECT_NEAR(1.0f, h.m_vPosition.z, 1e-4f);
    EXPECT_NEAR(1.5707964f, h.m_fHeading, 1e-5f);
    EXPECT_NEAR(1.5707964f, h.m_fTargetHeading, 1e-5f);
    EXPECT_NEAR(0.0f, h.m_vFacing.x, 1e-5f);
    EXPECT_NEAR(1.0f, h.m_vFacing.z, 1e-5f);
    // Off the moving ground the carrier is forgotten.
    h.m_oGround.m_iState = CSGroundContact::NoGround;
    h.FollowCarrier();
    EXPECT_EQ(nullptr, h.m_pCarrierGround);
}

TEST_F(IKHkTrioMotionTest, ASwimmingLeadersStickBecomesItsWishAndOnlyTheFirstHeroIsBoosted)
{
    KMotionInputRig oInput(21);
    CKGrpTrio oTrio;
    oTrio.m_pInputMap = oInput.Map();
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    CKSrvCamera oCamera;
    oCamera.m_vViewForward = {1.0f, 0.0f, 0.0f};
    oGetLegacyYellowPages()->SetCameraService(&oCamera);
    // A half stick forward, jump held: a unit wish along the camera.
    oInput.Set({{0, 100}, {4, 255}});
    h.SampleStick();
    h.StickToWorld();
    EXPECT_NEAR(1.0f, h.m_vGoalDir.x, 1e-5f);
    EXPECT_NEAR(0.0f, h.m_vGoalDir.z, 1e-5f);
    EXPECT_NE(0u, h.m_u32Input & (1u << 3));
    oInput.Set({});
    h.SampleStick();
    h.StickToWorld();
    EXPECT_FLOAT_EQ(0.0f, h.m_vGoalDir.x);
    EXPECT_EQ(0u, h.m_u32Input & (1u << 3));
    oGetLegacyYellowPages()->SetCameraService(nullptr);

    m_pOther = MakeHero<CKHkGrumbo>();
    ASSERT_NE(nullptr, m_pOther);
    m_oManager.GetCurrentPlayer()->m_fPowerUpTime = 3.0f;
    h.UpdateBoost();
    m_pOther->m_u32Move = 1u << 2;
    m_pOther->UpdateBoost();
    EXPECT_NE(0u, h.m_u32Move & (1u << 2));
    EXPECT_EQ(0u, m_pOther->m_u32Move & (1u << 2));
    m_oManager.GetCurrentPlayer()->m_fPowerUpTime = 0.0f;
    h.UpdateBoost();
    EXPECT_EQ(0u, h.m_u32Move & (1u << 2));
}

TEST_F(IKHkTrioMotionTest, APathFollowingHeroStaysInItsZoneAndOffBlockedCells)
{
    Paths();
    {
        // An obstacle on one cell of zone 0.
        ASSERT_TRUE(s_pMotionPaths->MarkBox(0, {-6.0f, 0.0f, 0.0f}, {-5.0f, 2.0f, 1.0f}, true));
        const KV3d vBlocked = {-5.5f, 0.5f, 0.5f};
        const KV3d vFree = {-6.5f, 0.5f, 2.5f};
        ASSERT_FALSE(s_pMotionPaths->IsOnWalkableCell({vBlocked, 0}, 0));
        ASSERT_TRUE(s_pMotionPaths->IsOnWalkableCell({vFree, 0}, 0));
        struct KCase
        {
            bool m_bFollower;
            std::uint8_t m_uState; // tracker state (follower) or special action (leader)
            std::uint32_t m_uTrack;
            KV3d m_vPoint;
            bool m_bMoved;
        };
        // Zone 0 spans x -8..0, z -4..4.
        const KCase aCases[] = {
            {true, 1, 0, vFree, false},                  // free, inside: kept
            {true, 1, 0, vBlocked, true},                // blocked: to a free point
            {true, 1, 0, {-6.5f, 0.5f, 6.0f}, true},     // outside the box: clamped
            {true, 3, 0, vBlocked, false},               // waiting: no path finding
            {true, 15, 0, vBlocked, false},              // going without the grid
            {true, 1, 1u << 3, vBlocked, false},         // crossing a link
            {false, 9, 0, vBlocked, true},               // the leader using a clue man
            {false, 0, 0, vBlocked, false},              // the leader walking
        };
        IKHkTrio& h = *m_pHero;
        for (const KCase& c : aCases)
        {
            h.m_u8Control = c.m_bFollower ? 1 : 0;
            h.m_oTrackerStates.m_uCurrent = c.m_bFollower ? c.m_uState : 0;
            h.m_oSpecialStates.m_uCurrent = c.m_bFollower ? 0 : c.m_uState;
            h.m_uTrackFlags = c.m_uTrack;
            h.m_uPathZone = 0;
            KV3d v = c.m_vPoint;
            h.ClampToPathZone(v);
            const bool bMoved = v.x != c.m_vPoint.x || v.z != c.m_vPoint.z;
            EXPECT_EQ(c.m_bMoved, bMoved) << int(c.m_uState) << " " << c.m_vPoint.x << " " << c.m_vPoint.z;
            if (bMoved)
            {
                EXPECT_LE(v.z, 4.0f);
                EXPECT_FLOAT_EQ(v.x, h.m_vPathPos.x);
                EXPECT_FLOAT_EQ(v.z, h.m_vPathPos.z);
            }
            if (bMoved && c.m_vPoint.z < 4.0f)
                EXPECT_TRUE(s_pMotionPaths->IsOnWalkableCell({v, 0}, 0)) << v.x << " " << v.z;
        }
        // The path position: the zone that holds the hero, else the nearest
        // zone's point.
        h.m_vPosition = {3.5f, 0.5f, 1.5f};
        h.m_uPathZone = 0xFFFF;
        h.UpdatePathPosition();
        EXPECT_EQ(1, int(h.m_uPathZone));
        EXPECT_FLOAT_EQ(3.5f, h.m_vPathPos.x);
        h.m_vPosition = {-20.0f, 0.5f, 1.5f};
        h.UpdatePathPosition();
        EXPECT_EQ(0, int(h.m_uPathZone));
        EXPECT_GE(h.m_vPathPos.x, -8.0f);
        EXPECT_FLOAT_EQ(1.5f, h.m_vPathPos.z);
    }
}

// The path requests on the sample graph (walls of zone 0 at x -4..-3, z -3..4).
TEST_F(IKHkTrioMotionTest, PathRequestsWalkStraightWhenTheyCanAndSearchOtherwise)
{
    Ground();
    Paths();
    struct KCase
    {
        const char* m_pName;
        KV3d m_vFrom, m_vGoal;
        bool m_bDone;      // the answer
        bool m_bSearch;    // an agent was taken
        int m_iNext;       // 0 the hero's position, 1 the goal, 2 the start on the grid
    };
    const KCase aCases[] = {
        {"zero goal", {-6.5f, 0.0f, 2.5f}, {0.0f, 0.0f, 0.0f}, true, false, 0},
        {"same cell", {-6.5f, 0.0f, 2.5f}, {-6.2f, 0.0f, 2.8f}, true, false, 1},
        {"straight", {-7.5f, 0.0f, 2.5f}, {-7.5f, 0.0f, -2.5f}, true, false, 1},
        {"into the east zone", {2.5f, 0.0f, 2.5f}, {6.5f, 0.0f, -2.5f}, true, false, 1},
        {"behind the wall", {-6.5f, 0.0f, 2.5f}, {-1.5f, 0.0f, 2.5f}, false, true, 0},
        {"off the grid", {-20.0f, 0.0f, 2.5f}, {-6.5f, 0.0f, 2.5f}, false, false, 2},
        {"on the wall", {-3.5f, 0.0f, 2.5f}, {-6.5f, 0.0f, 2.5f}, false, false, 2},
    };
    IKHkTrio& h = *m_pHero;
    for (const KCase& c : aCases)
    {
        h.ReleasePathAgent();
        h.m_vPosition = c.m_vFrom;
        h.m_uPathZone = 0xFFFF;
        EXPECT_EQ(c.m_bDone, h.NextPathPoint(c.m_vFrom, c.m_vGoal, nullptr)) << c.m_pName;
        EXPECT_EQ(c.m_bSearch, h.m_u8PathAgent != 255) << c.m_pName;
        const KV3d vNext = c.m_iNext == 0 ? c.m_vFrom : c.m_iNext == 1 ? c.m_vGoal : h.m_vPathPos;
        EXPECT_FLOAT_EQ(vNext.x, h.m_vNextPoint.x) << c.m_pName;
        EXPECT_FLOAT_EQ(vNext.z, h.m_vNextPoint.z) << c.m_pName;
        if (c.m_iNext == 2)
            EXPECT_TRUE(s_pMotionPaths->IsOnWalkableCell({h.m_vPathPos, h.m_uPathZone}, 0)) << c.m_pName;
    }
    h.ReleasePathAgent();

    // A goal on a blocked cell is moved off it before anything is searched.
    const KV3d vOnWall = {-3.5f, 0.0f, 2.5f};
    h.m_vPosition = {-6.5f, 0.0f, 2.5f};
    h.NextPathPoint(h.m_vPosition, vOnWall, nullptr);
    EXPECT_TRUE(s_pMotionPaths->IsOnWalkableCell({h.m_vPathGoal, h.m_uPathGoalZone}, 0));
    EXPECT_NE(vOnWall.x, h.m_vPathGoal.x);
    h.ReleasePathAgent();
}

// Round the wall and over the link into the east zone, the hero put on each
// point it is given: the first frame waits, the link is jumped, the goal is
// reached with the agent let go.
TEST_F(IKHkTrioMotionTest, APathLeadsRoundTheWallAndOverTheLink)
{
    Ground();
    Paths();
    IKHkTrio& h = *m_pHero;
    h.m_fTrackerDistanceA = 0.3f;
    h.m_fTrackerDelayA = 100.0f;
    h.m_vPosition = {-6.5f, 0.0f, 2.5f};
    const KV3d vGoal = {4.5f, 0.0f, 2.5f};
    EXPECT_FALSE(h.NextPathPoint(h.m_vPosition, vGoal, nullptr));
    ASSERT_NE(255, int(h.m_u8PathAgent));
    EXPECT_FLOAT_EQ(-6.5f, h.m_vNextPoint.x);
    bool bLinkStarted = false, bJumped = false, bReached = false;
    float fMinZ = 10.0f;
    for (int i = 0; i < 400 && !bReached; ++i)
    {
        m_oTime.Update();
        s_pMotionPaths->Update(&m_oTime);
        const bool bDone = h.NextPathPoint(h.m_vPosition, vGoal, nullptr);
        bLinkStarted = bLinkStarted || (h.m_uTrackFlags & (1u << 3)) != 0;
        if (h.GetAirState() != 0)
        {
            bJumped = true;
            h.SetAirState(0);
        }
        h.m_vPosition = {h.m_vNextPoint.x, 0.0f, h.m_vNextPoint.z};
        fMinZ = std::min(fMinZ, h.m_vPosition.z);
        bReached = bDone && h.m_u8PathAgent == 255 && h.m_vNextPoint.x == vGoal.x && h.m_vNextPoint.z == vGoal.z;
    }
    EXPECT_TRUE(bReached);
    EXPECT_TRUE(bLinkStarted);
    EXPECT_TRUE(bJumped);
    EXPECT_LT(fMinZ, -3.0f); // through the gap below the wall
    EXPECT_EQ(1, int(h.m_uPathZone));
    EXPECT_EQ(0u, h.m_uTrackFlags & (1u << 3));
}

// A link crossed longer than the tracker delay is given up: the hero is put
// on the far side at the top of its zone (its ground found from there), or
// on the waypoint as it is when the link names no far zone.
TEST_F(IKHkTrioMotionTest, ALinkCrossedTooLongIsGivenUpByATeleport)
{
    Ground();
    Paths();
    struct KCase
    {
        std::int16_t m_iFarZone;
        KV3d m_vWaypoint;
        int m_iZone;
    };
    const KCase aCases[] = {
        {1, {0.5f, 0.0f, 2.5f}, 1},
        {-1, {-0.5f, 0.0f, 2.5f}, 0}, // no far zone: the waypoint as it is
    };
    IKHkTrio& h = *m_pHero;
    h.m_fTrackerDistanceA = 0.3f;
    h.m_fTrackerDelayA = 0.5f;
    for (const KCase& c : aCases)
    {
        h.m_vPosition = {-1.5f, 0.0f, 2.5f};
        h.m_uPathZone = 0;
        h.m_u8PathAgent = std::uint8_t(s_pMotionPaths->AllocAgent({h.m_vPosition, 0}, {{4.5f, 0.0f, 2.5f}, 1}, 0));
        ASSERT_NE(255, int(h.m_u8PathAgent));
        h.m_uTrackFlags = 1u << 3;
        h.m_vWaypoint = c.m_vWaypoint;
        h.m_uWaypointFlags = 0x042;
        h.m_eLinkKind = 1;
        h.m_iLinkEndZone = c.m_iFarZone;
        h.m_fLinkStartTime = h.Now();
        h.SetAirState(1); // in the jump: no new one
        EXPECT_FALSE(h.NextPathPoint(h.m_vPosition, {4.5f, 0.0f, 2.5f}, nullptr));
        EXPECT_FLOAT_EQ(-1.5f, h.m_vPosition.x) << "not yet given up";
        for (int i = 0; i < 30; ++i)
            m_oTime.Update();
        EXPECT_TRUE(h.NextPathPoint(h.m_vPosition, {4.5f, 0.0f, 2.5f}, nullptr)) << c.m_iFarZone;
        EXPECT_FLOAT_EQ(c.m_vWaypoint.x, h.m_vPosition.x) << c.m_iFarZone;
        EXPECT_FLOAT_EQ(0.0f, h.m_vPosition.y) << c.m_iFarZone;
        EXPECT_EQ(c.m_iZone, int(h.m_uPathZone)) << c.m_iFarZone;
        EXPECT_EQ(255, int(h.m_u8PathAgent)) << c.m_iFarZone;
        EXPECT_EQ(0u, h.m_uTrackFlags & (1u << 3)) << c.m_iFarZone;
        EXPECT_EQ(0.0f, h.m_fSpeed);
    }
}

// Three spots around the centre (left, behind, right of the reference) in
// the east zone: the middle one costs the spacing, a change of spot the
// bias, a spot near the camera the centre weight; blocked or out of height
// spots lose.
TEST_F(IKHkTrioMotionTest, FormationSpotsGoByCostAndStandability)
{
    Ground();
    Paths();
    m_pOther = MakeHero<CKHkGrumbo>();
    CKGrpTrio oTrio;
    oTrio.m_apHero[1] = m_pOther;
    oTrio.m_u8Leader = 1;
    GfxStartedEngine oEngine;
    CSGLeaf oLeaderNode;
    m_pOther->m_pNode = &oLeaderNode;
    IKHkTrio& h = *m_pHero;
    IKHkTrio& rLeader = *m_pOther;
    h.m_pGroup = &oTrio;
    h.m_fFollowDistance = 2.0f;
    h.m_fFollowLimit = 1.0f;
    const KV3d vCentre = {4.5f, 0.0f, 0.5f};
    const KV3d avSpot[3] = {{4.5f, 0.0f, 2.5f}, {2.5f, 0.0f, 0.5f}, {4.5f, 0.0f, -1.5f}};
    struct KCase
    {
        const char* m_pName;
        float m_fSpacing, m_fBias, m_fCentreWeight;
        int m_iCurrent;
        KV3d m_vCamera;
        int m_iBlocked; // a spot whose cell is blocked (-1 none)
        float m_fLeaderY;
        int m_iWon;     // -1: none
    };
    const KCase aCases[] = {
        {"equal: the first", 0.0f, 0.0f, 0.0f, 0, {}, -1, 0.0f, 0},
        {"the middle costs the spacing", 1.0f, 0.0f, 0.0f, 1, {}, -1, 0.0f, 0},
        {"the current spot is kept", 0.0f, 0.5f, 0.0f, 2, {}, -1, 0.0f, 2},
        {"the middle kept against the bias", 0.4f, 0.5f, 0.0f, 1, {}, -1, 0.0f, 1},
        {"the spacing outweighs the bias", 0.6f, 0.5f, 0.0f, 1, {}, -1, 0.0f, 0},
        {"near the camera", 0.0f, 0.0f, 5.0f, 0, {4.5f, 0.0f, 2.5f}, -1, 0.0f, 2},
        {"blocked: the next", 0.0f, 0.0f, 0.0f, 0, {}, 0, 0.0f, 1},
        {"the leader too high", 0.0f, 0.0f, 0.0f, 0, {}, -1, 3.0f, -1},
    };
    for (const KCase& c : aCases)
    {
        h.m_fFollowSpacing = c.m_fSpacing;
        h.m_fFollowSpeedBias = c.m_fBias;
        h.m_fFollowSpeedFactor = c.m_fCentreWeight;
        h.m_fSpotCenterRange = 3.0f;
        h.m_uTrackFlags = std::uint32_t(c.m_iCurrent) << 12;
        oTrio.m_v3CameraPos = c.m_vCamera.x == 0.0f ? KV3d{100.0f, 0.0f, 100.0f} : c.m_vCamera;
        rLeader.m_vPosition = {4.5f, c.m_fLeaderY, 0.5f};
        KTrioPlaceLeader(oTrio, rLeader.m_vPosition);
        rLeader.m_uPathZone = 1;
        rLeader.m_vPathPos = {4.5f, 0.0f, 0.5f};
        if (c.m_iBlocked >= 0)
        {
            const KV3d& b = avSpot[c.m_iBlocked];
            ASSERT_TRUE(s_pMotionPaths->MarkBox(1, {b.x - 0.4f, 0.0f, b.z - 0.4f}, {b.x + 0.4f, 2.0f, b.z + 0.4f}, true));
        }
        h.m_vPosition = {7.5f, 0.0f, 3.5f};
        h.m_vSteerGoal = {-7.5f, 0.0f, -3.5f}; // far: the angle jumps to the spot's
        h.m_fFormationAngle = 0.0f;
        const KV3d vBefore = {1.0f, 2.0f, 3.0f};
        KV3d v = vBefore;
        const bool bWon = h.ChooseFormationSpot(vCentre, {1.0f, 0.0f, 0.0f}, v);
        EXPECT_EQ(c.m_iWon >= 0, bWon) << c.m_pName;
        if (c.m_iWon >= 0)
        {
            EXPECT_EQ(c.m_iWon, int((h.m_uTrackFlags >> 12) & 3u)) << c.m_pName;
            EXPECT_NEAR(avSpot[c.m_iWon].x, v.x, 1e-4f) << c.m_pName;
            EXPECT_NEAR(avSpot[c.m_iWon].z, v.z, 1e-4f) << c.m_pName;
            EXPECT_NEAR(float(c.m_iWon + 1) * 0.5f * MotionTestPi, h.m_fFormationAngle, 1e-5f) << c.m_pName;
        }
        else
        {
            EXPECT_FLOAT_EQ(vBefore.x, v.x) << c.m_pName << ": over static ground the spot is kept";
            EXPECT_FLOAT_EQ(vBefore.z, v.z) << c.m_pName;
        }
        if (c.m_iBlocked >= 0)
        {
            const KV3d& b = avSpot[c.m_iBlocked];
            s_pMotionPaths->MarkBox(1, {b.x - 0.4f, 0.0f, b.z - 0.4f}, {b.x + 0.4f, 2.0f, b.z + 0.4f}, false);
        }
    }

    // Near its goal the spot angle turns at the follow turn rate.
    h.m_fFollowSpacing = h.m_fFollowSpeedBias = h.m_fFollowSpeedFactor = 0.0f;
    KTrioPlaceLeader(oTrio, {4.5f, 0.0f, 0.5f});
    h.m_uTrackFlags = 0;
    h.m_fFollowTurnRate = 90.0f;
    h.m_fFormationAngle = 0.0f;
    h.m_vPosition = h.m_vSteerGoal = {7.5f, 0.0f, 3.5f};
    KV3d v;
    ASSERT_TRUE(h.ChooseFormationSpot(vCentre, {1.0f, 0.0f, 0.0f}, v));
    EXPECT_NEAR(0.5f * MotionTestPi * s_fMotionTestStep, h.m_fFormationAngle, 1e-5f);
    h.m_pGroup = nullptr;
    m_pOther->m_pNode = nullptr;
}

TEST_F(IKHkTrioMotionTest, TheLeaderConeAndTheMoveTest)
{
    // Without a leader node the group's leader stands at the origin.
    CKGrpTrio oTrio;
    oTrio.m_v3ControlDir = {1.0f, 0.0f, 0.0f};
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    struct KCase
    {
        KV3d m_vPoint;
        bool m_bIn;
    };
    // The way from the point to the leader against the control direction.
    const KCase aCases[] = {
        {{-5.0f, 0.0f, 0.0f}, true},  {{-5.0f, 0.0f, 4.9f}, true}, {{-5.0f, 0.0f, -4.9f}, true},
        {{-5.0f, 0.0f, 5.2f}, false}, {{5.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, 5.0f}, false},
    };
    for (const KCase& c : aCases)
        EXPECT_EQ(c.m_bIn, h.IsInLeaderCone(c.m_vPoint)) << c.m_vPoint.x << " " << c.m_vPoint.z;
    h.m_pGroup = nullptr;

    Ground();
    h.m_vPosition = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(h.TestMove({3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(0, h.m_eWallHit);
    EXPECT_FALSE(h.TestMove({30.0f, 0.0f, 0.0f})) << "through the ground's border wall";
    EXPECT_NE(0, h.m_eWallHit);
}

namespace
{
// A hook that records the messages it gets and answers the status word,
// and, as a controller, a position and a facing.
class KMotionTargetHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 235; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        m_vMessages.push_back(a_iMessage);
        if (a_iMessage == 0x4C01 && a_pParameter)
            *static_cast<std::uint32_t*>(a_pParameter) = m_uStatus;
        if (a_iMessage == 0x1300 && a_pParameter)
            *static_cast<std::uint32_t*>(a_pParameter) = m_uGrabAnswer;
        if (a_iMessage == 0x487B && a_pParameter)
        {
            auto* pOut = static_cast<KHeroControlAnswer*>(a_pParameter);
            pOut->m_vPosition = m_vControlPosition;
            pOut->m_vFacing = m_vControlFacing;
        }
        return 0;
    }
    std::vector<int> m_vMessages;
    std::uint32_t m_uStatus = 1;
    std::uint32_t m_uGrabAnswer = 0;
    KV3d m_vControlPosition{};
    KV3d m_vControlFacing{1.0f, 0.0f, 0.0f};
};
} // namespace

// The tracker states through the table: what entering, a frame and leaving
// each one does to the follower.
TEST_F(IKHkTrioMotionTest, TrackerStatesEnterRunAndLeave)
{
    Ground();
    Paths();
    m_pOther = MakeHero<CKHkGrumbo>();
    CKGrpTrio oTrio;
    oTrio.m_apHero[1] = m_pOther;
    oTrio.m_u8Leader = 1;
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    h.m_u8Control = 1;
    h.BuildTrackerStates();
    ASSERT_EQ(IKHkTrio::TrackerStateCount, int(h.m_oTrackerStates.m_uCount));
    h.BuildTrackerStates(); // built once
    KMotionTargetHook oEnemy, oController;
    const std::uint32_t uHit = (1u << 17) | (1u << 19);
    struct KCase
    {
        const char* m_pName;
        std::uint8_t m_uState;
        std::uint32_t m_uMove, m_uMisc, m_uAir; // after a frame
        std::uint32_t m_uMoveLeft;              // after leaving (mask of bits kept)
    };
    const KCase aCases[] = {
        {"waiting", 3, 1u << 8, 0, 0, 0},
        {"hit", 10, uHit, 0, 0, 0},
        {"cable car", 9, 1u << 8, 0, 0, 0},
        {"to a clue man", 13, 0, 1u << 8, 0, 0},
        {"to a shop", 14, 0, 1u << 8, 0, 0},
        {"to a ballista", 7, 0, 1u << 8, 0, 0},
        {"without the grid", 15, 0, 1u << 7, 0, 0},
        {"under outside control", 12, 0, 0, 1u << 29, 0},
    };
    for (const KCase& c : aCases)
    {
        h.m_vPosition = {4.5f, 0.0f, 0.5f};
        h.m_vDirectGoal = h.m_vTrackGoal = {6.5f, 0.0f, 0.5f};
        h.m_u32Move = c.m_uState == 10 ? uHit : 0u;
        h.m_u32Misc = h.m_u32Air = h.m_u32Action = 0;
        h.m_fSpeed = 3.0f;
        h.m_pController = &oController;
        oController.m_vControlPosition = {5.0f, 0.0f, 1.0f};
        h.m_u8PathAgent = std::uint8_t(s_pMotionPaths->AllocAgent({h.m_vPosition, 1}, {{6.5f, 0.0f, 0.5f}, 1}, 0));
        h.RunTrackerStates(c.m_uState);
        EXPECT_EQ(c.m_uState, h.m_oTrackerStates.m_uCurrent) << c.m_pName;
        EXPECT_EQ(c.m_uMove, h.m_u32Move & c.m_uMove) << c.m_pName;
        EXPECT_EQ(c.m_uMisc, h.m_u32Misc & ((1u << 7) | (1u << 8))) << c.m_pName;
        EXPECT_EQ(c.m_uAir, h.m_u32Air & (1u << 29)) << c.m_pName;
        if (c.m_uState == 3 || c.m_uState == 10 || c.m_uState == 9)
            EXPECT_EQ(0.0f, h.m_fTargetSpeed) << c.m_pName;
        if (c.m_uState == 12)
            EXPECT_FLOAT_EQ(5.0f, h.m_vPosition.x) << c.m_pName << ": the controller's position";
        h.RunTrackerStates(0);
        EXPECT_EQ(0u, h.m_u32Move & (uHit | (1u << 8))) << c.m_pName << " left";
        EXPECT_EQ(0u, h.m_u32Air & (1u << 29)) << c.m_pName << " left";
        if (c.m_uState == 15)
            EXPECT_EQ(0u, h.m_u32Misc & (1u << 7)) << c.m_pName << " left";
        h.RunTrackerStates(CKStateTable::NoState);
        h.ReleasePathAgent();
    }

    // The punch request lasts one frame of "Frapper un ennemi" near the
    // target; a send asks for a grab instead; leaving lets the target go.
    CSGLeaf oEnemyNode;
    oEnemy.m_pNode = &oEnemyNode;
    h.m_fGrabReach = 1.0f;
    for (std::uint8_t uState : {std::uint8_t(4), std::uint8_t(5)})
    {
        h.m_vPosition = {0.5f, 0.0f, 0.0f};
        h.m_pTarget = &oEnemy;
        oEnemy.m_vMessages.clear();
        h.m_u32Move = h.m_u32Action = 0;
        h.RunTrackerStates(uState);
        EXPECT_EQ(uState == 4, (h.m_u32Move & (1u << 5)) != 0) << int(uState);
        EXPECT_EQ(uState == 5, (h.m_u32Action & 1u) != 0) << int(uState);
        h.RunTrackerStates(3);
        EXPECT_EQ(nullptr, h.m_pTarget);
        EXPECT_EQ(std::vector<int>{0x4C00}, oEnemy.m_vMessages) << int(uState);
        EXPECT_EQ(0u, h.m_u32Action & 1u);
        h.RunTrackerStates(CKStateTable::NoState);
    }
    // A target outside the active sector is forgotten: no punch.
    m_oLevel.m_iCurrent = 1;
    h.m_vPosition = {0.5f, 0.0f, 0.0f};
    h.m_pTarget = &oEnemy;
    h.m_u32Move = 0;
    h.RunTrackerStates(4);
    EXPECT_EQ(nullptr, h.m_pTarget);
    EXPECT_EQ(0u, h.m_u32Move & (1u << 5));
    h.RunTrackerStates(CKStateTable::NoState);
    m_oLevel.m_iCurrent = 0;
    // A target the leader fights too is not let go by message.
    m_pOther->m_pTarget = h.m_pTarget = &oEnemy;
    oEnemy.m_vMessages.clear();
    h.RunTrackerStates(5);
    h.RunTrackerStates(3);
    EXPECT_TRUE(oEnemy.m_vMessages.empty());
    EXPECT_EQ(nullptr, h.m_pTarget);
    h.RunTrackerStates(CKStateTable::NoState);
    m_pOther->m_pTarget = nullptr;
    oEnemy.m_pNode = nullptr;

    // "Sauter à position" lands on the goal once its time has passed and
    // puts the follower back on the grid when it leaves.
    h.m_fJumpToPositionTime = 0.1f;
    h.m_vPosition = {4.5f, 0.0f, 0.5f};
    h.m_vTrackGoal = {6.5f, 0.0f, 2.5f};
    h.m_uTrackFlags = 0;
    h.m_u8PathAgent = std::uint8_t(s_pMotionPaths->AllocAgent({h.m_vPosition, 1}, {{6.5f, 0.0f, 0.5f}, 1}, 0));
    h.RunTrackerStates(2);
    EXPECT_GT(h.m_vPosition.x, 4.5f);
    EXPECT_LT(h.m_vPosition.x, 6.5f);
    for (int i = 0; i < 10; ++i)
    {
        m_oTime.Update();
        h.RunTrackerStates(2);
    }
    EXPECT_FLOAT_EQ(6.5f, h.m_vPosition.x);
    EXPECT_NE(0u, h.m_uTrackFlags & (1u << 4));
    h.RunTrackerStates(3);
    EXPECT_EQ(255, int(h.m_u8PathAgent));
    EXPECT_FLOAT_EQ(6.5f, h.m_vPathPos.x);
    EXPECT_EQ(1, int(h.m_uPathZone));
    h.RunTrackerStates(CKStateTable::NoState);
    h.m_pGroup = nullptr;
}

// Back onto the grid: never while waiting (request 3) or on a cable car (9);
// a free way becomes a move without the grid.
TEST_F(IKHkTrioMotionTest, FixingThePathPositionMovesOrTeleportsButNotWhileWaiting)
{
    Ground();
    Paths();
    IKHkTrio& h = *m_pHero;
    struct KCase
    {
        std::uint8_t m_uRequest;
        KV3d m_vFrom;
        bool m_bMove, m_bTeleport;
    };
    const KCase aCases[] = {
        {0, {3.5f, 0.0f, 6.0f}, true, false}, // beside the zone: walk back in
        {3, {3.5f, 0.0f, 6.0f}, false, false},
        {9, {3.5f, 0.0f, 6.0f}, false, false},
    };
    for (const KCase& c : aCases)
    {
        h.m_u8TrackerRequest = c.m_uRequest;
        h.m_vPosition = c.m_vFrom;
        h.m_uPathZone = 1;
        h.m_u32Misc = 0;
        h.FixPathPosition();
        EXPECT_EQ(c.m_bMove, (h.m_u32Misc & (1u << 7)) != 0) << int(c.m_uRequest) << " " << c.m_vFrom.z;
        if (c.m_bMove)
            EXPECT_FLOAT_EQ(h.m_vPathPos.z, h.m_vDirectGoal.z);
        EXPECT_EQ(c.m_bTeleport, h.m_vPosition.z != c.m_vFrom.z) << int(c.m_uRequest) << " " << c.m_vFrom.z;
        if (c.m_bTeleport)
        {
            EXPECT_LE(h.m_vPosition.z, 4.0f);
            EXPECT_FLOAT_EQ(0.0f, h.m_vPosition.y);
        }
        EXPECT_LE(h.m_vPathPos.z, 4.0f);
        EXPECT_EQ(255, int(h.m_u8PathAgent));
    }
}

// A move without the grid lasts until the follower stands at its goal
// facing its way; then the chooser gives the wished state again.
TEST_F(IKHkTrioMotionTest, AMoveWithoutTheGridEndsAtItsGoal)
{
    Ground();
    Paths();
    CKGrpTrio oTrio;
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    h.m_u8Control = 1;
    h.BuildTrackerStates();
    h.m_fFollowDistanceB = 1.0f;
    h.m_fFollowAngle = 10.0f;
    h.m_afFollowSpeeds[0] = 4.0f;
    h.m_vFacing = h.m_vPrevFacing = {1.0f, 0.0f, 0.0f};
    h.m_fHeading = 0.0f;
    struct KCase
    {
        const char* m_pName;
        KV3d m_vGoal;
        bool m_bStillMoving;
    };
    const KCase aCases[] = {
        {"at the goal", {4.5f, 0.0f, 0.5f}, false},
        {"two away", {6.5f, 0.0f, 0.5f}, true},
    };
    for (const KCase& c : aCases)
    {
        h.m_vPosition = {4.5f, 0.0f, 0.5f};
        h.m_uPathZone = 1;
        h.m_fSpeed = h.m_fTargetSpeed = 0.0f;
        h.m_vDirectGoal = c.m_vGoal;
        h.m_u32Misc = 1u << 7;
        h.m_u32Action = h.m_u32Move = h.m_uTrackFlags = 0;
        h.RunTrackerStates(h.ChooseTrackerState(0));
        ASSERT_EQ(15, int(h.m_oTrackerStates.m_uCurrent)) << c.m_pName;
        EXPECT_EQ(c.m_bStillMoving, (h.m_u32Misc & (1u << 7)) != 0) << c.m_pName;
        EXPECT_EQ(c.m_bStillMoving ? 15 : 0, int(h.ChooseTrackerState(0))) << c.m_pName;
        h.RunTrackerStates(CKStateTable::NoState);
    }
    h.m_pGroup = nullptr;
}

// A follower is caught up behind the gathering point only when it is left
// outside the active sector.
TEST_F(IKHkTrioMotionTest, NoCatchUpInTheActiveSector)
{
    Ground();
    IKHkTrio& h = *m_pHero;
    CKGrpTrio oTrio;
    oTrio.m_vGatheringPoint = {2.0f, 0.0f, 2.0f};
    h.m_pGroup = &oTrio;
    CSGLeaf oNode;
    h.m_pNode = &oNode;
    struct KCase
    {
        bool m_bAsked;
        int m_iCurrentSector; // the node is in sector 0
        bool m_bMoved;
    };
    const KCase aCases[] = {{true, 0, false}, {true, 1, true}, {false, 1, false}};
    for (const KCase& c : aCases)
    {
        m_oLevel.m_iCurrent = c.m_iCurrentSector;
        h.m_vPosition = {15.0f, 0.0f, 15.0f};
        h.m_u32Action = c.m_bAsked ? 1u << 10 : 0u;
        h.m_u32Misc = 1u << 7;
        h.CatchUpLeader();
        EXPECT_EQ(c.m_bMoved, h.m_vPosition.x != 15.0f) << c.m_bAsked << c.m_iCurrentSector;
        if (c.m_bMoved)
        {
            EXPECT_FLOAT_EQ(2.0f, h.m_vPosition.x);
            EXPECT_EQ(0u, h.m_u32Action & (1u << 10));
            EXPECT_EQ(0u, h.m_u32Misc & (1u << 7));
        }
    }
    m_oLevel.m_iCurrent = 0;
    h.m_pNode = nullptr;
    h.m_pGroup = nullptr;
}

// The follower copies the leader's slow walk near it and its boost while it
// runs fast, and joins its fight for a while after its last fight phase.
TEST_F(IKHkTrioMotionTest, TheFollowerCopiesTheLeadersBitsAndJoinsItsFight)
{
    m_pOther = MakeHero<CKHkGrumbo>();
    CKGrpTrio oTrio;
    oTrio.m_apHero[1] = m_pOther;
    oTrio.m_u8Leader = 1;
    IKHkTrio& h = *m_pHero;
    IKHkTrio& rLeader = *m_pOther;
    h.m_pGroup = &oTrio;
    h.m_fNearLeaderDistance = 3.0f;
    h.m_afFollowSpeeds[3] = 6.0f;
    struct KCase
    {
        std::uint32_t m_uLeaderMove;
        float m_fLeaderSpeed, m_fDistance;
        std::uint32_t m_uMove;
    };
    const KCase aCases[] = {
        {1u << 1, 2.0f, 2.0f, 1u << 1}, {1u << 1, 2.0f, 4.0f, 0},
        {1u << 2, 7.0f, 9.0f, 1u << 2}, {1u << 2, 5.0f, 9.0f, 0}, {0, 9.0f, 1.0f, 0},
    };
    for (const KCase& c : aCases)
    {
        rLeader.m_u32Move = c.m_uLeaderMove;
        rLeader.m_fSpeed = c.m_fLeaderSpeed;
        h.m_fLeaderDistance = c.m_fDistance;
        h.m_u32Move = (1u << 1) | (1u << 2);
        h.m_u32Action = (1u << 5) | (1u << 6);
        h.CopyLeaderBits();
        EXPECT_EQ(c.m_uMove, h.m_u32Move & ((1u << 1) | (1u << 2))) << c.m_fLeaderSpeed << " " << c.m_fDistance;
        EXPECT_EQ(0u, h.m_u32Action);
    }

    h.m_fLeaderMoveWindow = 0.1f;
    rLeader.m_u32Air = 1u << 21;
    h.SampleLeader();
    EXPECT_EQ(1u, h.m_u32Leader & 1u);
    rLeader.m_u32Air = 0;
    m_oTime.Update();
    h.SampleLeader();
    EXPECT_EQ(1u, h.m_u32Leader & 1u) << "within the window";
    for (int i = 0; i < 10; ++i)
        m_oTime.Update();
    h.SampleLeader();
    EXPECT_EQ(0u, h.m_u32Leader & 1u);
    h.m_pGroup = nullptr;
}

// The punch button serves a fight only on the ground, outside fight phases
// and when nothing the group offers takes it; there a context action that
// claims the press (action bit 5 in every row) takes it (input bit 13),
// and the press is dropped otherwise.
TEST_F(IKHkTrioMotionTest, ThePunchServesAFightUnlessSomethingElseTakesIt)
{
    CKGrpTrio oTrio;
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    struct KCase
    {
        const char* m_pName;
        int m_iAir;
        std::uint32_t m_uFight, m_uAction, m_uInput;
        bool m_abInteraction[2];
        std::uint8_t m_uPushPull, m_uKind;
        bool m_bOther;
    };
    const KCase aCases[] = {
        {"plain punch", 0, 0, 0, 1u << 4, {false, false}, 0, 0, false},
        {"airborne", 1, 0, 0, 1u << 4, {false, false}, 0, 0, true},
        {"in a fight phase", 0, 3u << 16, 0, 1u << 4, {false, false}, 0, 0, true},
        {"first query with action bit 3", 0, 0, 1u << 3, 1u << 4, {true, false}, 0, 0, true},
        {"first query alone", 0, 0, 0, 1u << 4, {true, false}, 0, 0, false},
        {"second query with a block", 0, 0, 0, 1u << 4, {false, true}, 1, 0, true},
        {"a block without the query", 0, 0, 0, 1u << 4, {false, false}, 1, 0, false},
        {"second query, kind 2", 0, 0, 0, 1u << 4, {false, true}, 0, 2, true},
        {"second query, input bit 18", 0, 0, 0, (1u << 4) | (1u << 18), {false, true}, 0, 0, true},
    };
    for (const KCase& c : aCases)
    {
        h.SetAirState(c.m_iAir);
        h.m_u32Fight = c.m_uFight;
        h.m_u32Action = c.m_uAction | (1u << 5);
        h.m_u32Input = c.m_uInput | (1u << 13);
        oTrio.m_abInteraction[0] = c.m_abInteraction[0];
        oTrio.m_abInteraction[1] = c.m_abInteraction[1];
        oTrio.m_u8PushPull = c.m_uPushPull;
        oTrio.m_u8InteractionKind = c.m_uKind;
        h.m_oFightStates.m_uCurrent = 7; // no jump
        h.ApplyInput();
        EXPECT_EQ(c.m_bOther, (h.m_u32Action & (1u << 23)) != 0) << c.m_pName;
        EXPECT_EQ(!c.m_bOther, (h.m_u32Input & (1u << 13)) != 0) << c.m_pName;
    }
    h.SetAirState(0);
    h.m_pGroup = nullptr;
}

// The prompt: the first condition that holds.
TEST_F(IKHkTrioMotionTest, TheActionPromptTakesTheFirstConditionThatHolds)
{
    m_pOther = MakeHero<CKHkGrumbo>();
    CKGrpTrio oTrio;
    KMotionTargetHook oHeld;
    struct KCase
    {
        const char* m_pName;
        bool m_bSecondHero;
        std::uint32_t m_uAction, m_uInput;
        std::uint8_t m_uSpecial;
        bool m_bObject, m_bHolding;
        std::uint8_t m_uPushPull, m_uKind;
        bool m_bSpecialHere;
        int m_iPrompt;
    };
    const KCase aCases[] = {
        {"the punch serves another use", false, 1u << 23, 0, 0, true, false, 1, 0, true, 14},
        {"an object to take", false, 0, 0, 0, true, false, 1, 0, true, 7},
        {"holding already", false, 0, 0, 0, true, true, 1, 0, true, 11},
        {"taking it", false, 0, 0, 5, true, false, 2, 0, true, 12},
        {"push and pull", false, 0, 0, 0, false, false, 3, 0, true, 10},
        {"pulling a block", false, 0, 0, 1, false, false, 0, 0, true, 3}, // left as it was
        {"input bit 18", false, 0, 1u << 18, 0, false, false, 0, 0, true, 12},
        {"action bit 24", false, 1u << 24, 0, 0, false, false, 0, 0, true, 8},
        {"action bit 0", false, 1u << 0, 0, 0, false, false, 0, 0, true, 0},
        {"action bit 0 using a clue man", false, 1u << 0, 0, 9, false, false, 0, 0, false, 14},
        {"action bit 3", false, 1u << 3, 0, 0, false, false, 0, 0, true, 4},
        {"action bit 3 in a shop", false, 1u << 3, 0, 10, false, false, 0, 0, false, 14},
        {"action bit 14", false, 1u << 14, 0, 0, false, false, 0, 0, true, 5},
        {"nothing here", false, 0, 0, 0, false, false, 0, 0, false, 14},
        {"nothing here, bit 25", false, 1u << 25, 0, 0, false, false, 0, 0, false, 13},
        {"a special action here", false, 0, 0, 0, false, false, 0, 0, true, 9},
        {"the second hero, kind 2", true, 0, 0, 0, false, false, 0, 2, true, 14},
        {"the second hero, kind 3", true, 0, 0, 0, false, false, 0, 3, true, 9},
    };
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = c.m_bSecondHero ? *m_pOther : *m_pHero;
        h.m_pGroup = &oTrio;
        h.m_u32Action = c.m_uAction;
        h.m_u32Input = c.m_uInput;
        h.m_oSpecialStates.m_uCurrent = c.m_uSpecial;
        h.m_pHeld = c.m_bHolding ? &oHeld : nullptr;
        oTrio.m_bObjectOffered = c.m_bObject;
        oTrio.m_u8PushPull = c.m_uPushPull;
        oTrio.m_u8InteractionKind = c.m_uKind;
        oTrio.m_bSpecialActionHere = c.m_bSpecialHere;
        m_oManager.SetHintIndex(3);
        h.UpdateActionPrompt();
        EXPECT_EQ(c.m_iPrompt, m_oManager.GetHintIndex()) << c.m_pName;
        h.m_pHeld = nullptr;
        h.m_pGroup = nullptr;
    }
}

// The slide stick: its level from the stick's length, nothing while it is
// switched off, the jump asked on the ground only; steering lays it across
// the node's side axis (IKHkTrioNodeTest).
TEST_F(IKHkTrioMotionTest, TheSlideStickHasALevelAndSteersAcrossTheSideAxis)
{
    KMotionInputRig oInput(21);
    CKGrpTrio oTrio;
    oTrio.m_pInputMap = oInput.Map();
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    struct KCase
    {
        bool m_bOff;
        int m_iAir;
        int m_iForward, m_iLeft, m_iJump;
        float m_fLevel;
        bool m_bJump;
    };
    const KCase aCases[] = {
        {false, 0, 255, 0, 0, 255.0f * 0.003921f, false},
        {false, 0, 0, 0, 255, 0.0f, true},
        {false, 1, 0, 0, 255, 0.0f, false},
        {false, 0, 180, 240, 0, 300.0f * 0.003921f, false},
        {true, 0, 255, 255, 255, 0.0f, false},
    };
    for (const KCase& c : aCases)
    {
        oInput.Set({{0, c.m_iForward}, {2, c.m_iLeft}, {4, c.m_iJump}});
        h.m_bSlideStickOff = c.m_bOff ? 1 : 0;
        h.m_bSlideJump = 0;
        h.SetAirState(c.m_iAir);
        h.SampleSlideStick();
        EXPECT_NEAR(c.m_fLevel, h.m_fSlideStickLevel, 1e-4f) << c.m_iForward << " " << c.m_iLeft;
        EXPECT_EQ(c.m_bJump, h.m_bSlideJump != 0) << c.m_iJump << " " << c.m_iAir;
    }
    h.SetAirState(0);

    h.m_vSlideStick = {100.0f, 0.0f, 100.0f};
    h.m_fSlideStickLevel = 0.0f;
    h.SteerSlide();
    EXPECT_FLOAT_EQ(100.0f, h.m_vSlideStick.x) << "level 0: unchanged";
    h.m_pGroup = nullptr;
}

TEST_F(IKHkTrioMotionTest, TheKeptHitCountFollowsUnlessTheRecordIsFrozen)
{
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    for (bool bFrozen : {false, true})
    {
        pPlayer->m_uProgressB = bFrozen ? 1u << 14 : 0u;
        m_oManager.m_u32HitCount = 7;
        m_oManager.m_u32KeptHitCount = 2;
        m_oManager.SyncHitRecord();
        EXPECT_EQ(bFrozen ? 2u : 7u, m_oManager.m_u32KeptHitCount);
    }
    pPlayer->m_uProgressB = 0;
}

// The movement routines move the hero's own cylinder (the re-attachment is
// IKHkTrioNodeTest's).
TEST_F(IKHkTrioMotionTest, TheMovementRoutinesWorkOnTheHerosView)
{
    Ground();
    IKHkTrio& h = *m_pHero;
    h.m_vPosition = {0.0f, 0.0f, 0.0f};
    KV3d vWanted = {30.0f, 0.0f, 0.0f};
    KV3d vVelocity = {10.0f, 0.0f, 0.0f};
    KHeroMoveHook& rView = h.MoveView();
    EXPECT_FLOAT_EQ(h.m_fCollisionRadius, rView.m_fRadius);
    HeroMoveCylinder(rView, vWanted, vVelocity);
    EXPECT_LT(vWanted.x, 21.0f) << "held at the ground's border";
    EXPECT_LT(vVelocity.x, 10.0f);

}

// While its search runs, and while no agent is free, a hero going by the
// grid stands; once the waypoints come it walks at the follow speed.
TEST_F(IKHkTrioMotionTest, AHeroWaitingForItsPathStands)
{
    Ground();
    Paths();
    IKHkTrio& h = *m_pHero;
    h.m_bFollowByPath = 1;
    h.m_afFollowSpeeds[0] = 2.5f;
    h.m_fFollowRatio = 1.0f;
    h.m_fArriveRadius = 0.2f;
    h.m_fTrackerDistanceA = 0.3f;
    h.m_vPosition = {-6.5f, 0.0f, 2.5f};
    const KV3d vBehindTheWall = {-1.5f, 0.0f, 2.5f};
    // Every agent slot taken: no search can start.
    std::vector<int> vTaken;
    for (int i = 0; i < CKSrvPathFinding::MaxAgents; ++i)
        vTaken.push_back(s_pMotionPaths->AllocAgent({h.m_vPosition, 0}, {vBehindTheWall, 0}, 0));
    h.GoTo(vBehindTheWall, {1.0f, 0.0f, 0.0f}, false, false);
    EXPECT_EQ(255, int(h.m_u8PathAgent));
    EXPECT_EQ(0.0f, h.m_fTargetSpeed) << "no agent free";
    for (int iSlot : vTaken)
        s_pMotionPaths->ResetAgent(iSlot);
    h.GoTo(vBehindTheWall, {1.0f, 0.0f, 0.0f}, false, false);
    EXPECT_NE(255, int(h.m_u8PathAgent));
    EXPECT_EQ(0.0f, h.m_fTargetSpeed) << "the first frame of the search";
    for (int i = 0; i < 5 && h.m_fTargetSpeed == 0.0f; ++i)
    {
        m_oTime.Update();
        s_pMotionPaths->Update(&m_oTime);
        h.GoTo(vBehindTheWall, {1.0f, 0.0f, 0.0f}, false, false);
    }
    EXPECT_FLOAT_EQ(2.5f, h.m_fTargetSpeed) << "on its way";
    h.ReleasePathAgent();
}

// A follower sent to a ballista, a clue man or a shop (tracker states 7, 13
// and 14) drops the path it held when the state starts, then walks the new
// one round the wall to its goal.
TEST_F(IKHkTrioMotionTest, AFollowerSentSomewhereWalksItsPathThere)
{
    Ground();
    Paths();
    IKHkTrio& h = *m_pHero;
    h.m_u8Control = 1;
    h.m_bFollowByPath = 1;
    h.m_afFollowSpeeds[0] = 2.5f;
    h.m_fFollowRatio = 1.0f;
    h.m_fFollowDistanceB = 0.5f;
    h.m_fArriveRadius = 0.2f;
    h.m_fTrackerDistanceA = 0.3f;
    h.BuildTrackerStates();
    const KV3d vBehindTheWall = {-1.5f, 0.0f, 2.5f};
    for (std::uint8_t uState : {std::uint8_t(7), std::uint8_t(13), std::uint8_t(14)})
    {
        h.m_vPosition = {-6.5f, 0.0f, 2.5f};
        h.m_fSpeed = h.m_fTargetSpeed = 0.0f;
        h.m_uPathZone = 0xFFFF;
        h.m_vTrackGoal = h.m_vDirectGoal = vBehindTheWall;
        h.m_vTrackGoalDir = {1.0f, 0.0f, 0.0f};
        // A path held from before, towards somewhere else.
        h.m_u8PathAgent = std::uint8_t(s_pMotionPaths->AllocAgent({h.m_vPosition, 0}, {{-7.5f, 0.0f, -2.5f}, 0}, 0));
        ASSERT_NE(255, int(h.m_u8PathAgent));
        float fMinZ = 10.0f;
        for (int i = 0; i < 400; ++i)
        {
            m_oTime.Update();
            s_pMotionPaths->Update(&m_oTime);
            h.RunTrackerStates(uState);
            h.UpdateSpeedClass();
            h.WalkStep();
            fMinZ = std::min(fMinZ, h.m_vPosition.z);
        }
        EXPECT_EQ(0u, h.m_u32Misc & (1u << 8)) << int(uState) << ": spent by the path request";
        EXPECT_LT(fMinZ, -2.0f) << int(uState) << ": through the gap below the wall";
        EXPECT_NEAR(vBehindTheWall.x, h.m_vPosition.x, 0.5f) << int(uState);
        EXPECT_NEAR(vBehindTheWall.z, h.m_vPosition.z, 0.5f) << int(uState);
        h.RunTrackerStates(CKStateTable::NoState);
        h.ReleasePathAgent();
    }
}

// The sample's "Torvik Trio" map gives the heroes their slots: the stick's
// directions, the jump (a pulse when the key is let go), the punch, and the
// buttons that need the player's progress.
TEST_F(IKHkTrioMotionTest, TheSamplesHeroMapFeedsTheLeadersSlots)
{
    KMotionInputRig oInput(oLegacySampleInputConfig());
    ASSERT_EQ(1, oInput.m_iLoaded);
    ASSERT_NE(nullptr, oInput.Map());
    EXPECT_EQ(22, int(oInput.Map()->m_vIndices.size()));
    CKGrpTrio oTrio;
    oTrio.m_pInputMap = oInput.Map();
    IKHkTrio& h = *m_pHero;
    h.m_pGroup = &oTrio;
    oInput.Set({{0, 255}, {2, 100}, {5, 255}, {6, 255}, {16, 255}, {4, 255}});
    h.SampleInput();
    EXPECT_EQ(3u, h.m_u32Input & 7u) << "forward and left past 200";
    EXPECT_GT(h.m_vStick.z, 0.9f);
    EXPECT_GT(h.m_vStick.x, 0.3f);
    EXPECT_EQ((1u << 4) | (1u << 5), h.m_u32Input & 0x1FF8u) << "punch and grab; no jump while held; slot 16 gated";
    oInput.Set({});
    h.SampleInput();
    EXPECT_EQ(1u << 3, h.m_u32Input & 0x1FF8u) << "the jump when let go";
    EXPECT_EQ(0u, h.m_u32Input & 7u);
    m_oManager.GetCurrentPlayer()->m_uProgressB = (1u << 14) | 1u;
    oInput.Set({{16, 255}, {9, 255}});
    h.SampleInput();
    EXPECT_EQ(1u << 9, h.m_u32Input & 0x1FF8u) << "slot 16 once allowed; slot 9 is no hero button";
    m_oManager.GetCurrentPlayer()->m_uProgressB = 0;
    h.m_pGroup = nullptr;
}

// A follower looks for a fight now and then: an enemy to send (near enough
// to the leader, not refusing a grab) before one to hit in its front cone;
// outside the group's fight only while the leader holds nothing or strikes.
// The dog bites within the leader's radius in the group's fight. The enemy
// stands at the origin.
TEST_F(IKHkTrioMotionTest, FollowersLookForEnemiesToSendOrHit)
{
    Ground();
    m_pOther = MakeHero<CKHkGrumbo>();
    CKGrpTrio oTrio;
    oTrio.m_apHero[1] = m_pOther;
    oTrio.m_u8Leader = 1;
    oTrio.m_v3ControlDir = {1.0f, 0.0f, 0.0f};
    KMotionTargetHook oEnemy, oHeld;
    CSGLeaf oEnemyNode;
    oEnemy.m_pNode = &oEnemyNode;
    oTrio.m_apNearOther[0] = &oEnemy;
    oTrio.m_u8NearCountB = 1;
    IKHkTrio& h = *m_pHero;
    GfxStartedEngine oEngine;
    CSGLeaf oLeaderNode;
    m_pOther->m_pNode = &oLeaderNode;
    IKHkTrio& rLeader = *m_pOther;
    h.m_pGroup = &oTrio;
    h.m_u8Control = 1;
    h.m_fSpeed = 5.0f;
    h.m_fTargetDistance = 2.0f;
    h.m_fTargetAngle = 90.0f;
    h.m_fTrackerDistanceB = 5.0f;
    h.m_fTrackerValueC = 1.0f;
    h.m_fTrackerDelayB = 1.0f;
    h.m_fTrackerWeightA = 1.0f;
    struct KCase
    {
        const char* m_pName;
        float m_fHeroX, m_fLeaderX;
        std::uint32_t m_uStatus, m_uGrab;
        bool m_bFight, m_bLeaderHolds;
        int m_iLeaderPhase;
        std::uint8_t m_uState;
    };
    const KCase aCases[] = {
        {"an enemy in front: hit", -1.0f, -10.0f, 1, 0, false, false, 0, 4},
        {"in the group's fight: sent", -1.0f, -10.0f, 1, 0, true, false, 0, 5},
        {"behind: nothing", 1.0f, -10.0f, 1, 0, false, false, 0, 0},
        {"near the leader: sent", 1.0f, -3.0f, 1, 0, false, false, 0, 5},
        {"too near the leader", 1.0f, -0.5f, 1, 0, false, false, 0, 0},
        {"refusing the grab: hit", -1.0f, -3.0f, 1, 2, false, false, 0, 4},
        {"not attackable", -1.0f, -3.0f, 0, 0, false, false, 0, 0},
        {"the leader holds something", -1.0f, -10.0f, 1, 0, false, true, 0, 0},
        {"the leader holds and strikes", -1.0f, -10.0f, 1, 0, false, true, 2, 4},
        {"the leader holds, the group fights", -1.0f, -10.0f, 1, 0, true, true, 0, 5},
    };
    for (const KCase& c : aCases)
    {
        h.m_vPosition = {c.m_fHeroX, 0.0f, 0.0f};
        h.m_vFacing = {1.0f, 0.0f, 0.0f};
        h.m_pTarget = nullptr;
        h.m_fFightLookTime = IKHkTrio::Never;
        rLeader.m_vPosition = {c.m_fLeaderX, 0.0f, 0.0f};
        KTrioPlaceLeader(oTrio, rLeader.m_vPosition);
        oTrio.m_uGroupFlags = c.m_bFight ? 1u << 6 : 0u;
        rLeader.m_pHeld = c.m_bLeaderHolds ? &oHeld : nullptr;
        rLeader.m_u32Fight = std::uint32_t(c.m_iLeaderPhase) << 16;
        oEnemy.m_uStatus = c.m_uStatus;
        oEnemy.m_uGrabAnswer = c.m_uGrab;
        EXPECT_EQ(int(c.m_uState), int(h.ChooseTrackerState(0))) << c.m_pName;
        EXPECT_EQ(c.m_uState != 0 ? &oEnemy : nullptr, h.m_pTarget) << c.m_pName;
    }
    // Within the delay no new look.
    h.m_vPosition = {-1.0f, 0.0f, 0.0f};
    rLeader.m_vPosition = {-10.0f, 0.0f, 0.0f};
    KTrioPlaceLeader(oTrio, rLeader.m_vPosition);
    oTrio.m_uGroupFlags = 0;
    rLeader.m_pHeld = nullptr;
    h.m_pTarget = nullptr;
    h.m_fFightLookTime = IKHkTrio::Never;
    EXPECT_EQ(4, int(h.ChooseTrackerState(0)));
    h.m_pTarget = nullptr;
    EXPECT_EQ(0, int(h.ChooseTrackerState(0))) << "within the delay";
    h.m_u32Fight = 1u << 4;
    EXPECT_EQ(4, int(h.ChooseTrackerState(0))) << "fight bit 4: no delay";
    h.m_u32Fight = 0;
    h.m_pTarget = nullptr;
    h.m_pGroup = nullptr;
    m_pOther->m_pNode = nullptr;

    // The dog bites in the group's fight within the leader's radius.
    auto* pDog = MakeHero<CKHkWuffel>();
    ASSERT_NE(nullptr, pDog);
    pDog->m_pGroup = &oTrio;
    pDog->m_fTrackerDistanceB = 5.0f;
    pDog->m_fLeaderRadius = 4.0f;
    pDog->m_vPosition = {1.0f, 0.0f, 0.0f};
    oEnemy.m_uStatus = 1;
    for (const auto& r : {std::pair<float, int>{3.0f, 6}, std::pair<float, int>{5.0f, 0}})
    {
        oTrio.m_uGroupFlags = 1u << 6;
        pDog->m_fLeaderDistance = r.first;
        pDog->m_pTarget = nullptr;
        EXPECT_EQ(r.second, int(pDog->ChooseTrackerState(0))) << r.first;
    }
    oEnemy.m_uStatus = 1u | (1u << 22); // down: no bite
    pDog->m_fLeaderDistance = 3.0f;
    pDog->m_pTarget = nullptr;
    EXPECT_EQ(0, int(pDog->ChooseTrackerState(0)));
    pDog->m_pTarget = nullptr;
    pDog->Clear();
    oGetLegacyFactory()->Destroy(pDog);
    rLeader.m_pHeld = nullptr;
    oEnemy.m_pNode = nullptr;
}

// "Recevoir un coup" stands and faces where the hit came from, away from it
// when pushed from behind, and keeps its heading on the spot itself.
TEST_F(IKHkTrioMotionTest, AHitFollowerFacesTheHitOrTurnsAwayFromIt)
{
    IKHkTrio& h = *m_pHero;
    h.m_u8Control = 1;
    h.BuildTrackerStates();
    struct KCase
    {
        const char* m_pName;
        KV3d m_vHit;
        bool m_bFromBehind;
        float m_fHeading;
    };
    const KCase aCases[] = {
        {"from the side", {0.0f, 0.0f, 3.0f}, false, 1.5707964f},
        {"from behind", {0.0f, 0.0f, 3.0f}, true, -1.5707964f},
        {"from the front", {-2.0f, 0.0f, 0.0f}, false, 3.1415927f},
        {"on the spot", {0.0f, 0.0f, 0.0f}, false, 0.3f},
    };
    for (const KCase& c : aCases)
    {
        h.m_vPosition = {};
        h.m_fHeading = 0.3f;
        h.m_fSpeed = 2.0f;
        h.m_vHitPos = c.m_vHit;
        h.m_u32Move = (1u << 17) | (c.m_bFromBehind ? 1u << 20 : 0u);
        h.RunTrackerStates(10);
        EXPECT_EQ(0.0f, h.m_fSpeed + h.m_fTargetSpeed) << c.m_pName;
        EXPECT_NEAR(std::cos(c.m_fHeading), std::cos(h.m_fTargetHeading), 1e-4f) << c.m_pName;
        EXPECT_NEAR(std::sin(c.m_fHeading), std::sin(h.m_fTargetHeading), 1e-4f) << c.m_pName;
        h.RunTrackerStates(CKStateTable::NoState);
        EXPECT_EQ(0u, h.m_u32Move & (7u << 17)) << c.m_pName;
    }
}

// "Mordre un ennemi": one bite while the player may not use the bite move
// (action 5), a run of them (the move then counted in the player's progress)
// when it may. A bitten enemy that goes down is let go and the next one taken
// while bites are left; the chooser ends the state once none are, and
// leaving lets the target go and sets the dog's bit 1.
TEST_F(IKHkTrioMotionTest, TheDogBitesOnceOrARunAndTheChooserEndsTheBite)
{
    Ground();
    m_pOther = MakeHero<CKHkGrumbo>();
    CKGrpTrio oTrio;
    oTrio.m_apHero[1] = m_pOther;
    oTrio.m_u8Leader = 1;
    KMotionTargetHook oFirst, oSecond;
    CSGLeaf oFirstNode, oSecondNode;
    oFirst.m_pNode = &oFirstNode;
    oSecond.m_pNode = &oSecondNode;
    oTrio.m_apNearOther[0] = &oFirst;
    oTrio.m_apNearOther[1] = &oSecond;
    oTrio.m_u8NearCountB = 2;
    auto* pDog = MakeHero<CKHkWuffel>();
    ASSERT_NE(nullptr, pDog);
    pDog->m_pGroup = &oTrio;
    pDog->m_u8Control = 1;
    pDog->m_fTrackerDistanceB = 5.0f;
    pDog->BuildTrackerStates();
    CKTorvikPlayer& rPlayer = *m_oManager.GetCurrentPlayer();
    const std::uint32_t uDown = 1u | (1u << 22);
    for (const bool bMove : {false, true})
    {
        rPlayer.m_uProgressB = bMove ? (1u << 14) | (1u << 5) : 0u;
        oFirst.m_uStatus = oSecond.m_uStatus = 1u;
        pDog->m_pTarget = &oFirst;
        pDog->m_uDogFlags = 0;
        pDog->RunTrackerStates(6);
        EXPECT_EQ(bMove ? 4 : 1, int(pDog->m_u8BiteCount)) << bMove;
        EXPECT_EQ(bMove, (rPlayer.m_uProgressB & (1u << 12)) != 0) << bMove << ": the move counted";
        EXPECT_NE(0u, pDog->m_u32Action & (1u << 7)) << bMove;
        EXPECT_EQ(&oFirst, pDog->m_pTarget) << bMove;
        EXPECT_EQ(6, int(pDog->ChooseTrackerState(6))) << bMove;

        oFirst.m_uStatus = uDown;
        pDog->RunTrackerStates(6);
        EXPECT_EQ(bMove ? &oSecond : nullptr, pDog->m_pTarget) << bMove << ": the next one";
        EXPECT_EQ(bMove ? 6 : 0, int(pDog->ChooseTrackerState(6))) << bMove;

        oSecond.m_uStatus = uDown;
        pDog->RunTrackerStates(6);
        EXPECT_EQ(nullptr, pDog->m_pTarget) << bMove;
        EXPECT_EQ(0, int(pDog->m_u8BiteCount)) << bMove << ": nobody left to bite";
        EXPECT_EQ(0, int(pDog->ChooseTrackerState(6))) << bMove;

        pDog->m_pTarget = &oFirst;
        oFirst.m_vMessages.clear();
        pDog->RunTrackerStates(3);
        EXPECT_EQ(nullptr, pDog->m_pTarget) << bMove;
        EXPECT_EQ(1, std::count(oFirst.m_vMessages.begin(), oFirst.m_vMessages.end(), 0x4C00)) << bMove;
        EXPECT_NE(0u, pDog->m_uDogFlags & 2u) << bMove;
        pDog->RunTrackerStates(CKStateTable::NoState);
    }
    // Another hero asked to bite goes back to following.
    EXPECT_EQ(0, int(m_pHero->ChooseTrackerState(6)));
    pDog->m_pGroup = nullptr;
    pDog->Clear();
    oGetLegacyFactory()->Destroy(pDog);
    oFirst.m_pNode = oSecond.m_pNode = nullptr;
}
