#include "KBonusTestHelpers.h"
#include "KMoverTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Core/KInputTestHelpers.h"
#include "KTestProjectileKind.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpCatapult.h"
#include "Legacy/Gameplay/Mechanisms/CKHkMachinegun.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Services/PathFinding/CKLine.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyGunRecords.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
// The game manager of the gun tests: the game's own (its vibration flag)
// with the level objects set by hand.
class KGunManager : public CKTorvikGameManager
{
public:
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// A heroes' group that records the messages it is sent.
class KGunTrio : public CKGrpTrio
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        m_vMessages.emplace_back(a_iMessage, a_pParameter);
        return 1;
    }
    int Count(int a_iMessage) const
    {
        return int(std::count_if(m_vMessages.begin(), m_vMessages.end(),
                                 [a_iMessage](const auto& r) { return r.first == a_iMessage; }));
    }
    std::vector<std::pair<int, void*>> m_vMessages;
};

// The input: dictionary 0 of the given name with one cell of the three
// actions left, right and fire, each following its bridge value (context
// 0, positions 0-2).
oSLegacyInputConfig GunInputConfig(const char* a_pName)
{
    return KOneMapInputConfig(a_pName, 3);
}

struct KGunScene
{
    CKHkMachinegun m_oGun;
    CKHkMachinegunLife m_oLife;
    CSGLeaf m_oNode;
    CAnimatedNode m_oBarrel;
    CSGLeaf m_oBolt;
    CSGBranch m_oBoltParent;
    CSGLeaf m_oLeader;
    CParticlesNodeFx m_oSmoke;
    CKSoundDictionaryID m_oSounds;
    KTestProjectileKind m_oBolts;
    CKLine m_oTrack;
};

// A gun on a node at (0, 0, 0): barrel length 1 (the bolt leaves at 0.9),
// bolt speed 9 (two frames of 0.05 s along the barrel), launch height 0.5,
// burst and smoke counts that never stop a burst, the scrap kind as its
// projectile kind, no ground probe; the heroes' group records what it is
// told; the input map "Torvik Baliste" (unless a test loads another).
class KMachinegunTest : public KMoverTest
{
protected:
    static constexpr std::uint16_t MountEvent = 30;
    static constexpr std::uint16_t DismountEvent = 31;

