/*
 * Runs a path-finding cinematic bloc through whole walks on a small two-sector graph, with a path
 * service, a marker service, a scene node and a clock behind it. The fixture registers the
 * services before it imports the graph, then wires hook, actor, scene and marker into the bloc.
 * Tests adjust the bloc's fields, call Start and step frames in which the clock, the path service
 * and the bloc update in that order. Outcomes are read from the node's matrix, the bloc's mode
 * bits and the number of free agent slots. Heading arithmetic and the saved record have tests of
 * their own.
 */
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKPathFindingCinematicBloc.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/KSceneLevelFile.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Scene/Shadows/CKGroundContact.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class KWalkerHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 251; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    CKGroundContact* GetGroundContact() override { return &m_oContact; }
    // The 9s match no value the tests expect, so a contact field that the bloc leaves unwritten
    // shows up in ExpectContactAtNode.
    CKGroundContact m_oContact{{9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f}, 9.0f};
};

// The record holds the node's position, the up vector and 0.2 (no ground
// normal is asked for).
void ExpectContactAtNode(const CKGroundContact& a_rContact, const GfxVector3& a_vAt)
{
    EXPECT_FLOAT_EQ(a_vAt.x, a_rContact.m_afGroundPoint[0]);
    EXPECT_FLOAT_EQ(a_vAt.y, a_rContact.m_afGroundPoint[1]);
    EXPECT_FLOAT_EQ(a_vAt.z, a_rContact.m_afGroundPoint[2]);
    EXPECT_FLOAT_EQ(0.0f, a_rContact.m_afGroundNormal[0]);
    EXPECT_FLOAT_EQ(1.0f, a_rContact.m_afGroundNormal[1]);
    EXPECT_FLOAT_EQ(0.0f, a_rContact.m_afGroundNormal[2]);
    EXPECT_FLOAT_EQ(0.2f, a_rContact.m_fHeight);
}

// The find-service lambda in SetUp captures nothing and reaches the service through this pointer.
// It must be set before the registry is asked and cleared once the service is gone.
CKSrvPathFinding* s_pWalkPaths = nullptr;

constexpr float WalkPi = 3.14159265f;

// The sample graph with its free cells made walkable for the cinematic
// walkers' kind (1: cells of value 4).
std::vector<oSLegacyClassRecords> WalkGraph()
{
    // Eight by eight cells over 8 by 8 units make each cell one unit wide. A string is one row of
    // z and a character one step of x: the 7 at index 4 covers x -4..-3, and the first row, z
    // -4..-3, has none, which leaves the gap.
    oSLegacyPFSectorRecord oWest{{-8.0f, 0.0f, -4.0f}, {0.0f, 2.0f, 4.0f}, 8, 8, {}};
    oWest.m_vCells = oLegacyPFCells(
        {"44444444", "44447444", "44447444", "44447444", "44447444", "44447444", "44447444", "44447444"});
    oSLegacyPFSectorRecord oEast{{0.0f, 0.0f, -4.0f}, {8.0f, 2.0f, 4.0f}, 8, 8, {}};
    oEast.m_vCells = oLegacyPFCells(std::vector<const char*>(8, "44444444"));
    // The crossing from west to east lies at z 2..3, one cell on each side of x 0. Only the west
    // node lists this transition, so the graph leads eastward and has no way back.
    oSLegacyPFTransitionRecord oEastward;
    oEastward.m_uPortalMode = 1;
    oEastward.m_uTarget = oLegacyRef(12, 16, 1);
    oEastward.m_vPortals = {
        {{-1.0f, 0.0f, 2.0f}, {0.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 3.0f}, 1}};
    return {
        {1, 6, 0, 0, 0, {oLegacyPFServiceData({oLegacyRef(12, 16, 0), oLegacyRef(12, 16, 1)})}},
        {12, 16, 2, 1, 0, {oLegacyPFNodeData(oWest, {oLegacyRef(12, 2, 0)}), oLegacyPFNodeData(oEast, {})}},
        {12, 2, 1, 1, 0, {oLegacyPFTransitionData(oEastward)}},
    };
}

