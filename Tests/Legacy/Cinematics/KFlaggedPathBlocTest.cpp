#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKFlaggedPathCinematicBloc.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/KGroundTestLevel.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Shadows/CKGroundContact.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKLine.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class KPathActorHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    CKGroundContact* GetGroundContact() override { return &m_oContact; }
    CKGroundContact m_oContact;
};

// An actor on an animated node facing +z, a flagged path along a line from
// (0, 0, 0) to (2, 0, 0) (walk 1, run 2 units per second) with flags at
// 0.5, 1 and 1.5, and 0.02 s frames.
class KFlaggedPathBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        int iWindow = 0;
        ASSERT_TRUE(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&iWindow) && GfxEngineStart());
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
        // Nodes take their frames from the started library.
        m_pNode = std::make_unique<CAnimatedNode>();
        ASSERT_NE(m_pNode->GetFrame(), nullptr);
        m_oLine.m_vPoints = {KV3d{0.0f, 0.0f, 0.0f}, KV3d{2.0f, 0.0f, 0.0f}};
        m_oLine.m_uSegmentCount = 1;
        m_oLine.m_vSegmentLengths = {0.0f};
        m_oLine.m_fLength = m_oLine.ComputeLengths();
        m_oPath.m_pPath = &m_oLine;
        m_oPath.m_vFlagDistances = {0.5f, 1.0f, 1.5f};
        m_oPath.m_vFlagEvents = {0xFFF8, 0xFFF8, 0xFFF8};
        m_oHook.m_pNode = m_pNode.get();
        m_oActor.m_pHook = &m_oHook;
        m_oBloc.m_pActor = &m_oActor;
        m_oBloc.m_pPath = &m_oPath;
        m_oBloc.m_pScene = &m_oScene;
        m_oBloc.m_fWalkSpeed = 1.0f;
        m_oBloc.m_fRunSpeed = 2.0f;
        m_oBloc.m_fIdleTime = 0.1f;
        m_oBloc.m_fTurnRate = 100.0f;
        m_oBloc.m_afSpeedPresets[0] = 0.0f;
        m_oBloc.m_afAccelerationPresets[0] = 0.0f;
        m_oBloc.m_afAccelerationPresets[1] = 1.0f;
        m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates;
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        m_oScene.UnlinkRunning();
        m_oPath.m_pPath = nullptr;
        m_pNode.reset();
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    // Frames run until the bloc ended (a_iMost + 1 when it did not).
    int RunFrames(int a_iMost)
    {
        for (int i = 1; i <= a_iMost; ++i)
        {
            m_oTime.Update();
            m_oBloc.Update(&m_oTime);
            if (!m_oBloc.HasFlag(IKCinematicElement::FlagRunning))
                return i;
        }
        return a_iMost + 1;
    }
    const GfxMatrix& Model() const { return m_pNode->GetFrame()->m_oModel; }

    std::unique_ptr<CAnimatedNode> m_pNode;
    KPathActorHook m_oHook;
    CKCinematicSceneData m_oActor;
    CKLine m_oLine;
    CKFlaggedPath m_oPath;
    CKCinematicScene m_oScene;
    CKFlaggedPathCinematicBloc m_oBloc;
    CKTime m_oTime;
};
} // namespace

