// The crumbly zone: its record and save state, who breaks it, hits counted
// once per contact, the break (node, debris, sound, event, collision off)
// and its start and activation.
#include "KMecaTestHelpers.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrumblyZone.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyScrewRecords.h"

namespace
{
// A hook of a given class (the heroes 28 and 29, the machine gun 31, the
// powder keg 77) whose volume touches the piece.
class KCrumblyHitter : public IKHkMeca
{
public:
    void Clear() override {}
    int GetClassId() const override { return m_iClassId; }
    int m_iClassId = 0;
};

// This game's manager with its player records, its heroes' group set by
// hand.
class KCrumblyManager : public CKTorvikGameManager
{
public:
    void SetHeroes(IKBaseClass* a_pHeroes) { m_apLevelObjects[1] = a_pHeroes; }
};

struct KCrumblyEventsDeleter
{
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

class KCrumblyZoneTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pScene->m_oManager.SetLevelObject(1, &m_oTrio);
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        ASSERT_NE(nullptr, m_pEvents);
        oSLegacyEventServiceRecord oRecord;
        oRecord.m_vAnyInput.resize(0x10000 / 8);
        KMemBytes oBytes(oLegacyEventServiceData(oRecord));
        ASSERT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
        m_pIntact = std::make_unique<CSGLeaf>();
        m_pBroken = std::make_unique<CSGLeaf>();
        CKHkCrumblyZone& z = m_oZone;
        z.m_pIntactNode = m_pIntact.get();
        z.m_pBrokenNode = m_pBroken.get();
        z.m_pNode = m_pIntact.get();
        z.m_pCollision = &m_oBox;
        z.m_pWall = &m_oWall;
        z.m_pSounds = &m_pScene->m_oSounds;
        z.m_u16BreakEvent = 4;
        m_oBox.m_pOwner = &m_oZone;
        m_oBox.m_uVolumeFlags = IKBoundingVolume::FlagPairs;
        m_oWall.m_uStateFlags = ICollisionMesh::StateActive;
        for (int i = 0; i < 4; ++i)
        {
            m_aoHitters[i].m_iClassId = s_aiClasses[i];
            m_aoVolumes[i].m_pOwner = &m_aoHitters[i];
            m_aoPairs[i].m_pFirst = &m_oBox;
            m_aoPairs[i].m_pSecond = &m_aoVolumes[i];
            m_aoLinks[i].m_pPair = &m_aoPairs[i];
        }
        m_oTrio.m_apHero[0] = &m_aoHitters[1]; // the second hero leads
        SetHits(3);
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetEventService(nullptr);
        m_pEvents.reset();
        m_oZone.m_pNode = nullptr;
        m_pIntact.reset();
        m_pBroken.reset();
        KMecaTest::TearDown();
    }
    // Hits needed (and still needed) n; the second hero, the machine gun and
    // the keg break it, the first hero with the power time.
    void SetHits(int a_iHits, std::uint32_t a_uBreakers = 0xF)
    {
        m_oZone.m_u32Flags = a_uBreakers | (3u << CKHkCrumblyZone::DebrisShift) | (std::uint32_t(a_iHits) << CKHkCrumblyZone::HitsShift);
        m_oZone.SetHitsLeft(a_iHits);
    }
    // One frame in which the hitter touches the piece (pair contact).
    void Touch(int a_iHitter)
    {
        m_aoLinks[a_iHitter].m_pNext = nullptr;
        EXPECT_EQ(0, m_oZone.OnMessage(CKSrvCollision::MessagePairContacts, &m_aoLinks[a_iHitter]));
    }
    void Frame() { m_oZone.Update(nullptr); }
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Trio.", 0) == 0 || r.rfind("Sound(", 0) == 0)
                v.push_back(r);
        return v;
    }

    static constexpr int s_aiClasses[4] = {28, 29, 31, 77};
    CKGrpTrio m_oTrio;
    std::unique_ptr<CSGLeaf> m_pIntact, m_pBroken;
    CKAABB m_oBox;
    CWall m_oWall;
    KCrumblyHitter m_aoHitters[4];
    CKAABB m_aoVolumes[4];
    CSCollisionPair m_aoPairs[4];
    CSPairContactLink m_aoLinks[4];
    CKHkCrumblyZone m_oZone;
    std::unique_ptr<CKSrvEvent, KCrumblyEventsDeleter> m_pEvents;
};

