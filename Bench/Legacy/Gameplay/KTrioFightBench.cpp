// 1,000 frames of the heroes' group's fight detection over 2,000 enemies (a
// 50 x 40 grid one unit apart about the origin, every other one seizable)
// in 40 groups of 50 under one root: each frame the group's lists are
// collected again (each enemy asked its status, the horizontal distance to
// the leader within the fight radius 6, at most 49 a kind in visiting
// order, the inner radius 2 noted) and scanned for a drawn enemy within
// the trigger distance 3; the leader walks a circle of radius 5 about the
// origin.
//
// Beside it, nanoflann answers the same radius queries on a 2D tree of the
// enemies' (x, z): the answers sorted back into visiting order, split by
// kind and cut at 49 (a full list ending its group's visit, as on the
// legacy side), their distances taken, the inner radius noted and the
// same trigger scan run. Both sides list the same enemies (the counter
// "listed" says so).
// pair: BM_LegacyTrioFightLists | BM_NanoflannTrioFightLists | <= 2 -- same lists and trigger scan each frame
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iTrioBenchColumns = 50;
constexpr int s_iTrioBenchRows = 40;
constexpr int s_iTrioBenchGroups = 40;
constexpr int s_iTrioBenchFrames = 1000;
constexpr float s_fTrioBenchRadius = 6.0f;
constexpr float s_fTrioBenchInner = 2.0f;
constexpr float s_fTrioBenchTrigger = 3.0f;

float TrioBenchX(int a_i)
{
    return float(a_i % s_iTrioBenchColumns) - 0.5f * float(s_iTrioBenchColumns) + 0.25f;
}
float TrioBenchZ(int a_i)
{
    return float(a_i / s_iTrioBenchColumns) - 0.5f * float(s_iTrioBenchRows) + 0.25f;
}
KV3d TrioBenchLeader(int a_iFrame)
{
    const float a = 0.01f * float(a_iFrame);
    return {5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a)};
}

class KTrioBenchEnemy : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage != 0x4C01 || !a_pParameter)
            return 1;
        *static_cast<std::uint32_t*>(a_pParameter) = m_uStatus;
        return 0;
    }
    std::uint32_t m_uStatus = 0;
};

