// Matrix products and inverses, segment-box and triangle tests of the math
// library against plain scalar versions written out here.
// pair: BM_MatrixMultiplyEngine | BM_MatrixMultiplyScalar | <= 1.5
// pair: BM_MatrixInverseEngine | BM_MatrixInverseScalar | <= 1.5
// pair: BM_SegmentBoxEngine | BM_SegmentBoxScalar | <= 1.5
// pair: BM_PointInTriangleEngine | BM_PointInTriangleScalar | <= 1.5

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oIntersection.h"
#include "Kernel/Math/oRandom.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
// Length of each random input set and also the inner loop count of each benchmark, so one
// iteration handles 1024 items. The item totals multiply by it too, which makes the reported rate
// per matrix, segment or triangle.
constexpr int kiCount = 1024;

// The engine and scalar benchmarks of a pair call this with equal seeds, before timing starts, so
// both work on equal matrices and the generation cost stays out of the result.
std::vector<oCMatrix4> RandomMatrices(uint32_t a_uSeed)
{
    std::vector<oCMatrix4> vMatrices(kiCount);
    for (oCMatrix4& m4 : vMatrices)
    {
        oCQuaternion q;
        q.SetFromEuler(oCVec3(oRandomSigned(a_uSeed) * 3, oRandomSigned(a_uSeed) * 3, oRandomSigned(a_uSeed) * 3));
        // The 1.5 added to each scale keeps it away from zero: with a random term between -1 and 1
        // the scale lies between 0.5 and 2.5. A zero scale would make the matrix singular, and
        // ScalarInvert would then leave early and time less work.
        m4.Compose(oCVec3(oRandomSigned(a_uSeed), oRandomSigned(a_uSeed), oRandomSigned(a_uSeed)) * 100.0f, q,
                   oCVec3(1.5f + oRandomSigned(a_uSeed), 1.5f + oRandomSigned(a_uSeed), 1.5f + oRandomSigned(a_uSeed)));
    }
    return vMatrices;
}

// Triple loop, B applied first.
void ScalarMultiply(const float* a_pfA, const float* a_pfB, float* a_pfOut)
{
    // The product is gathered in a local array and copied out last, so a_pfOut may be the same
    // memory as a_pfA or a_pfB without overwriting values still to be read.
    float af[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float f = 0.0f;
            for (int k = 0; k < 4; ++k)
                f += a_pfB[i * 4 + k] * a_pfA[k * 4 + j];
            af[i * 4 + j] = f;
        }
    std::copy(af, af + 16, a_pfOut);
}

// Gauss-Jordan elimination with partial pivoting.
bool ScalarInvert(const float* a_pfIn, float* a_pfOut)
{
    // Each row holds the input on the left and the identity on the right. The row steps that turn
    // the left half into the identity turn the right half into the inverse.
    float afA[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            afA[i][j] = a_pfIn[i * 4 + j];
            afA[i][j + 4] = i == j ? 1.0f : 0.0f;
        }
    for (int iCol = 0; iCol < 4; ++iCol)
    {
        // Only rows from iCol down are candidates, since those above already hold finished pivots.
        // The largest magnitude wins: 0, 2, -5, 1 in column 0 picks row 2. This avoids dividing by
        // zero or by a needlessly small number.
        int iPivot = iCol;
        for (int i = iCol + 1; i < 4; ++i)
            if (std::fabs(afA[i][iCol]) > std::fabs(afA[iPivot][iCol]))
                iPivot = i;
        // With no usable pivot left the matrix counts as singular. a_pfOut has not been written at
        // this point, so the caller's previous contents remain.
        if (std::fabs(afA[iPivot][iCol]) <= 1e-9f)
            return false;
        for (int j = 0; j < 8; ++j)
            std::swap(afA[iCol][j], afA[iPivot][j]);
        // Taken before the loop because the loop changes the pivot itself to 1 when j reaches
        // iCol; later columns would then be divided by 1.
        const float fInv = 1.0f / afA[iCol][iCol];
        for (int j = 0; j < 8; ++j)
            afA[iCol][j] *= fInv;
        for (int i = 0; i < 4; ++i)
            if (i != iCol)
            {
                // Copied first because the subtraction clears this very element at j == iCol, and
                // the columns after it still need the old factor.
                const float f = afA[i][iCol];
                for (int j = 0; j < 8; ++j)
                    afA[i][j] -= f * afA[iCol][j];
            }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a_pfOut[i * 4 + j] = afA[i][j + 4];
    return true;
}

// Textbook slab test of a segment against a box.
bool ScalarSegmentBox(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                      float& a_rfT)
{
    // Starting from 0 and 1 limits the hit to the segment itself rather than its endless line. A
    // segment that starts inside the box therefore reports 0.
    float fEnter = 0.0f, fExit = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float fD = a_v3End[i] - a_v3Start[i];
        // A segment almost parallel to this pair of faces cannot be divided by fD. It misses if it
        // starts outside them; otherwise this axis sets no limit.
        if (std::fabs(fD) < 1e-12f)
        {
            if (a_v3Start[i] < a_v3Min[i] || a_v3Start[i] > a_v3Max[i])
                return false;
            continue;
        }
        // For x from -3 to 3 and faces at -1 and 1, fD is 6 and the crossings are 2/6 and 4/6. In
        // the opposite direction they come out as 4/6 and 2/6, which is why they are swapped into
        // order.
        float fT0 = (a_v3Min[i] - a_v3Start[i]) / fD;
        float fT1 = (a_v3Max[i] - a_v3Start[i]) / fD;
        if (fT0 > fT1)
            std::swap(fT0, fT1);
        fEnter = std::max(fEnter, fT0);
        fExit = std::min(fExit, fT1);
        // The comparison is strict, so a segment that only touches an edge or corner still hits.
        // On a miss a_rfT keeps its old value.
        if (fEnter > fExit)
            return false;
    }
    a_rfT = fEnter;
    return true;
}