// A path graph as the sample's (node 0 over x -8..0 with a wall down x -4..-3 open
// only at z -4..-3, node 1 over x 0..8; z -4..4), three markers: 0 at
// (6, 0.5, 2) with heading byte 64 (about pi / 2: facing -z), 1 off the
// graph at (20, 0.5, 2), 2 at (-6, 0.5, 2) with heading 0 (+x); an actor on
// an animated node at (-6, 0.5, 2) facing +z; 0.02 s frames.
class KPathFindingBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The core is restored first, because the factory, the registry and the game layer set up
        // below are shared by the whole process and may carry state from another test.
        oRestoreLegacyCore();
        int iWindow = 0;
        ASSERT_TRUE(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&iWindow) &&
                    GfxEngineStart());
        // Set before the clock is started, so that its frames last 0.02 s whatever the machine's
        // speed. The frame counts expected in the tests rest on this.
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
        m_pPaths.reset(
            dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId)));
        ASSERT_NE(nullptr, m_pPaths);
        ASSERT_EQ(1, m_pPaths->Init());
        s_pWalkPaths = m_pPaths.get();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass*
                               { return a_iClassId == CKSrvPathFinding::ClassId ? s_pWalkPaths : nullptr; });
        pPages->SetPathFindingService(m_pPaths.get());
        // The registry answers services only with a service manager.
        pPages->SetServiceManager(m_pPaths.get());
        m_pLoader = std::make_unique<CKLoadingManager>();
        pPages->SetCurrentLoadingManager(m_pLoader.get());
        {
            // The import comes after the service and the loading manager are registered. The node
            // count checked next shows that both sectors arrived in this very service.
            KMemBytes oBytes(oBuildLegacyLevelFile(1, 0, WalkGraph()));
            ASSERT_EQ(1, m_pLoader->ImportLevelFile(&oBytes.m_oFile, 1));
        }
        ASSERT_EQ(2, m_pPaths->GetNodeCount());
        // The order of these entries is the marker index used by GetMarker and by the saved
        // record, so a new marker belongs at the end.
        std::vector<oSLegacyMarkerRecord> vMarkers(3);
        vMarkers[0] = {{6.0f, 0.5f, 2.0f}, 64, 0, 0};
        vMarkers[1] = {{20.0f, 0.5f, 2.0f}, 0, 0, 0};
        vMarkers[2] = {{-6.0f, 0.5f, 2.0f}, 0, 0, 0};
        KMemBytes oMarkers(oLegacyMarkerServiceData({vMarkers}));
        ASSERT_EQ(1, m_oMarkers.Load(&oMarkers.m_oFile, KSaveLevel));
        pPages->SetMarkerService(&m_oMarkers);

        m_pNode = std::make_unique<CAnimatedNode>();
        ASSERT_NE(m_pNode->GetFrame(), nullptr);
        SetNodeMatrixPosition(m_pNode.get(), GfxVector3{-6.0f, 0.5f, 2.0f});
        m_oHook.m_pNode = m_pNode.get();
        m_oActor.m_pHook = &m_oHook;
        m_oBloc.m_pActor = &m_oActor;
        m_oBloc.m_pScene = &m_oScene;
        m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates;
        m_oBloc.m_pMarker = m_oMarkers.GetMarker(0);
        // At 2 units a second and 0.02 s a frame the actor covers 0.04 units a frame, so the
        // arrival radius of 0.2 is five frames' walk and a single step cannot jump across it.
        m_oBloc.m_fWalkSpeed = 2.0f;
        m_oBloc.m_fArrivalRadius = 0.2f;
        m_oBloc.m_fTurnSpeed = 20.0f;
        m_oBloc.m_u8Mode = CKPathFindingCinematicBloc::ModeRequested;
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        // A test can finish with the bloc still linked in the scene. The bloc is declared after
        // the scene and so is destroyed first, which is why the list is emptied here while both
        // exist.
        m_oScene.UnlinkRunning();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetMarkerService(nullptr);
        // The graph is cleared while its loader still exists. Each registry pointer is then set to
        // null before the object behind it is destroyed, so the registry is not left with a
        // dangling pointer.
        m_pPaths->Clear();
        pPages->SetCurrentLoadingManager(nullptr);
        m_pLoader.reset();
        pPages->SetPathFindingService(nullptr);
        pPages->SetServiceManager(nullptr);
        pPages->SetFindService(nullptr);
        m_pPaths.reset();
        s_pWalkPaths = nullptr;
        // The node goes before the engine is shut down, since its frame belongs to the graphics
        // side.
        m_pNode.reset();
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        // The state is read again after the stop, so a started engine passes through both checks
        // and is stopped, closed and terminated in one go.
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    // Frames (the service's step, then the bloc's) until the bloc ended;
    // a_iMost + 1 when it did not. Each frame's position is checked
    // against the wall.
    int RunFrames(int a_iMost)
    {
        for (int i = 1; i <= a_iMost; ++i)
        {
            // The clock moves first, so service and bloc see the same frame time. The service
            // steps before the bloc, which therefore reads this frame's agent state and not the
            // previous one's.
            m_oTime.Update();
            m_pPaths->Update(&m_oTime);
            m_oBloc.Update(&m_oTime);
            const GfxVector3& v = Model().m_vPos;
            // The wall's cells have x between -4 and -3 and z above -3. The gap at z -4..-3 fails
            // the last condition, so a walk through it is not counted.
            if (v.x > -4.0f && v.x < -3.0f && v.z > -3.0f)
                ++m_iInWall;
            // Tested after the update, so the frame in which the bloc ends is included: a bloc
            // that ends in its first update gives 1.
            if (!m_oBloc.HasFlag(IKCinematicElement::FlagRunning))
                return i;
        }
        // Callers use this value to prove that a bloc is still running: RunFrames(5) returning 6
        // means that five frames went by without an end.
        return a_iMost + 1;
    }
    // Refers to the frame's live matrix, so each call shows the position and facing after the
    // latest update. Copy the value if an earlier one is to be compared.
    const GfxMatrix& Model() const { return m_pNode->GetFrame()->m_oModel; }
    // Counts over the whole pool, so a slot the bloc forgot to give back shows as a total below
    // MaxAgents.
    int FreeSlots() const
    {
        int iFree = 0;
        for (int i = 0; i < CKSrvPathFinding::MaxAgents; ++i)
            iFree += m_pPaths->GetAgent(i)->m_uFree ? 1 : 0;
        return iFree;
    }

    std::unique_ptr<CKSrvPathFinding> m_pPaths;
    std::unique_ptr<CKLoadingManager> m_pLoader;
    CKSrvMarker m_oMarkers;
    std::unique_ptr<CAnimatedNode> m_pNode;
    KWalkerHook m_oHook;
    CKCinematicSceneData m_oActor;
    CKCinematicScene m_oScene;
    CKPathFindingCinematicBloc m_oBloc;
    CKTime m_oTime;
    // RunFrames adds to this and does not reset it. Googletest builds a new fixture for each test,
    // so it starts at 0 there.
    int m_iInWall = 0;
};
} // namespace

