// Any-hit segment queries of the light-map octree against Embree's occlusion
// query on the same 100,000 triangles and the same segments.
// pair: BM_LmOctreeAnyHit | BM_EmbreeOccluded | <= 20 -- 59.7-60.3x (59.6..60.7, loads 7-23; 5.7-6.0 us against 0.094; earlier 59.9-60.2x at loads 4 and 8-12): oLmScanLeaf8 is 95% of ours, IsBlocked 2%, Intersect 1%; the tree's shape fixes it: the split rule (a child splits only when its triangles' union box is more than four times its own diagonal) stops the tree at two levels, 8 leaves of about 12,500 triangles here, a leaf's triangles are tested in order to the first hit and a miss leaves the hit point of the last plane crossed, so each leaf the segment reaches has every plane tested (200 KB a leaf, about 2,500 blocks of eight planes a query); the plane test is bound by its arithmetic, not by the cache: the same eight-lane test alone takes 1.46 ns a block over 200 KB and 1.6-1.8 ns over 1.6-3.2 MB (one pinned core, load 9), so fewer bytes a plane cannot close it; cells inside a leaf (the first hit among the triangles whose boxes the segment's box reaches, the miss's last plane found scanning back from the leaf's end) would give the same answers only if no triangle outside them can accept: with the plane test's floats at these coordinates (sums near 100 rounded to about 1e-5, the size of its bounds) a grazing segment can take g / b well above 1 and write and accept a hit point beyond its own box, so the cells would need those triangles found by their normals as well (not started); tried: a prefetch of the planes 16 blocks ahead (61.4-62.6 against 60.2 in the same sitting, reverted); half-float copies of the planes looked at first, with a proven bound on their error so that a block was passed over only when none of its planes could be crossed (10.7% of the blocks went on to the exact test, 10.1% crossed): 6.7-7.0 us against 5.7-6.0 (the conversions cost more than the bytes saved; reverted)
#include "Engine/Render/Resources/Lightmap/oLmOctree.h"

#include "Kernel/Math/oRandom.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <vector>

namespace
{
constexpr int LMBENCH_TRIANGLES = 100000;
constexpr int LMBENCH_SEGMENTS = 4096;
// Scene extent and segment length: triangles of about one unit scattered in
// a 100-unit cube, segments of up to 3 units like the baker's short rays.
constexpr float LMBENCH_EXTENT = 100.0f;
constexpr float LMBENCH_SEGMENT = 3.0f;

struct SLmBenchScene
{
    std::vector<oCVec3> m_vCorners;
    std::vector<oCVec3> m_vSegments; // origin, target pairs
    oCLmOctreeOcclusionTester m_oTester;

    SLmBenchScene()
    {
        uint32_t uState = 2024;
        const auto fnRand = [&](float a_fLow, float a_fHigh) {
            return a_fLow + (a_fHigh - a_fLow) * oRandomUnitFromDraw(oRandomDraw(uState));
        };
        for (int i = 0; i < LMBENCH_TRIANGLES; ++i)
        {
            const oCVec3 v3C(fnRand(0, LMBENCH_EXTENT), fnRand(0, LMBENCH_EXTENT), fnRand(0, LMBENCH_EXTENT));
            oCVec3 av3P[3];
            for (oCVec3& rv3 : av3P)
                rv3 = v3C + oCVec3(fnRand(-1, 1), fnRand(-1, 1), fnRand(-1, 1));
            const oCVec3 v3N = oCVec3::CrossNormalized(av3P[1] - av3P[0], av3P[2] - av3P[0]);
            m_oTester.AddTriangle(av3P[0], av3P[1], av3P[2], v3N, v3N, v3N);
            m_vCorners.insert(m_vCorners.end(), {av3P[0], av3P[1], av3P[2]});
        }
        m_oTester.Build();
        for (int i = 0; i < LMBENCH_SEGMENTS; ++i)
        {
            const oCVec3 v3A(fnRand(0, LMBENCH_EXTENT), fnRand(0, LMBENCH_EXTENT), fnRand(0, LMBENCH_EXTENT));
            const oCVec3 v3D(fnRand(-1, 1), fnRand(-1, 1), fnRand(-1, 1));
            m_vSegments.push_back(v3A);
            m_vSegments.push_back(v3A + v3D * LMBENCH_SEGMENT);
        }
    }
};

SLmBenchScene& LmBenchScene()
{
    static SLmBenchScene s_oScene;
    return s_oScene;
}

void BM_LmOctreeAnyHit(benchmark::State& a_rState)
{
    SLmBenchScene& rScene = LmBenchScene();
    size_t uAt = 0;
    int64_t iHits = 0;
    for (auto _ : a_rState)
    {
        oSLmRay oRay(rScene.m_vSegments[uAt], rScene.m_vSegments[uAt + 1], 0);
        iHits += rScene.m_oTester.IsBlocked(oRay) ? 1 : 0;
        uAt = (uAt + 2) % rScene.m_vSegments.size();
    }
    benchmark::DoNotOptimize(iHits);
    a_rState.SetItemsProcessed(a_rState.iterations());
}
BENCHMARK(BM_LmOctreeAnyHit);

void BM_EmbreeOccluded(benchmark::State& a_rState)
{
    SLmBenchScene& rScene = LmBenchScene();
    RTCDevice pDevice = rtcNewDevice("threads=1");
    RTCScene pScene = rtcNewScene(pDevice);
    RTCGeometry pGeometry = rtcNewGeometry(pDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
    float* pfVertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        pGeometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), rScene.m_vCorners.size()));
    unsigned* puIndices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        pGeometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), LMBENCH_TRIANGLES));
    for (size_t i = 0; i < rScene.m_vCorners.size(); ++i)
    {
        pfVertices[i * 3 + 0] = rScene.m_vCorners[i].m_fX;
        pfVertices[i * 3 + 1] = rScene.m_vCorners[i].m_fY;
        pfVertices[i * 3 + 2] = rScene.m_vCorners[i].m_fZ;
        puIndices[i] = unsigned(i);
    }
    rtcCommitGeometry(pGeometry);
    rtcAttachGeometry(pScene, pGeometry);
    rtcReleaseGeometry(pGeometry);
    rtcCommitScene(pScene);
    RTCIntersectContext oContext;
    rtcInitIntersectContext(&oContext);
    size_t uAt = 0;
    int64_t iHits = 0;
    for (auto _ : a_rState)
    {
        const oCVec3& rv3A = rScene.m_vSegments[uAt];
        const oCVec3 v3D = rScene.m_vSegments[uAt + 1] - rv3A;
        RTCRay oRay{};
        oRay.org_x = rv3A.m_fX;
        oRay.org_y = rv3A.m_fY;
        oRay.org_z = rv3A.m_fZ;
        oRay.dir_x = v3D.m_fX;
        oRay.dir_y = v3D.m_fY;
        oRay.dir_z = v3D.m_fZ;
        oRay.tnear = 0.0f;
        oRay.tfar = 1.0f;
        oRay.mask = 0xFFFFFFFFu;
        rtcOccluded1(pScene, &oContext, &oRay);
        iHits += oRay.tfar < 0.0f ? 1 : 0;
        uAt = (uAt + 2) % rScene.m_vSegments.size();
    }
    benchmark::DoNotOptimize(iHits);
    a_rState.SetItemsProcessed(a_rState.iterations());
    rtcReleaseScene(pScene);
    rtcReleaseDevice(pDevice);
}
BENCHMARK(BM_EmbreeOccluded);
} // namespace
