// pair: BM_GpnTargetComputer5000Nodes | BM_RtreeTargetSelection5000Nodes | <= 1.5 -- 1.33x on one run: the quad tree's cell visits (VisitCell 32%, VisitSubtree 11%) and the traverser's per-node acceptance (8%) and closest test (8%)
// A target computer on a guard that jumps to 1,000 places over 5,000 GPN
// nodes of entity GPN components: its traverser component runs an
// around-position query (radius 25) and a closest query (50), the found
// nodes are scored by a distance score computer, sorted and published.
// Beside it boost::geometry's R-tree does the same selection: a within
// query of the disc's box with the same disc test, a nearest query for the
// closest node not yet found, the same score, a stable sort by score and
// the aim at the best.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oCEntityGpnDistanceScoreComputer.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace
{
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using oTcPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using oTcBox = bg::model::box<oTcPoint>;
using oTcValue = std::pair<oTcBox, uint32_t>;
using oTcTree = bgi::rtree<oTcValue, bgi::quadratic<16>>;

constexpr uint32_t kuTcNodes = 5000;
constexpr uint32_t kuTcQueries = 1000;
// Reach of the around-position query, to which the R-tree side adds each node's radius. It is
// wider than the distance at which scores end, so many found nodes score 0 and still count as
// targets.
constexpr float kfTcAround = 25.0f;
constexpr float kfTcClosest = 50.0f;
// The distance at which the score has fallen to 0; the full score of 1 is at distance 0. Both
// sides use it this way, so a node 4 away scores 0.6.
constexpr float kfTcFullScore = 10.0f;

// Nodes and query places for both sides, drawn from one fixed seed. The nodes never move here, so
// the trees are built once before the timing and only the place of the search changes.
struct oSTcLayout
{
    std::vector<float> m_vfX, m_vfZ, m_vfR, m_vfQx, m_vfQz;
    oSTcLayout()
    {
        std::mt19937 oRng(7);
        std::uniform_real_distribution<float> oPos(-500.0f, 500.0f), oRad(0.3f, 1.5f);
        for (uint32_t i = 0; i < kuTcNodes; ++i)
        {
            m_vfX.push_back(oPos(oRng));
            m_vfZ.push_back(oPos(oRng));
            m_vfR.push_back(oRad(oRng));
        }
        for (uint32_t q = 0; q < kuTcQueries; ++q)
        {
            m_vfQx.push_back(oPos(oRng));
            m_vfQz.push_back(oPos(oRng));
        }
    }
};

// Wraps a constant in a value picker by setting its default value, the form in which the settings
// below take their distances.
oCEntityCpntValuePicker TcFloat(float a_f)
{
    oCEntityCpntValuePicker o;
    o.m_oDefaultValue.SetFloat(a_f);
    return o;
}

void BM_GpnTargetComputer5000Nodes(benchmark::State& a_rState)
{
    // The meta classes the settings are made through, as the engine makes
    // them at start-up.
    static const bool s_bHooks = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bHooks;
    const oSTcLayout oLayout;
    oIGameScene oScene;
    oCEntitySceneContext oEntities;
    oCGpnSceneContext oGpn;
    oScene.AddContext(&oEntities);
    oScene.AddContext(&oGpn);
    oEntities.OnSceneStarting();
    // The components share this one settings object by pointer, so it is declared before them and
    // outlives them.
    oCEntityCpntGpnSettings oNodeSettings;
    std::vector<std::unique_ptr<oCEntityCpntGpn>> vpNodes;
    for (uint32_t i = 0; i < kuTcNodes; ++i)
    {
        vpNodes.push_back(std::make_unique<oCEntityCpntGpn>(&oNodeSettings));
        // The components belong to no entity, so the node is filled by hand: owner and owner's
        // class, position and radius. UpdateBox comes after these and before AddNode, so the node
        // enters the world with a box that fits it.
        oSGpnNode& r = vpNodes.back()->GetNode();
        r.m_pOwner = vpNodes.back().get();
        r.m_pOwnerClass = oCEntityCpntGpn::GetStaticMetaClass();
        r.m_bHasPosition = true;
        r.m_v3Position = oCVec3(oLayout.m_vfX[i], 0.0f, oLayout.m_vfZ[i]);
        r.m_bHasRadius = true;
        r.m_fRadius = oLayout.m_vfR[i];
        r.UpdateBox();
        oGpn.AddNode(0, &r);
    }
    // A pass splits each crowded leaf once: enough passes for the tree's
    // depth, as frames of a running scene would make.
    for (int i = 0; i < 16; ++i)
        oGpn.Rebalance(oSTime{});

    oCEntitySettings oTemplate;
    // The meta class passed in decides what is created, so it must name the same type as the cast.
    // A null result stays null through the cast and is caught by the check below.
    auto* pTraverser = static_cast<oCEntityCpntGpnTraverserSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntGpnTraverserSettings::GetStaticMetaClass()));
    auto* pTargets = static_cast<oCEntityCpntGpnTargetComputerSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntGpnTargetComputerSettings::GetStaticMetaClass()));
    const bool bAdded = pTraverser != nullptr && pTargets != nullptr;
    if (!bAdded)
        a_rState.SkipWithError("a component was not added"); // the scene is still undone below
    else
    {
        // This name is what the target computer's selection text below refers to; the two strings
        // must stay equal for it to find its traverser.
        pTraverser->SetUniqueName(oCString("Traverser"));
        // The around-position traverser is added before the closest one, the order in which the
        // R-tree side runs its two searches.
        auto* pAround = oTCreateSerializable<oCEntityGpnAroundPositionTraverserSettings>();
        pAround->m_oMaxRadius = TcFloat(kfTcAround);
        pTraverser->AddTraverser(pAround);
        auto* pClosest = oTCreateSerializable<oCEntityGpnClosestTraverserSettings>();
        pClosest->m_oMaxDistance = TcFloat(kfTcClosest);
        pTraverser->AddTraverser(pClosest);
        pTargets->SetUniqueName(oCString("Targets"));
        pTargets->m_oGpnTraverserCpnt.SetSelectionText(oCString("Traverser"));
        auto* pScore = oTCreateSerializable<oCEntityGpnDistanceScoreComputerSettings>();
        // Full score at distance 0 and none at 10, the same line that the R-tree side computes by
        // hand.
        pScore->m_oFullScoreDistance = TcFloat(0.0f);
        pScore->m_oZeroScoreDistance = TcFloat(kfTcFullScore);
        pTargets->AddScoreComputer(pScore);
    }
    // Registration runs even when a component is missing, so the Unregister below has its
    // counterpart on both paths. Both steps come before an entity is made from the template.
    oTemplate.Register();
    oTemplate.LateRegister();
    if (bAdded)
    {
        // The guard lives in this inner block so that it is despawned and destroyed before the
        // template is unregistered and the contexts are removed.
        oCEntity oGuard(&oTemplate);
        oGuard.m_pSceneContext = &oEntities;
        oGuard.Spawn(nullptr);
        auto* pTraverserCpnt = oGuard.FindCpnt<oCEntityCpntGpnTraverser>();
        auto* pComputer = oGuard.FindCpnt<oCEntityCpntGpnTargetComputer>();
        // The traverser is activated before the computer that draws on it, and the two are
        // deactivated in the opposite order after the loop.
        pTraverserCpnt->RequestActivate();
        pComputer->RequestActivate();
        float fSum = 0.0f;
        // Holds the result of the last Update. Once it is false the inner loop ends and pComputer
        // is not touched again, neither for its targets nor for another update.
        bool bStays = true;
        for (auto _ : a_rState)
            for (uint32_t q = 0; q < kuTcQueries && bStays; ++q)
            {
                // No listener is bound: the entity stays.
                if (!oGuard.SetPosition(oCVec3(oLayout.m_vfQx[q], 0.0f, oLayout.m_vfQz[q])))
                    __builtin_trap();
                // No receiver is bound: the computer stays.
                bStays = pComputer->Update(true);
                if (bStays)
                    fSum += pComputer->GetTargetPosition().m_fX + float(pComputer->GetTargets().GetCount());
            }
        if (!bStays)
        {
            a_rState.SkipWithError("the target computer went");
            return;
        }
        benchmark::DoNotOptimize(fSum);
        pComputer->RequestDeactivate();
        pTraverserCpnt->RequestDeactivate();
        oGuard.Despawn();
    }
    oTemplate.Unregister();
    // The nodes leave the world while both the components that hold them and the context that
    // files them still exist.
    for (auto& rp : vpNodes)
        (void)rp->GetNode().RemoveFromWorld(); // a teardown goes on
    oEntities.OnSceneStopping();
    oEntities.OnSceneStopped();
    // The contexts are removed in the reverse of the order they were added, after the scene's
    // stopping calls.
    oScene.RemoveContext(&oGpn);
    oScene.RemoveContext(&oEntities);
}
BENCHMARK(BM_GpnTargetComputer5000Nodes)->Unit(benchmark::kMillisecond);

