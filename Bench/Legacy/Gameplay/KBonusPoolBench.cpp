// 1,000 frames of a bonus pool of 64 over 2,000 coin beacons (a 50 x 40
// grid one unit apart in 20 klusters of 10 x 10, one sector) and of the
// crates' placement pass with 40 stacks over 200 crate beacons (one row of
// ten per kluster, half a unit off the coins' grid, one crate each): each
// frame the pool frees its beacon bonuses, places its free ones again on the
// untaken beacons of the nearest klusters first (nearest by the beacon
// service's key: the sum of the axis distances from the camera point, the
// origin, to the kluster's centre; among equal keys the later kluster
// first; within a kluster in beacon order), and the leader, walking a
// circle of radius 5 about the origin, attracts every placed or moving
// bonus within reach (squared distance 2); a collected bonus's beacon stays
// taken. The placement pass then walks the crate beacons in the same order
// and puts a free stack on each free beacon holding crates (the first frame
// places all 40; the stacks' own frame, growth and falls, is not run).
//
// Beside it, nanoflann answers the same questions by radius queries: a
// sorted query with the sum-of-axes metric on a tree of the kluster centres
// gives the order of the klusters (ties as above), in which the first 64
// untaken coin beacons are the placed ones; a query within reach of the
// leader on a tree of the coin beacons says which of them are taken; the
// crate beacons are walked in the same order and the first 40 free ones get
// a stack. Both sides take the same beacons and place on the same ones (the
// counters "taken", "takenKey" and "stacks" say so). The peer also does the
// same per-bonus work as the pool: each frame it moves its 64 bonus
// transforms (glm matrices) to their beacons with the frame's shared spin,
// scale and bob, updates each one's world matrix under the level's root
// and marks it shown, and marks the unplaced ones hidden. What stays the
// legacy side's alone: the stack nodes and the pool's lists relinked. Every
// beacon is untaken and every stack free again before each run of 1,000
// frames.
// pair: BM_LegacyBonusPoolFrames | BM_NanoflannBonusReach | <= 1.5 -- same placements; both move and update 64 bonus transforms a frame; 2.06-2.09x (load 25-36; 2.11x at load 13; was 2.3-2.6x): about 1.03 us a frame against 0.50; CKGrpBonusPool::Update 39% (the beacon walk and the attraction test, spread, 12% on the step after the beacon record's load), CKHkBasicBonus::PlaceResting 18% (spread over its stores), CKSrvBeacon::FindBeacons 15% (the kluster chain and its slot sets, one dependent load after another), Hide 8%, the crates 6%, IsAttracted 5%; what would close it: the pool's hooks, nodes and frames in one block instead of three allocations per bonus
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyBonusRecords.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iPoolBenchFrames = 1000;
constexpr int s_iPoolBenchBonuses = 64;
constexpr int s_iPoolBenchColumns = 50;
constexpr int s_iPoolBenchRows = 40;
constexpr int s_iPoolBenchKluster = 10;
constexpr float s_fPoolBenchReach = 2.0f; // squared
constexpr std::uint8_t s_uPoolBenchKind = 30;
constexpr std::uint8_t s_uPoolBenchCrateKind = 31;
constexpr int s_iPoolBenchStacks = 40;
constexpr int s_iPoolBenchKlusterCrates = 10;
constexpr int s_iPoolBenchKlusterColumns = s_iPoolBenchColumns / s_iPoolBenchKluster;
constexpr int s_iPoolBenchKlusters = s_iPoolBenchKlusterColumns * (s_iPoolBenchRows / s_iPoolBenchKluster);

float PoolBenchLeaderAngle(int a_iFrame)
{
    return float(a_iFrame) * 0.01f;
}

KV3d PoolBenchLeader(int a_iFrame)
{
    const float a = PoolBenchLeaderAngle(a_iFrame);
    return {5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a)};
}

