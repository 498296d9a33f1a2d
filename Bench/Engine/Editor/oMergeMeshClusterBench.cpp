// pair: BM_MergeMeshClusters20000Items | BM_DlibKMeans20000Items | <= 2.0
// The merge-mesh clustering of 20,000 items (greedy seeding within a radius
// and a vertex limit, then k-means passes) beside dlib's
// find_clusters_using_kmeans on the same points, started from the same
// seed centres (as many as the seeding made), with the same pass cap.
#include "Engine/Editor/oMergeMeshClusters.h"

#include <benchmark/benchmark.h>

#include <dlib/clustering.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t g_uItems = 20000;
constexpr std::uint32_t g_uPasses = 10;

std::vector<oSMergeItem> MakeItems()
{
    std::mt19937 oRandom(7);
    std::uniform_real_distribution<float> oArea(0.0f, 1000.0f);
    std::uniform_int_distribution<std::uint32_t> oVertices(20, 400);
    std::vector<oSMergeItem> vItems(g_uItems);
    for (oSMergeItem& rItem : vItems)
    {
        rItem.m_afPosition[0] = rItem.m_afObjectPosition[0] = oArea(oRandom);
        rItem.m_afPosition[1] = rItem.m_afObjectPosition[1] = 0.0f;
        rItem.m_afPosition[2] = rItem.m_afObjectPosition[2] = oArea(oRandom);
        rItem.m_uVertexCount = oVertices(oRandom);
    }
    return vItems;
}

oSMergeClusterSettings Settings()
{
    oSMergeClusterSettings oSettings;
    oSettings.m_uMaxVertexCluster = 30000;
    oSettings.m_fRadiusMaxCluster = 50.0f;
    oSettings.m_fMinKMeanMovement = 0.0f;
    oSettings.m_uMaxKMeanIteration = g_uPasses;
    return oSettings;
}

void BM_MergeMeshClusters20000Items(benchmark::State& a_rState)
{
    const std::vector<oSMergeItem> vSource = MakeItems();
    std::vector<oSMergeCluster> vClusters;
    for (auto _ : a_rState)
    {
        std::vector<oSMergeItem> vItems = vSource;
        benchmark::DoNotOptimize(oClusterMergeItems(vItems, vClusters, Settings()));
    }
    a_rState.counters["clusters"] = double(vClusters.size());
}
BENCHMARK(BM_MergeMeshClusters20000Items)->Unit(benchmark::kMillisecond);

void BM_DlibKMeans20000Items(benchmark::State& a_rState)
{
    using oSample = dlib::matrix<double, 3, 1>;
    std::vector<oSMergeItem> vItems = MakeItems();
    std::vector<oSample> vSamples(vItems.size());
    for (std::size_t i = 0; i < vItems.size(); ++i)
        vSamples[i] = oSample{vItems[i].m_afPosition[0], vItems[i].m_afPosition[1], vItems[i].m_afPosition[2]};
    // The same number of centres as the merge clustering seeds, at its seeds.
    std::vector<oSMergeCluster> vSeeds;
    oSMergeClusterSettings oSeedOnly = Settings();
    oSeedOnly.m_uMaxKMeanIteration = 1;
    oClusterMergeItems(vItems, vSeeds, oSeedOnly);
    std::vector<oSample> vStart;
    for (const oSMergeCluster& rCluster : vSeeds)
        if (!rCluster.m_vuMembers.empty())
            vStart.push_back(oSample{rCluster.m_afCentre[0], rCluster.m_afCentre[1], rCluster.m_afCentre[2]});
    for (auto _ : a_rState)
    {
        std::vector<oSample> vCentres = vStart;
        dlib::find_clusters_using_kmeans(vSamples, vCentres, g_uPasses);
        benchmark::DoNotOptimize(vCentres.data());
    }
    a_rState.counters["clusters"] = double(vStart.size());
}
BENCHMARK(BM_DlibKMeans20000Items)->Unit(benchmark::kMillisecond);
} // namespace
