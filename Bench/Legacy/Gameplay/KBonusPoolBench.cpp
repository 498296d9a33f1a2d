// 1,000 frames of a bonus pool of 64 over 2,000 coin beacons (a 50 x 40
// grid one unit apart in 20 klusters of 10 x 10, one sector): each frame
// the pool frees its beacon bonuses, places its free ones again on the
// untaken beacons of the nearest klusters first (the camera point is the
// origin), and the leader, walking a circle of radius 5 about the origin,
// attracts every placed or moving bonus within reach (squared distance 2);
// a collected bonus's beacon stays taken. Beside it, nanoflann answers the
// same within-reach questions by radius queries on a k-d tree of the
// beacons: the untaken beacons nearest the origin (the 64 placed) and those
// of them within reach of the leader, whose beacons are then taken. Every
// beacon is untaken again before each run of 1,000 frames. The crate
// stacks of the benchmark are not in it (they are not built yet).
// pair: BM_LegacyBonusPoolFrames | BM_NanoflannBonusReach | <= 1.5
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
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyBonusRecords.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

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
        m_oTrio.m_apHeroes[0] = &m_oLeader;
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
        m_bStarted = m_bStarted && LoadBeacons();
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
        const int iKlusters = (s_iPoolBenchColumns / s_iPoolBenchKluster) * (s_iPoolBenchRows / s_iPoolBenchKluster);
        m_oReader.m_vObjects = {&m_oPool, m_pBeacons};
        std::vector<oSLegacyBeaconKlusterRecord> vKlusters;
        oSLegacyBeaconServiceRecord oService;
        oService.m_vKinds = {{0, s_uPoolBenchKind, 1, 0x100}};
        oService.m_vSectors.resize(1);
        std::uint16_t uOffset = 0;
        for (int k = 0; k < iKlusters; ++k)
        {
            m_vKlusters.push_back(dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId)));
            m_oReader.m_vObjects.push_back(m_vKlusters.back());
            const int kx = k % (s_iPoolBenchColumns / s_iPoolBenchKluster), kz = k / (s_iPoolBenchColumns / s_iPoolBenchKluster);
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
            oSLegacyBeaconKlusterRecord oKluster;
            const KV3d vCentre = PoolBenchBeacon(kx * s_iPoolBenchKluster + 5, kz * s_iPoolBenchKluster + 5);
            oKluster.m_afCentre = {vCentre.x, 0.0f, vCentre.z};
            oKluster.m_fRadius = 8.0f;
            oKluster.m_uNext = k + 1 < iKlusters ? 0x102 + std::uint32_t(k) + 1 : oLegacyNoRef;
            oKluster.m_vSlots = {oSet};
            vKlusters.push_back(oKluster);
            oService.m_vSectors[0].m_vKlusters.push_back(0x102 + std::uint32_t(k));
        }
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
        return true;
    }
    void MoveLeader(const KV3d& a_rAt)
    {
        m_oTrio.m_vLeaderPosition = a_rAt;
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
        a_rState.ResumeTiming();
        for (int iFrame = 0; iFrame < s_iPoolBenchFrames; ++iFrame)
        {
            oWorld.MoveLeader(PoolBenchLeader(iFrame));
            oTime.Update();
            oWorld.m_oPool.Update(&oTime);
        }
        benchmark::DoNotOptimize(oWorld.m_oPool.m_pFree);
    }
    // The beacons taken in the last run (the same questions as the peer's).
    int iTaken = 0;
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
                iTaken += int(uState & 1u);
            }
        }
    a_rState.counters["taken"] = double(iTaken);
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

void BM_NanoflannBonusReach(benchmark::State& a_rState)
{
    SPoolBenchCloud oCloud;
    for (int z = 0; z < s_iPoolBenchRows; ++z)
        for (int x = 0; x < s_iPoolBenchColumns; ++x)
            oCloud.m_vPoints.push_back(PoolBenchBeacon(x, z));
    KPoolBenchTree oTree(3, oCloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    oTree.buildIndex();
    std::vector<std::uint8_t> vTaken(oCloud.m_vPoints.size());
    std::vector<std::pair<std::uint32_t, float>> vNear, vReach;
    nanoflann::SearchParams oSorted;
    oSorted.sorted = true;
    // The placing radius holds the 64 nearest beacons with room for those
    // taken.
    const float fPlace = 10.0f * 10.0f;
    std::int64_t iTaken = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        std::fill(vTaken.begin(), vTaken.end(), 0);
        iTaken = 0;
        a_rState.ResumeTiming();
        for (int iFrame = 0; iFrame < s_iPoolBenchFrames; ++iFrame)
        {
            const KV3d vLeader = PoolBenchLeader(iFrame);
            const float afOrigin[3] = {0.0f, 0.0f, 0.0f};
            oTree.radiusSearch(afOrigin, fPlace, vNear, oSorted);
            const float afLeader[3] = {vLeader.x, vLeader.y, vLeader.z};
            oTree.radiusSearch(afLeader, s_fPoolBenchReach, vReach, nanoflann::SearchParams());
            int iPlaced = 0;
            for (const auto& r : vNear)
            {
                if (vTaken[r.first])
                    continue;
                if (++iPlaced > s_iPoolBenchBonuses)
                    break;
                for (const auto& q : vReach)
                    if (q.first == r.first)
                    {
                        vTaken[r.first] = 1;
                        ++iTaken;
                    }
            }
        }
    }
    a_rState.counters["taken"] = double(iTaken);
}
BENCHMARK(BM_NanoflannBonusReach)->Unit(benchmark::kMillisecond);
} // namespace