void BM_RtreeTargetSelection5000Nodes(benchmark::State& a_rState)
{
    const oSTcLayout oLayout;
    oTcTree oTree;
    for (uint32_t i = 0; i < kuTcNodes; ++i)
    {
        // The box spans the node's whole disc, so the intersects query below also reports nodes
        // whose centre lies outside the search square but whose edge reaches in.
        const float r = oLayout.m_vfR[i];
        oTree.insert(oTcValue(oTcBox(oTcPoint(oLayout.m_vfX[i] - r, oLayout.m_vfZ[i] - r),
                                     oTcPoint(oLayout.m_vfX[i] + r, oLayout.m_vfZ[i] + r)),
                              i));
    }
    struct oSTcTarget
    {
        uint32_t m_uNode;
        float m_fScore;
    };
    // Both lists live outside the loop and are cleared per place, so they keep their capacity and
    // soon stop allocating.
    std::vector<uint32_t> vFound;
    std::vector<oSTcTarget> vTargets;
    float fSum = 0.0f;
    for (auto _ : a_rState)
        for (uint32_t q = 0; q < kuTcQueries; ++q)
        {
            const float fQx = oLayout.m_vfQx[q], fQz = oLayout.m_vfQz[q];
            vFound.clear();
            const oTcBox oBox(oTcPoint(fQx - kfTcAround, fQz - kfTcAround), oTcPoint(fQx + kfTcAround, fQz + kfTcAround));
            oTree.query(bgi::intersects(oBox), boost::make_function_output_iterator([&](const oTcValue& v) {
                            const uint32_t i = v.second;
                            const float dx = oLayout.m_vfX[i] - fQx, dz = oLayout.m_vfZ[i] - fQz;
                            // A node counts when its edge reaches the radius: with a radius of 1
                            // its centre may be up to 26 away.
                            const float R = kfTcAround + oLayout.m_vfR[i];
                            if (dx * dx + dz * dz <= R * R)
                                vFound.push_back(i);
                        }));
            // The closest node (distance less radius) not yet found, nearer
            // than the maximum.
            uint32_t uBest = UINT32_MAX;
            // Starts at the maximum and is compared with a strict less, so a node exactly 50 away
            // is not taken.
            float fBest = kfTcClosest;
            // The R-tree ranks by distance to the box, which can differ from the order by disc.
            // With radius 1, an offset of (10, 10) has its box 12.73 away and its edge 13.14,
            // while an offset of (14, 0) has 13 for both, so the box order is the wrong way round.
            // Hence eight candidates are taken and measured exactly.
            oTree.query(bgi::nearest(oTcPoint(fQx, fQz), 8) &&
                            bgi::satisfies([&](const oTcValue& v) {
                                // A linear search does because the list is short: 5,000 nodes on
                                // 1,000 by 1,000 units leave about ten in the disc. The predicate
                                // reads vFound during the query, so the closest node is appended
                                // only after it.
                                return std::find(vFound.begin(), vFound.end(), v.second) == vFound.end();
                            }),
                        boost::make_function_output_iterator([&](const oTcValue& v) {
                            const uint32_t i = v.second;
                            // Nodes whose edge lies within 25 are already in vFound and filtered
                            // out, so what this adds has its edge between 25 and 50 away.
                            const float d = std::hypot(oLayout.m_vfX[i] - fQx, oLayout.m_vfZ[i] - fQz) - oLayout.m_vfR[i];
                            if (d < fBest)
                            {
                                fBest = d;
                                uBest = i;
                            }
                        }));
            // UINT32_MAX marks that no node was near enough; the list may then stay empty.
            if (uBest != UINT32_MAX)
                vFound.push_back(uBest);
            vTargets.clear();
            for (uint32_t i : vFound)
            {
                const float d = std::hypot(oLayout.m_vfX[i] - fQx, oLayout.m_vfZ[i] - fQz);
                // Measured to the centre, without the radius. At d = 4 this is -6 / -10 = 0.6; at
                // d = 25 it is 15 / -10 = -1.5, which the next line raises to 0.
                const float s = (d - kfTcFullScore) / (0.0f - kfTcFullScore);
                vTargets.push_back({i, s <= 0.0f ? 0.0f : std::min(1.0f, s)});
            }
            // Nodes from 10 outwards tie at 0, so stability matters: ties keep the order in which
            // they were found. The closest node was appended last with score 0 and becomes the aim
            // only when the disc held nothing.
            std::stable_sort(vTargets.begin(), vTargets.end(),
                             [](const oSTcTarget& a, const oSTcTarget& b) { return a.m_fScore > b.m_fScore; });
            // With no target the place itself stands in for the aim, which also avoids reading the
            // first element of an empty list. The sum takes in the aim and the target count, as on
            // the engine side.
            fSum += (vTargets.empty() ? fQx : oLayout.m_vfX[vTargets[0].m_uNode]) + float(vTargets.size());
        }
    benchmark::DoNotOptimize(fSum);
}
BENCHMARK(BM_RtreeTargetSelection5000Nodes)->Unit(benchmark::kMillisecond);
} // namespace