TEST_F(KCrumblyZoneTest, RecordAndSaveStateReadBack)
{
    oSLegacyCrumblyZoneRecord oRecord;
    oRecord.m_oHook.m_uFlags = (5u << CKHkCrumblyZone::HitsShift) | 0x1;
    oRecord.m_uPathSector = 2;
    oRecord.m_uBreakEvent = 9;
    CKHkCrumblyZone oZone;
    KMemBytes oBytes(oLegacyCrumblyZoneData(oRecord));
    ASSERT_EQ(1, oZone.Load(&oBytes.m_oFile, KSaveLevel));
    for (std::uint32_t uWord : {6530u, 3458u, 2u, 12u})
        EXPECT_TRUE(oZone.IsKindOf(uWord)) << uWord;
    EXPECT_EQ(5, oZone.GetHitsLeft());
    EXPECT_FLOAT_EQ(0.5f, oZone.m_fDebrisSize);
    EXPECT_FLOAT_EQ(2.0f, oZone.m_fDebrisHeight);
    EXPECT_EQ(2, oZone.m_u16PathSector);
    EXPECT_EQ(9, oZone.m_u16BreakEvent);
    KMemBytes oSaved({});
    ASSERT_EQ(1, oZone.Save(&oSaved.m_oFile, KSaveLevel));
    const std::vector<std::uint8_t> vFull = oLegacyCrumblyZoneData(oRecord);
    EXPECT_EQ(std::vector<std::uint8_t>(vFull.begin() + 16, vFull.end()), oSaved.Used());
    std::vector<std::uint8_t> vShort = vFull;
    vShort.pop_back();
    CKHkCrumblyZone oCut;
    KMemBytes oCutBytes(vShort);
    EXPECT_EQ(0, oCut.Load(&oCutBytes.m_oFile, KSaveLevel));
    // The save state is the hits still needed.
    oZone.SetHitsLeft(2);
    KMemBytes oState({});
    ASSERT_EQ(1, oZone.Save(&oState.m_oFile, KSaveCheckpoint));
    EXPECT_EQ((std::vector<std::uint8_t>{2}), oState.Used());
    KMemBytes oZero({0});
    ASSERT_EQ(1, oZone.Load(&oZero.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(0, oZone.GetHitsLeft());
    KMemBytes oEmpty({});
    EXPECT_EQ(0, oZone.Load(&oEmpty.m_oFile, KSaveCheckpoint));
}

TEST_F(KCrumblyZoneTest, ALastingContactCountsOnceAndTheLastHitBreaksIt)
{
    // Three hits needed; the second hero presses against it for three
    // frames: one hit.
    for (int i = 0; i < 3; ++i)
    {
        Touch(1);
        Touch(1);
        Frame();
    }
    EXPECT_EQ(2, m_oZone.GetHitsLeft());
    // A frame without contact, then a new hit; again, then the last one.
    Frame();
    Touch(1);
    Frame();
    Frame();
    EXPECT_EQ(1, m_oZone.GetHitsLeft());
    EXPECT_FALSE(m_oZone.IsBroken());
    KTakeRecordedCalls();
    Touch(1);
    EXPECT_TRUE(m_oZone.IsBroken());
    EXPECT_EQ(0, m_oZone.GetHitsLeft());
    EXPECT_EQ(m_pBroken.get(), m_oZone.m_pNode);
    // Broken by the leader: the heroes hear of it; the sound and the event.
    EXPECT_EQ((std::vector<std::string>{"Sound(0)", "Trio.OnMessage(0x0907)"}), Calls());
    EXPECT_TRUE(m_pEvents->IsRaised(4));
    EXPECT_FALSE(m_oWall.m_uStateFlags & ICollisionMesh::StateActive);
    EXPECT_FALSE(m_oBox.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    // Broken, it takes nothing more (but still answers its messages).
    Frame();
    Frame();
    KClearEventFlag(4);
    Touch(1);
    EXPECT_EQ(0, m_oZone.OnMessage(0x5196, nullptr));
    EXPECT_FALSE(m_pEvents->IsRaised(4));
    EXPECT_EQ(1, m_oZone.OnMessage(0x0302, nullptr));
}

// Each of the three debris draws four numbers from the engine's generator
// (spread, height, two velocity signs), so a seeded break repeats.
TEST_F(KCrumblyZoneTest, TheBreakDrawsItsDebrisFromTheEngineGenerator)
{
    CParticlesNodeFx oDebris;
    m_oZone.m_pDebrisEmitter = &oDebris;
    SetHits(1);
    EXPECT_EQ(12, KEngineDrawsTaken(5, [this] { Touch(1); }));
    EXPECT_TRUE(m_oZone.IsBroken());
    m_oZone.m_pDebrisEmitter = nullptr;
}

TEST_F(KCrumblyZoneTest, WhoBreaksIt)
{
    struct SCase
    {
        int m_iHitter;
        std::uint32_t m_uBreakers;
        float m_fPowerTime;
        int m_iHitsLeft; // after one touch, from 3
    };
    const SCase aCases[] = {
        {0, 0xF, 0.0f, 3},                          // first hero without the power time
        {0, 0xF, 1.0f, 2},                          // with it
        {0, 0xD, 1.0f, 3},                          // with it, but not one of its breakers
        {1, 0xF, 0.0f, 2},                          // second hero
        {1, 0xE, 0.0f, 3},
        {2, 0xF, 0.0f, 2},                          // machine gun
        {2, 0xB, 0.0f, 3},
        {3, 0xF, 0.0f, 0},                          // a keg breaks it at once
        {3, 0x7, 0.0f, 3},
    };
    KCrumblyManager oManager;
    ASSERT_EQ(1, oManager.Init());
    oManager.SetHeroes(&m_oTrio);
    oGetLegacyYellowPages()->SetGameManager(&oManager);
    CKTorvikPlayer* pPlayer = oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    for (const SCase& r : aCases)
    {
        m_oZone.m_pNode = m_pIntact.get();
        SetHits(3, r.m_uBreakers);
        pPlayer->m_fPowerUpTime = r.m_fPowerTime;
        Touch(r.m_iHitter);
        EXPECT_EQ(r.m_iHitsLeft, m_oZone.GetHitsLeft()) << &r - aCases;
        EXPECT_EQ(r.m_iHitsLeft == 0, m_oZone.IsBroken()) << &r - aCases;
        Frame();
        Frame();
    }
    oGetLegacyYellowPages()->SetGameManager(&m_pScene->m_oManager);
    // A keg while a contact of the previous frame lasts does not break it.
    m_oZone.m_pNode = m_pIntact.get();
    SetHits(3);
    Touch(1);
    Frame();
    Touch(3);
    EXPECT_EQ(2, m_oZone.GetHitsLeft());
    EXPECT_FALSE(m_oZone.IsBroken());
}

TEST_F(KCrumblyZoneTest, StartActivationAndTheBreakMessage)
{
    // Intact: started on its intact node (hidden), then activated: wall and
    // collision on, shown.
    m_oZone.m_pNode = m_pBroken.get();
    m_oZone.OnStart();
    EXPECT_EQ(m_pIntact.get(), m_oZone.m_pNode);
    EXPECT_FALSE(m_oWall.m_uStateFlags & ICollisionMesh::StateActive);
    m_oBox.m_uVolumeFlags = 0;
    m_oZone.Activate();
    EXPECT_TRUE(m_oWall.m_uStateFlags & ICollisionMesh::StateActive);
    EXPECT_TRUE(m_oBox.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    EXPECT_FALSE(m_pIntact->m_uFlags & 0x2);
    m_oZone.Deactivate();
    EXPECT_FALSE(m_oWall.m_uStateFlags & ICollisionMesh::StateActive);
    EXPECT_TRUE(m_pIntact->m_uFlags & 0x2);
    // 0x5196 breaks it at once, whatever the hits.
    KTakeRecordedCalls();
    EXPECT_EQ(0, m_oZone.OnMessage(0x5196, nullptr));
    EXPECT_TRUE(m_oZone.IsBroken());
    EXPECT_EQ((std::vector<std::string>{"Sound(0)"}), Calls());
    // A save state of 0 hits starts broken; activated, it stays open.
    m_oZone.m_pNode = m_pIntact.get();
    m_oZone.SetHitsLeft(0);
    m_oZone.OnStart();
    EXPECT_EQ(m_pBroken.get(), m_oZone.m_pNode);
    m_oZone.Activate();
    EXPECT_FALSE(m_oWall.m_uStateFlags & ICollisionMesh::StateActive);
    EXPECT_FALSE(m_oBox.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
}
} // namespace
