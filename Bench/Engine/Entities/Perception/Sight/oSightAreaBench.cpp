// pair: BM_SightAreaRebuild500Segments | BM_CgalTriangularExpansionVisibility500Segments | <= 2 -- 1.50-1.53x (2.2x before rays stopped past their nearest wall): the casts (CastToward 24%), binning the segments (20%), the bins' angles (atanf 19%, atan2f 5%) and the two sorts (6%)
// pair: BM_SightAreaRebuildInTree500Segments | BM_CgalTriangularExpansionVisibility500Segments | report -- about 11x: the rays walk the segments through the quad tree's traverser (OnSegment 46%, VisitCell 24%, VisitSubtree 13%) instead of the angle bins
// A line-of-sight area on an entity rebuilt from its viewpoint among 500
// occluder segments (range 50: every segment is in range), once with its
// side rays met against the collected segments and once cast through the
// occluder tree; beside it CGAL's triangular expansion computes the
// visibility polygon of the same point among the same segments inside the
// square of half-size 50 (its arrangement and triangulation built once
// beforehand, as the occluder tree is).
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Perception/oC2dEdgeMesh.h"
#include "Engine/Entities/Perception/oCEntityCpntLineOfSight.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <benchmark/benchmark.h>

#include <CGAL/Arr_naive_point_location.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Triangular_expansion_visibility_2.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t kuSightSegments = 500;
constexpr float kfSightRange = 50.0f;

// 500 segments of length 1 to 4 in the square of half-size 45, none
// within 2 of the viewpoint (the origin).
struct oSSightLayout
{
    std::vector<float> m_vfX0, m_vfZ0, m_vfX1, m_vfZ1;
    oSSightLayout()
    {
        std::mt19937 oRng(11);
        std::uniform_real_distribution<float> oPos(-45.0f, 45.0f), oLength(1.0f, 4.0f), oAngle(0.0f, 6.2831853f);
        while (m_vfX0.size() < kuSightSegments)
        {
            const float x = oPos(oRng), z = oPos(oRng), l = oLength(oRng), a = oAngle(oRng);
            const float x1 = x + l * std::cos(a), z1 = z + l * std::sin(a);
            if (x * x + z * z < 16.0f || x1 * x1 + z1 * z1 < 16.0f)
                continue;
            m_vfX0.push_back(x);
            m_vfZ0.push_back(z);
            m_vfX1.push_back(x1);
            m_vfZ1.push_back(z1);
        }
    }
};

void SightAreaRebuild(benchmark::State& a_rState, bool a_bInTree)
{
    static const bool s_bHooks = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bHooks;
    const oSSightLayout oLayout;
    oIGameScene oScene;
    oCEntitySceneContext oEntities;
    oCLosSceneContext oLos;
    oScene.AddContext(&oEntities);
    oScene.AddContext(&oLos);
    oEntities.OnSceneStarting();
    oC2dEdgeMesh oMesh;
    for (std::uint32_t i = 0; i < kuSightSegments; ++i)
    {
        oMesh.m_vVertices.Add(oCVec2(oLayout.m_vfX0[i], oLayout.m_vfZ0[i]));
        oMesh.m_vVertices.Add(oCVec2(oLayout.m_vfX1[i], oLayout.m_vfZ1[i]));
        oMesh.m_vEdges.Add(oS2dEdge{2 * i, 2 * i + 1});
    }
    oSLosOccluderShape oShape;
    oShape.SetMesh(&oMesh);
    oShape.Register(&oLos.GetTree());
    oShape.Update();
    for (int i = 0; i < 16; ++i)
        oLos.GetTree().Rebalance();

    oCEntitySettings oTemplate;
    auto* pSettings = static_cast<oCEntityCpntLineOfSightSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntLineOfSightSettings::GetStaticMetaClass()));
    if (pSettings == nullptr)
        a_rState.SkipWithError("the sight was not added"); // the scene is still undone below
    else
    {
        pSettings->SetUniqueName(oCString("Sight"));
        pSettings->m_oRadius.m_oDefaultValue.SetFloat(kfSightRange);
        pSettings->m_bCastInTree = a_bInTree;
    }
    oTemplate.Register();
    oTemplate.LateRegister();
    if (pSettings != nullptr)
    {
        oCEntity oEye(&oTemplate);
        oEye.m_pSceneContext = &oEntities;
        oEye.Spawn(nullptr);
        auto* pSight = oEye.FindCpnt<oCEntityCpntLineOfSight>();
        pSight->RequestActivate();
        float fSum = 0.0f;
        for (auto _ : a_rState)
        {
            pSight->Rebuild();
            fSum += float(pSight->GetAreaPoints().Count());
        }
        benchmark::DoNotOptimize(fSum);
        a_rState.counters["points"] = float(pSight->GetAreaPoints().Count());
        pSight->RequestDeactivate();
        oEye.Despawn();
    }
    oTemplate.Unregister();
    oShape.Unregister();
    oEntities.OnSceneStopping();
    oEntities.OnSceneStopped();
    oScene.RemoveContext(&oLos);
    oScene.RemoveContext(&oEntities);
}