TEST(KPathFindingHeadings, HeadingsAndTurnsGoTheShortWayRound)
{
    struct SHeading
    {
        float m_fX, m_fZ, m_fHeading;
    };
    // Headings run from 0 to 2 pi, with +x at 0 and -z at pi / 2, which is the angle of (x, -z).
    // For (1, 1) that is -pi / 4, given as 1.75 pi. The zero vector has no direction and is
    // expected to give pi / 2.
    const SHeading aHeadings[] = {
        {1.0f, 0.0f, 0.0f},          {0.0f, -1.0f, 0.5f * WalkPi}, {-1.0f, 0.0f, WalkPi},
        {0.0f, 1.0f, 1.5f * WalkPi}, {1.0f, 1.0f, 1.75f * WalkPi}, {-1.0f, -1.0f, 0.75f * WalkPi},
        {0.0f, 0.0f, 0.5f * WalkPi},
    };
    for (const SHeading& r : aHeadings)
        EXPECT_NEAR(r.m_fHeading, CKPathFindingCinematicBloc::HeadingOf(r.m_fX, r.m_fZ), 1e-5f)
            << r.m_fX << " " << r.m_fZ;
    struct STurn
    {
        float m_fFrom, m_fTo, m_fStep, m_fAfter;
    };
    // From 0.1 to 6.2 the direct way is 6.1, more than pi, so the turn goes down through 0, a gap
    // of about 0.183. A step of 0.2 covers the gap and lands on the target; 0.15 gives -0.05,
    // which comes back as about 6.233.
    const STurn aTurns[] = {
        {0.1f, 6.2f, 0.05f, 0.05f},                 // down through 0
        {0.1f, 6.2f, 0.2f, 6.2f},                   // snaps within the step
        {0.1f, 6.2f, 0.15f, 2.0f * WalkPi - 0.05f}, // wraps below 0
        {6.2f, 0.1f, 0.05f, 6.25f},                 // up through 2 pi
        {6.2f, 0.1f, 0.1f, 6.3f - 2.0f * WalkPi},   // wraps past 2 pi
        {1.0f, 2.0f, 0.5f, 1.5f},                   // plain increase
        {2.0f, 1.0f, 0.5f, 1.5f},                   // plain decrease
        {1.0f, 2.0f, 0.0f, 1.0f},                   // no turn speed: stays
        {1.0f, 1.0f, 0.0f, 1.0f},                   // already there
    };
    for (const STurn& r : aTurns)
        EXPECT_NEAR(r.m_fAfter, CKPathFindingCinematicBloc::TurnToward(r.m_fFrom, r.m_fTo, r.m_fStep), 1e-4f)
            << r.m_fFrom << " -> " << r.m_fTo << " by " << r.m_fStep;
}