// The beacon position of grid cell (x, z), centred on the origin.
KV3d PoolBenchBeacon(int a_iX, int a_iZ)
{
    return {float(a_iX - s_iPoolBenchColumns / 2), 0.0f, float(a_iZ - s_iPoolBenchRows / 2)};
}

// Crate beacon i of kluster (kx, kz).
KV3d PoolBenchCrateBeacon(int a_iKx, int a_iKz, int a_iIndex)
{
    const KV3d v = PoolBenchBeacon(a_iKx * s_iPoolBenchKluster + a_iIndex, a_iKz * s_iPoolBenchKluster + 4);
    return {v.x + 0.5f, 0.0f, v.z + 0.5f};
}

KV3d PoolBenchKlusterCentre(int a_iKx, int a_iKz)
{
    return PoolBenchBeacon(a_iKx * s_iPoolBenchKluster + 5, a_iKz * s_iPoolBenchKluster + 5);
}

// The sum of the grid cell numbers of the points (which ones they are).
double PoolBenchKey(const std::vector<KV3d>& a_rPoints)
{
    double fKey = 0.0;
    for (const KV3d& v : a_rPoints)
        fKey += double(std::floor(v.x) + s_iPoolBenchColumns / 2) * s_iPoolBenchRows
                + double(std::floor(v.z) + s_iPoolBenchRows / 2);
    return fKey;
}

// What both sides report of a run: the taken coin beacons and the beacons
// under the stacks, how many and which ones.
void PoolBenchTaken(benchmark::State& a_rState, const std::vector<KV3d>& a_rTaken, const std::vector<KV3d>& a_rStacks)
{
    a_rState.counters["taken"] = double(a_rTaken.size());
    a_rState.counters["takenKey"] = PoolBenchKey(a_rTaken);
    a_rState.counters["stacks"] = double(a_rStacks.size());
    a_rState.counters["stacksKey"] = PoolBenchKey(a_rStacks);
}

// A reader that names objects by 0x100 + their index in a table.
class KPoolBenchReader : public IKLoadingInterfaces
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 7; }
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        std::uint32_t uWord = 0;
        const int iRead = a_pFile->Read(&uWord, 4);
        if (a_ppObject)
            *a_ppObject = uWord >= 0x100 && uWord - 0x100 < m_vObjects.size() ? m_vObjects[uWord - 0x100] : nullptr;
        return iRead;
    }
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int iTotal = 0;
        for (int i = 0; i < a_iCount; ++i)
            iTotal += ReadObjectRef(a_pFile, &a_ppObjects[i]);
        return iTotal;
    }
    int ReadNamedRef(IKFile*, void** a_ppResource) override
    {
        *a_ppResource = nullptr;
        return 0;
    }
    std::vector<IKBaseClass*> m_vObjects;
};

