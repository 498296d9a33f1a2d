// Beam paths and tubes. Flattening: 10,000 planar cubics (a few units
// across, bent differently) through the kernel's adaptive flattening, one
// cubic at a time as a beam emitter does, beside cairo's flat copy of one
// path of the same curves; cairo's tolerance (0.0075) is chosen so that both
// make about the same number of points ("points" counts them). Tubes: 100
// beams of 50 points built into one triangle mesh by the tube renderer (6
// segments) beside a plain glm loop that writes the same 48-byte vertices
// and triangles.
// pair: BM_BeamFlatten_Engine | BM_BeamFlatten_Cairo | <= 1.5
// pair: BM_BeamTubes_Engine | BM_BeamTubes_GlmLoop | <= 1.2
#include "Kernel/Math/oCBezierSpline.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace oBeamBench
{
constexpr uint32_t kuCubics = 10000;
constexpr float kfCairoTolerance = 0.0075f;
constexpr uint32_t kuTubes = 100;
constexpr uint32_t kuTubePoints = 50;
// A ring has this many sides but one vertex more, since the first corner is repeated where the
// texture closes.
constexpr uint32_t kuSegments = 6;

// Google Benchmark may call a benchmark function several times while it settles the iteration
// count, so the static flag keeps the start to once per process. The hooks are sorted before they
// are run.
void StartEngine()
{
    static bool s_bStarted = false;
    if (!s_bStarted)
    {
        s_bStarted = true;
        oSortInitHooks();
        oRunInitHooks(true);
        oSResourceManager::Get().Start();
    }
}

// Cubic i: its four points in the plane z = 0, chained end to start.
void Cubic(uint32_t i, oCVec3 (&a_av3)[4])
{
    // Cubics stand in rows of 100, 4 units apart. For i = 205, x = 20, y = 8 and the bend is 1 + 2
    // * 0.5 = 2, giving (20, 8), (21, 10), (22, 6), (23, 8): an S-shaped curve 3 units wide. The
    // bend takes seven values from 1 to 4.
    const float x = float(i % 100) * 4.0f, y = float(i / 100) * 4.0f;
    const float fBend = 1.0f + float(i % 7) * 0.5f;
    a_av3[0] = oCVec3(x, y, 0.0f);
    a_av3[1] = oCVec3(x + 1.0f, y + fBend, 0.0f);
    a_av3[2] = oCVec3(x + 2.0f, y - fBend, 0.0f);
    a_av3[3] = oCVec3(x + 3.0f, y, 0.0f);
}

void BM_BeamFlatten_Engine(benchmark::State& a_rState)
{
    oCBezierSpline oSpline;
    uint64_t uPoints = 0;
    for (auto _ : a_rState)
    {
        // Reset on every pass, so the counter reports the points of one pass over the cubics and
        // does not depend on the iteration count.
        uPoints = 0;
        for (uint32_t i = 0; i < kuCubics; ++i)
        {
            // Making the control points and handing them to the spline is part of the timed work
            // here.
            oCVec3 av3[4];
            Cubic(i, av3);
            for (uint32_t k = 0; k < 4; ++k)
                oSpline.SetControlPoint(k, av3[k]);
            oSpline.BakeAdaptive();
            uPoints += oSpline.m_vBaked.Count();
            benchmark::DoNotOptimize(oSpline.m_vBaked.Data());
        }
    }
    a_rState.counters["points"] = double(uPoints);
}
BENCHMARK(BM_BeamFlatten_Engine);

void BM_BeamFlatten_Cairo(benchmark::State& a_rState)
{
    // The surface exists only because a cairo context needs a target. Nothing is drawn, and its 16
    // by 16 size does not limit the path.
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* pCairo = cairo_create(pSurface);
    // Cairo flattens when the path is copied, so the tolerance must be set before the timed loop.
    cairo_set_tolerance(pCairo, kfCairoTolerance);
    for (uint32_t i = 0; i < kuCubics; ++i)
    {
        oCVec3 av3[4];
        Cubic(i, av3);
        // Each cubic opens its own subpath, so no line joins it to the one before.
        cairo_move_to(pCairo, av3[0].m_fX, av3[0].m_fY);
        cairo_curve_to(pCairo, av3[1].m_fX, av3[1].m_fY, av3[2].m_fX, av3[2].m_fY, av3[3].m_fX, av3[3].m_fY);
    }
    uint64_t uPoints = 0;
    for (auto _ : a_rState)
    {
        cairo_path_t* pFlat = cairo_copy_path_flat(pCairo);
        uPoints = 0;
        // Cairo stores each path element as a header followed by its points, and header.length
        // covers both. A flattened move or line has length 2 and one point, so stepping from
        // header to header counts points.
        for (int i = 0; i < pFlat->num_data; i += pFlat->data[i].header.length)
            ++uPoints;
        benchmark::DoNotOptimize(pFlat->data);
        // Every copy is a new allocation owned by the caller, so it is freed within the pass.
        cairo_path_destroy(pFlat);
    }
    a_rState.counters["points"] = double(uPoints);
    cairo_destroy(pCairo);
    cairo_surface_destroy(pSurface);
}
BENCHMARK(BM_BeamFlatten_Cairo);

// Beam t: a gentle arc of points one unit apart with unit directions.
oCVec3 TubePoint(uint32_t t, uint32_t i)
{
    // The arc has radius 5 and turns 0.02 radians a step, about 0.1 units sideways for 1 along z,
    // so neighbours are about 1.005 apart. Any i is valid: callers also ask for the point after
    // the last one.
    const float a = float(i) * 0.02f;
    return oCVec3(float(t) * 3.0f + std::sin(a) * 5.0f, std::cos(a) * 5.0f, float(i));
}

// Fills the beams once, then times only BuildBeamGeometry. Positions, directions, distances and
// size are worked out as in the glm benchmark, so both start from the same tubes.
void BM_BeamTubes_Engine(benchmark::State& a_rState)
{
    StartEngine();
    oCBeamGraphic3dObject oObject;
    for (uint32_t t = 0; t < kuTubes; ++t)
    {
        oSBeam& r = oObject.AddBeam();
        oCBeamGraphic3dObject::ResizePoints(r, kuTubePoints);
        float fDistance = 0.0f;
        for (uint32_t i = 0; i < kuTubePoints; ++i)
        {
            oCBeamPoint& p = r.m_voPoints[i];
            p.m_v3Position = TubePoint(t, i);
            // The direction looks forward to the next point. The last one uses TubePoint(t, 50),
            // which is not stored, so its length is never zero and the division holds.
            const oCVec3 d = TubePoint(t, i + 1) - p.m_v3Position;
            p.m_v3Direction = d * (1.0f / d.Length());
            // Distance runs along the beam from 0 at the first point to about 49.2 at the last.
            if (i > 0)
                fDistance += (p.m_v3Position - r.m_voPoints[i - 1].m_v3Position).Length();
            p.m_fDistance = fDistance;
            p.m_fSize = 0.5f;
        }
    }
    oC3dMeshBeamRendererSetting oSetting;
    oSetting.m_uSegmentCount = kuSegments;
    auto* pRenderer = static_cast<oC3dMeshBeamRenderer*>(oCreateRsRuntime(oC3dMeshBeamRenderer::GetStaticMetaClass()));
    pRenderer->ApplySettings(&oSetting);
    oSTriangleMesh oMesh;
    for (auto _ : a_rState)
    {
        // Emptied on each pass; otherwise the beams would pile up over the iterations and the
        // vertex counter would grow with them.
        oMesh.m_vVertices.SetCount(0);
        oMesh.m_vTriangles.SetCount(0);
        for (uint32_t t = 0; t < kuTubes; ++t)
            pRenderer->BuildBeamGeometry(oMesh, oObject.GetBeam(t));
        benchmark::DoNotOptimize(oMesh.m_vVertices.Data());
        benchmark::DoNotOptimize(oMesh.m_vTriangles.Data());
    }
    a_rState.counters["vertices"] = double(oMesh.GetNbVertices());
    oDestroyRsRuntime(pRenderer);
}
BENCHMARK(BM_BeamTubes_Engine);

struct oSGlmPoint
{
    glm::vec3 m_v3Position, m_v3Direction;
    glm::vec4 m_v4Colour;
    float m_fSize, m_fDistance;
};
// Twelve floats, 48 bytes. The loop fills it by brace initialisation, so the order of the members
// matters.
struct oSGlmVertex
{
    glm::vec3 m_v3Position, m_v3Normal;
    glm::vec2 m_v2Uv;
    glm::vec4 m_v4Colour;
};

void BM_BeamTubes_GlmLoop(benchmark::State& a_rState)
{
    std::vector<std::vector<oSGlmPoint>> vBeams(kuTubes);
    for (uint32_t t = 0; t < kuTubes; ++t)
    {
        float fDistance = 0.0f;
        for (uint32_t i = 0; i < kuTubePoints; ++i)
        {
            const oCVec3 p = TubePoint(t, i), q = TubePoint(t, i + 1);
            const glm::vec3 v3P(p.m_fX, p.m_fY, p.m_fZ);
            // The new point is not yet pushed, so back() is still the previous one.
            if (i > 0)
                fDistance += glm::length(v3P - vBeams[t].back().m_v3Position);
            vBeams[t].push_back({v3P, glm::normalize(glm::vec3(q.m_fX, q.m_fY, q.m_fZ) - v3P), glm::vec4(1.0f), 0.5f,
                                 fDistance});
        }
    }
    std::vector<glm::vec3> vRing(kuSegments);
    for (uint32_t j = 0; j < kuSegments; ++j)
    {
        // Corners lie 60 degrees apart at radius 0.5: j = 0 gives (0.5, 0) and j = 1 about (0.25,
        // 0.433). Scaled later by the point's size, this makes that size the tube's diameter.
        const float a = float(j) * 6.2831853f / float(kuSegments);
        vRing[j] = glm::vec3(0.5f * std::cos(a), 0.5f * std::sin(a), 0.0f);
    }
    std::vector<oSGlmVertex> vVertices;
    std::vector<glm::uvec3> vTriangles;
    const glm::vec3 v3Up(0.0f, 1.0f, 0.0f);
    for (auto _ : a_rState)
    {
        vVertices.clear();
        vTriangles.clear();
        for (const std::vector<oSGlmPoint>& rBeam : vBeams)
        {
            // b is the beam's first vertex, read before any of its vertices are added. Each beam
            // adds 50 * 7 = 350, so the third starts at 700.
            const uint32_t n = uint32_t(rBeam.size()), b = uint32_t(vVertices.size());
            const float D = rBeam.back().m_fDistance;
            for (uint32_t i = 0; i + 1 < n; ++i)
                for (uint32_t j = 0; j < kuSegments; ++j)
                {
                    // a is a corner of ring i and c the same corner on the next ring. With b =
                    // 350, i = 2, j = 3, a is 367 and c is 374, giving triangles (367, 368, 374)
                    // and (368, 375, 374). These vertices are only written further down, so both
                    // loops must agree on 7 per ring.
                    const uint32_t a = b + i * (kuSegments + 1) + j, c = a + kuSegments + 1;
                    vTriangles.push_back({a, a + 1, c});
                    vTriangles.push_back({a + 1, c + 1, c});
                }
            for (const oSGlmPoint& r : rBeam)
            {
                glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
                // When the direction is parallel to the up vector, the dot product's size equals
                // the direction's length and the cross product below would be zero, with nothing
                // to normalise. Such points keep the world axes.
                if (std::fabs(std::fabs(glm::dot(r.m_v3Direction, v3Up)) - glm::length(r.m_v3Direction)) >= 1.0f / 16384.0f)
                {
                    Z = r.m_v3Direction;
                    X = glm::normalize(glm::cross(v3Up, Z));
                    Y = glm::cross(Z, X);
                }
                // u runs from 0 to 1 along the beam; a beam of no length gets 0 instead of a
                // division by zero.
                const float u = D > 0.0f ? r.m_fDistance / D : 0.0f;
                // The extra step returns to corner 0 but with v = 1, so the last side's texture
                // runs from 5/6 to 1 and not back to 0.
                for (uint32_t j = 0; j <= kuSegments; ++j)
                {
                    const glm::vec3& q = vRing[j == kuSegments ? 0 : j];
                    // The ring lies in its own xy plane, so q.z is 0 and the offset stays square
                    // to the beam. The same offset, normalised, is the normal, which needs a size
                    // other than zero.
                    const glm::vec3 v3Out = (X * q.x + Y * q.y + Z * q.z) * r.m_fSize;
                    vVertices.push_back({r.m_v3Position + v3Out, glm::normalize(v3Out),
                                         glm::vec2(u, float(j) / float(kuSegments)), r.m_v4Colour});
                }
            }
        }
        benchmark::DoNotOptimize(vVertices.data());
        benchmark::DoNotOptimize(vTriangles.data());
    }
    a_rState.counters["vertices"] = double(vVertices.size());
}
BENCHMARK(BM_BeamTubes_GlmLoop);
} // namespace oBeamBench
