#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Mechanisms/CKHkDrawbridge.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRotaryBeam.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTurnstile.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyTurningRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float TurningPi = 3.14159265f;

// The heroes' group of these tests: its leader set by hand, the messages
// it hears recorded as "Heroes(<message>)".
class KTurningHeroes : public IKGrpLeader
{
public:
    void Clear() override {}
    int GetClassId() const override { return 243; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    IKHook* GetLeader() override { return m_pLeader; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        KRecordCall("Heroes(" + std::to_string(a_iMessage) + ")");
        m_pLast = a_pParameter;
        if (a_iMessage == CKHkRotaryBeam::MessageArrived || a_iMessage == CKHkRotaryBeam::MessageLetGo)
            m_oNotice = *static_cast<CKHkRotaryBeam::KSNotice*>(a_pParameter);
        return 0;
    }
    IKHook* m_pLeader = nullptr;
    void* m_pLast = nullptr;
    CKHkRotaryBeam::KSNotice m_oNotice;
};

struct KTurningScene
{
    KTurningHeroes m_oHeroes;
    KTestMeca m_oLeader;
    CSGBranch m_oNode;
    CSGBranch m_oPart;
    CKSoundDictionaryID m_oSounds;
    CKBoundingSphere m_oCollision;
    CKBoundingSphere m_oPusher;
    KMecaTestTime m_oTime;
};

// The mechanism scene with a heroes' group, the event service, and a node
// whose first child is the turning part.
class KTurningMecaTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        m_p = std::make_unique<KTurningScene>();
        m_p->m_oNode.AddChild(&m_p->m_oPart);
        m_p->m_oSounds.Resize(1);
        m_pScene->m_oManager.SetLevelObject(1, &m_p->m_oHeroes);
    }
    void TearDown() override
    {
        m_p->m_oNode.DetachAllChildren();
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        m_p.reset();
        m_pEvents.reset();
        KMecaTest::TearDown();
    }
    IKTime* Step(float a_fDt = 0.02f) { return &m_p->m_oTime.Step(a_fDt); }
    const GfxMatrix& Part() const { return m_p->m_oPart.GetFrame()->m_oModel; }
    // Loads a record made by a builder into a mechanism (the hook part's
    // references none).
    template<class T>
    static int LoadRecord(T& a_rMeca, const std::vector<std::uint8_t>& a_vRecord)
    {
        KMemBytes oBytes(a_vRecord);
        return a_rMeca.Load(&oBytes.m_oFile, KSaveLevel);
    }
    // What Save writes after the hook part equals the builder's record.
    template<class T>
    static void ExpectSavedAsBuilt(T& a_rMeca, const std::vector<std::uint8_t>& a_vRecord)
    {
        KMemBytes oOut({});
        ASSERT_EQ(1, a_rMeca.Save(&oOut.m_oFile, KSaveLevel));
        EXPECT_EQ(std::vector<std::uint8_t>(a_vRecord.begin() + IKHook::RecordSize, a_vRecord.end()), oOut.Used());
    }
    // Every cut of the record fails the load.
    template<class T>
    static void ExpectCutsFail(const std::vector<std::uint8_t>& a_vRecord, std::int64_t a_iFields)
    {
        for (std::int64_t iCut : {std::int64_t(1), a_iFields / 2, a_iFields})
        {
            T oMeca;
            EXPECT_EQ(0, LoadRecord(oMeca, std::vector<std::uint8_t>(a_vRecord.begin(), a_vRecord.end() - iCut))) << iCut;
        }
    }
    static std::size_t CountCalls(const KStrings& a_rCalls, const std::string& a_rCall)
    {
        std::size_t n = 0;
        for (const std::string& r : a_rCalls)
            n += r == a_rCall ? 1 : 0;
        return n;
    }

    std::unique_ptr<KMecaTestEvents> m_pEvents;
    std::unique_ptr<KTurningScene> m_p;
};