struct SSegment
{
    oCVec3 v3Start, v3End;
};

std::vector<SSegment> RandomSegments(uint32_t a_uSeed)
{
    std::vector<SSegment> vSegments(kiCount);
    for (SSegment& s : vSegments)
    {
        s.v3Start.Set(oRandomSigned(a_uSeed) * 3, oRandomSigned(a_uSeed) * 3, oRandomSigned(a_uSeed) * 3);
        s.v3End.Set(oRandomSigned(a_uSeed) * 3, oRandomSigned(a_uSeed) * 3, oRandomSigned(a_uSeed) * 3);
    }
    return vSegments;
}

struct STriangle
{
    // Three corners and the point to be tested against them.
    oCVec2 v2A, v2B, v2C, v2P;
};

std::vector<STriangle> RandomTriangles(uint32_t a_uSeed)
{
    std::vector<STriangle> vTriangles(kiCount);
    for (STriangle& t : vTriangles)
    {
        t.v2A.Set(oRandomSigned(a_uSeed), oRandomSigned(a_uSeed));
        t.v2B.Set(oRandomSigned(a_uSeed), oRandomSigned(a_uSeed));
        t.v2C.Set(oRandomSigned(a_uSeed), oRandomSigned(a_uSeed));
        t.v2P.Set(oRandomSigned(a_uSeed), oRandomSigned(a_uSeed));
    }
    return vTriangles;
}

// Same-side test with one cross product per edge.
bool ScalarPointInTriangle(const oCVec2& a_v2P, const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C)
{
    // Gives twice the signed area of the triangle U, V, W; the sign tells on which side of the
    // line from U to V the point W lies.
    auto Side = [](const oCVec2& a_v2U, const oCVec2& a_v2V, const oCVec2& a_v2W) {
        return (a_v2V.m_fX - a_v2U.m_fX) * (a_v2W.m_fY - a_v2U.m_fY) - (a_v2V.m_fY - a_v2U.m_fY) * (a_v2W.m_fX - a_v2U.m_fX);
    };
    const float f1 = Side(a_v2A, a_v2B, a_v2P), f2 = Side(a_v2B, a_v2C, a_v2P), f3 = Side(a_v2C, a_v2A, a_v2P);
    // Accepting all signs positive or all negative makes the winding irrelevant, and zero counts
    // as inside, so edges belong to the triangle. For A (0,0), B (1,0), C (0,1) and P (0.25,0.25)
    // the values are 0.25, 0.5 and 0.25; swapping B and C negates them.
    return (f1 >= 0 && f2 >= 0 && f3 >= 0) || (f1 <= 0 && f2 <= 0 && f3 <= 0);
}
} // namespace