    void SetUp() override
    {
        KMoverTest::SetUp();
        m_pInput = std::make_unique<KInputFixture>();
        oGetLegacyYellowPages()->SetInputModule(&m_pInput->m_oInput);
        LoadInput(CKHkMachinegun::InputMapName);
        m_oManager.SetLevelObject(1, &m_oTrio);
        m_oManager.SetLevelObject(2, &m_pScene->m_oGroup);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_pGuns = std::make_unique<KGunScene>();
        KGunScene& r = *m_pGuns;
        CKHkMachinegun& g = r.m_oGun;
        g.m_pNode = &r.m_oNode;
        g.m_pLife = &r.m_oLife;
        r.m_oLife.m_pHook = &g;
        g.m_pGunNode = &r.m_oBarrel;
        g.m_pBolt = &r.m_oBolt;
        g.m_pBoltParent = &r.m_oBoltParent;
        g.m_pSmokeFx = &r.m_oSmoke;
        r.m_oSounds.Resize(3);
        g.m_pSounds = &r.m_oSounds;
        g.m_pProjectileKind = &r.m_oBolts;
        g.m_fBarrelLength = 1.0f;
        g.m_fBoltSpeed = 9.0f;
        g.m_fLaunchHeight = 0.5f;
        g.m_u8BurstLength = 255;
        g.m_u8SmokeShots = 255;
        g.m_fMountRadius = 2.0f;
        g.m_fMaxYaw = 30.0f;
        g.m_fYawSpeed = 100.0f;
        g.m_fMaxSpeed = 2.0f;
        g.m_u8Config = CKHkMachinegun::ConfigNoProbe;
        g.m_u16MountEvent = MountEvent;
        g.m_u16DismountEvent = DismountEvent;
        g.Init();
        m_oTrio.m_apHero[0] = &m_oLeaderHook;
        m_oLeaderHook.m_pNode = &r.m_oLeader;
        KTrioPlaceLeader(m_oTrio, {10.0f, 0.0f, 0.0f});
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        m_oLeaderHook.m_pNode = nullptr;
        m_pGuns->m_oBoltParent.DetachAllChildren();
        m_pGuns.reset();
        oGetLegacyYellowPages()->SetInputModule(nullptr);
        m_pInput.reset();
        oGetLegacyYellowPages()->SetGameManager(&m_pScene->m_oManager);
        KMoverTest::TearDown();
    }
    void LoadInput(const char* a_pName)
    {
        m_pInput->m_oInput.Shutdown();
        m_pInput->m_oInput.Init(nullptr);
        ASSERT_EQ(1, m_pInput->Load(GunInputConfig(a_pName)));
        ASSERT_EQ(1, m_pInput->m_oInput.SetMappingEnabled(0, 1));
    }
    // The bridge values of left, right and fire, read at the next frame.
    void Press(int a_iLeft, int a_iRight, int a_iFire)
    {
        auto& rValues = m_pInput->m_oBridge.m_oValues;
        rValues[{0, 0}] = a_iLeft;
        rValues[{0, 1}] = a_iRight;
        rValues[{0, 2}] = a_iFire;
    }
    CKHkMachinegun& Gun() { return m_pGuns->m_oGun; }
    // The gun as loaded, its bolt at rest, no bolt launched, the time at 0.
    void ResetGun()
    {
        Gun().Init();
        Bolts().m_uLaunches = 0;
        SetNodeMatrixPosition(&m_pGuns->m_oBolt, GfxVector3{Gun().m_vBoltRest.x, Gun().m_vBoltRest.y, Gun().m_vBoltRest.z});
        m_oTime.Init(nullptr);
    }
    KTestProjectileKind& Bolts() { return m_pGuns->m_oBolts; }
    // The life starts the gun and the player mounts it (steering on).
    void StartAndMount()
    {
        m_pGuns->m_oLife.Start();
        Gun().m_pTime = &m_oTime;
        Gun().OnMessage(CKHkMachinegun::MessageMount, &Gun());
        Gun().OnMessage(CKHkMachinegun::MessageSteering, nullptr);
        KTakeRecordedCalls();
        m_oTrio.m_vMessages.clear();
    }
    // A frame: the input reads its values, the life runs the gun.
    void Frame(float a_fDt = 0.05f)
    {
        m_pInput->m_oInput.BeginFrame(&m_oTime);
        m_oTime.Step(a_fDt);
        m_pGuns->m_oLife.Update(&m_oTime);
    }
    static int Count(const KStrings& a_rCalls, const std::string& a_rCall)
    {
        return int(std::count(a_rCalls.begin(), a_rCalls.end(), a_rCall));
    }
    // A track along x from the origin, 10 long, with the gun on it.
    void PutOnTrack()
    {
        CKLine& rLine = m_pGuns->m_oTrack;
        rLine.m_uSegmentCount = 1;
        rLine.m_vPoints = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
        rLine.m_vSegmentLengths.assign(1, 0.0f);
        rLine.m_fLength = rLine.ComputeLengths();
        Gun().m_pTrack = &rLine;
        Gun().m_u8Config |= CKHkMachinegun::ConfigTrack;
    }

    std::unique_ptr<KInputFixture> m_pInput;
    KGunManager m_oManager;
    KGunTrio m_oTrio;
    KBonusLeader m_oLeaderHook;
    std::unique_ptr<KGunScene> m_pGuns;
};
} // namespace

TEST_F(KMachinegunTest, FireIntervalsAgainstTheBoltsTravelAlongTheBarrel)
{
    // 21 frames of 0.05 s with fire held from the mount on. The bolt needs
    // two frames to leave. Once the interval has passed since the last
    // bolt, each frame requests a shot (the flash, the shot sound and the
    // heroes' notice) until the next bolt leaves: the request that sends a
    // bolt and each one while it is on its way; only a launch counts.
    struct SCase
    {
        float m_fInterval;
        int m_iLaunches;
        int m_iShotSounds;
    };
    const SCase aCases[] = {
        {0.28f, 3, 6},  // longer than the travel: two requests per bolt
        {0.12f, 5, 10}, // the same requests, bolts closer together
        {0.0f, 10, 21}, // a request every frame, a bolt every second frame
    };
    for (const SCase& r : aCases)
    {
        ResetGun();
        Gun().m_fFireInterval = r.m_fInterval;
        StartAndMount();
        Press(0, 0, 255);
        KStrings vCalls;
        for (int i = 0; i < 21; ++i)
        {
            Frame();
            for (const std::string& s : KTakeRecordedCalls())
                vCalls.push_back(s);
        }
        EXPECT_EQ(std::uint32_t(r.m_iLaunches), Bolts().m_uLaunches) << r.m_fInterval;
        EXPECT_EQ(r.m_iLaunches, int(Gun().m_u8ShotCount)) << r.m_fInterval;
        EXPECT_EQ(r.m_iShotSounds, Count(vCalls, Sound(0))) << r.m_fInterval;
        EXPECT_EQ(r.m_iShotSounds, m_oTrio.Count(CKHkMachinegun::MessageFired)) << r.m_fInterval;
        Gun().OnMessage(CKHkMachinegun::MessageMount, nullptr);
    }
}

