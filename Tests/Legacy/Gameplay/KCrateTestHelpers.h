#pragma once

#include "KBonusTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "KTestProjectileKind.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

// The template word of a crate beacon.
constexpr std::uint16_t KCrateTemplate(int a_iCrates, int a_iBonuses, int a_iLayout = 0, int a_iBonusCode = 0,
                                       int a_iScore = 0)
{
    return std::uint16_t(a_iCrates | a_iBonuses << 3 | a_iLayout << 6 | a_iBonusCode << 9 | a_iScore << 11);
}

// The level of the crate tests: a test may run code at the next call that
// tells it the grounds changed (what a stack's placing and release do).
class KCrateTestLevel : public KLevelSectorTable
{
public:
    void SetUpdateFlags(std::uint8_t a_uFlags) override
    {
        KLevelSectorTable::SetUpdateFlags(a_uFlags);
        if (m_fnOnChange)
            std::exchange(m_fnOnChange, nullptr)();
    }
    std::function<void()> m_fnOnChange;
};

// What the crate tests stand on: a level of one sector (0) whose beacon
// service has the crate kind 3 (slot 0, owned by the crate component) with
// one kluster holding the beacons given (7 state bits each); the crate
// component (height 1, fall 10, landing speed -0.5, chain radius 2, chain
// delay 0.5, layout 0 pieces 0.1 apart in x and yawed by 0.25 rad each,
// two scraps) with a sound list of six entries and the scrap kind; a crate
// group of m stacks (branch nodes, lives in no sector, dynamic grounds);
// and n free pieces (spheres).
struct KCrateScene
{
    static constexpr int CrateKind = 3;
    static constexpr int MaxStacks = 3;
    static constexpr int MaxPieces = 8;

    KCrateTestLevel m_oLevel;
    std::unique_ptr<CKSrvBeacon> m_pService;
    std::unique_ptr<CKBeaconKluster> m_pKluster;
    KTestReader m_oReader;
    CKCrateCpnt m_oCpnt;
    CKGrpCrate m_oGroup;
    CKSoundDictionaryID m_oSounds;
    KTestProjectileKind m_oScrap;
    CKHkCrate m_aoStacks[MaxStacks];
    CKHkMecaLife m_aoLives[MaxStacks];
    CSGBranch m_aoNodes[MaxStacks];
    CDynamicGround m_aoGrounds[MaxStacks];
    CKBoundingSphere m_aoPieces[MaxPieces];
    CKBoundingSphere m_oHitter;
    // The bonuses (AddBonuses): a group with one pool of four basic bonuses
    // and the heroes' group whose leader stands on a node.
    CKGrpBonus m_oBonusGroup;
    KBonusTestPool m_oPool;
    CKBonusCpnt m_oBonusCpnt;
    CKSoundDictionaryID m_oBonusSounds;
    CKHkBasicBonus m_aoBonuses[4];
    CSGLeaf m_aoBonusNodes[4];
    CKGrpTrio m_oTrio;
    KBonusLeader m_oLeader;
    CSGLeaf m_oLeaderNode;
};

