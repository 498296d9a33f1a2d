// 100,000 boxes, most of them in view, against a view frustum and 16 quad
// occluders: an occluders culler set from the view (which keeps only the
// hiding volumes that are not redundant: twelve of the quads, listed first,
// stand in the shadow of the four large ones)
// beside a loop that builds every quad's volume and tests each box against
// the frustum and every volume. Both sides rebuild their volumes each
// iteration.
// pair: BM_OccludersCuller100000Boxes | BM_EveryOccluderVolume100000Boxes | <= 0.667
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oIOccludersRenderCuller.h"
#include "Engine/Scene/oCRenderOccluder.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oPlaneSetBoxTest.h"
#include "Kernel/Math/oSPlaneSet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kiOccluderBoxes = 100000;

// The occluders a culler reads, held by the benchmark.
class oCBenchOccludersCuller : public oIOccludersRenderCuller
{
public:
    const oCTVector<oCRenderOccluder*>& GetOccluders() override { return m_vpOccluders; }
    oCTVector<oCRenderOccluder*> m_vpOccluders;
};

struct oSOccluderBenchScene
{
    oSOccluderBenchScene()
    {
        oCamera.SetPositionTarget(oCVec3(0, 2, 0), oCVec3(0, 2, -10));
        oCamera.SetFieldOfView(70.0f);
        oCamera.SetNear(0.1f);
        oCamera.SetFar(500.0f);
        oCamera.GetFrustum(oCUInt2(1280, 720), oFrustum);
        oCamera.GetWorldToViewMatrix(m4View);
        // Twelve smaller quads listed first, then the four walls in front of
        // them that hide them.
        for (int j = 0; j < 16; ++j)
        {
            const int i = (j + 4) % 16;
            auto pOccluder = std::make_unique<oCRenderOccluder>();
            const bool bWall = i < 4;
            const float fX = float(i % 4) * 24.0f - 36.0f;
            const float fZ = bWall ? -30.0f : -60.0f - float(i / 4) * 15.0f;
            pOccluder->m_v2HalfSize = bWall ? oCVec2(12.0f, 8.0f) : oCVec2(5.0f, 4.0f);
            // Each small quad stands on the line from the eye through a wall's centre.
            pOccluder->m_m4World.SetRow(3, oCVec3(fX * (fZ / -30.0f), 2.0f, fZ));
            pOccluder->m_b3World.Transform(oCBox3(oCVec3(-pOccluder->m_v2HalfSize.m_fX, -pOccluder->m_v2HalfSize.m_fY, -0.01f),
                                                  oCVec3(pOccluder->m_v2HalfSize.m_fX, pOccluder->m_v2HalfSize.m_fY, 0.01f)),
                                           pOccluder->m_m4World);
            pOccluder->m_bCameraCulling = true;
            oCuller.m_vpOccluders.Add(pOccluder.get());
            vpOccluders.push_back(std::move(pOccluder));
        }
        std::mt19937 oRandom(7);
        std::uniform_real_distribution<float> oX(-60.0f, 60.0f), oY(0.0f, 6.0f), oZ(-200.0f, -5.0f);
        for (int i = 0; i < kiOccluderBoxes; ++i)
        {
            const oCVec3 v3Centre(oX(oRandom), oY(oRandom), oZ(oRandom));
            vBoxes.emplace_back(v3Centre - oCVec3(0.5f, 0.5f, 0.5f), v3Centre + oCVec3(0.5f, 0.5f, 0.5f));
        }
    }
    oCCamera oCamera;
    oSPlaneSet oFrustum;
    oCMatrix4 m4View;
    std::vector<std::unique_ptr<oCRenderOccluder>> vpOccluders;
    oCBenchOccludersCuller oCuller;
    std::vector<oCBox3> vBoxes;
};

oSOccluderBenchScene& OccluderBenchScene()
{
    static oSOccluderBenchScene s_oScene;
    return s_oScene;
}

void BM_OccludersCuller100000Boxes(benchmark::State& a_rState)
{
    oSOccluderBenchScene& r = OccluderBenchScene();
    for (auto _ : a_rState)
    {
        r.oCuller.SetFromSource(r.m4View, r.oFrustum, r.oCamera.m_v3Position, 0.1f, 500.0f);
        int iVisible = 0;
        for (const oCBox3& rBox : r.vBoxes)
            iVisible += r.oCuller.IsBoxCulled(rBox) ? 0 : 1;
        benchmark::DoNotOptimize(iVisible);
    }
}
BENCHMARK(BM_OccludersCuller100000Boxes)->Unit(benchmark::kMillisecond);

void BM_EveryOccluderVolume100000Boxes(benchmark::State& a_rState)
{
    oSOccluderBenchScene& r = OccluderBenchScene();
    std::vector<oSPlaneSet> vVolumes;
    for (auto _ : a_rState)
    {
        vVolumes.clear();
        for (const std::unique_ptr<oCRenderOccluder>& rpOccluder : r.vpOccluders)
        {
            oSPlaneSet oVolume;
            if (oVolume.FromQuadOccluder(rpOccluder->m_m4World, rpOccluder->m_v2HalfSize.m_fX,
                                         rpOccluder->m_v2HalfSize.m_fY, r.oCamera.m_v3Position))
                vVolumes.push_back(oVolume);
        }
        int iVisible = 0;
        for (const oCBox3& rBox : r.vBoxes)
        {
            bool bCulled = oPlaneSetBoxOutside(r.oFrustum, rBox);
            for (std::size_t i = 0; !bCulled && i < vVolumes.size(); ++i)
                bCulled = vVolumes[i].ContainsBox(rBox);
            iVisible += bCulled ? 0 : 1;
        }
        benchmark::DoNotOptimize(iVisible);
    }
}
BENCHMARK(BM_EveryOccluderVolume100000Boxes)->Unit(benchmark::kMillisecond);
} // namespace