TEST_F(KMachinegunTest, ABoltLeavesFromTheMuzzleWithTheGunAsOwnerAndTheBarrelBackAtRest)
{
    Gun().m_vBoltRest = {0.0f, 0.1f, 0.2f};
    Gun().m_fFireInterval = 1.0f;
    ResetGun();
    StartAndMount();
    EXPECT_EQ(&m_pGuns->m_oBoltParent, m_pGuns->m_oBolt.m_pParent);
    Press(0, 0, 255);
    m_oTime.Step(1.0f);
    for (int i = 0; i < 11; ++i)
        m_oTime.Step(0.1f);
    Frame();
    EXPECT_EQ(0u, Bolts().m_uLaunches);
    EXPECT_NEAR(0.65f, KMecaNodeMatrix(&m_pGuns->m_oBolt)->m_vPos.z, 1e-5f);
    Frame();
    ASSERT_EQ(1u, Bolts().m_uLaunches);
    // The barrel points along +z: the bolt starts 1 ahead and 0.5 up.
    EXPECT_NEAR(0.0f, Bolts().m_vLastStart.x, 1e-5f);
    EXPECT_NEAR(0.5f, Bolts().m_vLastStart.y, 1e-5f);
    EXPECT_NEAR(1.0f, Bolts().m_vLastStart.z, 1e-5f);
    EXPECT_NEAR(1.0f, Bolts().m_vLastDirection.z, 1e-5f);
    EXPECT_EQ(9.0f, Bolts().m_fLastSpeed);
    EXPECT_EQ(&Gun(), Bolts().m_pLastExtra);
    const GfxVector3 vBolt = KMecaNodeMatrix(&m_pGuns->m_oBolt)->m_vPos;
    EXPECT_EQ(0.1f, vBolt.y);
    EXPECT_EQ(0.2f, vBolt.z);
}

TEST_F(KMachinegunTest, ABurstSmokesThenOverheatsUntilFireIsReleased)
{
    Gun().m_fFireInterval = 0.0f;
    Gun().m_u8SmokeShots = 2;
    Gun().m_u8BurstLength = 3;
    Gun().m_fOverheatPitch = 20.0f;
    Gun().m_fMaxPitchSpeed = 100.0f;
    Gun().m_fPitchAccel = 1000.0f;
    StartAndMount();
    Press(0, 0, 255);
    // A bolt every second frame; the frame after the second bolt smokes,
    // the frame after the third overheats.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(2, Gun().m_u8ShotCount);
    EXPECT_FALSE(m_pGuns->m_oSmoke.IsActive());
    Frame();
    EXPECT_TRUE(m_pGuns->m_oSmoke.IsActive());
    Frame();
    EXPECT_EQ(3, Gun().m_u8ShotCount);
    EXPECT_EQ(0, Count(KTakeRecordedCalls(), Loop(1)));
    for (int i = 0; i < 2; ++i)
    {
        Frame();
        EXPECT_EQ(1, Count(KTakeRecordedCalls(), Loop(1))) << i;
    }
    EXPECT_EQ(20.0f, Gun().m_fPitchTarget);
    EXPECT_GT(Gun().m_fPitch, 0.0f);
    // Releasing fire between two shots ends the burst: the counts start
    // again from 0 and the barrel goes back down.
    Press(0, 0, 0);
    Frame();
    EXPECT_EQ(0, Gun().m_u8ShotCount);
    EXPECT_EQ(0.0f, Gun().m_fPitchTarget);
    EXPECT_FALSE(m_pGuns->m_oSmoke.IsActive());
    EXPECT_EQ(0, Count(KTakeRecordedCalls(), Loop(1)));
    Press(0, 0, 255);
    Frame();
    Frame();
    EXPECT_EQ(1, Gun().m_u8ShotCount);
    EXPECT_EQ(0.0f, Gun().m_fPitchTarget);
}

TEST_F(KMachinegunTest, WithoutItsInputMapAMountedGunNeitherSteersNorFires)
{
    // Another map holds pressed actions; the gun's map is missing.
    LoadInput("Torvik Trio");
    Gun().m_fFireInterval = 0.0f;
    StartAndMount();
    EXPECT_EQ(-1, Gun().GetInputMap());
    Press(0, 255, 255);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(0u, Bolts().m_uLaunches);
    EXPECT_EQ(0.0f, Gun().m_fYaw);
    EXPECT_EQ(0.0f, Gun().m_fSteer);
    EXPECT_EQ(0, m_oTrio.Count(CKHkMachinegun::MessageFired));
    // With the map the same input turns and fires.
    LoadInput(CKHkMachinegun::InputMapName);
    StartAndMount();
    EXPECT_EQ(0, Gun().GetInputMap());
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_GT(Bolts().m_uLaunches, 0u);
    EXPECT_EQ(30.0f, Gun().m_fYaw);
    // Turning (mode 2) until the largest yaw, then still.
    EXPECT_EQ(2, m_oTrio.Count(CKHkMachinegun::MessageMode));
    EXPECT_EQ(CKHkMachinegun::ModeStill, Gun().GetMode());
}

