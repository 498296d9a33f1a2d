// 10,000 immediate-renderer lines a frame through the OpenGL immediate
// renderer (batched by state, drawn at the flush) on a 1280 x 720 window of
// the offscreen driver (llvmpipe), finished with glFinish; frames per second
// in the "fps" counter.
#include "Engine/Render/Gl/oCGlImRenderer.h"
#include "oGlBenchWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
void BM_ImLines10kPerFrame(benchmark::State& a_rState)
{
    oSGlBenchWindow oBench;
    if (!oBench.Open(a_rState))
        return;
    oIGlRenderModule* pModule = oBench.m_pModule;
    std::unique_ptr<oCImRenderer> pRenderer(pModule->CreateImRenderer());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100.0, 100.0, -60.0, 60.0, -100.0, 100.0);
    oSImDrawState oState;
    for (auto _ : a_rState)
    {
        pModule->Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, true);
        for (int i = 0; i < 10000; ++i)
        {
            const float t = float(i) * 0.01f;
            const oCVec3 a(std::sin(t) * 90.0f, std::cos(t) * 50.0f, 0.0f);
            const oCVec3 b(std::sin(t * 1.7f) * 90.0f, std::cos(t * 1.3f) * 50.0f, 0.0f);
            oState.m_cColor = oCColor(float(i & 255) / 255.0f, 1.0f, 0.5f, 1.0f);
            pRenderer->DrawLine(&a, &b, &oState);
        }
        pRenderer->FlushBatches();
        glFinish();
    }
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImLines10kPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