// Each update writes where the actor stands into its ground contact record:
// the ground's normal and the contact offset when the bloc keeps it on the
// ground and the search found one, else the up vector and 0.2. The position
// is the ground position either way. The ground falls by 0.5 per unit of x,
// so its normal is not the up vector.
TEST_F(KFlaggedPathBlocTest, EachUpdateWritesTheActorsGroundContact)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bGroundSwitch;
        bool m_bGround;
    };
    const SCase aCases[] = {
        {"kept on a ground", true, true},
        {"not kept on the ground", false, true},
        {"kept on the ground, none below", true, false},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        KLevelSectorTable oLevel;
        CKSrvCollision* pCollision = nullptr;
        std::unique_ptr<CKLoadingManager> pLoader;
        if (r.m_bGround)
        {
            oGetLegacyYellowPages()->SetLevel(&oLevel);
            KLoadTestGround(oLevel, &pCollision, pLoader, -10.0f, -10.0f, 10.0f, 10.0f, 0.0f, false, 0, 0.5f);
            ASSERT_NE(nullptr, pCollision);
            ASSERT_EQ(1, pCollision->Init());
        }
        m_oHook.m_oContact = CKGroundContact{{9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f}, 9.0f};
        m_oActor.m_pGroundContact = m_oHook.GetGroundContact();
        m_oBloc.m_u8Ground = r.m_bGroundSwitch ? 1 : 0;
        m_oBloc.Start();
        RunFrames(3);
        const CKGroundContact& rContact = m_oHook.m_oContact;
        const GfxVector3& rAt = Model().m_vPos;
        EXPECT_FLOAT_EQ(rAt.x, rContact.m_afGroundPoint[0]);
        EXPECT_FLOAT_EQ(rAt.y, rContact.m_afGroundPoint[1]);
        EXPECT_FLOAT_EQ(rAt.z, rContact.m_afGroundPoint[2]);
        EXPECT_GT(rAt.x, 0.0f);
        if (r.m_bGroundSwitch && r.m_bGround)
        {
            const CSGroundContact& rQuery = m_oBloc.m_oGround;
            ASSERT_NE(CSGroundContact::NoGround, rQuery.m_iState);
            EXPECT_LT(rAt.y, 0.0f) << "the actor stands on the falling ground";
            EXPECT_NEAR(0.4472136f, rContact.m_afGroundNormal[0], 1e-5f);
            EXPECT_FLOAT_EQ(rQuery.m_vNormal.x, rContact.m_afGroundNormal[0]);
            EXPECT_FLOAT_EQ(rQuery.m_vNormal.y, rContact.m_afGroundNormal[1]);
            EXPECT_FLOAT_EQ(rQuery.m_vNormal.z, rContact.m_afGroundNormal[2]);
            EXPECT_FLOAT_EQ(rQuery.m_fDistance, rContact.m_fHeight);
        }
        else
        {
            EXPECT_FLOAT_EQ(0.0f, rAt.y);
            EXPECT_FLOAT_EQ(0.0f, rContact.m_afGroundNormal[0]);
            EXPECT_FLOAT_EQ(1.0f, rContact.m_afGroundNormal[1]);
            EXPECT_FLOAT_EQ(0.0f, rContact.m_afGroundNormal[2]);
            EXPECT_FLOAT_EQ(0.2f, rContact.m_fHeight);
        }
        m_oBloc.Stop();
        m_oScene.UnlinkRunning();
        if (pCollision)
        {
            oGetLegacyYellowPages()->SetCollisionService(nullptr);
            oGetLegacyYellowPages()->SetLevel(nullptr);
            oGetLegacyFactory()->Destroy(pCollision);
        }
        // The model is put back on the path's start for the next case.
        m_pNode->GetFrame()->m_oModel.m_vPos = GfxVector3{0.0f, 0.0f, 0.0f};
    }
}

TEST_F(KFlaggedPathBlocTest, TheActorWalksThePathTurningTowardItAndEndsAtItsEnd)
{
    m_oBloc.Start();
    EXPECT_TRUE(m_oScene.IsInRunningList(&m_oBloc));
    EXPECT_EQ(CKFlaggedPathCinematicBloc::StateWalk, m_oBloc.GetState());
    EXPECT_EQ(2, RunFrames(1)); // one frame: it still runs
    EXPECT_NEAR(0.02f, Model().m_vPos.x, 1e-5f);
    // The facing row turned from +z to the path's direction (+x).
    EXPECT_NEAR(1.0f, Model().m_vAt.x, 1e-5f);
    // 2 units at 1 per second: 100 frames, the 101st finds the end.
    const int iFrames = RunFrames(200);
    EXPECT_NEAR(100, iFrames, 1);
    EXPECT_NEAR(2.0f, Model().m_vPos.x, 1e-3f);
    EXPECT_NEAR(2.0f, m_oPath.m_fCursor, 0.03f); // the step that passed the end
    EXPECT_TRUE(m_oBloc.HasFlag(IKCinematicElement::FlagDone));
}

TEST_F(KFlaggedPathBlocTest, MessagesSwitchStatesAndSpeedsAndIdleReturnsToWalking)
{
    m_oLine.m_vPoints[1] = KV3d{20.0f, 0.0f, 0.0f};
    m_oLine.m_fLength = m_oLine.ComputeLengths();
    m_oBloc.Start();
    RunFrames(10);
    const float fAt = Model().m_vPos.x;
    // Idle: the actor stays where it is; after 0.1 s it walks again.
    EXPECT_EQ(0, m_oBloc.OnMessage(0x504, nullptr));
    EXPECT_EQ(CKFlaggedPathCinematicBloc::StateIdle, m_oBloc.GetState());
    RunFrames(3);
    EXPECT_FLOAT_EQ(fAt, Model().m_vPos.x);
    EXPECT_EQ(CKFlaggedPathCinematicBloc::StateIdle, m_oBloc.GetState());
    RunFrames(3);
    EXPECT_EQ(CKFlaggedPathCinematicBloc::StateWalk, m_oBloc.GetState());
    // The idle start is taken once: a later idle ends at its first update.
    m_oBloc.OnMessage(0x504, nullptr);
    RunFrames(1);
    EXPECT_EQ(CKFlaggedPathCinematicBloc::StateWalk, m_oBloc.GetState());
    // Run: the speed of the run state.
    m_oBloc.OnMessage(0x503, nullptr);
    EXPECT_FLOAT_EQ(2.0f, m_oBloc.m_fSpeed);
    // Target speed preset 0 (0) at acceleration preset 1 (1 per second):
    // the actor slows down and halts, still running.
    m_oBloc.OnMessage(0x508 + 1, nullptr);
    m_oBloc.OnMessage(0x505, nullptr);
    RunFrames(50);
    EXPECT_NEAR(1.0f, m_oBloc.m_fSpeed, 1e-3f);
    RunFrames(60);
    EXPECT_FLOAT_EQ(0.0f, m_oBloc.m_fSpeed);
    EXPECT_EQ(CKFlaggedPathCinematicBloc::StateRun, m_oBloc.GetState());
    const float fHalted = Model().m_vPos.x;
    RunFrames(5);
    EXPECT_FLOAT_EQ(fHalted, Model().m_vPos.x);
    // An acceleration of 0 freezes the speed.
    m_oBloc.OnMessage(0x503, nullptr);
    m_oBloc.OnMessage(0x508, nullptr);
    m_oBloc.OnMessage(0x505, nullptr);
    RunFrames(5);
    EXPECT_FLOAT_EQ(2.0f, m_oBloc.m_fSpeed);
    // Other codes are every bloc's (start and stop), or nobody's.
    EXPECT_EQ(1, m_oBloc.OnMessage(0x50B, nullptr));
    EXPECT_EQ(0, m_oBloc.OnMessage(0x501, nullptr));
    EXPECT_FALSE(m_oScene.IsInRunningList(&m_oBloc));
}