class KPoolBenchManager : public CDefaultGameManager
{
public:
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

class KPoolBenchLeader : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 251; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// A time whose frame step the benchmark sets.
class KPoolBenchTime : public CKTime
{
public:
    KPoolBenchTime()
    {
        Init(nullptr);
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
    }
    ~KPoolBenchTime() override { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
};

bool PoolBenchLoad(IKSerializable* a_pObject, const std::vector<std::uint8_t>& a_rBytes, IKLoadingInterfaces* a_pReader)
{
    CFileInMem oRecord;
    CKFileMem oFile;
    oRecord.Init(int(a_rBytes.size()), 16);
    std::memcpy(oRecord.m_pData, a_rBytes.data(), a_rBytes.size());
    oRecord.m_iUsed = int(a_rBytes.size());
    oFile.Open(&oRecord, 0, 0);
    oFile.SetReader(a_pReader);
    return a_pObject->Load(&oFile, KSaveLevel) == 1;
}

// The legacy side: the graphics library started (the bonuses' nodes have
// frames), a game manager holding the heroes and the bonus group, the
// beacon service with the grid read by the pool.
struct SPoolBenchWorld
{
    SPoolBenchWorld()
    {
        oRestoreLegacyCore();
        int iWindow = 0;
        m_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&iWindow) && GfxEngineStart();
        if (!m_bStarted)
            return;
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oLevel);
        m_oManager.SetLevelObject(1, &m_oTrio);
        m_oManager.SetLevelObject(3, &m_oGroup);
        pPages->SetGameManager(&m_oManager);
        m_pLeaderNode = std::make_unique<CSGLeaf>();
        m_oLeader.m_pNode = m_pLeaderNode.get();
        m_oTrio.m_apHero[0] = &m_oLeader;
        m_oGroup.m_pFirstChild = &m_oPool;
        m_oPool.m_pParent = &m_oGroup;
        m_oPool.m_u32BeaconKind = s_uPoolBenchKind;
        m_oPool.m_u32MaxPlaced = s_iPoolBenchBonuses;
        oSLegacyBonusCpntRecord oCpnt;
        oCpnt.m_fAttractRange = s_fPoolBenchReach;
        oCpnt.m_uCollectMode = 1;
        m_bStarted = PoolBenchLoad(&m_oCpnt, oLegacyBonusCpntData(oCpnt), nullptr);
        m_oPool.m_pCpnt = &m_oCpnt;
        IKHook** ppLink = &m_oPool.m_pFirstHook;
        for (int i = 0; i < s_iPoolBenchBonuses; ++i)
        {
            m_vNodes.push_back(std::make_unique<CSGLeaf>());
            m_vBonuses.push_back(std::make_unique<CKHkBasicBonus>());
            CKHkBasicBonus& r = *m_vBonuses.back();
            r.m_pNode = m_vNodes.back().get();
            r.m_pPool = &m_oPool;
            r.m_pCpnt = &m_oCpnt;
            *ppLink = &r;
            ppLink = &r.m_pNextHook;
        }
        m_oCrates.m_pCrateGroup = &m_oCrateGroup;
        m_oCrates.m_fCrateHeight = 1.0f;
        for (int i = s_iPoolBenchStacks; i-- > 0;)
        {
            CKHkCrate& rStack = m_aoStacks[i];
            rStack.m_pNode = &m_aoStackNodes[i];
            rStack.m_pLife = &m_aoStackLives[i];
            rStack.m_pCpnt = &m_oCrates;
            rStack.m_pGround = &m_aoStackGrounds[i];
            m_aoStackLives[i].m_pHook = &rStack;
            m_aoStackLives[i].m_u32Flags = std::uint32_t(CKHkMecaLife::NoSector) << 2;
            KMecaShowNode(rStack.m_pNode, false);
            m_oCrateGroup.AddHook(&rStack);
        }
        m_bStarted = m_bStarted && LoadBeacons();
    }
    // Every stack free, every crate beacon free and full again; false when
    // the release let the crates' group or component go.
    [[nodiscard]] bool ResetCrates()
    {
        if (!m_oCrates.ReleaseAll())
            return false;
        m_oCrates.RefillBeacons(s_uPoolBenchCrateKind, 0);
        return true;
    }
    std::vector<KV3d> PlacedStacks() const
    {
        std::vector<KV3d> v;
        for (const CKHkCrate& r : m_aoStacks)
            if (const CSBeacon* pBeacon = r.IsPlaced() ? KCrateBeacon(r.m_u32BeaconId) : nullptr)
                v.push_back(KCrateBeaconPosition(*pBeacon));
        return v;
    }
    ~SPoolBenchWorld()
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetGameManager(nullptr);
        pPages->SetBeaconService(nullptr);
        pPages->SetLevel(nullptr);
        m_oLevel.m_iReleasing = 0;
        for (CKBeaconKluster* p : m_vKlusters)
        {
            p->Clear();
            oGetLegacyFactory()->Destroy(p);
        }
        m_oLevel.m_iReleasing = -2;
        if (m_pBeacons)
            oGetLegacyFactory()->Destroy(m_pBeacons);
        for (CSGBranch& rNode : m_aoStackNodes)
            rNode.DetachAllChildren();
        m_vBonuses.clear();
        m_vNodes.clear();
        m_pLeaderNode.reset();
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    bool LoadBeacons()
    {
        m_pBeacons = dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId));
        if (!m_pBeacons)
            return false;
        oGetLegacyYellowPages()->SetBeaconService(m_pBeacons);
        const int iKlusters = s_iPoolBenchKlusters;
        m_oReader.m_vObjects = {&m_oPool, m_pBeacons};
        // The crate component follows the klusters.
        const std::uint32_t uCrates = 0x102 + std::uint32_t(iKlusters);
        std::vector<oSLegacyBeaconKlusterRecord> vKlusters;
        oSLegacyBeaconServiceRecord oService;
        oService.m_vKinds = {{0, s_uPoolBenchKind, 1, 0x100}, {1, s_uPoolBenchCrateKind, 1, uCrates}};
        oService.m_vSectors.resize(1);
        std::uint16_t uOffset = 0;
        for (int k = 0; k < iKlusters; ++k)
        {
            m_vKlusters.push_back(dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId)));
            m_oReader.m_vObjects.push_back(m_vKlusters.back());
            const int kx = k % s_iPoolBenchKlusterColumns, kz = k / s_iPoolBenchKlusterColumns;
            std::vector<oSLegacyBeacon> vBeacons;
            for (int z = 0; z < s_iPoolBenchKluster; ++z)
                for (int x = 0; x < s_iPoolBenchKluster; ++x)
                {
                    const KV3d v = PoolBenchBeacon(kx * s_iPoolBenchKluster + x, kz * s_iPoolBenchKluster + z);
                    vBeacons.push_back({{std::int16_t(v.x * 10.0f), 0, std::int16_t(v.z * 10.0f)}, 0});
                    m_vPoints.push_back(v);
                }
            oSLegacyBeaconSetRecord oSet;
            oSet.m_uCount = std::uint32_t(vBeacons.size());
            oSet.m_uStateBits = 3;
            oSet.m_uKluster = std::uint32_t(k);
            oSet.m_uBitOffset = uOffset;
            uOffset = std::uint16_t(uOffset + 3 * vBeacons.size());
            oSet.m_uOwner = 0x100;
            oSet.m_vData = oLegacyBeaconRecords(vBeacons);
            // One crate each (template word 1).
            std::vector<oSLegacyBeacon> vCrates;
            for (int i = 0; i < s_iPoolBenchKlusterCrates; ++i)
            {
                const KV3d v = PoolBenchCrateBeacon(kx, kz, i);
                vCrates.push_back({{std::int16_t(v.x * 10.0f), 0, std::int16_t(v.z * 10.0f)}, 1});
            }
            oSLegacyBeaconSetRecord oCrateSet;
            oCrateSet.m_uCount = std::uint32_t(vCrates.size());
            oCrateSet.m_uStateBits = 7;
            oCrateSet.m_uKluster = std::uint32_t(k);
            oCrateSet.m_uKindSlot = 1;
            oCrateSet.m_uBitOffset = uOffset;
            uOffset = std::uint16_t(uOffset + 7 * vCrates.size());
            oCrateSet.m_uOwner = uCrates;
            oCrateSet.m_vData = oLegacyBeaconRecords(vCrates);
            oSLegacyBeaconKlusterRecord oKluster;
            const KV3d vCentre = PoolBenchKlusterCentre(kx, kz);
            oKluster.m_afCentre = {vCentre.x, 0.0f, vCentre.z};
            oKluster.m_fRadius = 8.0f;
            oKluster.m_uNext = k + 1 < iKlusters ? 0x102 + std::uint32_t(k) + 1 : oLegacyNoRef;
            oKluster.m_vSlots = {oSet, oCrateSet};
            vKlusters.push_back(oKluster);
            oService.m_vSectors[0].m_vKlusters.push_back(0x102 + std::uint32_t(k));
        }
        m_oReader.m_vObjects.push_back(&m_oCrates);
        oLegacyBeaconSizeSector(oService.m_vSectors[0], vKlusters);
        oService.m_vSectors[0].m_uBitCount = uOffset;
        if (!PoolBenchLoad(m_pBeacons, oLegacyBeaconServiceData(oService), &m_oReader))
            return false;
        m_oLevel.m_iLoading = 0;
        for (std::size_t k = 0; k < vKlusters.size(); ++k)
            if (!m_vKlusters[k] || !PoolBenchLoad(m_vKlusters[k], oLegacyBeaconKlusterData(vKlusters[k]), &m_oReader))
                return false;
        m_oLevel.m_iLoading = -2;
        m_oLevel.m_vSectors[0].m_pFirstBeacon = m_vKlusters.front();
        return ResetCrates();
    }
    void MoveLeader(const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(m_pLeaderNode.get(), {a_rAt.x, a_rAt.y, a_rAt.z});
        GfxFrameGetWorldMatrix(m_pLeaderNode->GetFrame());
    }

    bool m_bStarted = false;
    KLevelSectorTable m_oLevel;
    KPoolBenchManager m_oManager;
    CKGrpTrio m_oTrio;
    KPoolBenchLeader m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
    CKGrpBonus m_oGroup;
    CKGrpBonusPool m_oPool;
    CKBonusCpnt m_oCpnt;
    std::vector<std::unique_ptr<CSGLeaf>> m_vNodes;
    std::vector<std::unique_ptr<CKHkBasicBonus>> m_vBonuses;
    KPoolBenchReader m_oReader;
    CKSrvBeacon* m_pBeacons = nullptr;
    std::vector<CKBeaconKluster*> m_vKlusters;
    std::vector<KV3d> m_vPoints;
    CKCrateCpnt m_oCrates;
    CKGrpCrate m_oCrateGroup;
    CKHkCrate m_aoStacks[s_iPoolBenchStacks];
    CKHkMecaLife m_aoStackLives[s_iPoolBenchStacks];
    CSGBranch m_aoStackNodes[s_iPoolBenchStacks];
    CDynamicGround m_aoStackGrounds[s_iPoolBenchStacks];
};