TEST_F(KPathFindingBlocTest, TheActorWalksAroundTheWallToTheMarkerTurnsToItsHeadingAndLetsTheSlotGo)
{
    m_oBloc.m_u8Mode |= CKPathFindingCinematicBloc::ModeFaceMarker;
    // The bloc writes ground contact through the actor's pointer, so it must be aimed at the
    // hook's record before Start for the last check to find anything.
    m_oActor.m_pGroundContact = m_oHook.GetGroundContact();
    m_oBloc.Start();
    EXPECT_TRUE(m_oScene.IsInRunningList(&m_oBloc));
    EXPECT_TRUE(m_oBloc.m_u8Mode & CKPathFindingCinematicBloc::ModeAgentHeld);
    // One slot fewer than the pool holds: Start itself reserves the agent, before any frame has
    // run.
    EXPECT_EQ(CKSrvPathFinding::MaxAgents - 1, FreeSlots());
    // Around the wall: about 4 + 6 + 12 + 6 units at 2 per second.
    const int iFrames = RunFrames(3000);
    ASSERT_LE(iFrames, 3000);
    // The straight line to the marker is 12 units, or 300 frames at 0.04 a frame. More than 400
    // frames therefore means a detour, and the wall count of 0 confirms it.
    EXPECT_GT(iFrames, 400);
    EXPECT_EQ(0, m_iInWall);
    // Arrival counts from 0.2 units away, and the bloc does not snap the actor onto the marker
    // after a walk, so the tolerance is just above that radius.
    EXPECT_NEAR(6.0f, Model().m_vPos.x, 0.25f);
    EXPECT_NEAR(2.0f, Model().m_vPos.z, 0.25f);
    // The marker's heading (byte 64: 64 x 2 pi / 254) and its facing row.
    const float fHeading = 64.0f * 0.024737f;
    EXPECT_NEAR(fHeading, CKPathFindingCinematicBloc::HeadingOf(Model().m_vAt.x, Model().m_vAt.z), 1e-3f);
    // The facing row is (cos h, -sin h) in x and z. Here h is about 1.5832, slightly past pi / 2,
    // which gives about -0.012 and -0.9999.
    EXPECT_NEAR(std::cos(fHeading), Model().m_vAt.x, 1e-3f);
    EXPECT_NEAR(-std::sin(fHeading), Model().m_vAt.z, 1e-3f);
    EXPECT_TRUE(m_oBloc.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_EQ(CKPathFindingCinematicBloc::NoAgent, m_oBloc.m_u8Agent);
    EXPECT_EQ(CKSrvPathFinding::MaxAgents, FreeSlots());
    ExpectContactAtNode(m_oHook.m_oContact, Model().m_vPos);
}

TEST_F(KPathFindingBlocTest, WaitOnlyPlacesTheActorOnTheMarkerAfterTheWait)
{
    struct SCase
    {
        float m_fWait;
        std::uint8_t m_uMode;
        int m_iFrames;
    };
    // The wait of 0.1 s is five frames of 0.02 s, with the placing expected in the sixth. The
    // check allows one frame either way, because summed float steps can reach 0.1 slightly early
    // or late.
    const SCase aCases[] = {
        {0.0f, CKPathFindingCinematicBloc::ModeWaitOnly, 1},
        {0.1f, CKPathFindingCinematicBloc::ModeWaitOnly | CKPathFindingCinematicBloc::ModeFaceMarker, 6},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_fWait);
        SetNodeMatrixPosition(m_pNode.get(), GfxVector3{-6.0f, 0.5f, 2.0f});
        m_oBloc.m_fWaitTime = r.m_fWait;
        // Assigned and not or-ed, which drops ModeRequested from SetUp and whatever the previous
        // case left behind.
        m_oBloc.m_u8Mode = r.m_uMode;
        m_oHook.m_oContact = CKGroundContact{{9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f}, 9.0f};
        m_oActor.m_pGroundContact = m_oHook.GetGroundContact();
        m_oBloc.Start();
        // A wait-only bloc asks for no path, so the pool stays full from the start.
        EXPECT_EQ(CKSrvPathFinding::MaxAgents, FreeSlots());
        EXPECT_NEAR(r.m_iFrames, RunFrames(50), 1);
        // Compared as equal floats, unlike after a walk: the actor is put exactly on the marker
        // and not merely within the arrival radius.
        EXPECT_FLOAT_EQ(6.0f, Model().m_vPos.x);
        EXPECT_FLOAT_EQ(2.0f, Model().m_vPos.z);
        // A value of -1 means that no wait is under way. It has to be back at the end, or the next
        // Start would measure from an old time.
        EXPECT_FLOAT_EQ(-1.0f, m_oBloc.m_fWaitStart);
        if (r.m_uMode & CKPathFindingCinematicBloc::ModeFaceMarker)
            EXPECT_NEAR(-std::sin(64.0f * 0.024737f), Model().m_vAt.z, 1e-4f);
        ExpectContactAtNode(m_oHook.m_oContact, Model().m_vPos);
    }
}