class KTrioBenchGroup : public IKGroup<IKHook>
{
public:
    void Clear() override {}
    int GetClassId() const override { return 250; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// The graphics library (frames for the nodes), the enemies on their nodes
// in their groups, the leader on its node.
struct STrioBenchWorld
{
    STrioBenchWorld()
    {
        int iWindow = 0;
        m_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&iWindow) && GfxEngineStart();
        if (!m_bStarted)
            return;
        const int iCount = s_iTrioBenchColumns * s_iTrioBenchRows;
        m_vEnemies = std::make_unique<KTrioBenchEnemyOnNode[]>(std::size_t(iCount));
        m_vGroups = std::make_unique<KTrioBenchGroup[]>(s_iTrioBenchGroups);
        // No enemy is drawn (the trigger scan runs over the whole lists).
        const std::uint16_t uNotDrawn = std::uint16_t(KSceneFrameCounter() + 1);
        for (int i = 0; i < iCount; ++i)
        {
            auto& r = m_vEnemies[std::size_t(i)];
            r.m_oOwnNode = std::make_unique<CSGLeaf>();
            r.m_pNode = r.m_oOwnNode.get();
            r.m_uStatus = (i % 2 == 0) ? 1u : 0u;
            SetNodeMatrixPosition(r.m_pNode, {TrioBenchX(i), 0.0f, TrioBenchZ(i)});
            GfxFrameGetWorldMatrix(r.m_pNode->GetFrame());
            r.m_pNode->m_uStamp = uNotDrawn;
        }
        const int iPerGroup = iCount / s_iTrioBenchGroups;
        for (int g = 0; g < s_iTrioBenchGroups; ++g)
        {
            KTrioBenchGroup& rGroup = m_vGroups[std::size_t(g)];
            IKHook** ppLink = &rGroup.m_pFirstHook;
            for (int i = g * iPerGroup; i < (g + 1) * iPerGroup; ++i)
            {
                *ppLink = &m_vEnemies[std::size_t(i)];
                ppLink = &m_vEnemies[std::size_t(i)].m_pNextHook;
            }
            rGroup.m_pNextGroup = g + 1 < s_iTrioBenchGroups ? &m_vGroups[std::size_t(g + 1)] : nullptr;
            rGroup.m_pParent = &m_oRoot;
        }
        m_oRoot.m_pFirstChild = &m_vGroups[0];
        m_pLeaderNode = std::make_unique<CSGLeaf>();
        m_oLeader.m_pNode = m_pLeaderNode.get();
        m_oTrio.m_apHero[0] = &m_oLeader;
        m_oTrio.m_pEnemyGroupRoot = &m_oRoot;
        m_oTrio.m_fFightRadius = s_fTrioBenchRadius;
        m_oTrio.m_fFightInnerRadius = s_fTrioBenchInner;
        m_oTrio.m_fFightTriggerDistance = s_fTrioBenchTrigger;
        m_oTrio.m_fFightEndDelay = 1.0f;
    }
    ~STrioBenchWorld()
    {
        m_oTrio.m_apHero[0] = nullptr;
        m_oTrio.m_pEnemyGroupRoot = nullptr;
        m_oLeader.m_pNode = nullptr;
        m_pLeaderNode.reset();
        for (int i = 0; m_vEnemies && i < s_iTrioBenchColumns * s_iTrioBenchRows; ++i)
        {
            m_vEnemies[std::size_t(i)].m_pNode = nullptr;
            m_vEnemies[std::size_t(i)].m_oOwnNode.reset();
        }
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    void MoveLeader(const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(m_pLeaderNode.get(), {a_rAt.x, a_rAt.y, a_rAt.z});
        GfxFrameGetWorldMatrix(m_pLeaderNode->GetFrame());
    }

    struct KTrioBenchEnemyOnNode : KTrioBenchEnemy
    {
        std::unique_ptr<CSGLeaf> m_oOwnNode;
    };

    bool m_bStarted = false;
    std::unique_ptr<KTrioBenchEnemyOnNode[]> m_vEnemies;
    std::unique_ptr<KTrioBenchGroup[]> m_vGroups;
    KTrioBenchGroup m_oRoot;
    KTrioBenchEnemy m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
    CKGrpTrio m_oTrio;
};

void BM_LegacyTrioFightLists(benchmark::State& a_rState)
{
    STrioBenchWorld oWorld;
    if (!oWorld.m_bStarted)
    {
        a_rState.SkipWithError("no graphics library");
        return;
    }
    std::int64_t iListed = 0;
    for (auto _ : a_rState)
    {
        iListed = 0;
        for (int iFrame = 0; iFrame < s_iTrioBenchFrames; ++iFrame)
        {
            oWorld.MoveLeader(TrioBenchLeader(iFrame));
            oWorld.m_oTrio.LatchFlags();
            oWorld.m_oTrio.DetectFight(0.02f * float(iFrame));
            iListed += oWorld.m_oTrio.GetNearEnemyCount();
        }
        benchmark::DoNotOptimize(iListed);
    }
    a_rState.counters["listed"] = double(iListed);
}
BENCHMARK(BM_LegacyTrioFightLists)->Unit(benchmark::kMillisecond);

struct STrioBenchCloud
{
    std::vector<float> m_vXZ;
    std::size_t kdtree_get_point_count() const { return m_vXZ.size() / 2; }
    float kdtree_get_pt(std::size_t a_uIndex, std::size_t a_uDim) const { return m_vXZ[2 * a_uIndex + a_uDim]; }
    template<class TBox>
    bool kdtree_get_bbox(TBox&) const
    {
        return false;
    }
};
using KTrioBenchTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, STrioBenchCloud>, STrioBenchCloud, 2, std::uint32_t>;

void BM_NanoflannTrioFightLists(benchmark::State& a_rState)
{
    const int iCount = s_iTrioBenchColumns * s_iTrioBenchRows;
    STrioBenchCloud oCloud;
    std::vector<std::uint32_t> vStatus(static_cast<std::size_t>(iCount));
    // No enemy is drawn, as on the legacy side.
    std::vector<std::uint16_t> vStamp(static_cast<std::size_t>(iCount), 0);
    for (int i = 0; i < iCount; ++i)
    {
        oCloud.m_vXZ.push_back(TrioBenchX(i));
        oCloud.m_vXZ.push_back(TrioBenchZ(i));
        vStatus[std::size_t(i)] = (i % 2 == 0) ? 1u : 0u;
    }
    KTrioBenchTree oTree(2, oCloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    oTree.buildIndex();
    std::vector<std::pair<std::uint32_t, float>> vFound;
    std::uint32_t auSeizable[CKGrpTrio::NearEnemies], auOther[CKGrpTrio::NearEnemies];
    float afSeizable[CKGrpTrio::NearEnemies], afOther[CKGrpTrio::NearEnemies];
    std::int64_t iListed = 0;
    const std::uint16_t uFrameMark = 1;
    std::fill(vStamp.begin(), vStamp.end(), std::uint16_t(uFrameMark + 1));
    for (auto _ : a_rState)
    {
        iListed = 0;
        for (int iFrame = 0; iFrame < s_iTrioBenchFrames; ++iFrame)
        {
            const KV3d vLeader = TrioBenchLeader(iFrame);
            const float afAt[2] = {vLeader.x, vLeader.z};
            oTree.radiusSearch(afAt, s_fTrioBenchRadius * s_fTrioBenchRadius, vFound, nanoflann::SearchParams());
            // Visiting order: the enemies' order in their groups.
            std::sort(vFound.begin(), vFound.end());
            int iSeizable = 0, iOther = 0;
            bool bClose = false;
            // A full list ends the visit of the enemy's group.
            std::uint32_t uSkippedGroup = ~0u;
            const std::uint32_t uPerGroup = std::uint32_t(iCount / s_iTrioBenchGroups);
            for (const auto& r : vFound)
            {
                // The search keeps what lies at the radius itself.
                if (!(r.second < s_fTrioBenchRadius * s_fTrioBenchRadius) || r.first / uPerGroup == uSkippedGroup)
                    continue;
                const bool bSeizable = (vStatus[r.first] & 1u) != 0;
                int& rCount = bSeizable ? iSeizable : iOther;
                if (rCount >= CKGrpTrio::NearEnemies - 1)
                {
                    uSkippedGroup = r.first / uPerGroup;
                    continue;
                }
                bClose = bClose || r.second < s_fTrioBenchInner * s_fTrioBenchInner;
                (bSeizable ? auSeizable : auOther)[rCount] = r.first;
                (bSeizable ? afSeizable : afOther)[rCount] = std::sqrt(r.second);
                ++rCount;
            }
            // The trigger scan: a drawn enemy within the trigger distance.
            bool bTrigger = false;
            for (int i = 0; i < iSeizable && !bTrigger; ++i)
                bTrigger = vStamp[auSeizable[i]] == uFrameMark && afSeizable[i] < s_fTrioBenchTrigger;
            for (int i = 0; i < iOther && !bTrigger; ++i)
                bTrigger = vStamp[auOther[i]] == uFrameMark && afOther[i] < s_fTrioBenchTrigger;
            benchmark::DoNotOptimize(bClose);
            benchmark::DoNotOptimize(bTrigger);
            iListed += iSeizable + iOther;
        }
        benchmark::DoNotOptimize(iListed);
    }
    a_rState.counters["listed"] = double(iListed);
}
BENCHMARK(BM_NanoflannTrioFightLists)->Unit(benchmark::kMillisecond);
} // namespace
