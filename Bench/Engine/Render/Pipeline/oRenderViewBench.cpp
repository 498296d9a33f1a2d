// 100,000 render views built from (view, projection) pairs: the view's
// record (its matrices, the view-projection, the inverse view with its
// singular test, the six normalised frustum planes) beside the same work on
// glm::mat4 (glm::inverse, the product, the same plane extraction).
// pair: BM_RenderViewBuild100000 | BM_GlmRenderViewBuild100000 | <= 1.2
#include "Engine/Render/Pipeline/oSRenderViewContext.h"

#include "Kernel/Math/oCMatrix4.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Builds the same views through the engine's Build and through BuildGlmView, and reports views per
// second for both. Inputs makes one shared set of matrices on first use, held in both libraries'
// types with the same floats. Each timed loop cycles through that set and overwrites a single
// output record, so the time covers computing and storing a view but no allocation.
constexpr int kiViews = 100000;
// Has to be a power of two, because the loops wrap with i & (kiDistinctViews - 1): view 1500 uses
// entry 1500 - 1024 = 476.
constexpr int kiDistinctViews = 1024;

struct oSViewInputs
{
    oSViewInputs()
    {
        // The fixed seed repeats the same views from run to run.
        std::mt19937 oRandom(7);
        std::uniform_real_distribution<float> oAround(-50.0f, 50.0f);
        m_vm4Views.resize(kiDistinctViews);
        m_vglmViews.resize(kiDistinctViews);
        for (int i = 0; i < kiDistinctViews; ++i)
        {
            // The eye's height lies between 2 and 7 and the target's is 0, so the two points never
            // coincide and the view direction always has a length.
            const oCVec3 v3Eye(oAround(oRandom), 2.0f + std::fabs(oAround(oRandom)) * 0.1f, oAround(oRandom));
            const oCVec3 v3Target(oAround(oRandom), 0.0f, oAround(oRandom));
            m_vm4Views[i].SetLookAt(v3Eye, v3Target, oCVec3(0.0f, 1.0f, 0.0f));
            // Copies the sixteen floats as they lie, without a transpose, so both sides compute
            // from identical bits.
            std::memcpy(glm::value_ptr(m_vglmViews[i]), m_vm4Views[i].m_afValues, sizeof(float) * 16);
        }
        m_m4Projection.SetPerspective(1.0f, 16.0f / 9.0f, 0.1f, 500.0f);
        std::memcpy(glm::value_ptr(m_glmProjection), m_m4Projection.m_afValues, sizeof(float) * 16);
    }
    std::vector<oCMatrix4> m_vm4Views;
    std::vector<glm::mat4> m_vglmViews;
    oCMatrix4 m_m4Projection;
    glm::mat4 m_glmProjection{1.0f};
};

// The set is built on the first call; both benchmarks call this ahead of their timed loop, which
// keeps the building out of the measurement.
const oSViewInputs& Inputs()
{
    static const oSViewInputs s_oInputs;
    return s_oInputs;
}

// The same record on glm: the matrices, then six planes {n, d}.
struct oSGlmView
{
    glm::vec4 m_av4Planes[6];
    glm::mat4 m_m4View;
    glm::mat4 m_m4Camera;
    glm::mat4 m_m4ViewAgain;
    glm::mat4 m_m4Projection;
    glm::mat4 m_m4ViewProj;
    glm::mat4 m_m4InverseView;
};

// Computes one inverse and one product, stores the view and its inverse twice to fill the record,
// then reads the planes from the product.
void BuildGlmView(const glm::mat4& a_rView, const glm::mat4& a_rProjection, oSGlmView& a_rOut)
{
    a_rOut.m_m4View = a_rView;
    a_rOut.m_m4ViewAgain = a_rView;
    a_rOut.m_m4Projection = a_rProjection;
    a_rOut.m_m4Camera = glm::inverse(a_rView);
    a_rOut.m_m4InverseView = a_rOut.m_m4Camera;
    a_rOut.m_m4ViewProj = a_rProjection * a_rView;
    const float* e = glm::value_ptr(a_rOut.m_m4ViewProj);
    // glm stores columns, so e[0], e[4], e[8], e[12] form the first row and e[3], e[7], e[11],
    // e[15] the last. Each plane is the last row plus or minus another, with the normal negated to
    // point outwards: a point p is inside when dot(n, p) <= d. An identity matrix gives {-1, 0, 0,
    // 1} and {1, 0, 0, 1} first, that is -1 <= x <= 1.
    const float aafPlanes[6][4] = {
        {-(e[0] + e[3]), -(e[4] + e[7]), -(e[8] + e[11]), e[12] + e[15]},
        {e[0] - e[3], e[4] - e[7], e[8] - e[11], e[15] - e[12]},
        {e[1] - e[3], e[5] - e[7], e[9] - e[11], e[15] - e[13]},
        {-(e[1] + e[3]), -(e[5] + e[7]), -(e[9] + e[11]), e[13] + e[15]},
        {-(e[2] + e[3]), -(e[6] + e[7]), -(e[10] + e[11]), e[14] + e[15]},
        {e[2] - e[3], e[6] - e[7], e[10] - e[11], e[15] - e[14]},
    };
    for (int i = 0; i < 6; ++i)
    {
        glm::vec4 v4Plane(aafPlanes[i][0], aafPlanes[i][1], aafPlanes[i][2], aafPlanes[i][3]);
        const float fLength = glm::length(glm::vec3(v4Plane));
        // Scaling d along with the normal keeps the plane where it is; a zero normal stays as it
        // is, which avoids a division by zero.
        if (fLength > 0.0f)
            v4Plane *= 1.0f / fLength;
        a_rOut.m_av4Planes[i] = v4Plane;
    }
}

void BM_RenderViewBuild100000(benchmark::State& a_rState)
{
    const oSViewInputs& rInputs = Inputs();
    oSRenderViewContext oView;
    for (auto _ : a_rState)
    {
        for (int i = 0; i < kiViews; ++i)
        {
            oView.Build(rInputs.m_vm4Views[i & (kiDistinctViews - 1)], rInputs.m_m4Projection);
            // Reading the last plane and clobbering memory make the compiler finish each view,
            // although the next one overwrites it.
            benchmark::DoNotOptimize(oView.m_oFrustum.m_aPlanes[5].m_fDistance);
            benchmark::ClobberMemory();
        }
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kiViews);
}
BENCHMARK(BM_RenderViewBuild100000)->Unit(benchmark::kMillisecond);

void BM_GlmRenderViewBuild100000(benchmark::State& a_rState)
{
    const oSViewInputs& rInputs = Inputs();
    oSGlmView oView;
    for (auto _ : a_rState)
    {
        for (int i = 0; i < kiViews; ++i)
        {
            // The same index sequence as in the engine's loop, so both sides meet the views in the
            // same order.
            BuildGlmView(rInputs.m_vglmViews[i & (kiDistinctViews - 1)], rInputs.m_glmProjection, oView);
            benchmark::DoNotOptimize(oView.m_av4Planes[5].w);
            benchmark::ClobberMemory();
        }
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kiViews);
}
BENCHMARK(BM_GlmRenderViewBuild100000)->Unit(benchmark::kMillisecond);
} // namespace