TEST_F(KPathFindingBlocTest, WithoutAFreeSlotTheTenthUpdatePutsTheActorOnTheMarker)
{
    std::vector<int> vTaken;
    const CSPFLocation oAt{KV3d{-6.0f, 0.5f, 2.0f}, CKSrvPathFinding::NoNode};
    // Takes every slot in the pool, so the bloc's own request at Start must fail. The indices are
    // kept so that one slot can be released later.
    for (int i = 0; i < CKSrvPathFinding::MaxAgents; ++i)
        vTaken.push_back(m_pPaths->AllocAgent(oAt, oAt, 1));
    m_oBloc.Start();
    EXPECT_FALSE(m_oBloc.m_u8Mode & CKPathFindingCinematicBloc::ModeAgentHeld);
    // Nine updates retry without success, and the tenth gives up and places the actor on the
    // marker.
    EXPECT_EQ(10, RunFrames(20));
    EXPECT_FLOAT_EQ(6.0f, Model().m_vPos.x);
    EXPECT_FLOAT_EQ(2.0f, Model().m_vPos.z);
    // A slot freed during the retries is taken, and the walk goes on.
    SetNodeMatrixPosition(m_pNode.get(), GfxVector3{-6.0f, 0.5f, 2.0f});
    // A new Start begins the retries afresh. If the ten failures above still counted, the bloc
    // would end within the five frames that follow.
    m_oBloc.Start();
    EXPECT_EQ(6, RunFrames(5));
    m_pPaths->ResetAgent(vTaken.back());
    EXPECT_EQ(3, RunFrames(2));
    EXPECT_TRUE(m_oBloc.m_u8Mode & CKPathFindingCinematicBloc::ModeAgentHeld);
    m_oBloc.Stop();
    EXPECT_EQ(CKPathFindingCinematicBloc::NoAgent, m_oBloc.m_u8Agent);
    // Stop gave back the slot the bloc had taken. The others are still held by the agents
    // allocated above, so exactly one is free.
    EXPECT_EQ(1, FreeSlots());
}