class KTurnstileTest : public KTurningMecaTest
{
protected:
    void SetUp() override
    {
        KTurningMecaTest::SetUp();
        oSLegacyTurnstileRecord oRecord;
        oRecord.m_uPushEvent = 30;
        oRecord.m_uQuarterEvent = 31;
        oRecord.m_uStopEvent = 32;
        oRecord.m_fPushAmount = 6.0f;
        oRecord.m_fDecay = 4.0f;
        oRecord.m_fMarkerSize = 1.5f;
        m_vRecord = oLegacyTurnstileData(oRecord);
        ASSERT_EQ(1, LoadRecord(m_oTurnstile, m_vRecord));
        m_oTurnstile.m_pNode = &m_p->m_oNode;
        m_oTurnstile.m_pSound = &m_p->m_oSounds;
        m_oTurnstile.m_pCollision = &m_p->m_oCollision;
        m_oTurnstile.OnStart();
        m_oTurnstile.Activate();
        m_p->m_oPusher.m_uVolumeFlags = IKBoundingVolume::FlagPairs;
        KTakeRecordedCalls();
    }
    // A pair contact of the pusher with the turnstile's collision object.
    int Contact()
    {
        CSCollisionPair oPair;
        oPair.m_pFirst = &m_p->m_oCollision;
        oPair.m_pSecond = &m_p->m_oPusher;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        return m_oTurnstile.OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
    }

    std::vector<std::uint8_t> m_vRecord;
    CKHkTurnstile m_oTurnstile;
};

class KDrawbridgeTest : public KTurningMecaTest
{
protected:
    void SetUp() override
    {
        KTurningMecaTest::SetUp();
        m_oRecord.m_uArrivedEvent = 40;
        m_oRecord.m_fTurnSpeed = 0.5f;
        m_oRecord.m_fAngleA = 0.0f;
        m_oRecord.m_fAngle = 9.0f;
        m_oRecord.m_fAngleB = 1.0f;
        m_oRecord.m_fStep = 0.3f;
        Reload();
    }
    void Reload()
    {
        ASSERT_EQ(1, LoadRecord(m_oBridge, oLegacyDrawbridgeData(m_oRecord)));
        m_oBridge.m_pNode = &m_p->m_oNode;
        m_oBridge.m_pSounds = &m_p->m_oSounds;
        KTakeRecordedCalls();
    }

    oSLegacyDrawbridgeRecord m_oRecord;
    CKHkDrawbridge m_oBridge;
};
} // namespace