TEST_F(KMachinegunTest, AtTheTrackEndsTheSteeringTurnsTheGunBeforeItDrives)
{
    PutOnTrack();
    struct SCase
    {
        float m_fPosition, m_fYaw;
        int m_iLeft, m_iRight;
        float m_fNewPosition, m_fNewYaw;
        int m_iMode;
    };
    // Full steering: 0.1 s moves 0.2 along the track or turns 10 degrees.
    const SCase aCases[] = {
        {0.1f, -20.0f, 0, 255, 0.1f, -10.0f, CKHkMachinegun::ModeBackward}, // turns, does not move
        {0.1f, 5.0f, 0, 255, 0.3f, 15.0f, CKHkMachinegun::ModeForward},     // turned: moves away
        {0.1f, 0.0f, 255, 0, 0.1f, -10.0f, CKHkMachinegun::ModeForward},    // towards the start: turns only
        {9.9f, 20.0f, 255, 0, 9.9f, 10.0f, CKHkMachinegun::ModeForward},    // at the end, mirrored
        {9.9f, -5.0f, 255, 0, 9.7f, -15.0f, CKHkMachinegun::ModeBackward},
        {9.9f, 0.0f, 0, 255, 9.9f, 10.0f, CKHkMachinegun::ModeBackward},
        {5.0f, 0.0f, 0, 255, 5.2f, 0.0f, CKHkMachinegun::ModeForward}, // between the ends: drives
        {5.0f, 0.0f, 255, 0, 4.8f, 0.0f, CKHkMachinegun::ModeBackward},
    };
    for (const SCase& r : aCases)
    {
        StartAndMount();
        Gun().m_fPosition = r.m_fPosition;
        Gun().m_fYaw = r.m_fYaw;
        Press(r.m_iLeft, r.m_iRight, 0);
        Frame(0.1f);
        const std::string sCase = std::to_string(r.m_fPosition) + "/" + std::to_string(r.m_fYaw);
        EXPECT_NEAR(r.m_fNewPosition, Gun().m_fPosition, 1e-5f) << sCase;
        EXPECT_NEAR(r.m_fNewYaw, Gun().m_fYaw, 1e-4f) << sCase;
        EXPECT_EQ(r.m_iMode, Gun().GetMode()) << sCase;
        EXPECT_EQ(1, m_oTrio.Count(CKHkMachinegun::MessageMode)) << sCase;
        // The node stands on the track point.
        EXPECT_NEAR(r.m_fNewPosition, KMecaNodeMatrix(&m_pGuns->m_oNode)->m_vPos.x, 1e-5f) << sCase;
        // Only inside the track's usable part is the drive reported.
        float fDrive = -1.0f;
        EXPECT_EQ(0, Gun().OnMessage(CKHkMachinegun::MessageDrive, &fDrive));
        const bool bInside = r.m_fNewPosition >= 0.2f && r.m_fNewPosition <= 9.8f;
        EXPECT_EQ(bInside ? float(r.m_iRight - r.m_iLeft) * 2.0f / 255.0f : 0.0f, fDrive) << sCase;
        Gun().OnMessage(CKHkMachinegun::MessageMount, nullptr);
    }
    EXPECT_EQ(2, Gun().OnMessage(CKHkMachinegun::MessageDrive, nullptr));
}