TEST_F(KPathFindingBlocTest, AtTheDestinationTheActorArrivesAndWithoutTurnSpeedNeverFacesTheMarker)
{
    // Marker 2 is where the actor stands, heading 0 (+x); the actor faces +z.
    m_oBloc.m_pMarker = m_oMarkers.GetMarker(2);
    m_oBloc.m_u8Mode |= CKPathFindingCinematicBloc::ModeFaceMarker;
    // With no turn speed each turning step is 0 and the heading stays where it is, so the bloc
    // arrives but cannot meet its condition for ending.
    m_oBloc.m_fTurnSpeed = 0.0f;
    m_oBloc.Start();
    // It arrives in the update that hands it the destination waypoint.
    int iGoalFrame = 0;
    // Goes one frame at a time, so the mode is seen both before and after the arriving update.
    // ModeArrived must be clear before each frame and set straight after the one that reports
    // StatusArrived.
    for (int i = 1; i <= 20 && !iGoalFrame; ++i)
    {
        EXPECT_FALSE(m_oBloc.m_u8Mode & CKPathFindingCinematicBloc::ModeArrived) << i;
        RunFrames(1);
        if (m_oBloc.m_u32Status & CKSrvPathFinding::StatusArrived)
            iGoalFrame = i;
    }
    ASSERT_NE(0, iGoalFrame);
    EXPECT_TRUE(m_oBloc.m_u8Mode & CKPathFindingCinematicBloc::ModeArrived);
    EXPECT_EQ(301, RunFrames(300));
    EXPECT_TRUE(m_oBloc.m_u8Mode & CKPathFindingCinematicBloc::ModeArrived);
    EXPECT_NEAR(1.0f, Model().m_vAt.z, 1e-4f); // still its start heading
    m_oBloc.Stop();
    EXPECT_EQ(CKSrvPathFinding::MaxAgents, FreeSlots());
    // With a turn speed it turns the short way (down from 3 pi / 2 to 2 pi)
    // and ends facing +x.
    m_oBloc.m_fTurnSpeed = 3.0f;
    SetNodeMatrixPosition(m_pNode.get(), GfxVector3{-6.0f, 0.5f, 2.0f});
    OrientNodeTowards(m_pNode.get(), 0.0f, GfxVector3{0.0f, 1.0f, 0.0f});
    m_oBloc.Start();
    const int iFrames = RunFrames(300);
    // A quarter turn is about 1.571, and 3 a second at 0.02 s a frame is 0.06, so the turn needs
    // about 27 frames. The long way round, three times as far, would break the limit of 60.
    EXPECT_LT(iFrames, 60);
    EXPECT_NEAR(1.0f, Model().m_vAt.x, 1e-4f);
}

