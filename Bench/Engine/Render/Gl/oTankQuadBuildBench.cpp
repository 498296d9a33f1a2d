// Expanding 100,000 screen-facing particles into quads on the processor: the
// engine's tank quad builder (no sorting, every particle visible, rotation
// and atlas unused) beside a plain glm loop that writes the same 88-byte
// vertices (colour, normal, texture coordinates, position, tangent, binormal)
// from the same records.
// pair: BM_TankQuadBuild_Engine | BM_TankQuadBuild_GlmLoop | <= 1.5
#include "Engine/Render/Gl/oCTankQuadBuilder.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Vfx/oCParticleTank.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cfloat>
#include <vector>

namespace
{
// Shared by the fill, the vertex allocations and the item rates, so both runs handle the same
// load. At four vertices a quad it means 400,000 vertices, or 35.2 MB at 88 bytes each.
constexpr uint32_t kuBuildQuads = 100000;

// Deterministic: the generator restarts from the same seed at each call, so the two benchmarks get
// identical records.
void QuadBuildBenchFill(oITank& a_rTank)
{
    uint32_t uState = 11;
    for (uint32_t i = 0; i < kuBuildQuads; ++i)
    {
        uState = uState * 214013u + 2531011u;
        oSParticle oParticle;
        oParticle.m_fLife = 1.0f;
        oParticle.m_fSubImage = FLT_MAX;
        // Bits 0-9 of the state give x, bits 10-19 give y and the index gives z, so positions stay
        // within 0..1023, 0..1023 and 0..63. The first step turns 11 into 4885154, which gives
        // (674, 674, 0).
        oParticle.m_v3Position = oCVec3(float(uState & 1023), float((uState >> 10) & 1023), float(i & 63));
        oParticle.m_v2Size = oCVec2(0.5f, 0.75f);
        oParticle.m_oColor = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
        a_rTank.m_voParticles.Add(oParticle);
    }
    // The records went straight into the array, so the tank's own counts are written by hand and
    // must equal the number added.
    a_rTank.m_uRecordCount = a_rTank.m_uQuadCount = kuBuildQuads;
}

// The axes match the constants in the glm loop; change both together or the two sides build
// different quads. The eye sits near the middle of the x and y ranges, at z -400, with the whole
// cloud ahead of it along +z.
oSTankView QuadBuildBenchView()
{
    oSTankView oView;
    oView.m_v3Right = oCVec3(1.0f, 0.0f, 0.0f);
    oView.m_v3Up = oCVec3(0.0f, 1.0f, 0.0f);
    oView.m_v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    oView.m_v3CameraPosition = oCVec3(512.0f, 512.0f, -400.0f);
    return oView;
}

void BM_TankQuadBuild_Engine(benchmark::State& a_rState)
{
    oCParticleTank oTank;
    QuadBuildBenchFill(oTank);
    oSDrawItem oItem;
    oItem.m_pTank = &oTank;
    oCTankQuadBuilder oBuilder;
    // Allocated before the timed loop and overwritten by each iteration, so allocation is not
    // measured.
    std::vector<oSTankVertex> vVertices(size_t(kuBuildQuads) * 4);
    const oSTankView oView = QuadBuildBenchView();
    for (auto _ : a_rState)
    {
        oBuilder.BuildTankQuads(oItem, vVertices.data(), nullptr, 4, oView, true);
        benchmark::DoNotOptimize(vVertices.data());
        // With the pointer escaped above, this makes the compiler treat the vertices as read, so
        // it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kuBuildQuads);
}
BENCHMARK(BM_TankQuadBuild_Engine)->Unit(benchmark::kMillisecond);

void BM_TankQuadBuild_GlmLoop(benchmark::State& a_rState)
{
    oCParticleTank oTank;
    QuadBuildBenchFill(oTank);
    std::vector<oSTankVertex> vVertices(size_t(kuBuildQuads) * 4);
    const glm::vec3 v3Right(1.0f, 0.0f, 0.0f), v3Up(0.0f, 1.0f, 0.0f), v3Forward(0.0f, 0.0f, 1.0f);
    // Indexed like av3Corners: right-top, left-top, left-bottom, right-bottom, with v 0 along the
    // top edge.
    const float afU[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float afV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (auto _ : a_rState)
    {
        oSTankVertex* pOut = vVertices.data();
        for (const oSParticle& p : oTank.m_voParticles)
        {
            const glm::vec3 v3Centre(p.m_v3Position.m_fX, p.m_v3Position.m_fY, p.m_v3Position.m_fZ);
            // Half extents: with size factors of 1, sizes 0.5 and 0.75 put the corners at ±0.5 and
            // ±0.75 from the centre, a quad 1 wide and 1.5 high.
            const glm::vec3 a = v3Right * (p.m_v2Size.m_fX * p.m_v2SizeFactor.m_fX);
            const glm::vec3 b = v3Up * (p.m_v2Size.m_fY * p.m_v2SizeFactor.m_fY);
            const glm::vec3 av3Corners[4] = {v3Centre + a + b, v3Centre - a + b, v3Centre - a - b, v3Centre + a - b};
            // pOut advances across particles too, so the buffer must hold four vertices for every
            // record in the tank.
            for (int i = 0; i < 4; ++i, ++pOut)
            {
                pOut->m_afColor[0] = p.m_oColor.m_fR;
                pOut->m_afColor[1] = p.m_oColor.m_fG;
                pOut->m_afColor[2] = p.m_oColor.m_fB;
                pOut->m_afColor[3] = p.m_oColor.m_fA;
                pOut->m_afNormal[0] = v3Forward.x;
                pOut->m_afNormal[1] = v3Forward.y;
                pOut->m_afNormal[2] = v3Forward.z;
                pOut->m_afUv[0] = afU[i] + p.m_v2UvOffset.m_fX;
                pOut->m_afUv[1] = afV[i] + p.m_v2UvOffset.m_fY;
                // The padding is stored as well, so all 88 bytes of each vertex are written.
                pOut->m_uPad0 = 0;
                pOut->m_afPosition[0] = av3Corners[i].x;
                pOut->m_afPosition[1] = av3Corners[i].y;
                pOut->m_afPosition[2] = av3Corners[i].z;
                pOut->m_afUv2[0] = p.m_fRandom;
                pOut->m_afUv2[1] = 0.0f;
                pOut->m_uPad1 = 0;
                pOut->m_afTangent[0] = a.x;
                pOut->m_afTangent[1] = a.y;
                pOut->m_afTangent[2] = a.z;
                pOut->m_afBinormal[0] = 0.0f;
                pOut->m_afBinormal[1] = 1.0f;
                pOut->m_afBinormal[2] = 0.0f;
            }
        }
        benchmark::DoNotOptimize(vVertices.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kuBuildQuads);
}
BENCHMARK(BM_TankQuadBuild_GlmLoop)->Unit(benchmark::kMillisecond);
} // namespace