class KCrateTest : public KMecaTest
{
protected:
    void Build(const std::vector<oSLegacyBeacon>& a_rBeacons, int a_iStacks, int a_iPieces)
    {
        m_pCrates = std::make_unique<KCrateScene>();
        KCrateScene& r = *m_pCrates;
        oGetLegacyYellowPages()->SetLevel(&r.m_oLevel);
        r.m_pService.reset(dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId)));
        r.m_pKluster.reset(dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId)));
        ASSERT_TRUE(r.m_pService && r.m_pKluster);
        r.m_oReader.m_vObjects = {&r.m_oCpnt, r.m_pService.get(), r.m_pKluster.get()};

        KLoadTestBeacons(r.m_oLevel, *r.m_pService, *r.m_pKluster, r.m_oReader, std::uint8_t(KCrateScene::CrateKind), 7,
                         100.0f, a_rBeacons);

        CKCrateCpnt& rCpnt = r.m_oCpnt;
        rCpnt.m_pCrateGroup = &r.m_oGroup;
        rCpnt.m_fCrateHeight = 1.0f;
        rCpnt.m_fFallAccel = 10.0f;
        rCpnt.m_fLandSpeed = -0.5f;
        rCpnt.m_fChainRadius = 2.0f;
        rCpnt.m_fChainMaxDelay = 0.5f;
        rCpnt.m_fScrapSpeed = 3.0f;
        rCpnt.m_u8ScrapCount = 2;
        for (int i = 0; i < CKCrateCpnt::LayoutPieces; ++i)
        {
            rCpnt.m_afLayoutXZ[i][0] = 0.1f * float(i);
            rCpnt.m_afLayoutYaw[i] = 0.25f * float(i);
        }
        r.m_oSounds.Resize(6);
        rCpnt.m_pSounds = &r.m_oSounds;
        rCpnt.m_pScrap = &r.m_oScrap;
        for (int i = a_iPieces; i-- > 0;)
        {
            r.m_aoPieces[i].m_pNext = rCpnt.m_pFreePieces;
            rCpnt.m_pFreePieces = &r.m_aoPieces[i];
        }
        for (int i = a_iStacks; i-- > 0;)
        {
            CKHkCrate& rStack = r.m_aoStacks[i];
            rStack.m_pNode = &r.m_aoNodes[i];
            rStack.m_pLife = &r.m_aoLives[i];
            rStack.m_pCpnt = &rCpnt;
            rStack.m_pGround = &r.m_aoGrounds[i];
            r.m_aoLives[i].m_pHook = &rStack;
            r.m_aoLives[i].m_u32Flags = std::uint32_t(CKHkMecaLife::NoSector) << 2;
            KMecaShowNode(rStack.m_pNode, false);
            r.m_oGroup.AddHook(&rStack);
        }
        KTakeRecordedCalls();
    }
    // The bonus group (pool of kind a_uKind, four bonuses) and the heroes'
    // group with its leader at a point, in the game manager.
    void AddBonuses(std::uint32_t a_uKind, const KV3d& a_rLeader)
    {
        KCrateScene& r = *m_pCrates;
        r.m_oBonusGroup.m_pFirstChild = &r.m_oPool;
        r.m_oPool.m_pParent = &r.m_oBonusGroup;
        r.m_oPool.m_u32BonusKind = a_uKind;
        r.m_oPool.m_u32BeaconKind = 200;
        r.m_oBonusSounds.Resize(1);
        KMemBytes oBytes(oLegacyBonusCpntData(oSLegacyBonusCpntRecord{}));
        ASSERT_EQ(1, r.m_oBonusCpnt.Load(&oBytes.m_oFile, KSaveLevel));
        r.m_oBonusCpnt.m_pSounds = &r.m_oBonusSounds;
        r.m_oPool.m_pCpnt = &r.m_oBonusCpnt;
        IKHook** ppLink = &r.m_oPool.m_pFirstHook;
        for (int i = 0; i < 4; ++i)
        {
            CKHkBasicBonus& b = r.m_aoBonuses[i];
            b.m_pNode = &r.m_aoBonusNodes[i];
            b.m_pNode->m_uFlags |= CSGLeaf::FlagHidden;
            b.m_pPool = &r.m_oPool;
            b.m_pCpnt = &r.m_oBonusCpnt;
            *ppLink = &b;
            ppLink = &b.m_pNextHook;
        }
        r.m_oPool.OnLifeStart();
        r.m_oTrio.m_apHero[0] = &r.m_oLeader;
        r.m_oLeader.m_pNode = &r.m_oLeaderNode;
        SetNodeMatrixPosition(&r.m_oLeaderNode, {a_rLeader.x, a_rLeader.y, a_rLeader.z});
        GfxFrameGetWorldMatrix(r.m_oLeaderNode.GetFrame());
        m_pScene->m_oManager.SetLevelObject(1, &r.m_oTrio);
        m_pScene->m_oManager.SetLevelObject(3, &r.m_oBonusGroup);
    }
    // The bonuses of the pool's moving list.
    int MovingBonuses() const
    {
        int n = 0;
        for (IKHkBonus* p = m_pCrates->m_oPool.m_pMoving; p && n < 10; p = p->m_pNextPooled)
            ++n;
        return n;
    }
    void TearDown() override
    {
        if (m_pScene)
        {
            m_pScene->m_oManager.SetLevelObject(1, nullptr);
            m_pScene->m_oManager.SetLevelObject(3, nullptr);
        }
        if (m_pCrates)
        {
            for (CSGBranch& rNode : m_pCrates->m_aoNodes)
                rNode.DetachAllChildren();
            oGetLegacyYellowPages()->SetLevel(nullptr);
            m_pCrates.reset();
        }
        KMecaTest::TearDown();
    }
    // The beacon id of beacon i of the one set.
    std::uint32_t Beacon(int i) const
    {
        return (CSBeaconHandle::Set(0, 0, 0) & 0x00FFFFFFu) | std::uint32_t(i) << 24;
    }
    std::uint32_t Crates(int i) const { return KCrateBeaconState(Beacon(i), CKCrateCpnt::StateCrates); }
    std::uint32_t Bonuses(int i) const { return KCrateBeaconState(Beacon(i), CKCrateCpnt::StateBonuses); }
    // Every beacon's state from its template (what 0x1003 does with the
    // refill flag).
    void Refill()
    {
        Cpnt().m_u16Flags |= CKCrateCpnt::FlagRefill;
        Cpnt().OnMessage(0x1003, reinterpret_cast<void*>(std::uintptr_t(KCrateScene::CrateKind << 8)));
        Cpnt().m_u16Flags &= std::uint16_t(~CKCrateCpnt::FlagRefill);
    }
    // A placement pass and one frame of every stack.
    void Frame(float a_fDt = 0.02f)
    {
        m_oTime.Step(a_fDt);
        EXPECT_TRUE(Cpnt().UpdatePlacement(KCrateScene::CrateKind, &m_oTime));
        for (int i = 0; i < KCrateScene::MaxStacks; ++i)
            Stack(i).Update(&m_oTime);
    }
    CKCrateCpnt& Cpnt() { return m_pCrates->m_oCpnt; }
    CKHkCrate& Stack(int i) { return m_pCrates->m_aoStacks[i]; }
    CKBoundingSphere& Piece(int i) { return m_pCrates->m_aoPieces[i]; }
    int FreeCount()
    {
        int n = 0;
        for (CSGLeaf* p = Cpnt().m_pFreePieces; p && n < 100; p = p->m_pNext)
            ++n;
        return n;
    }
    static float Height(CSGLeaf* a_pPiece) { return a_pPiece->GetFrame()->m_oModel.m_vPos.y; }
    static KStrings Calls(const char* a_pPrefix)
    {
        KStrings v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind(a_pPrefix, 0) == 0)
                v.push_back(r);
        return v;
    }

    std::unique_ptr<KCrateScene> m_pCrates;
    KMecaTestTime m_oTime;
};