void BM_LegacyBonusPoolFrames(benchmark::State& a_rState)
{
    SPoolBenchWorld oWorld;
    if (!oWorld.m_bStarted)
    {
        a_rState.SkipWithError("the legacy bonus world did not start");
        return;
    }
    KPoolBenchTime oTime;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        oWorld.m_oPool.RestoreBeacons(0);
        oWorld.m_oPool.OnLifeStart();
        const bool bReset = oWorld.ResetCrates();
        a_rState.ResumeTiming();
        if (!bReset)
        {
            a_rState.SkipWithError("the crates' release let their group go");
            return;
        }
        for (int iFrame = 0; iFrame < s_iPoolBenchFrames; ++iFrame)
        {
            oWorld.MoveLeader(PoolBenchLeader(iFrame));
            oTime.Update();
            oWorld.m_oPool.Update(&oTime);
            if (!oWorld.m_oCrates.UpdatePlacement(s_uPoolBenchCrateKind, &oTime))
            {
                a_rState.SkipWithError("a placing let the crates' group go");
                return;
            }
        }
        benchmark::DoNotOptimize(oWorld.m_oPool.m_pFree);
    }
    // The beacons taken in the last run (the same questions as the peer's).
    std::vector<KV3d> vTaken;
    for (CKBeaconKluster* pKluster : oWorld.m_vKlusters)
        if (const CSBeaconSet* pSet = pKluster->GetSet(0))
        {
            CSBeaconHandle oHandle;
            pSet->BeginIteration(oHandle);
            for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
            {
                std::uint8_t* pData = nullptr;
                std::uint32_t uState = 0;
                oWorld.m_pBeacons->NextBeaconInSet(pSet, oHandle, &pData, &uState);
                CSBeacon oBeacon;
                std::memcpy(&oBeacon, pData, sizeof(oBeacon));
                if (uState & 1u)
                    vTaken.push_back({oBeacon.m_aiPosition[0] * CSBeacon::PositionUnit, 0.0f,
                                      oBeacon.m_aiPosition[2] * CSBeacon::PositionUnit});
            }
        }
    PoolBenchTaken(a_rState, vTaken, oWorld.PlacedStacks());
}
BENCHMARK(BM_LegacyBonusPoolFrames)->Unit(benchmark::kMillisecond);

