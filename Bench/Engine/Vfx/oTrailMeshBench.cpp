// One frame of 200 trails of 100 nodes: every node ages (life, damped
// velocity), every head is committed (the last node moves) and the ribbons
// are meshed, straight or along their Bezier curves (5 subdivisions, 200
// points at most). The engine's tank and mesh builder beside a plain glm
// loop that ages the same nodes and writes the same 48-byte vertices and
// triangles.
// pair: BM_TrailFrame_Engine/0 | BM_TrailFrame_GlmLoop/0 | <= 1.3
// pair: BM_TrailFrame_Engine/1 | BM_TrailFrame_GlmLoop/1 | <= 1.3
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Vfx/oCTrailTank.h"
#include "Engine/Vfx/Trails/oTrailMeshBuilder.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace
{
constexpr uint32_t kuTrails = 200;
constexpr uint32_t kuNodes = 100;
constexpr float kfDt = 1.0f / 60.0f;

// Lives large enough that no node dies while the benchmark runs.
float BenchLife(uint32_t i)
{
    // At this size neighbouring floats are 0.0625 apart, so taking off a step of 1/60 rounds back
    // to the same life. The subtraction is still carried out, and the texture coordinate life /
    // life time stays near 0.5.
    return 1.0e6f + float(i);
}

// Each head keeps a pointer to its trail, so the tank has to outlive the heads and leave earlier
// trails in place while later ones are acquired.
void FillTank(oCTrailTank& a_rTank, std::vector<oCTrailEmitPoint>& a_rvHeads, bool a_bSmooth)
{
    a_rvHeads.resize(kuTrails);
    for (uint32_t t = 0; t < kuTrails; ++t)
    {
        oSTrail& rTrail = *a_rTank.AcquireTrail();
        rTrail.m_fLifeTime = 2.0e6f;
        rTrail.m_fDamping = 0.5f;
        rTrail.m_bSmoothDraw = a_bSmooth;
        for (uint32_t i = 0; i < kuNodes; ++i)
        {
            oSTrailNode oNode;
            oNode.SetPosition(oCVec3(float(i), float(t), 0.0f));
            oNode.SetVelocity(oCVec3(0.0f, 0.1f, 0.0f));
            oNode.SetLife(BenchLife(i));
            oCTrailTank::AppendNode(rTrail, oNode);
        }
        oCTrailEmitPoint& rHead = a_rvHeads[t];
        rHead.m_pTrail = &rTrail;
        // Far above any distance a head covers between commits. The longest is the first, when y
        // drops from t (199 at most) to 0.
        rHead.m_fSegmentLength = 1.0e6f;
        // Assigns only the node part of the head, so the trail pointer and segment length set
        // above survive.
        static_cast<oSTrailNode&>(rHead) = rTrail.m_vNodes[kuNodes - 1];
    }
}

// Argument 0 draws straight ribbons, 1 draws smooth ones. Ageing comes before the commit so that
// the head's set position has the last word over the aged one, and meshing comes last to see both.
void BM_TrailFrame_Engine(benchmark::State& a_rState)
{
    oCTrailTank oTank;
    std::vector<oCTrailEmitPoint> vHeads;
    FillTank(oTank, vHeads, a_rState.range(0) != 0);
    oSTriangleMesh oMesh;
    float fZ = 0.0f;
    for (auto _ : a_rState)
    {
        oTank.Age(kfDt);
        fZ += 0.001f;
        for (oCTrailEmitPoint& rHead : vHeads)
        {
            rHead.SetPosition(oCVec3(float(kuNodes - 1), 0.0f, fZ));
            oCTrailTank::CommitEmitPoint(rHead);
        }
        const oCBox3 b3 = oBuildTrailMesh(oTank, oMesh);
        benchmark::DoNotOptimize(b3);
        benchmark::DoNotOptimize(oMesh.m_vVertices.Data());
    }
}
BENCHMARK(BM_TrailFrame_Engine)->Arg(0)->Arg(1);

// The same frame on glm vectors.
struct oSGlmNode
{
    glm::vec3 m_v3Position, m_v3Side, m_v3Velocity;
    glm::vec4 m_v4Colour;
    float m_fLife, m_fWidth;
};
struct oSGlmVertex
{
    // Twelve floats make up the 48 bytes. Another field would change the amount written per vertex
    // and with it the comparison.
    glm::vec3 m_v3Position, m_v3Normal;
    glm::vec2 m_v2Uv;
    glm::vec4 m_v4Colour;
};

// Writes two vertices, so p needs room for both. The plus edge gets v = 1 and the minus edge v =
// 0, while u runs along the ribbon.
void GlmPair(oSGlmVertex* p, const glm::vec3& a_v3Plus, const glm::vec3& a_v3Minus, float u, const glm::vec4& c)
{
    p[0] = {a_v3Plus, glm::vec3(0.0f), glm::vec2(u, 1.0f), c};
    p[1] = {a_v3Minus, glm::vec3(0.0f), glm::vec2(u, 0.0f), c};
}

void BM_TrailFrame_GlmLoop(benchmark::State& a_rState)
{
    const bool bSmooth = a_rState.range(0) != 0;
    std::vector<std::vector<oSGlmNode>> vTrails(kuTrails);
    for (uint32_t t = 0; t < kuTrails; ++t)
        for (uint32_t i = 0; i < kuNodes; ++i)
            vTrails[t].push_back({glm::vec3(float(i), float(t), 0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0.1f, 0),
                                  glm::vec4(1.0f), BenchLife(i), 1.0f});
    // Straight ribbons have one pair per node, 100. Smooth ones would have 99 * 6 = 594 and are
    // capped at 200. The code below divides by uPairs - 1, so at least two pairs are needed.
    const uint32_t uPairs = bSmooth ? std::min(200u, (kuNodes - 1) * 6) : kuNodes;
    std::vector<oSGlmVertex> vVertices;
    std::vector<glm::uvec3> vTriangles;
    std::vector<glm::vec3> vPlus(kuNodes), vMinus(kuNodes), vWork(kuNodes);
    // The same damping of 0.5 as in FillTank: one step scales the velocity by about 0.9917.
    const float fLifeTime = 2.0e6f, fDamp = 1.0f - 0.5f * kfDt;
    float fZ = 0.0f;
    for (auto _ : a_rState)
    {
        fZ += 0.001f;
        for (std::vector<oSGlmNode>& rTrail : vTrails)
        {
            for (oSGlmNode& r : rTrail)
            {
                r.m_fLife -= kfDt;
                r.m_v3Velocity *= fDamp;
                r.m_v3Position += r.m_v3Velocity * kfDt;
            }
            // Set after the ageing loop, which would otherwise move the head off this position.
            rTrail.back().m_v3Position = glm::vec3(float(kuNodes - 1), 0.0f, fZ);
        }
        // clear keeps the capacity and the sizes are the same each frame, so only the first frame
        // allocates. Straight ribbons take 40,000 vertices and 79,200 triangles in all.
        vVertices.clear();
        vTriangles.clear();
        vVertices.resize(size_t(2) * uPairs * kuTrails);
        vTriangles.resize(size_t(4) * (uPairs - 1) * kuTrails);
        uint32_t uVertex = 0, uTriangle = 0;
        for (const std::vector<oSGlmNode>& rTrail : vTrails)
        {
            oSGlmVertex* pOut = vVertices.data() + uVertex;
            if (!bSmooth)
                for (uint32_t k = 0; k < kuNodes; ++k)
                {
                    const oSGlmNode& r = rTrail[k];
                    GlmPair(pOut + 2 * k, r.m_v3Position + r.m_v3Side * r.m_fWidth,
                            r.m_v3Position - r.m_v3Side * r.m_fWidth, r.m_fLife / fLifeTime, r.m_v4Colour);
                }
            else
            {
                // Each edge of the ribbon is a Bezier curve of its own, with the 100 offset nodes
                // as control points.
                for (uint32_t k = 0; k < kuNodes; ++k)
                {
                    vPlus[k] = rTrail[k].m_v3Position + rTrail[k].m_v3Side * rTrail[k].m_fWidth;
                    vMinus[k] = rTrail[k].m_v3Position - rTrail[k].m_v3Side * rTrail[k].m_fWidth;
                }
                for (uint32_t j = 0; j < uPairs; ++j)
                {
                    // t divides by uPairs and ends at 199/200 = 0.995, whereas E below divides by
                    // uPairs - 1 and reaches the last node exactly.
                    const float t = float(j) / float(uPairs);
                    glm::vec3 av3Ends[2];
                    for (int c = 0; c < 2; ++c)
                    {
                        const std::vector<glm::vec3>& rv = c == 0 ? vPlus : vMinus;
                        // De Casteljau's scheme: the first pass blends 100 control points into 99
                        // in vWork, leaving rv untouched for the next t.
                        for (uint32_t k = 0; k + 1 < kuNodes; ++k)
                            vWork[k] = glm::mix(rv[k], rv[k + 1], t);
                        // Each level leaves one point fewer until vWork[0] is the curve point,
                        // 4,950 blends in all. Working in place needs k to ascend, because vWork[k
                        // + 1] must still hold the previous level.
                        for (uint32_t uLevel = kuNodes - 1; uLevel > 1; --uLevel)
                            for (uint32_t k = 0; k + 1 < uLevel; ++k)
                                vWork[k] = glm::mix(vWork[k], vWork[k + 1], t);
                        av3Ends[c] = vWork[0];
                    }
                    // Maps the pair back to the nodes for life and colour: j = 100 gives E =
                    // 49.75, three quarters of the way from node 49 to 50. At j = 199, i is 99 and
                    // f is 0, so b is clamped to the last node.
                    const float E = float(j) * float(kuNodes - 1) / float(uPairs - 1);
                    const uint32_t i = std::min(uint32_t(E), kuNodes - 1);
                    const float f = E - float(i);
                    const oSGlmNode& a = rTrail[i];
                    const oSGlmNode& b = rTrail[std::min(i + 1, kuNodes - 1)];
                    // In the first segment the life starts from 0 instead of node 0's own value,
                    // so u climbs from 0 to that of node 1.
                    const float fLife = i == 0 ? f * b.m_fLife : glm::mix(a.m_fLife, b.m_fLife, f);
                    GlmPair(pOut + 2 * j, av3Ends[0], av3Ends[1], fLife / fLifeTime,
                            glm::mix(a.m_v4Colour, b.m_v4Colour, f));
                }
            }
            for (uint32_t k = 0; k + 1 < uPairs; ++k)
            {
                // p and q are one pair, r and s the next. Both triangles of the quad are written
                // in both windings, so the ribbon has faces on each side. Indices count from the
                // start of the shared buffer: the second straight trail begins at 200.
                const uint32_t p = uVertex + 2 * k, q = p + 1, r = p + 2, s = p + 3;
                glm::uvec3* pt = vTriangles.data() + uTriangle + 4 * k;
                pt[0] = {p, q, r};
                pt[1] = {r, q, p};
                pt[2] = {r, q, s};
                pt[3] = {s, q, r};
            }
            uVertex += 2 * uPairs;
            uTriangle += 4 * (uPairs - 1);
        }
        benchmark::DoNotOptimize(vVertices.data());
        benchmark::DoNotOptimize(vTriangles.data());
    }
}
BENCHMARK(BM_TrailFrame_GlmLoop)->Arg(0)->Arg(1);
} // namespace
