#pragma once

#include "KBeaconTestLevel.h"
#include "KGroundTestLevel.h"
#include "KMecaTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyBonusRecords.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"

#include <memory>
#include <vector>

// The leader of the bonus tests: a hook on a node.
class KBonusLeader : public KTrioTestHero
{
};

// A pool that counts what it is told of collected bonuses and can refuse
// grounds.
class KBonusTestPool : public CKGrpBonusPool
{
public:
    void OnCollected(IKHook* a_pCollector) override
    {
        ++m_iCollected;
        m_pCollector = a_pCollector;
    }
    bool AcceptsGround(const ICollisionMesh* a_pGround) override
    {
        return m_bAcceptGrounds && CKGrpBonusPool::AcceptsGround(a_pGround);
    }
    int m_iCollected = 0;
    IKHook* m_pCollector = nullptr;
    bool m_bAcceptGrounds = true;
};

// A bonus group with one pool of basic bonuses (each on a node of its own,
// chained in index order) and their component, held by a test game manager
// with the heroes' group whose leader stands far away; the beacons of the
// pool's kind (30) and a flat ground are added when a test asks.
class KBonusTest : public KSceneTest
{
protected:
    static constexpr std::uint8_t BeaconKind = 30;

    void SetUp() override
    {
        KSceneTest::SetUp();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oLevel);
        m_oManager.SetLevelObject(1, &m_oTrio);
        m_oManager.SetLevelObject(3, &m_oGroup);
        pPages->SetGameManager(&m_oManager);
        m_oTrio.m_apHero[0] = &m_oLeader;
        m_pLeaderNode = std::make_unique<CSGLeaf>();
        m_oLeader.m_pNode = m_pLeaderNode.get();
        MoveLeader({100.0f, 0.0f, 100.0f});
        m_oGroup.m_pFirstChild = &m_oPool;
        m_oPool.m_pParent = &m_oGroup;
        m_oPool.m_u32BeaconKind = BeaconKind;
        m_oPool.m_u32MaxPlaced = 100;
        m_oSounds.Resize(1);
        LoadCpnt(oSLegacyBonusCpntRecord{});
        MakeBonuses(4);
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetGameManager(nullptr);
        pPages->SetBeaconService(nullptr);
        pPages->SetCollisionService(nullptr);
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
        m_vBonuses.clear();
        m_vNodes.clear();
        m_pLeaderNode.reset();
        KSceneTest::TearDown();
    }
    void LoadCpnt(oSLegacyBonusCpntRecord a_oRecord)
    {
        KMemBytes oBytes(oLegacyBonusCpntData(a_oRecord));
        ASSERT_EQ(1, m_oCpnt.Load(&oBytes.m_oFile, KSaveLevel));
        m_oCpnt.m_pSounds = &m_oSounds;
        m_oPool.m_pCpnt = &m_oCpnt;
    }
    void MakeBonuses(int a_iCount)
    {
        m_oPool.m_pFirstHook = nullptr;
        m_vBonuses.clear();
        m_vNodes.clear();
        IKHook** ppLink = &m_oPool.m_pFirstHook;
        for (int i = 0; i < a_iCount; ++i)
        {
            m_vNodes.push_back(std::make_unique<CSGLeaf>());
            m_vBonuses.push_back(std::make_unique<CKHkBasicBonus>());
            CKHkBasicBonus& r = *m_vBonuses.back();
            r.m_pNode = m_vNodes.back().get();
            r.m_pNode->m_uFlags |= CSGLeaf::FlagHidden;
            r.m_pPool = &m_oPool;
            r.m_pCpnt = &m_oCpnt;
            *ppLink = &r;
            ppLink = &r.m_pNextHook;
        }
        m_oPool.OnLifeStart();
    }
    void MoveLeader(const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(m_pLeaderNode.get(), {a_rAt.x, a_rAt.y, a_rAt.z});
        GfxFrameGetWorldMatrix(m_pLeaderNode->GetFrame());
    }
    // Beacons of the pool's kind (3 state bits each) in one kluster of the
    // level-wide sector, read by the pool.
    void LoadBeacons(const std::vector<oSLegacyBeacon>& a_rBeacons)
    {
        m_pBeacons = dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId));
        m_pKluster = dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId));
        ASSERT_TRUE(m_pBeacons && m_pKluster);
        oGetLegacyYellowPages()->SetBeaconService(m_pBeacons);
        m_oReader.m_vObjects = {&m_oPool, m_pBeacons, m_pKluster};
        KLoadTestBeacons(m_oLevel, *m_pBeacons, *m_pKluster, m_oReader, BeaconKind, 3, 1000.0f, a_rBeacons);
    }
    // Beacon i's handle and its taken bit.
    std::uint32_t Beacon(int a_iIndex) const
    {
        return (CSBeaconHandle::Set(0, 0, 0) & 0x00FFFFFFu) | std::uint32_t(a_iIndex) << 24;
    }
    bool Taken(int a_iIndex) const { return (m_pBeacons->GetBeaconBits3(Beacon(a_iIndex), 0) & 1u) != 0; }
    // A flat ground at height y over [x0, x1] x [z0, z1] in the level-wide
    // sector, found by the collision service.
    // With a_bDynamic a moving ground (12, 19) of those ground flags that
    // follows no node.
    void LoadGround(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, float a_fY, bool a_bDynamic = false,
                    std::uint16_t a_uGroundFlags = 0)
    {
        KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, a_fX0, a_fZ0, a_fX1, a_fZ1, a_fY, a_bDynamic,
                        a_uGroundFlags);
    }
    CKHkBasicBonus& Bonus(int i) { return *m_vBonuses[std::size_t(i)]; }
    // The pool's list in order, as bonus indices.
    std::vector<int> List(const IKHkBonus* a_pFirst) const
    {
        std::vector<int> v;
        for (const IKHkBonus* p = a_pFirst; p && v.size() < 64; p = p->m_pNextPooled)
            for (std::size_t i = 0; i < m_vBonuses.size(); ++i)
                if (m_vBonuses[i].get() == p)
                    v.push_back(int(i));
        return v;
    }
    void Frames(int a_iCount, float a_fDt = 0.02f)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oPool.Update(&m_oTime.Step(a_fDt));
    }

    KLevelSectorTable m_oLevel;
    KMecaTestManager m_oManager;
    CKGrpTrio m_oTrio;
    KBonusLeader m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
    CKGrpBonus m_oGroup;
    KBonusTestPool m_oPool;
    CKBonusCpnt m_oCpnt;
    CKSoundDictionaryID m_oSounds;
    std::vector<std::unique_ptr<CSGLeaf>> m_vNodes;
    std::vector<std::unique_ptr<CKHkBasicBonus>> m_vBonuses;
    KMecaTestTime m_oTime;
    KTestReader m_oReader;
    CKSrvBeacon* m_pBeacons = nullptr;
    CKBeaconKluster* m_pKluster = nullptr;
    CKSrvCollision* m_pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> m_pGroundLoader;
};