struct SPoolBenchCloud
{
    std::vector<KV3d> m_vPoints;
    std::size_t kdtree_get_point_count() const { return m_vPoints.size(); }
    float kdtree_get_pt(std::size_t a_uIndex, std::size_t a_uDim) const
    {
        const KV3d& r = m_vPoints[a_uIndex];
        return a_uDim == 0 ? r.x : a_uDim == 1 ? r.y : r.z;
    }
    template<class TBox>
    bool kdtree_get_bbox(TBox&) const
    {
        return false;
    }
};
using KPoolBenchTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, SPoolBenchCloud>, SPoolBenchCloud, 3, std::uint32_t>;
using KPoolBenchKlusterTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L1_Adaptor<float, SPoolBenchCloud>, SPoolBenchCloud, 3, std::uint32_t>;

void BM_NanoflannBonusReach(benchmark::State& a_rState)
{
    // The coin beacons and the crate beacons kluster by kluster, in the
    // legacy side's beacon order; the kluster centres.
    SPoolBenchCloud oCoins, oCentres;
    std::vector<KV3d> vCrates;
    for (int k = 0; k < s_iPoolBenchKlusters; ++k)
    {
        const int kx = k % s_iPoolBenchKlusterColumns, kz = k / s_iPoolBenchKlusterColumns;
        for (int z = 0; z < s_iPoolBenchKluster; ++z)
            for (int x = 0; x < s_iPoolBenchKluster; ++x)
                oCoins.m_vPoints.push_back(PoolBenchBeacon(kx * s_iPoolBenchKluster + x, kz * s_iPoolBenchKluster + z));
        for (int i = 0; i < s_iPoolBenchKlusterCrates; ++i)
            vCrates.push_back(PoolBenchCrateBeacon(kx, kz, i));
        oCentres.m_vPoints.push_back(PoolBenchKlusterCentre(kx, kz));
    }
    KPoolBenchTree oTree(3, oCoins, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    oTree.buildIndex();
    KPoolBenchKlusterTree oKlusterTree(3, oCentres, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    oKlusterTree.buildIndex();
    const int iPerKluster = s_iPoolBenchKluster * s_iPoolBenchKluster;
    std::vector<std::uint8_t> vTaken(oCoins.m_vPoints.size()), vInReach(oCoins.m_vPoints.size());
    std::vector<std::uint8_t> vOccupied(vCrates.size());
    std::vector<std::int32_t> vStackBeacon(s_iPoolBenchStacks, -1);
    std::vector<std::pair<std::uint32_t, float>> vOrder, vReach;
    nanoflann::SearchParams oSorted;
    oSorted.sorted = true;
    // Every kluster centre is within this sum of axis distances of the
    // origin.
    const float fEvery = float(s_iPoolBenchColumns + s_iPoolBenchRows);
    // The bonuses' transforms: world matrices under the level's root, and
    // whether each is shown.
    const glm::mat4 mRoot = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.5f, 0.0f));
    std::vector<glm::mat4> vWorld(s_iPoolBenchBonuses, glm::mat4(1.0f));
    std::vector<std::uint8_t> vShown(s_iPoolBenchBonuses);
    std::vector<std::uint32_t> vPlaced(s_iPoolBenchBonuses);
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        std::fill(vTaken.begin(), vTaken.end(), 0);
        std::fill(vOccupied.begin(), vOccupied.end(), 0);
        std::fill(vStackBeacon.begin(), vStackBeacon.end(), -1);
        a_rState.ResumeTiming();
        for (int iFrame = 0; iFrame < s_iPoolBenchFrames; ++iFrame)
        {
            const KV3d vLeader = PoolBenchLeader(iFrame);
            const float afOrigin[3] = {0.0f, 0.0f, 0.0f};
            oKlusterTree.radiusSearch(afOrigin, fEvery, vOrder, oSorted);
            // Among equal distances the later kluster first.
            std::sort(vOrder.begin(), vOrder.end(), [](const auto& a, const auto& b) {
                return a.second != b.second ? a.second < b.second : a.first > b.first;
            });
            const float afLeader[3] = {vLeader.x, vLeader.y, vLeader.z};
            oTree.radiusSearch(afLeader, s_fPoolBenchReach, vReach, nanoflann::SearchParams());
            for (const auto& q : vReach)
                vInReach[q.first] = 1;
            int iPlaced = 0;
            for (const auto& rKluster : vOrder)
            {
                const std::uint32_t uFirst = rKluster.first * std::uint32_t(iPerKluster);
                for (std::uint32_t i = uFirst; i < uFirst + std::uint32_t(iPerKluster) && iPlaced < s_iPoolBenchBonuses; ++i)
                {
                    if (vTaken[i])
                        continue;
                    vPlaced[std::size_t(iPlaced++)] = i;
                    vTaken[i] = vInReach[i];
                }
            }
            // Every bonus moved to its beacon with the shared spin, scale and
            // bob, its world matrix updated; the rest hidden.
            const float fSpin = float(iFrame) * 0.05f;
            const float fBob = 0.25f * std::sin(2.0f * fSpin);
            const glm::mat4 mShared = glm::scale(glm::rotate(glm::mat4(1.0f), fSpin, glm::vec3(0.0f, 1.0f, 0.0f)),
                                                 glm::vec3(1.0f + 0.1f * std::sin(fSpin)));
            for (int b = 0; b < s_iPoolBenchBonuses; ++b)
            {
                vShown[std::size_t(b)] = b < iPlaced;
                if (b >= iPlaced)
                    continue;
                const KV3d& rAt = oCoins.m_vPoints[vPlaced[std::size_t(b)]];
                glm::mat4 mLocal = mShared;
                mLocal[3] = glm::vec4(rAt.x, rAt.y + fBob, rAt.z, 1.0f);
                vWorld[std::size_t(b)] = mRoot * mLocal;
            }
            benchmark::DoNotOptimize(vWorld.data());
            benchmark::DoNotOptimize(vShown.data());
            for (const auto& q : vReach)
                vInReach[q.first] = 0;
            // The crates: a free stack on each free beacon, in the same order.
            bool bNoStack = false;
            for (const auto& rKluster : vOrder)
            {
                const std::uint32_t uFirst = rKluster.first * std::uint32_t(s_iPoolBenchKlusterCrates);
                for (std::uint32_t i = uFirst; i < uFirst + std::uint32_t(s_iPoolBenchKlusterCrates) && !bNoStack; ++i)
                {
                    if (vOccupied[i])
                        continue;
                    auto it = std::find(vStackBeacon.begin(), vStackBeacon.end(), -1);
                    if (it == vStackBeacon.end())
                    {
                        bNoStack = true;
                        break;
                    }
                    *it = std::int32_t(i);
                    vOccupied[i] = 1;
                }
            }
        }
        benchmark::DoNotOptimize(vTaken.data());
    }
    std::vector<KV3d> vTakenPoints;
    for (std::size_t i = 0; i < vTaken.size(); ++i)
        if (vTaken[i])
            vTakenPoints.push_back(oCoins.m_vPoints[i]);
    std::vector<KV3d> vStackPoints;
    for (std::int32_t iBeacon : vStackBeacon)
        if (iBeacon >= 0)
            vStackPoints.push_back(vCrates[std::size_t(iBeacon)]);
    PoolBenchTaken(a_rState, vTakenPoints, vStackPoints);
}
BENCHMARK(BM_NanoflannBonusReach)->Unit(benchmark::kMillisecond);
} // namespace
