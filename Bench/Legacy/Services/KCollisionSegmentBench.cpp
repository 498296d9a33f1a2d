// Segment casts of the collision queries through one kluster holding a
// ground of 10,000 triangles (a 100 x 50 grid of quads over 200 x 100 units,
// gently waved so that the triangles are not all in one plane): 256
// vertical segments spread over the ground, each answering the nearest hit;
// beside it, Bullet's btTriangleRaycastCallback fed the same triangles in a
// loop for each segment. Both sides test every triangle for every segment
// (the mesh keeps no tree; its box test passes for all of them) and find the
// same 256 hits.
// pair: BM_CollisionSegmentCasts | BM_BulletTriangleRaycasts | <= 1.25
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"

#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The grid of quads needs one more vertex than quads each way, 101 x 51 = 5,151 in all, so every
// index fits the 16-bit triangle indices. Enlarging the grid past 65,536 vertices would wrap them.
constexpr int CollisionBenchColumns = 100;
constexpr int CollisionBenchRows = 50;
constexpr int CollisionBenchSegments = 256;

// Both benchmarks read this one world: the query side goes through the loaded kluster, the Bullet
// side straight through m_oGround, so they see the same triangles and segments.
struct SCollisionBenchWorld
{
    SCollisionBenchWorld()
    {
        oRestoreLegacyCore();
        for (int r = 0; r <= CollisionBenchRows; ++r)
            for (int c = 0; c <= CollisionBenchColumns; ++c)
                m_oGround.m_vVertices.push_back({float(c) * 2.0f, 0.25f * std::sin(float(c + r) * 0.7f), float(r) * 2.0f});
        for (int r = 0; r < CollisionBenchRows; ++r)
            for (int c = 0; c < CollisionBenchColumns; ++c)
            {
                // i0 and i1 are the quad's corners in row r, i3 and i2 those in row r + 1. For r =
                // 1, c = 2 they are 103, 104, 204 and 205.
                const auto i0 = std::uint16_t(r * (CollisionBenchColumns + 1) + c);
                const auto i1 = std::uint16_t(i0 + 1);
                const auto i3 = std::uint16_t(i0 + CollisionBenchColumns + 1);
                const auto i2 = std::uint16_t(i3 + 1);
                // The two triangles share the diagonal i1-i3 and are wound alike, their normals
                // pointing to +y, towards the start of the downward segments.
                m_oGround.m_vTriangles.push_back({i0, i3, i1});
                m_oGround.m_vTriangles.push_back({i2, i1, i3});
            }
        oSLegacyBox oBox;
        for (int i = 0; i < 3; ++i)
        {
            // The box reaches far beyond the ground and the segments, so it never rejects a cast.
            oBox.m_aMax[i] = 500.0f;
            oBox.m_aMin[i] = -500.0f;
        }
        const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
            1, 0,
            {{12, 18, 1, 1, 0, {oLegacyGroundData(m_oGround)}},
             {12, 66, 1, 2, 0, {oLegacyMeshKlusterData(oBox, {oLegacyRef(12, 18)}, {}, {})}}});
        CFileInMem oRecord;
        oRecord.Init(int(vLevel.size()), 0);
        std::memcpy(oRecord.m_pData, vLevel.data(), vLevel.size());
        // The memcpy goes around the record's own bookkeeping, so the used size is set by hand
        // before the file is opened on it.
        oRecord.m_iUsed = int(vLevel.size());
        CKFileMem oFile;
        oFile.Open(&oRecord, 0, 0);
        m_bLoaded = m_oLoader.ImportLevelFile(&oFile, 1) == 1;
        m_oLevel.m_vSectors[0].m_pFirst = m_oLoader.ResolveObjectRef(oLegacyRef(12, 66));
        // The level is filled in and published before UpdateKlusters runs, and it must outlive its
        // registration, as only its address is handed over.
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        m_oQueries.UpdateKlusters();
        for (int i = 0; i < CollisionBenchSegments; ++i)
        {
            // Sixteen columns by sixteen rows: segment 17 starts at x = 13.3, z = 7.1, and the
            // last at x = 185.5, z = 92.5, still over the ground. Each runs from y = 5 down to y =
            // -5 and so crosses the whole wave.
            const float fX = 1.0f + float(i % 16) * 12.3f, fZ = 1.0f + float(i / 16) * 6.1f;
            m_vSegments.push_back({{fX, 5.0f, fZ}, {0.0f, -10.0f, 0.0f}});
        }
    }
    // Takes the level's address back out of the shared yellow pages before m_oLevel goes away.
    ~SCollisionBenchWorld() { oGetLegacyYellowPages()->SetLevel(nullptr); }

    oSLegacyMesh m_oGround;
    CKLoadingManager m_oLoader;
    KLevelSectorTable m_oLevel;
    CKCollisionQueries m_oQueries;
    std::vector<KSegment> m_vSegments;
    bool m_bLoaded = false;
};