TEST_F(KMachinegunTest, TheHeroIsOfferedTheGunStrictlyWithinItsRadiusAndTheMountRaisesItsEvents)
{
    Gun().m_pTime = &m_oTime;
    struct SCase
    {
        float m_fX;
        bool m_bMarked;
        int m_iOffers;
    };
    for (const SCase& r : {SCase{1.5f, false, 1}, SCase{2.0f, false, 0}, SCase{1.0f, true, 0}})
    {
        m_oTrio.m_vMessages.clear();
        KTrioPlaceLeader(m_oTrio, {r.m_fX, 0.0f, 0.0f});
        Gun().m_u8Marker = r.m_bMarked ? 1 : 0;
        Frame();
        EXPECT_EQ(r.m_iOffers, m_oTrio.Count(CKHkMachinegun::MessageOffer)) << r.m_fX;
    }
    Gun().m_u8Marker = 0;
    KTakeRecordedCalls();
    EXPECT_EQ(0, Gun().OnMessage(CKHkMachinegun::MessageMount, &Gun()));
    EXPECT_TRUE(Gun().IsMounted());
    EXPECT_EQ(m_oTime.GetTotal(), Gun().m_fLastShotTime);
    m_oTrio.m_vMessages.clear();
    Frame();
    EXPECT_EQ(0, m_oTrio.Count(CKHkMachinegun::MessageOffer));
    EXPECT_EQ(0, Gun().OnMessage(CKHkMachinegun::MessageMount, nullptr));
    EXPECT_EQ((KStrings{Raise(MountEvent), Raise(DismountEvent)}), TakeEventsAndSounds());
    // The spots of the three heroes.
    CSGLeaf aoSpots[3];
    Gun().m_pTorvikSpot = &aoSpots[0];
    Gun().m_pGrumboSpot = &aoSpots[1];
    Gun().m_pWuffelSpot = &aoSpots[2];
    for (int i = 0; i < 3; ++i)
    {
        CSGLeaf* pSpot = nullptr;
        EXPECT_EQ(0, Gun().OnMessage(CKHkMachinegun::MessageTorvikSpot + i, &pSpot));
        EXPECT_EQ(&aoSpots[i], pSpot);
        EXPECT_EQ(2, Gun().OnMessage(CKHkMachinegun::MessageTorvikSpot + i, nullptr));
    }
}

TEST_F(KMachinegunTest, ADismountedGunSettlesBackToRestAndThenOnlyAnimates)
{
    Gun().m_fFireInterval = 0.0f;
    Gun().m_fMaxRecoil = 0.3f;
    Gun().m_fRecoilKick = 2.0f;
    Gun().m_fRecoilReturn = 10.0f;
    StartAndMount();
    Press(255, 0, 255);
    Frame(0.1f);
    EXPECT_EQ(-10.0f, Gun().m_fYaw);
    EXPECT_GT(Gun().m_fRecoil, 0.0f);
    Gun().OnMessage(CKHkMachinegun::MessageMount, nullptr);
    // Steering no longer reaches it; the yaw returns at the yaw speed.
    Frame(0.05f);
    EXPECT_TRUE(Gun().m_u32GunFlags & CKHkMachinegun::FlagSettling);
    EXPECT_EQ(-5.0f, Gun().m_fYaw);
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    EXPECT_EQ(0.0f, Gun().m_fYaw);
    EXPECT_EQ(0.0f, Gun().m_fRecoil);
    Frame(0.05f);
    EXPECT_FALSE(Gun().m_u32GunFlags & CKHkMachinegun::FlagSettling);
}

TEST_F(KMachinegunTest, AShotRumblesThePadOnlyWhileTheGamesVibrationIsOn)
{
    Gun().m_fFireInterval = 1.0f;
    for (bool bOn : {false, true})
    {
        m_pInput->m_oBridge.m_vQueued.clear();
        m_oManager.SetGameFlag(CKTorvikGameManager::FlagVibration, bOn);
        StartAndMount();
        Press(0, 0, 255);
        m_oTime.Step(0.1f);
        for (int i = 0; i < 12; ++i)
            m_oTime.Step(0.1f);
        Frame();
        auto& v = m_pInput->m_oBridge.m_vQueued;
        ASSERT_EQ(bOn ? 1u : 0u, v.size());
        if (bOn)
        {
            EXPECT_EQ(1, v[0].m_iMotor);
            EXPECT_EQ(0.1f, v[0].m_fDuration);
            EXPECT_FLOAT_EQ(168.0f / 255.0f, v[0].m_fStrength);
        }
        Gun().OnMessage(CKHkMachinegun::MessageMount, nullptr);
    }
}

