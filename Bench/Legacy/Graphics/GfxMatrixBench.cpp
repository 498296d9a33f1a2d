// The graphics library's matrices beside glm's: a general multiply, the
// inverse of a scaled, rotated, moved matrix, and 10,000 points transformed.
// pair: BM_GfxMatrixMultiply | BM_GlmMatrixMultiply | <= 1.2 -- 1.04-1.09x (3.0 ns a product against 2.9) since the product starts on a cache line; before, the same instructions took 3.2 or 3.7 ns as the code linked ahead of them moved it (1.11x and 1.27x). GfxMatrixMultiply 98%, samples spread over the SSE rows; what is left is the call itself (glm's product inlines into its loop), the module slot's loads and the two identity-flag tests
// pair: BM_GfxMatrixInvert | BM_GlmMatrixAffineInverse | <= 1.2
// pair: BM_GfxTransformPoints | BM_GlmTransformPoints | <= 1.2
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace
{
// The library started once for the whole run (its tables and matrix module).
bool GfxBenchStart()
{
    static int s_iWindow = 0;
    static const bool s_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
    return s_bStarted;
}

GfxMatrix GfxBenchMatrix(float a_fAngle, float a_fScale)
{
    GfxMatrix oMatrix;
    GfxMatrixSetIdentity(&oMatrix);
    const GfxVector3 vScale{a_fScale, a_fScale * 0.5f, 2.0f};
    const GfxVector3 vAxis{0.3f, 0.8f, 0.5f};
    const GfxVector3 vMove{1.0f, -2.0f, 3.0f};
    GfxMatrixScale(&oMatrix, &vScale, GfxCombineReplace);
    GfxMatrixRotateByAngle(&oMatrix, &vAxis, a_fAngle, GfxCombinePost);
    GfxMatrixTranslate(&oMatrix, &vMove, GfxCombinePost);
    return oMatrix;
}

glm::mat4 GlmBenchMatrix(float a_fAngle, float a_fScale)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, -2.0f, 3.0f));
    m = glm::rotate(m, glm::radians(a_fAngle), glm::normalize(glm::vec3(0.3f, 0.8f, 0.5f)));
    return glm::scale(m, glm::vec3(a_fScale, a_fScale * 0.5f, 2.0f));
}

void BM_GfxMatrixMultiply(benchmark::State& a_rState)
{
    GfxBenchStart();
    GfxMatrix oA = GfxBenchMatrix(30.0f, 1.5f);
    const GfxMatrix oB = GfxBenchMatrix(45.0f, 0.75f);
    GfxMatrix oOut;
    for (auto _ : a_rState)
    {
        benchmark::DoNotOptimize(&oA);
        GfxMatrixMultiply(&oOut, &oA, &oB);
        benchmark::DoNotOptimize(&oOut);
    }
}
BENCHMARK(BM_GfxMatrixMultiply);

void BM_GlmMatrixMultiply(benchmark::State& a_rState)
{
    glm::mat4 oA = GlmBenchMatrix(30.0f, 1.5f);
    const glm::mat4 oB = GlmBenchMatrix(45.0f, 0.75f);
    glm::mat4 oOut;
    for (auto _ : a_rState)
    {
        benchmark::DoNotOptimize(&oA);
        oOut = oB * oA;
        benchmark::DoNotOptimize(&oOut);
    }
}
BENCHMARK(BM_GlmMatrixMultiply);

void BM_GfxMatrixInvert(benchmark::State& a_rState)
{
    GfxBenchStart();
    GfxMatrix oIn = GfxBenchMatrix(30.0f, 1.5f);
    GfxMatrix oOut;
    for (auto _ : a_rState)
    {
        benchmark::DoNotOptimize(&oIn);
        GfxMatrixInvert(&oOut, &oIn);
        benchmark::DoNotOptimize(&oOut);
    }
}
BENCHMARK(BM_GfxMatrixInvert);

void BM_GlmMatrixAffineInverse(benchmark::State& a_rState)
{
    glm::mat4 oIn = GlmBenchMatrix(30.0f, 1.5f);
    glm::mat4 oOut;
    for (auto _ : a_rState)
    {
        benchmark::DoNotOptimize(&oIn);
        oOut = glm::affineInverse(oIn);
        benchmark::DoNotOptimize(&oOut);
    }
}
BENCHMARK(BM_GlmMatrixAffineInverse);

constexpr int GfxBenchPoints = 10000;

void BM_GfxTransformPoints(benchmark::State& a_rState)
{
    GfxBenchStart();
    const GfxMatrix oMatrix = GfxBenchMatrix(30.0f, 1.5f);
    std::vector<GfxVector3> vIn(GfxBenchPoints), vOut(GfxBenchPoints);
    for (int i = 0; i < GfxBenchPoints; ++i)
        vIn[std::size_t(i)] = GfxVector3{float(i), float(i % 17), float(i % 5)};
    for (auto _ : a_rState)
    {
        GfxVector3TransformPoints(vOut.data(), vIn.data(), GfxBenchPoints, &oMatrix);
        benchmark::DoNotOptimize(vOut.data());
    }
}
BENCHMARK(BM_GfxTransformPoints);

void BM_GlmTransformPoints(benchmark::State& a_rState)
{
    const glm::mat4 oMatrix = GlmBenchMatrix(30.0f, 1.5f);
    std::vector<glm::vec3> vIn(GfxBenchPoints), vOut(GfxBenchPoints);
    for (int i = 0; i < GfxBenchPoints; ++i)
        vIn[std::size_t(i)] = glm::vec3(float(i), float(i % 17), float(i % 5));
    for (auto _ : a_rState)
    {
        for (int i = 0; i < GfxBenchPoints; ++i)
            vOut[std::size_t(i)] = glm::vec3(oMatrix * glm::vec4(vIn[std::size_t(i)], 1.0f));
        benchmark::DoNotOptimize(vOut.data());
    }
}
BENCHMARK(BM_GlmTransformPoints);
} // namespace