SCollisionBenchWorld& CollisionBenchWorld()
{
    // Built on the first call, outside the timed loops, and kept until the program exits.
    static SCollisionBenchWorld s_oWorld;
    return s_oWorld;
}

void BM_CollisionSegmentCasts(benchmark::State& a_rState)
{
    SCollisionBenchWorld& rWorld = CollisionBenchWorld();
    if (!rWorld.m_bLoaded)
    {
        a_rState.SkipWithError("the kluster did not load");
        return;
    }
    int iHits = 0;
    for (auto _ : a_rState)
    {
        // Reset for each iteration, so the check and the counter after the loop see one pass over
        // the segments, not a running sum.
        iHits = 0;
        for (const KSegment& rSegment : rWorld.m_vSegments)
        {
            CSSegmentHit oHit;
            iHits += rWorld.m_oQueries.IntersectSegment(rSegment, oHit, CKCollisionQueries::KindGrounds) ? 1 : 0;
        }
        benchmark::DoNotOptimize(iHits);
    }
    if (iHits != CollisionBenchSegments)
        a_rState.SkipWithError("not every segment hit the ground");
    a_rState.counters["hits"] = double(iHits);
}
BENCHMARK(BM_CollisionSegmentCasts)->Unit(benchmark::kMicrosecond);

// Keeps the nearest hit, as the segment test does.
class KCollisionBenchRaycast : public btTriangleRaycastCallback
{
public:
    KCollisionBenchRaycast(const btVector3& a_rFrom, const btVector3& a_rTo) : btTriangleRaycastCallback(a_rFrom, a_rTo) {}
    // Bullet takes the returned fraction as its new limit, so a later triangle is reported only if
    // it is nearer. Returning 1 here would let farther hits through.
    btScalar reportHit(const btVector3&, btScalar a_fHitFraction, int, int) override
    {
        m_bHit = true;
        return a_fHitFraction;
    }
    bool m_bHit = false;
};

void BM_BulletTriangleRaycasts(benchmark::State& a_rState)
{
    SCollisionBenchWorld& rWorld = CollisionBenchWorld();
    // Converted once before the timing starts; only the copying of three corners per triangle is
    // timed.
    std::vector<btVector3> vVertices;
    for (const auto& v : rWorld.m_oGround.m_vVertices)
        vVertices.emplace_back(v[0], v[1], v[2]);
    const auto& rTriangles = rWorld.m_oGround.m_vTriangles;
    int iHits = 0;
    for (auto _ : a_rState)
    {
        iHits = 0;
        for (const KSegment& rSegment : rWorld.m_vSegments)
        {
            const KV3d& o = rSegment.m_vOrigin;
            const KV3d& d = rSegment.m_vDirection;
            // A fresh callback per segment starts with no hit and the full length as its limit.
            // Bullet wants an end point, so the direction, which carries the segment's length, is
            // added to the origin.
            KCollisionBenchRaycast oCallback(btVector3(o.x, o.y, o.z), btVector3(o.x + d.x, o.y + d.y, o.z + d.z));
            btVector3 aTriangle[3];
            for (std::size_t i = 0; i < rTriangles.size(); ++i)
            {
                aTriangle[0] = vVertices[rTriangles[i][0]];
                aTriangle[1] = vVertices[rTriangles[i][1]];
                aTriangle[2] = vVertices[rTriangles[i][2]];
                oCallback.processTriangle(aTriangle, 0, int(i));
            }
            iHits += oCallback.m_bHit ? 1 : 0;
        }
        benchmark::DoNotOptimize(iHits);
    }
    if (iHits != CollisionBenchSegments)
        a_rState.SkipWithError("not every segment hit the ground");
    a_rState.counters["hits"] = double(iHits);
}
BENCHMARK(BM_BulletTriangleRaycasts)->Unit(benchmark::kMicrosecond);
} // namespace