TEST_F(KMachinegunTest, TheRecordReadsItsFieldsAndWritesBackWhatALoadLeaves)
{
    oSLegacyMachinegunRecord o;
    o.m_fFireInterval = 0.25f;
    o.m_fBoltSpeed = 12.0f;
    o.m_fPosition = 7.0f;
    o.m_fStartFraction = 0.5f;
    o.m_uBurstLength = 6;
    o.m_uSmokeShots = 4;
    o.m_fMountRadius = 3.0f;
    o.m_afWheelOffset = {1.0f, 2.0f, 3.0f};
    o.m_fWheelSize = 0.75f;
    o.m_uConfig = 0x86 | CKHkMachinegun::ConfigBoltOut;
    o.m_uMountEvent = 5;
    o.m_uDismountEvent = 6;
    o.m_afBoxMax = {1.0f, 2.0f, 1.0f};
    o.m_afBoxMin = {-1.0f, 0.0f, -1.0f};
    o.m_fProbeOffset = 0.25f;
    o.m_uMarker = 1;
    const std::vector<std::uint8_t> vData = oLegacyMachinegunData(o);
    ASSERT_EQ(std::size_t(IKHook::RecordSize + CKHkMachinegun::RecordSize), vData.size());
    CKHkMachinegun oGun;
    KMemBytes oBytes(vData);
    ASSERT_EQ(1, oGun.Load(&oBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(0.25f, oGun.m_fFireInterval);
    EXPECT_EQ(12.0f, oGun.m_fBoltSpeed);
    EXPECT_EQ(6, oGun.m_u8BurstLength);
    EXPECT_EQ(4, oGun.m_u8SmokeShots);
    EXPECT_EQ(3.0f, oGun.m_fMountRadius);
    EXPECT_EQ(2.0f, oGun.m_vWheelOffset.y);
    EXPECT_EQ(0.75f, oGun.m_fWheelSize);
    EXPECT_EQ(5, oGun.m_u16MountEvent);
    EXPECT_EQ(6, oGun.m_u16DismountEvent);
    EXPECT_EQ(-1.0f, oGun.m_vBoxMin.x);
    EXPECT_EQ(2.0f, oGun.m_vBoxMax.y);
    EXPECT_EQ(0.25f, oGun.m_fProbeOffset);
    // The run-time state of a loaded gun.
    EXPECT_EQ(0x86, oGun.m_u8Config);
    EXPECT_EQ(0, oGun.m_u8Marker);
    EXPECT_EQ(0.5f, oGun.m_fPosition);
    EXPECT_EQ(CKHkMachinegun::AnimStartIdle, oGun.m_u8AnimState);
    EXPECT_EQ(CKHkMachinegun::FlagProbe, oGun.m_u32GunFlags);
    EXPECT_EQ(CSGroundContact::NoGround, oGun.m_oProbe.m_iState);
    EXPECT_EQ(0.5f, oGun.m_oProbeInput.m_fTolerance1);
    // Save writes the gun's part as a load leaves it.
    CFileInMem oRecord;
    CKFileMem oOut;
    ASSERT_TRUE(oRecord.Init(64, 64) && oOut.Open(&oRecord, 1, 0));
    oGun.m_u8Config |= CKHkMachinegun::ConfigShotSound;
    oGun.m_fPosition = 3.0f;
    ASSERT_EQ(1, oGun.Save(&oOut, KSaveLevel));
    std::vector<std::uint8_t> vExpected = oLegacyMachinegunData([&] {
        oSLegacyMachinegunRecord oLeft = o;
        oLeft.m_uConfig = 0x86;
        oLeft.m_uMarker = 0;
        oLeft.m_fPosition = 0.5f;
        return oLeft;
    }());
    vExpected.erase(vExpected.begin(), vExpected.begin() + IKHook::RecordSize);
    EXPECT_EQ(vExpected, std::vector<std::uint8_t>(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed));
    // A record cut short fails; the life reads the hook life's record.
    std::vector<std::uint8_t> vShort(vData.begin(), vData.end() - 1);
    KMemBytes oShort(vShort);
    CKHkMachinegun oCut;
    EXPECT_EQ(0, oCut.Load(&oShort.m_oFile, KSaveLevel));
    CKHkMachinegunLife oLife;
    KMemBytes oLifeBytes(oLegacyHookLifeData(oLegacyNoRef, oLegacyNoRef, 0));
    EXPECT_EQ(1, oLife.Load(&oLifeBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(127, oLife.m_u8Priority);
    EXPECT_EQ(11, oLife.GetGroupClassId());
}

TEST_F(KMachinegunTest, TheGroupsTakeTheirOwnKindAndTheCatapultsProbeAgainByNumber)
{
    CKGrpMachinegun oGuns;
    CKGrpCatapult oCatapults;
    CKHkCatapult aoCatapults[3];
    for (std::uint32_t u : {4u, 382u, 12u})
    {
        EXPECT_TRUE(oGuns.IsKindOf(u)) << u;
        EXPECT_TRUE(oCatapults.IsKindOf(u)) << u;
    }
    EXPECT_TRUE(oGuns.IsKindOf(644u));
    EXPECT_TRUE(oCatapults.IsKindOf(3460u));
    EXPECT_FALSE(oGuns.IsKindOf(3460u));
    EXPECT_EQ(1, oGuns.GetParentClassId());
    EXPECT_EQ(1, oCatapults.GetParentClassId());
    EXPECT_TRUE(oGuns.Accepts(&Gun()));
    EXPECT_FALSE(oGuns.Accepts(&aoCatapults[0]));
    EXPECT_TRUE(oCatapults.Accepts(&aoCatapults[0]));
    EXPECT_FALSE(oCatapults.Accepts(&Gun()));
    // Catapults 3, 5 and 3 with a ground found.
    const std::uint8_t auNumbers[3] = {3, 5, 3};
    for (int i = 0; i < 3; ++i)
    {
        aoCatapults[i].m_u8Sector = auNumbers[i];
        aoCatapults[i].m_oBallContact.m_iState = CSGroundContact::OnSurface;
        oCatapults.AddHook(&aoCatapults[i]);
    }
    struct SCase
    {
        int m_iMessage;
        std::uintptr_t m_uNumber;
        int m_iAnswer;
        std::array<bool, 3> m_abCleared;
    };
    const SCase aCases[] = {
        {0x1202, 7, 0, {false, false, false}},   // no catapult has the number
        {0x1203, 5, 1, {false, false, false}},   // another message
        {0x1202, 0x305, 0, {false, true, false}}, // the low byte counts
        {0x7F1202, 3, 0, {true, false, true}},   // so do the low 16 bits of the id
    };
    for (const SCase& r : aCases)
    {
        for (auto& rCatapult : aoCatapults)
            rCatapult.m_oBallContact.m_iState = CSGroundContact::OnSurface;
        EXPECT_EQ(r.m_iAnswer, oCatapults.OnMessage(r.m_iMessage, reinterpret_cast<void*>(r.m_uNumber))) << r.m_uNumber;
        for (int i = 0; i < 3; ++i)
        {
            const CSGroundContact& c = aoCatapults[i].m_oBallContact;
            EXPECT_EQ(r.m_abCleared[std::size_t(i)] ? CSGroundContact::NoGround : CSGroundContact::OnSurface, c.m_iState)
                << r.m_uNumber << "/" << i;
        }
    }
    // The catapult group's record: the group's, then its kept reference.
    oSLegacyCatapultGroupRecord oRecord;
    CKGrpCatapult oLoaded;
    KMemBytes oBytes(oLegacyCatapultGroupData(oRecord));
    EXPECT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    std::vector<std::uint8_t> vShort = oLegacyCatapultGroupData(oRecord);
    vShort.pop_back();
    KMemBytes oShort(vShort);
    CKGrpCatapult oCut;
    EXPECT_EQ(0, oCut.Load(&oShort.m_oFile, KSaveLevel));
    oCatapults.Clear();
}

TEST_F(KMachinegunTest, TheStartPlacesTheGunOnItsTrackFacingAcrossItWithItsFourWheels)
{
    PutOnTrack();
    Gun().m_fStartFraction = 0.5f;
    Gun().m_vWheelCentre = {0.0f, 0.25f, 0.0f};
    Gun().m_vWheelOffset = {1.0f, 0.5f, 2.0f};
    CSGLeaf aoWheels[4];
    for (int i = 0; i < 4; ++i)
        Gun().m_apWheels[std::size_t(i)] = &aoWheels[i];
    Gun().Init();
    m_pGuns->m_oLife.Start();
    EXPECT_EQ(5.0f, Gun().m_fPosition);
    const GfxMatrix& rNode = *KMecaNodeMatrix(&m_pGuns->m_oNode);
    EXPECT_EQ(5.0f, rNode.m_vPos.x);
    EXPECT_EQ(-1.0f, rNode.m_vRight.x);
    EXPECT_EQ(-1.0f, rNode.m_vAt.z);
    const float afWheels[4][3] = {{1.0f, 0.75f, 2.0f}, {-1.0f, 0.75f, 2.0f}, {1.0f, 0.75f, -2.0f}, {-1.0f, 0.75f, -2.0f}};
    for (int i = 0; i < 4; ++i)
    {
        const GfxVector3 v = KMecaNodeMatrix(&aoWheels[i])->m_vPos;
        EXPECT_EQ(afWheels[i][0], v.x) << i;
        EXPECT_EQ(afWheels[i][1], v.y) << i;
        EXPECT_EQ(afWheels[i][2], v.z) << i;
    }
    EXPECT_TRUE(Gun().m_u32GunFlags & CKHkMachinegun::FlagProbe);
    // Driving turns the first two wheels one way and the last two the other.
    Gun().m_pTime = &m_oTime;
    Gun().OnMessage(CKHkMachinegun::MessageMount, &Gun());
    Gun().OnMessage(CKHkMachinegun::MessageSteering, nullptr);
    Press(0, 255, 0);
    Frame(0.1f);
    EXPECT_NEAR(5.2f, Gun().m_fPosition, 1e-5f);
    const float fFirst = KMecaNodeMatrix(&aoWheels[0])->m_vRight.y;
    EXPECT_NE(0.0f, fFirst);
    EXPECT_FLOAT_EQ(-fFirst, KMecaNodeMatrix(&aoWheels[2])->m_vRight.y);
    Gun().m_apWheels.fill(nullptr);
}

TEST_F(KMachinegunTest, AFixedMountThatFindsNoGroundStopsProbingAndShadowsUnderItsNode)
{
    Gun().m_u8Config = 0;
    Gun().m_fProbeOffset = 0.25f;
    Gun().m_pTime = &m_oTime;
    SetNodeMatrixPosition(&m_pGuns->m_oNode, {1.0f, 2.0f, 3.0f});
    GfxFrameGetWorldMatrix(m_pGuns->m_oNode.GetFrame());
    Frame();
    EXPECT_TRUE(Gun().m_u8Config & CKHkMachinegun::ConfigNoProbe);
    EXPECT_FALSE(Gun().m_u32GunFlags & CKHkMachinegun::FlagProbe);
    EXPECT_EQ(1.0f, Gun().m_oShadow.m_afGroundPoint[0]);
    EXPECT_EQ(2.25f, Gun().m_oShadow.m_afGroundPoint[1]);
    EXPECT_EQ(3.0f, Gun().m_oShadow.m_afGroundPoint[2]);
}

TEST_F(KMachinegunTest, ABoltParentInsideTheBoltLeavesTheBoltWhereItHangs)
{
    // A level naming a node below the bolt as its parent would close a
    // loop: the bolt stays under the barrel it hangs from.
    CSGBranch oBarrel;
    CSGBranch oBolt;
    CSGBranch oInside;
    oBarrel.AddChild(&oBolt);
    oBolt.AddChild(&oInside);
    Gun().m_pBolt = &oBolt;
    Gun().m_pBoltParent = &oInside;
    m_pGuns->m_oLife.Start();
    EXPECT_EQ(&oBarrel, oBolt.m_pParent);
    EXPECT_EQ(&oBolt, oBarrel.m_pFirstChild);
    EXPECT_EQ(&oBolt, oInside.m_pParent);
    oBolt.DetachAllChildren();
    oBarrel.DetachAllChildren();
    Gun().m_pBolt = &m_pGuns->m_oBolt;
    Gun().m_pBoltParent = &m_pGuns->m_oBoltParent;
}

TEST_F(KMachinegunTest, TheBarrelIdlesAndPlaysItsFiringAnimationOnceForEachShot)
{
    // An animation manager holding an idle animation of 1 s and a firing
    // one of 0.15 s; the gun's set names them in that order.
    const auto Animation = [](float a_fDuration) {
        const std::vector<std::vector<oSGfxNodeKey>> vNodes = {
            {{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 0, 0}}}};
        return oGfxAnimationChunk(oGfxAnimKeyOrder(vNodes), a_fDuration);
    };
    GfxAnimRegisterScheme(GfxAnimKeyFrameScheme());
    CAnimationManager oAnimations;
    KMemBytes oAnimationBytes(oLegacyAnimationManagerData({Animation(1.0f), Animation(0.15f)}));
    ASSERT_EQ(1, oAnimations.Load(&oAnimationBytes.m_oFile, KSaveLevel));
    oGetLegacyYellowPages()->SetAnimationManager(&oAnimations);
    CAnimationDictionary oSet;
    KMemBytes oPairs(oLegacyAnimationDictionaryData({{0, -1}, {1, -1}}));
    ASSERT_EQ(1, oSet.Load(&oPairs.m_oFile, KSaveLevel));
    ASSERT_EQ(1, oSet.Prepare(0));
    Gun().m_pAnimations = &oSet;
    const auto Playing = [&] {
        const GfxAnimation* p = m_pGuns->m_oBarrel.m_pCurrent;
        return p == nullptr ? -1 : p == oAnimations.GetAnimation(0) ? 0 : 1;
    };
    Gun().m_fFireInterval = 1.0f;
    StartAndMount();
    Frame();
    EXPECT_EQ(0, Playing());
    EXPECT_EQ(CKHkMachinegun::AnimIdle, Gun().m_u8AnimState);
    // A request starts the firing animation, and the launch a frame later
    // starts it again; it runs 0.15 s, then the barrel idles.
    Press(0, 0, 255);
    for (int i = 0; i < 10; ++i)
        m_oTime.Step(0.1f);
    Frame();
    EXPECT_EQ(1, Playing());
    Frame();
    ASSERT_EQ(1u, Bolts().m_uLaunches);
    EXPECT_EQ(1, Playing());
    EXPECT_EQ(CKHkMachinegun::AnimFiring, Gun().m_u8AnimState);
    Press(0, 0, 0);
    Frame();
    Frame();
    EXPECT_EQ(1, Playing());
    Frame();
    EXPECT_EQ(0, Playing());
    EXPECT_EQ(CKHkMachinegun::AnimIdle, Gun().m_u8AnimState);
    Gun().m_pAnimations = nullptr;
    oGetLegacyYellowPages()->SetAnimationManager(nullptr);
}