TEST_F(KTurnstileTest, TheRecordReadsBackWritesTheSameAndACutRecordFails)
{
    EXPECT_TRUE(m_oTurnstile.IsKindOf(CKHkTurnstile::ClassWord));
    EXPECT_TRUE(m_oTurnstile.IsKindOf(IKHkMeca::ClassWord));
    EXPECT_EQ(std::size_t(IKHook::RecordSize + CKHkTurnstile::RecordSize), m_vRecord.size());
    EXPECT_EQ(30, m_oTurnstile.m_u16PushEvent);
    EXPECT_EQ(32, m_oTurnstile.m_u16StopEvent);
    EXPECT_EQ(4.0f, m_oTurnstile.m_fDecay);
    EXPECT_EQ(1.5f, m_oTurnstile.m_fMarkerSize);
    CKHkTurnstile oCopy;
    oCopy.m_fToTurn = 3.0f;
    ASSERT_EQ(1, LoadRecord(oCopy, m_vRecord));
    EXPECT_EQ(0.0f, oCopy.m_fToTurn);
    ExpectSavedAsBuilt(oCopy, m_vRecord);
    ExpectCutsFail<CKHkTurnstile>(m_vRecord, CKHkTurnstile::RecordSize);
    // OnStart hid the node and switched the collision off; Activate undid it.
    EXPECT_FALSE(m_p->m_oNode.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(m_p->m_oCollision.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    m_oTurnstile.Deactivate();
    EXPECT_TRUE(m_p->m_oNode.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(m_p->m_oCollision.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
}

TEST_F(KTurnstileTest, APushGivesItsTurnOnceAndTheTurnIsSpentWithADecelerationAndTheQuarterEvents)
{
    CKHkTurnstile& t = m_oTurnstile;
    EXPECT_EQ(0, t.OnMessage(0x0996, nullptr));
    EXPECT_EQ(6.0f, t.m_fToTurn);
    EXPECT_TRUE(m_pEvents->Raised(30));
    EXPECT_EQ(1u, CountCalls(KTakeRecordedCalls(), "Sound(0)"));
    // The amount still equals the push: a second push neither sounds nor
    // raises again.
    const std::uint32_t uCount = m_pEvents->Count();
    t.OnMessage(0x0996, nullptr);
    EXPECT_TRUE(KTakeRecordedCalls().empty());
    EXPECT_EQ(uCount, m_pEvents->Count());
    // One frame: 6 - 4 x 0.1 = 5.6 to spend, the angle 0.56; the part turns
    // by minus the angle.
    t.Update(Step(0.1f));
    EXPECT_FLOAT_EQ(5.6f, t.m_fToTurn);
    EXPECT_FLOAT_EQ(0.56f, t.m_fAngle);
    EXPECT_NEAR(std::cos(-0.56f), Part().m_vRight.x, 1e-6f);
    EXPECT_NEAR(-std::sin(-0.56f), Part().m_vRight.z, 1e-6f);
    EXPECT_NEAR(std::sin(-0.56f), Part().m_vAt.x, 1e-6f);
    EXPECT_FALSE(m_pEvents->Raised(31));
    // A frame that crosses two quarter marks raises the quarter event once.
    m_pEvents->Lower({31});
    t.m_fAngle = 1.5f;
    t.m_fToTurn = 30.0f;
    const std::uint32_t uBefore = m_pEvents->Count();
    t.Update(Step(0.1f));
    EXPECT_FLOAT_EQ(1.5f + 29.6f * 0.1f, t.m_fAngle);
    EXPECT_TRUE(m_pEvents->Raised(31));
    EXPECT_EQ(uBefore + 1, m_pEvents->Count());
    // Past a full turn the angle comes back into [0, 2 pi).
    t.m_fAngle = 6.2f;
    t.m_fToTurn = 2.0f;
    t.Update(Step(0.1f));
    EXPECT_NEAR(6.2f + 0.16f - 2.0f * TurningPi, t.m_fAngle, 1e-5f);
    // The turn runs out: the stop event.
    t.m_fToTurn = 0.3f;
    t.Update(Step(0.1f));
    EXPECT_EQ(0.0f, t.m_fToTurn);
    EXPECT_TRUE(m_pEvents->Raised(32));
}

TEST_F(KTurnstileTest, AHeroPushingOnFramesInARowStartsOnePushAndSelectionIgnoresContacts)
{
    CKHkTurnstile& t = m_oTurnstile;
    EXPECT_EQ(0, Contact());
    EXPECT_EQ(6.0f, t.m_fToTurn);
    EXPECT_EQ(1u, CountCalls(KTakeRecordedCalls(), "Sound(0)"));
    for (int i = 0; i < 5; ++i)
    {
        t.Update(Step());
        Contact();
    }
    EXPECT_LT(t.m_fToTurn, 6.0f);
    EXPECT_EQ(0u, CountCalls(KTakeRecordedCalls(), "Sound(0)"));
    // A frame without contact, then a contact: a new push.
    t.Update(Step());
    t.Update(Step());
    Contact();
    EXPECT_EQ(6.0f, t.m_fToTurn);
    // An object that does not push (pair bit clear) does nothing.
    t.Update(Step());
    t.Update(Step());
    m_p->m_oPusher.m_uVolumeFlags = 0;
    Contact();
    EXPECT_LT(t.m_fToTurn, 6.0f);
    m_p->m_oPusher.m_uVolumeFlags = IKBoundingVolume::FlagPairs;
    // Selected: the marker over it, its collision off, contacts ignored.
    t.m_fMarkerSize = 2.0f;
    t.OnSelected();
    EXPECT_TRUE(t.m_u32Flags & CKHkTurnstile::FlagSelected);
    EXPECT_FALSE(m_p->m_oCollision.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    EXPECT_FLOAT_EQ(2.0f, m_pScene->m_oMarker.GetFrame()->m_oModel.m_vRight.x);
    EXPECT_FLOAT_EQ(2.7f, m_pScene->m_oBranch.GetFrame()->m_oModel.m_vPos.y);
    t.Update(Step());
    t.Update(Step());
    Contact();
    EXPECT_LT(t.m_fToTurn, 6.0f);
    t.OnDeselected();
    EXPECT_TRUE(m_p->m_oCollision.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    EXPECT_FALSE(t.m_u32Flags & CKHkTurnstile::FlagSelected);
}

TEST_F(KTurnstileTest, TheActiveHerosPushIsToldToTheHeroesAndThePositionIsAnswered)
{
    m_p->m_oHeroes.m_pLeader = &m_p->m_oLeader;
    m_p->m_oPusher.m_pOwner = &m_p->m_oLeader;
    KTakeRecordedCalls();
    Contact();
    EXPECT_EQ(1u, CountCalls(KTakeRecordedCalls(), "Heroes(" + std::to_string(0x0907) + ")"));
    EXPECT_EQ(&m_oTurnstile, m_p->m_oHeroes.m_pLast);
    // Another object's push is not told.
    m_p->m_oPusher.m_pOwner = &Meca(0);
    m_oTurnstile.Update(Step());
    m_oTurnstile.Update(Step());
    Contact();
    EXPECT_EQ(0u, CountCalls(KTakeRecordedCalls(), "Heroes(" + std::to_string(0x0907) + ")"));

    SetNodeMatrixPosition(&m_p->m_oNode, {1.0f, 2.0f, 3.0f});
    GfxFrameGetWorldMatrix(m_p->m_oNode.GetFrame());
    float afOut[4] = {0.0f, 0.0f, 0.0f, 9.0f};
    EXPECT_EQ(0, m_oTurnstile.OnMessage(0x0906, afOut));
    EXPECT_EQ(3.0f, afOut[2]);
    EXPECT_EQ(0.0f, afOut[3]);
    EXPECT_EQ(1, m_oTurnstile.OnMessage(0x0906, nullptr));
    EXPECT_EQ(1, m_oTurnstile.OnMessage(0x0997, nullptr));
}

TEST_F(KDrawbridgeTest, TheRecordPutsTheDeckAtTheFirstAngleAndTheSaveStateKeepsAngleAndTarget)
{
    CKHkDrawbridge& b = m_oBridge;
    EXPECT_TRUE(b.IsKindOf(CKHkDrawbridge::ClassWord));
    EXPECT_EQ(0.0f, b.m_fAngle);
    EXPECT_EQ(0.0f, b.m_fTargetAngle);
    EXPECT_EQ(40, b.m_u16ArrivedEvent);
    const std::vector<std::uint8_t> vRecord = oLegacyDrawbridgeData(m_oRecord);
    EXPECT_EQ(std::size_t(IKHook::RecordSize + CKHkDrawbridge::RecordSize), vRecord.size());
    ExpectCutsFail<CKHkDrawbridge>(vRecord, CKHkDrawbridge::RecordSize);
    // The level record keeps its fields; the deck's angle, whatever the
    // run turned it to, goes out as the load sets it (the first angle), so
    // that what is saved loads and saves the same.
    CKHkDrawbridge oRun;
    ASSERT_EQ(1, LoadRecord(oRun, vRecord));
    oRun.OnMessage(0x0999, nullptr);
    for (int i = 0; i < 5; ++i)
        oRun.Update(Step());
    ASSERT_GT(oRun.m_fAngle, 0.0f);
    oSLegacyDrawbridgeRecord oSaved = m_oRecord;
    oSaved.m_fAngle = m_oRecord.m_fAngleA;
    ExpectSavedAsBuilt(oRun, oLegacyDrawbridgeData(oSaved));
    CKHkDrawbridge oLevelCopy;
    ASSERT_EQ(1, LoadRecord(oLevelCopy, oLegacyDrawbridgeData(oSaved)));
    ExpectSavedAsBuilt(oLevelCopy, oLegacyDrawbridgeData(oSaved));
    b.m_fAngle = 0.25f;
    b.m_fTargetAngle = 0.75f;
    KMemBytes oOut({});
    ASSERT_EQ(1, b.Save(&oOut.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(8u, oOut.Used().size());
    CKHkDrawbridge oCopy;
    KMemBytes oIn(oOut.Used());
    ASSERT_EQ(1, oCopy.Load(&oIn.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(0.25f, oCopy.m_fAngle);
    EXPECT_EQ(0.75f, oCopy.m_fTargetAngle);
    KMemBytes oShort(std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(0, CKHkDrawbridge().Load(&oShort.m_oFile, KSaveCheckpoint));
    b.Activate();
    EXPECT_NEAR(std::cos(0.25f), Part().m_vUp.y, 1e-6f);
    EXPECT_NEAR(std::sin(0.25f), Part().m_vUp.z, 1e-6f);
    EXPECT_NEAR(-std::sin(0.25f), Part().m_vAt.y, 1e-6f);
}

TEST_F(KDrawbridgeTest, StepsTowardsEitherEndStopThereAndOnlyTheWayToTheSecondSnaps)
{
    struct SCase
    {
        float m_fA, m_fB, m_fStep, m_fTarget;
        int m_iMessage;
        float m_fExpected;
        bool m_bSound;
    };
    const SCase aCases[] = {
        {0.0f, 1.0f, 0.3f, 0.0f, 0x0998, 0.3f, true},
        {0.0f, 1.0f, 0.3f, 0.9f, 0x0998, 1.0f, true},
        // Within 0.05 of B the step lands on B.
        {0.0f, 1.0f, 0.3f, 0.73f, 0x0998, 1.0f, true},
        {0.0f, 1.0f, 0.3f, 0.5f, 0x0997, 0.2f, true},
        // Towards A there is no snap: 0.31 - 0.3 stays 0.01.
        {0.0f, 1.0f, 0.3f, 0.31f, 0x0997, 0.31f - 0.3f, true},
        {0.0f, 1.0f, 0.3f, 0.2f, 0x0997, 0.0f, true},
        {0.0f, 1.0f, 0.3f, 0.5f, 0x0996, 0.0f, true},
        {0.0f, 1.0f, 0.3f, 0.5f, 0x0999, 1.0f, true},
        // Already at the end the message aims at: nothing.
        {0.0f, 1.0f, 0.3f, 0.0f, 0x0997, 0.0f, false},
        {0.0f, 1.0f, 0.3f, 1.0f, 0x0998, 1.0f, false},
        // A above B with a positive step: the steps run on past either end.
        {1.0f, 0.0f, 0.3f, 0.5f, 0x0997, 0.2f, true},
        {1.0f, 0.0f, 0.3f, 0.5f, 0x0998, 0.8f, true},
        {1.0f, 0.0f, 0.3f, -0.1f, 0x0997, -0.4f, true},
        // A above B with a negative step: towards A and B, stopping there.
        {1.0f, 0.0f, -0.3f, 0.5f, 0x0997, 0.8f, true},
        {1.0f, 0.0f, -0.3f, 0.8f, 0x0997, 1.0f, true},
        {1.0f, 0.0f, -0.3f, 0.2f, 0x0998, 0.0f, true},
    };
    for (const SCase& c : aCases)
    {
        m_oRecord.m_fAngleA = c.m_fA;
        m_oRecord.m_fAngleB = c.m_fB;
        m_oRecord.m_fStep = c.m_fStep;
        Reload();
        m_oBridge.m_fTargetAngle = c.m_fTarget;
        EXPECT_EQ(0, m_oBridge.OnMessage(c.m_iMessage, nullptr));
        EXPECT_NEAR(c.m_fExpected, m_oBridge.m_fTargetAngle, 1e-6f)
            << std::hex << c.m_iMessage << std::dec << " A " << c.m_fA << " B " << c.m_fB << " step " << c.m_fStep
            << " from " << c.m_fTarget;
        EXPECT_EQ(c.m_bSound ? KStrings({"Sound(0)"}) : KStrings{}, KTakeRecordedCalls()) << std::hex << c.m_iMessage;
    }
    EXPECT_EQ(1, m_oBridge.OnMessage(0x0995, nullptr));
    EXPECT_EQ(1, m_oBridge.OnMessage(0x090A, nullptr));
}

TEST_F(KDrawbridgeTest, TheDeckTurnsFasterFarFromItsTargetAndRaisesTheEventOnArrivingAtTheSecondAngle)
{
    CKHkDrawbridge& b = m_oBridge;
    // d = 3 steps: (3 + 1) x 0.5 x 0.02 = 0.04 in one frame.
    b.m_fTargetAngle = 0.9f;
    b.Update(Step());
    EXPECT_NEAR(0.04f, b.m_fAngle, 1e-6f);
    EXPECT_NEAR(std::sin(0.04f), Part().m_vUp.z, 1e-6f);
    // Backwards: d < 0 turns the other way.
    b.m_fAngle = 0.9f;
    b.m_fTargetAngle = 0.0f;
    b.Update(Step());
    EXPECT_NEAR(0.86f, b.m_fAngle, 1e-6f);
    // The last turn lands on the target; at B the event is raised.
    b.m_fAngle = 0.99f;
    b.m_fTargetAngle = 1.0f;
    b.Update(Step());
    EXPECT_EQ(1.0f, b.m_fAngle);
    EXPECT_TRUE(m_pEvents->Raised(40));
    // A target equal to the angle never raises it, even at B.
    m_pEvents->Lower({40});
    b.Update(Step());
    EXPECT_FALSE(m_pEvents->Raised(40));
    // Arriving at A raises nothing.
    b.m_fTargetAngle = 0.0f;
    for (int i = 0; i < 200 && b.m_fAngle != 0.0f; ++i)
        b.Update(Step());
    EXPECT_EQ(0.0f, b.m_fAngle);
    EXPECT_FALSE(m_pEvents->Raised(40));
    // A step of 0 turns at the base speed instead of by an undefined amount.
    b.m_fStep = 0.0f;
    b.m_fTurnSpeed = 0.0f;
    b.m_fTargetAngle = 1.0f;
    b.Update(Step());
    EXPECT_EQ(0.0f, b.m_fAngle);
    b.m_fTurnSpeed = 1.0f;
    b.Update(Step());
    EXPECT_NEAR(0.02f, b.m_fAngle, 1e-6f);
}

namespace
{
class KRotaryBeamTest : public KTurningMecaTest
{
protected:
    void SetUp() override
    {
        KTurningMecaTest::SetUp();
        m_oRecord.m_oHook.m_uFlags = (4u << 3) | (2u << 8);
        m_oRecord.m_uPushedEvent = 50;
        m_oRecord.m_uReleasedEvent = 51;
        m_oRecord.m_fAngleA = 0.0f;
        m_oRecord.m_fAngleB = 1.2f;
        m_oRecord.m_fAngleC = 2.0f;
        m_oRecord.m_fReturnDelay = 1.0f;
        m_oRecord.m_fHoldTime = 0.5f;
        ASSERT_EQ(1, LoadRecord(m_oBeam, oLegacyRotaryBeamData(m_oRecord)));
        m_oBeam.m_pNode = &m_p->m_oNode;
        m_oBeam.m_pSounds = &m_p->m_oSounds;
        m_oBeam.Activate();
        KTakeRecordedCalls();
    }
    void Frames(int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oBeam.Update(Step());
    }

    oSLegacyRotaryBeamRecord m_oRecord;
    CKHkRotaryBeam m_oBeam;
};
} // namespace

TEST_F(KRotaryBeamTest, TheRecordReadsBackAndFourStepsReachTheMiddleAngle)
{
    CKHkRotaryBeam& b = m_oBeam;
    const std::vector<std::uint8_t> vRecord = oLegacyRotaryBeamData(m_oRecord);
    EXPECT_EQ(std::size_t(IKHook::RecordSize + CKHkRotaryBeam::RecordSize), vRecord.size());
    CKHkRotaryBeam oCopy;
    ASSERT_EQ(1, LoadRecord(oCopy, vRecord));
    ExpectSavedAsBuilt(oCopy, vRecord);
    ExpectCutsFail<CKHkRotaryBeam>(vRecord, CKHkRotaryBeam::RecordSize);
    EXPECT_EQ(4, b.StepsToB());
    EXPECT_EQ(2, b.StepsToC());
    EXPECT_EQ(-1.0f, b.m_fReturnTimer);
    // Four steps of 0.3 from A = 0 to B = 1.2; the fourth arrives.
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(0, b.OnMessage(0x0903, nullptr));
        EXPECT_NEAR(0.3f * float(i), b.m_fTarget, 1e-6f);
        EXPECT_EQ(CKHkRotaryBeam::StateRest, b.GetState());
    }
    EXPECT_EQ(0, b.OnMessage(0x0903, nullptr));
    EXPECT_EQ(1.2f, b.m_fTarget);
    EXPECT_EQ(CKHkRotaryBeam::StateAtB, b.GetState());
    EXPECT_EQ(0.5f, b.m_fHoldTimer);
    EXPECT_EQ(1.0f, b.m_fReturnTimer);
    EXPECT_EQ(4u, CountCalls(KTakeRecordedCalls(), "Sound(0)"));
    // In states 2 to 5 a step answers 1 and changes nothing.
    for (std::uint32_t uState : {2u, 3u, 4u, 5u})
    {
        b.SetState(uState);
        EXPECT_EQ(1, b.OnMessage(0x0903, nullptr)) << uState;
        EXPECT_EQ(1.2f, b.m_fTarget);
    }
    // From the pushed state the steps go from B to C.
    b.SetState(CKHkRotaryBeam::StatePushed);
    b.m_fTarget = 1.2f;
    b.OnMessage(0x0903, nullptr);
    EXPECT_NEAR(1.6f, b.m_fTarget, 1e-6f);
    b.OnMessage(0x0903, nullptr);
    EXPECT_EQ(2.0f, b.m_fTarget);
    EXPECT_EQ(CKHkRotaryBeam::StateAtC, b.GetState());
}

TEST_F(KRotaryBeamTest, TheBeamFollowsItsTargetOnASpringThatSettlesAndTheLagBendsItsEnd)
{
    CKHkRotaryBeam& b = m_oBeam;
    b.m_fStiffness = 40.0f;
    b.m_fDamping = 10.0f;
    b.m_fTarget = 0.2f;
    b.Update(Step());
    // a = 40 x 0.2 = 8; v = 0.16; angle 0.0032.
    EXPECT_NEAR(0.16f, b.m_fSpeed, 1e-6f);
    EXPECT_NEAR(0.0032f, b.m_fAngle, 1e-6f);
    EXPECT_EQ(b.m_fAngle, b.m_fLagTarget);
    EXPECT_NEAR(std::sin(b.m_fAngle), m_p->m_oNode.GetFrame()->m_oModel.m_vAt.x, 1e-6f);
    int iFrames = 1;
    for (; iFrames < 500 && !(b.m_fAngle == 0.2f && b.m_fSpeed == 0.0f); ++iFrames)
    {
        b.Update(Step());
        if (b.m_fAngle == 0.2f)
            EXPECT_EQ(0.0f, b.m_fSpeed);
    }
    EXPECT_LT(iFrames, 500);
    // Settled: the next update changes nothing.
    b.Update(Step());
    EXPECT_EQ(0.2f, b.m_fAngle);
    // The bend: half the animation for no lag, towards all of it for a
    // large lag, towards none for a large negative one.
    EXPECT_EQ(0.5f, CKHkRotaryBeam::BendFraction(0.0f));
    EXPECT_NEAR(1.0f, CKHkRotaryBeam::BendFraction(20.0f), 1e-6f);
    EXPECT_NEAR(0.0f, CKHkRotaryBeam::BendFraction(-20.0f), 1e-6f);
    EXPECT_NEAR(0.5f + 0.5f * (1.0f - std::exp(-0.5f)), CKHkRotaryBeam::BendFraction(0.5f), 1e-6f);
}

TEST_F(KRotaryBeamTest, PushesRaiseTheirEventsAndTheBeamSwingsBackToRestAfterItsDelay)
{
    CKHkRotaryBeam& b = m_oBeam;
    int iPush = 1;
    EXPECT_EQ(0, b.OnMessage(0x0C05, &iPush));
    EXPECT_TRUE(m_pEvents->Raised(50));
    EXPECT_EQ(CKHkRotaryBeam::StatePushed, b.GetState());
    EXPECT_EQ(1.0f, b.m_fReturnTimer);
    b.OnMessage(0x0902, nullptr);
    EXPECT_EQ(2.0f, b.m_fTarget);
    // Pushed: after the delay the heroes are told it lets go, and it swings
    // back to A with the lower sound.
    int iFrames = 0;
    for (; iFrames < 100 && b.GetState() == CKHkRotaryBeam::StatePushed; ++iFrames)
        b.Update(Step());
    EXPECT_GE(iFrames, 50);
    EXPECT_LE(iFrames, 52);
    EXPECT_EQ(CKHkRotaryBeam::StateRest, b.GetState());
    EXPECT_EQ(0.0f, b.m_fTarget);
    const KStrings vCalls = KTakeRecordedCalls();
    EXPECT_EQ(1u, CountCalls(vCalls, "Heroes(" + std::to_string(0x0C03) + ")"));
    EXPECT_EQ(1u, CountCalls(vCalls, "Sound(0)"));
    EXPECT_EQ(&b, m_p->m_oHeroes.m_oNotice.m_pBeam);
    EXPECT_EQ(&m_p->m_oPart, m_p->m_oHeroes.m_oNotice.m_pEnd);
    EXPECT_EQ(255, m_p->m_oHeroes.m_oNotice.m_u8Marker);
    // The release: its event, state 0, and the return after the delay.
    EXPECT_EQ(0, b.OnMessage(0x0C05, nullptr));
    EXPECT_TRUE(m_pEvents->Raised(51));
    EXPECT_EQ(CKHkRotaryBeam::StateRest, b.GetState());
    b.m_fTarget = 1.0f;
    Frames(51);
    EXPECT_EQ(0.0f, b.m_fTarget);
    // Stepped to B: after the hold time and once the lag has settled the
    // heroes hear it arrived.
    for (int i = 0; i < 4; ++i)
        b.OnMessage(0x0903, nullptr);
    EXPECT_EQ(CKHkRotaryBeam::StateAtB, b.GetState());
    KTakeRecordedCalls();
    for (int i = 0; i < 1000 && b.GetState() == CKHkRotaryBeam::StateAtB; ++i)
        b.Update(Step());
    EXPECT_EQ(CKHkRotaryBeam::StateArrived, b.GetState());
    EXPECT_EQ(1u, CountCalls(KTakeRecordedCalls(), "Heroes(" + std::to_string(0x0C02) + ")"));
    EXPECT_LT(std::fabs(b.m_fLagAngle - b.m_fAngle), 0.02f);
    EXPECT_EQ(1, b.OnMessage(0x0C06, nullptr));
}