TEST_F(KPathFindingBlocTest, ABlocWithoutMarkerEndsAtItsStartAndAFailedRequestPutsTheActorOnTheMarker)
{
    // Without a marker there is nowhere to go: Start finishes the bloc at once, links it into no
    // running list and takes no slot.
    m_oBloc.m_pMarker = nullptr;
    m_oBloc.Start();
    EXPECT_TRUE(m_oBloc.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_FALSE(m_oScene.IsInRunningList(&m_oBloc));
    EXPECT_EQ(CKSrvPathFinding::MaxAgents, FreeSlots());
    // Marker 1 lies off the graph: the service fails the request; the bloc
    // ends with the actor on the marker instead of walking on for ever.
    m_oBloc.m_pMarker = m_oMarkers.GetMarker(1);
    m_oBloc.Start();
    EXPECT_LT(RunFrames(50), 50);
    EXPECT_FLOAT_EQ(20.0f, Model().m_vPos.x);
    EXPECT_EQ(CKSrvPathFinding::MaxAgents, FreeSlots());
}

TEST_F(KPathFindingBlocTest, RecordsReadAndSaveTheirFieldsWithTheMarkerAsItsIndex)
{
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates;
    oSLegacyPathFindingFields oFields;
    oFields.m_iMarker = 2;
    oFields.m_fWalkSpeed = 1.5f;
    oFields.m_uAnimation = 3;
    oFields.m_fArrivalRadius = 0.25f;
    oFields.m_fWaitTime = 2.0f;
    oFields.m_uMode = CKPathFindingCinematicBloc::ModeFaceMarker | CKPathFindingCinematicBloc::ModeRequested;
    oFields.m_fTurnSpeed = 4.0f;
    oRecord.m_vOwn = oLegacyPathFindingBlocFields(oFields);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    CKPathFindingCinematicBloc oBloc;
    {
        KMemBytes oIn(vBytes);
        // The end of the record is set by hand because the bytes are read alone, outside a level
        // file.
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        // Saving must give back the same bytes, so the marker pointer has to be turned into its
        // index 2 again.
        EXPECT_EQ(vBytes, oOut.Used());
    }
    EXPECT_EQ(m_oMarkers.GetMarker(2), oBloc.m_pMarker);
    EXPECT_FLOAT_EQ(1.5f, oBloc.m_fWalkSpeed);
    EXPECT_EQ(3u, oBloc.m_u32Animation);
    EXPECT_FLOAT_EQ(0.25f, oBloc.m_fArrivalRadius);
    EXPECT_FLOAT_EQ(2.0f, oBloc.m_fWaitTime);
    EXPECT_FLOAT_EQ(4.0f, oBloc.m_fTurnSpeed);
    // The agent slot and the wait start are not among the fields given above. After a load they
    // must hold their idle values.
    EXPECT_EQ(CKPathFindingCinematicBloc::NoAgent, oBloc.m_u8Agent);
    EXPECT_FLOAT_EQ(-1.0f, oBloc.m_fWaitStart);
    // A marker past the table is none, saved as -1; the load sets 0x08.
    oFields.m_iMarker = 7;
    oFields.m_uMode = 0;
    oRecord.m_vOwn = oLegacyPathFindingBlocFields(oFields);
    const std::vector<std::uint8_t> vPast = oLegacyBlocData(oRecord);
    {
        KMemBytes oIn(vPast);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vPast.size()));
        // Loads into the same bloc, which still points at marker 2. Index 7 is beyond the three
        // markers, so the pointer must be reset to null and not left as it was.
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        EXPECT_EQ(nullptr, oBloc.m_pMarker);
        EXPECT_EQ(CKPathFindingCinematicBloc::ModeRequested, oBloc.m_u8Mode);
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        oFields.m_iMarker = -1;
        oFields.m_uMode = CKPathFindingCinematicBloc::ModeRequested;
        oRecord.m_vOwn = oLegacyPathFindingBlocFields(oFields);
        EXPECT_EQ(oLegacyBlocData(oRecord), oOut.Used());
    }
    // Cuts the record at each length from empty to one byte short, and each load must return 0.
    // The full length is left out, as it is the one that succeeds.
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oBloc.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
}