TEST_F(KFlaggedPathBlocTest, EdgeCasesEndAtOnceOrKeepTheFacing)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bPath, m_bActor, m_bZeroLength;
        float m_fTurnRate;
        int m_iFrames; // until the end (6: runs on)
        float m_fFacingZ; // after 5 frames
    };
    const SCase aCases[] = {
        {"no path", false, true, false, 100.0f, 0, 1.0f},
        {"no actor", true, false, false, 100.0f, 0, 1.0f},
        {"path of length 0", true, true, true, 100.0f, 1, 1.0f},
        {"turn rate 0 keeps the facing", true, true, false, 0.0f, 6, 1.0f},
        // 0.1 of straight distance over five frames, normalised each frame.
        {"turn rate 1: a little way toward +x", true, true, false, 1.0f, 6, 0.9974f},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        GfxMatrixSetIdentity(&m_pNode->GetFrame()->m_oModel);
        m_oLine.m_fLength = r.m_bZeroLength ? 0.0f : 2.0f;
        m_oBloc.m_pPath = r.m_bPath ? &m_oPath : nullptr;
        m_oBloc.m_pActor = r.m_bActor ? &m_oActor : nullptr;
        m_oBloc.m_fTurnRate = r.m_fTurnRate;
        m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates;
        m_oBloc.Start();
        const int iFrames = m_oBloc.HasFlag(IKCinematicElement::FlagRunning) ? RunFrames(5) : 0;
        EXPECT_EQ(r.m_iFrames, iFrames);
        EXPECT_NEAR(r.m_fFacingZ, Model().m_vAt.z, 1e-3f);
        m_oBloc.Stop();
    }
}

TEST_F(KFlaggedPathBlocTest, PitchAndRollOptionsTurnTheWholeFrame)
{
    // A path climbing at 45 degrees.
    m_oLine.m_vPoints[1] = KV3d{2.0f, 2.0f, 0.0f};
    m_oLine.m_fLength = m_oLine.ComputeLengths();
    m_oBloc.m_u32Flags |= CKFlaggedPathCinematicBloc::FlagPitchWithPath;
    m_oBloc.Start();
    RunFrames(2);
    const float fHalf = std::sqrt(0.5f);
    EXPECT_NEAR(fHalf, Model().m_vAt.y, 1e-4f);
    EXPECT_NEAR(fHalf, Model().m_vUp.y, 1e-4f); // the up row tilted back
    EXPECT_NEAR(-fHalf, Model().m_vUp.x, 1e-4f);
    m_oBloc.Stop();
    // Without the option the facing stays level with the node's up row.
    GfxMatrixSetIdentity(&m_pNode->GetFrame()->m_oModel);
    m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates;
    m_oBloc.Start();
    RunFrames(2);
    EXPECT_NEAR(0.0f, Model().m_vAt.y, 1e-4f);
    EXPECT_NEAR(1.0f, Model().m_vAt.x, 1e-4f);
    EXPECT_NEAR(1.0f, Model().m_vUp.y, 1e-4f);
    m_oBloc.Stop();
}

TEST_F(KFlaggedPathBlocTest, FlaggedPathRecordsLoadAndSaveTheSameBytes)
{
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates;
    oSLegacyFlaggedPathFields oFields;
    oFields.m_auAnimations[2] = 7;
    oFields.m_uGround = 1;
    oFields.m_fExtraRoll = 30.0f;
    oRecord.m_vOwn = oLegacyFlaggedPathBlocFields(oFields);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    CKFlaggedPathCinematicBloc oBloc;
    {
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBytes, oOut.Used());
    }
    EXPECT_EQ(7u, oBloc.m_au32Animations[2]);
    EXPECT_FLOAT_EQ(30.0f, oBloc.m_fExtraRoll);
    EXPECT_FLOAT_EQ(-1.0f, oBloc.m_fIdleStart);
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oBloc.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
}