void BM_SightAreaRebuild500Segments(benchmark::State& a_rState)
{
    SightAreaRebuild(a_rState, false);
}
BENCHMARK(BM_SightAreaRebuild500Segments)->Unit(benchmark::kMicrosecond);

void BM_SightAreaRebuildInTree500Segments(benchmark::State& a_rState)
{
    SightAreaRebuild(a_rState, true);
}
BENCHMARK(BM_SightAreaRebuildInTree500Segments)->Unit(benchmark::kMicrosecond);

using oCgalKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using oCgalPoint = oCgalKernel::Point_2;
using oCgalSegment = oCgalKernel::Segment_2;
using oCgalArrangement = CGAL::Arrangement_2<CGAL::Arr_segment_traits_2<oCgalKernel>>;
using oCgalVisibility = CGAL::Triangular_expansion_visibility_2<oCgalArrangement>;

void BM_CgalTriangularExpansionVisibility500Segments(benchmark::State& a_rState)
{
    const oSSightLayout oLayout;
    std::vector<oCgalSegment> vSegments;
    for (std::uint32_t i = 0; i < kuSightSegments; ++i)
        vSegments.emplace_back(oCgalPoint(oLayout.m_vfX0[i], oLayout.m_vfZ0[i]),
                               oCgalPoint(oLayout.m_vfX1[i], oLayout.m_vfZ1[i]));
    const double r = kfSightRange;
    vSegments.emplace_back(oCgalPoint(-r, -r), oCgalPoint(r, -r));
    vSegments.emplace_back(oCgalPoint(r, -r), oCgalPoint(r, r));
    vSegments.emplace_back(oCgalPoint(r, r), oCgalPoint(-r, r));
    vSegments.emplace_back(oCgalPoint(-r, r), oCgalPoint(-r, -r));
    oCgalArrangement oEnvironment;
    CGAL::insert(oEnvironment, vSegments.begin(), vSegments.end());
    const oCgalPoint oViewpoint(0.0, 0.0);
    CGAL::Arr_naive_point_location<oCgalArrangement> oLocation(oEnvironment);
    const auto oFound = oLocation.locate(oViewpoint);
    const auto* pFace = boost::get<oCgalArrangement::Face_const_handle>(&oFound);
    if (pFace == nullptr)
    {
        a_rState.SkipWithError("the viewpoint is not inside a face");
        return;
    }
    oCgalVisibility oVisibility(oEnvironment);
    oCgalArrangement oRegion;
    oVisibility.compute_visibility(oViewpoint, *pFace, oRegion);
    std::size_t uSum = 0;
    for (auto _ : a_rState)
    {
        oRegion.clear();
        oVisibility.compute_visibility(oViewpoint, *pFace, oRegion);
        uSum += oRegion.number_of_vertices();
    }
    benchmark::DoNotOptimize(uSum);
    a_rState.counters["points"] = double(oRegion.number_of_vertices());
}
BENCHMARK(BM_CgalTriangularExpansionVisibility500Segments)->Unit(benchmark::kMicrosecond);
} // namespace