static void BM_MatrixMultiplyEngine(benchmark::State& a_rState)
{
    const std::vector<oCMatrix4> vA = RandomMatrices(1), vB = RandomMatrices(2);
    oCMatrix4 m4Out;
    for (auto _ : a_rState)
        for (int i = 0; i < kiCount; ++i)
        {
            m4Out.Multiply(vA[i], vB[i]);
            // Makes each product count as used; otherwise the compiler could drop all but the last
            // one.
            benchmark::DoNotOptimize(m4Out);
        }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kiCount);
}
BENCHMARK(BM_MatrixMultiplyEngine);

static void BM_MatrixMultiplyScalar(benchmark::State& a_rState)
{
    const std::vector<oCMatrix4> vA = RandomMatrices(1), vB = RandomMatrices(2);
    oCMatrix4 m4Out;
    for (auto _ : a_rState)
        for (int i = 0; i < kiCount; ++i)
        {
            ScalarMultiply(vA[i].m_afValues, vB[i].m_afValues, m4Out.m_afValues);
            benchmark::DoNotOptimize(m4Out);
        }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kiCount);
}
BENCHMARK(BM_MatrixMultiplyScalar);

static void BM_MatrixInverseEngine(benchmark::State& a_rState)
{
    const std::vector<oCMatrix4> vA = RandomMatrices(3);
    oCMatrix4 m4Out;
    for (auto _ : a_rState)
        for (int i = 0; i < kiCount; ++i)
        {
            // Both the success flag and the matrix are kept alive, so neither part of the
            // inversion can be optimised away.
            benchmark::DoNotOptimize(m4Out.TryInvert(vA[i]));
            benchmark::DoNotOptimize(m4Out);
        }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kiCount);
}
BENCHMARK(BM_MatrixInverseEngine);

static void BM_MatrixInverseScalar(benchmark::State& a_rState)
{
    const std::vector<oCMatrix4> vA = RandomMatrices(3);
    oCMatrix4 m4Out;
    for (auto _ : a_rState)
        for (int i = 0; i < kiCount; ++i)
        {
            benchmark::DoNotOptimize(ScalarInvert(vA[i].m_afValues, m4Out.m_afValues));
            benchmark::DoNotOptimize(m4Out);
        }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kiCount);
}
BENCHMARK(BM_MatrixInverseScalar);

static void BM_SegmentBoxEngine(benchmark::State& a_rState)
{
    const std::vector<SSegment> vSegments = RandomSegments(4);
    const oCVec3 v3Min(-1, -1, -1), v3Max(1, 1, 1);
    for (auto _ : a_rState)
        for (const SSegment& s : vSegments)
        {
            // Reset for each segment, so that a miss, which may leave it unwritten, still passes a
            // defined value on below.
            float fT = 0.0f;
            benchmark::DoNotOptimize(oIntersectSegmentBox(s.v3Start, s.v3End, v3Min, v3Max, &fT));
            benchmark::DoNotOptimize(fT);
        }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kiCount);
}
BENCHMARK(BM_SegmentBoxEngine);

static void BM_SegmentBoxScalar(benchmark::State& a_rState)
{
    const std::vector<SSegment> vSegments = RandomSegments(4);
    const oCVec3 v3Min(-1, -1, -1), v3Max(1, 1, 1);
    for (auto _ : a_rState)
        for (const SSegment& s : vSegments)
        {
            float fT = 0.0f;
            benchmark::DoNotOptimize(ScalarSegmentBox(s.v3Start, s.v3End, v3Min, v3Max, fT));
            benchmark::DoNotOptimize(fT);
        }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kiCount);
}
BENCHMARK(BM_SegmentBoxScalar);

static void BM_PointInTriangleEngine(benchmark::State& a_rState)
{
    const std::vector<STriangle> vTriangles = RandomTriangles(5);
    for (auto _ : a_rState)
        for (const STriangle& t : vTriangles)
            benchmark::DoNotOptimize(oIsPointInTriangle2d(t.v2P, t.v2A, t.v2B, t.v2C));
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kiCount);
}
BENCHMARK(BM_PointInTriangleEngine);

static void BM_PointInTriangleScalar(benchmark::State& a_rState)
{
    const std::vector<STriangle> vTriangles = RandomTriangles(5);
    for (auto _ : a_rState)
        for (const STriangle& t : vTriangles)
            benchmark::DoNotOptimize(ScalarPointInTriangle(t.v2P, t.v2A, t.v2B, t.v2C));
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kiCount);
}
BENCHMARK(BM_PointInTriangleScalar);
