// A world of 4,096 sectors (a balanced tree of plane sectors 12 deep,
// alternating x and z splits over +-1024) with 1,000 atomics of radius 4
// that all move every frame: per frame the library re-ties every moved
// atomic to the sectors its sphere reaches (the dirty pass at the camera's
// begin-update) and the camera collects the sectors inside its frustum.
// Beside it, Bullet's dynamic tree (btDbvt) does the same work on the same
// boxes: each atomic's leaf is updated and its box queried against a tree of
// the 4,096 sector boxes, then the frustum's six planes are queried against
// that tree.
// pair: BM_GfxWorldTieAndCollect | BM_BulletDbvtTieAndCollect | <= 2
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Graphics/World/GfxWorldObjects.h"

#include "Tools/LegacyRecords/oGfxWorldRecords.h"

#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <vector>

namespace
{
// Both benchmarks draw on one scene that is built once, on first use, and kept for the life of the
// program. Set-up writes a sector tree into a world record, reads it back through a memory stream,
// scatters atomics in it and runs the camera once. The library side then moves the live atomics,
// while the Bullet side works on its own trees made from the scene's saved sector boxes, start
// positions and camera planes. Set-up must therefore succeed for either side to run, and a null
// world makes both skip.
constexpr int GfxWorldBenchDepth = 12; // 4,096 world sectors
constexpr int GfxWorldBenchAtomics = 1000;
constexpr float GfxWorldBenchRadius = 4.0f;
constexpr float GfxWorldBenchHalf = 1024.0f;

// Returns the subtree for one x/z rectangle. Each level halves one axis and passes the other range
// on unchanged, so 12 levels give 6 halvings per axis: 2048 / 64 = 32 units per sector side.
oSGfxSectorNode GfxWorldBenchTree(int a_iDepth, float a_fMinX, float a_fMaxX, float a_fMinZ, float a_fMaxZ)
{
    if (a_iDepth == 0)
        return oGfxWorldSectorNode({});
    const bool bX = (a_iDepth % 2) == 0;
    // Even depths split x and odd depths z. Depth 12 splits x at 0, depth 11 splits z at 0, and
    // depth 10 in the lower x half splits x at -512.
    const float fSplit = bX ? 0.5f * (a_fMinX + a_fMaxX) : 0.5f * (a_fMinZ + a_fMaxZ);
    oSGfxSectorNode oLeft = bX ? GfxWorldBenchTree(a_iDepth - 1, a_fMinX, fSplit, a_fMinZ, a_fMaxZ)
                               : GfxWorldBenchTree(a_iDepth - 1, a_fMinX, a_fMaxX, a_fMinZ, fSplit);
    oSGfxSectorNode oRight = bX ? GfxWorldBenchTree(a_iDepth - 1, fSplit, a_fMaxX, a_fMinZ, a_fMaxZ)
                                : GfxWorldBenchTree(a_iDepth - 1, a_fMinX, a_fMaxX, fSplit, a_fMaxZ);
    return oGfxPlaneNode(bX ? 0 : 8, fSplit, fSplit, fSplit, std::move(oLeft), std::move(oRight));
}

struct SGfxWorldBenchScene
{
    GfxWorld* m_pWorld = nullptr;
    // Runs parallel to m_vPositions: entry i of both belongs to the same atomic.
    std::vector<GfxAtomic*> m_vAtomics;
    // Start positions only; they are not updated when the library's atomics move, so the Bullet
    // side starts from the original layout.
    std::vector<GfxVector3> m_vPositions;
    GfxCamera* m_pCamera = nullptr;
    std::vector<GfxBBox> m_vSectorBoxes;
};

const SGfxWorldBenchScene& GfxWorldBenchSetUp()
{
    static const SGfxWorldBenchScene s_oScene = [] {
        SGfxWorldBenchScene o;
        // Static, because its address is handed to the engine and must outlive this lambda.
        static int s_iWindow = 0;
        if (!GfxEngineInit(nullptr) || !GfxWorldLibraryAttach() || !GfxEngineOpen(&s_iWindow) || !GfxEngineStart())
            return o;
        oSGfxWorldRecord oRecord;
        oRecord.m_afBoxLower[0] = oRecord.m_afBoxLower[2] = -GfxWorldBenchHalf;
        oRecord.m_afBoxUpper[0] = oRecord.m_afBoxUpper[2] = GfxWorldBenchHalf;
        // No split touches y, so the height is never divided. Atomics stay within 50 + 4 = 54
        // units of the middle, inside these bounds.
        oRecord.m_afBoxLower[1] = -64;
        oRecord.m_afBoxUpper[1] = 64;
        oRecord.m_oRoot = GfxWorldBenchTree(GfxWorldBenchDepth, -GfxWorldBenchHalf, GfxWorldBenchHalf, -GfxWorldBenchHalf,
                                            GfxWorldBenchHalf);
        oCGfxChunkBuilder oOut;
        oGfxWriteWorldChunk(oOut, oRecord);
        // The stream reads the builder's bytes, so oOut has to stay alive and unchanged until the
        // stream is closed. The cast only satisfies the pointer type; the stream is opened for
        // reading.
        GfxStreamMemory oMemory{const_cast<std::uint8_t*>(oOut.Bytes().data()), std::uint32_t(oOut.Size())};
        GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
        // Without a world chunk m_pWorld stays null, and the stream is still closed before the
        // early return.
        if (GfxStreamFindChunk(pStream, GfxChunkWorld, nullptr, nullptr))
            o.m_pWorld = GfxWorldStreamRead(pStream);
        GfxStreamClose(pStream, nullptr);
        if (!o.m_pWorld)
            return o;
        // The callback captures nothing, so the box vector reaches it through the data pointer.
        GfxWorldForAllWorldSectors(
            o.m_pWorld,
            [](GfxWorldSector* a_pSector, void* a_pData) {
                static_cast<std::vector<GfxBBox>*>(a_pData)->push_back(a_pSector->m_oRegion);
                return a_pSector;
            },
            &o.m_vSectorBoxes);
        VoRovorive* pGeometry = GfxGeometryCreate(0, 0, 0);
        // One geometry serves all atomics, so this single sphere sets the radius for each of them.
        pGeometry->m_pMorphTargets[0].m_oSphere = GfxSphere{{0, 0, 0}, GfxWorldBenchRadius};
        std::uint32_t uSeed = 12345;
        // A fixed seed makes the layout repeatable. The upper 24 bits, which a float holds
        // exactly, are scaled to [-1, 1): the first call gives seed 87628868, then 342300 / 2^24 =
        // 0.0204, then -0.959.
        const auto Next = [&uSeed]() {
            uSeed = uSeed * 1664525u + 1013904223u;
            return (float(uSeed >> 8) / float(1 << 24)) * 2.0f - 1.0f;
        };
        for (int i = 0; i < GfxWorldBenchAtomics; ++i)
        {
            GfxAtomic* pAtomic = GfxAtomicCreate();
            if (!GfxAtomicSetGeometry(pAtomic, pGeometry))
            {
                GfxAtomicDestroy(pAtomic); // a new atomic: refused, not destroyed
                break;
            }
            GfxFrame* pFrame = GfxFrameCreate();
            // Braces evaluate left to right, so x, y and z take successive draws in a fixed order.
            // The first atomic gets x = -959.2. The limit of 1000 plus radius 4 leaves room for
            // the one-unit step inside 1024.
            const GfxVector3 vAt{Next() * 1000.0f, Next() * 50.0f, Next() * 1000.0f};
            GfxFrameTranslate(pFrame, &vAt);
            GfxAtomicSetFrame(pAtomic, pFrame);
            GfxAtomicAddToWorld(o.m_pWorld, pAtomic);
            // Both lists grow together, and only after the geometry was accepted, so a break above
            // leaves them equally long.
            o.m_vAtomics.push_back(pAtomic);
            o.m_vPositions.push_back(vAt);
        }
        GfxGeometryDestroy(pGeometry);
        o.m_pCamera = GfxCameraCreate();
        GfxFrame* pCameraFrame = GfxFrameCreate();
        // The eye is 76 units outside the world's lower z edge; the far clip of 3000 exceeds the
        // 2124 units to the opposite edge.
        const GfxVector3 vEye{0, 0, -1100};
        GfxFrameTranslate(pCameraFrame, &vEye);
        GfxCameraSetFrame(o.m_pCamera, pCameraFrame);
        GfxCameraSetFarClipPlane(o.m_pCamera, 3000.0f);
        GfxCameraAddToWorld(o.m_pWorld, o.m_pCamera);
        // The Bullet benchmark reads this camera's planes without updating it, so when run alone
        // it depends on this update.
        GfxCameraBeginUpdate(o.m_pCamera);
        GfxCameraEndUpdate(o.m_pCamera);
        return o;
    }();
    return s_oScene;
}

// The frame's step: every atomic moves one unit along x, back and forth.
float GfxWorldBenchStep(std::int64_t a_iFrame)
{
    return (a_iFrame & 1) ? -1.0f : 1.0f;
}

void BM_GfxWorldTieAndCollect(benchmark::State& a_rState)
{
    const SGfxWorldBenchScene& rScene = GfxWorldBenchSetUp();
    if (!rScene.m_pWorld)
    {
        a_rState.SkipWithError("the library did not start");
        return;
    }
    std::int64_t iFrame = 0;
    std::int64_t iSeen = 0;
    for (auto _ : a_rState)
    {
        const GfxVector3 vStep{GfxWorldBenchStep(iFrame++), 0, 0};
        for (GfxAtomic* pAtomic : rScene.m_vAtomics)
            GfxFrameTranslate(GfxAtomicGetFrame(pAtomic), &vStep);
        // The camera never moves, so its frame is marked by hand to count as changed in every
        // timed frame.
        GfxFrameMarkDirty(GfxCameraGetFrame(rScene.m_pCamera));
        GfxCameraBeginUpdate(rScene.m_pCamera);
        GfxCameraEndUpdate(rScene.m_pCamera);
        iSeen += GfxCameraGetWorldData(rScene.m_pCamera)->m_iCount;
        benchmark::DoNotOptimize(iSeen);
    }
    // Reports the last frame's count rather than the running sum, so the figure does not grow with
    // the iterations.
    a_rState.counters["sectors_seen"] = double(GfxCameraGetWorldData(rScene.m_pCamera)->m_iCount);
}
BENCHMARK(BM_GfxWorldTieAndCollect)->Unit(benchmark::kMicrosecond);

// Appends every leaf a query reports. The caller must set m_pOut first and clear the vector
// between frames.
struct SGfxBulletCollect : btDbvt::ICollide
{
    std::vector<const btDbvtNode*>* m_pOut;
    void Process(const btDbvtNode* a_pLeaf) override { m_pOut->push_back(a_pLeaf); }
};

void BM_BulletDbvtTieAndCollect(benchmark::State& a_rState)
{
    const SGfxWorldBenchScene& rScene = GfxWorldBenchSetUp();
    if (!rScene.m_pWorld)
    {
        a_rState.SkipWithError("the library did not start");
        return;
    }
    // Built before the timed loop because sectors never move. Leaves carry no data, since only
    // their number is used.
    btDbvt oSectors;
    for (const GfxBBox& rBox : rScene.m_vSectorBoxes)
        oSectors.insert(btDbvtVolume::FromMM(btVector3(rBox.m_vLower.x, rBox.m_vLower.y, rBox.m_vLower.z),
                                             btVector3(rBox.m_vUpper.x, rBox.m_vUpper.y, rBox.m_vUpper.z)),
                        nullptr);
    btDbvt oAtomics;
    std::vector<btDbvtNode*> vLeaves;
    std::vector<btVector3> vCentres;
    const btVector3 vExtent(GfxWorldBenchRadius, GfxWorldBenchRadius, GfxWorldBenchRadius);
    for (const GfxVector3& rAt : rScene.m_vPositions)
    {
        vCentres.emplace_back(rAt.x, rAt.y, rAt.z);
        // Leaf i and centre i describe one atomic. Bullet's update reinserts the same node, so the
        // stored pointers stay valid.
        vLeaves.push_back(oAtomics.insert(btDbvtVolume::FromCE(vCentres.back(), vExtent), nullptr));
    }
    // The same six planes, as Bullet's inside test wants them (n . x + o >= 0 inside).
    btVector3 avNormals[6];
    btScalar afOffsets[6];
    for (int i = 0; i < 6; ++i)
    {
        const GfxFrustumPlane& rPlane = rScene.m_pCamera->m_aPlanes[i];
        // The library's inside test n . x <= d becomes -n . x + d >= 0. With n = (0, 0, 1) and d =
        // 5, a point at z = 3 gives 2 and is inside; z = 7 gives -2 and is outside.
        avNormals[i] = btVector3(-rPlane.m_vNormal.x, -rPlane.m_vNormal.y, -rPlane.m_vNormal.z);
        afOffsets[i] = rPlane.m_fDistance;
    }
    std::vector<const btDbvtNode*> vTies, vSeen;
    SGfxBulletCollect oTies, oSeen;
    oTies.m_pOut = &vTies;
    oSeen.m_pOut = &vSeen;
    std::int64_t iFrame = 0;
    std::int64_t iCount = 0;
    for (auto _ : a_rState)
    {
        const btScalar fStep = GfxWorldBenchStep(iFrame++);
        // Clearing keeps the capacity, so later frames seldom allocate.
        vTies.clear();
        for (std::size_t i = 0; i < vLeaves.size(); ++i)
        {
            vCentres[i].setX(vCentres[i].x() + fStep);
            btDbvtVolume oVolume = btDbvtVolume::FromCE(vCentres[i], vExtent);
            oAtomics.update(vLeaves[i], oVolume);
            // A sector is listed once per atomic whose box overlaps it. The first atomic's box
            // spans x from -963.2 to -955.2 before moving and so crosses the split at -960,
            // reaching sectors on both sides.
            oSectors.collideTV(oSectors.m_root, oVolume, oTies);
        }
        vSeen.clear();
        // Bullet's plane test switches over all eight sign cases of a normal;
        // inlined here, GCC cannot see that and warns of its two corners.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
        btDbvt::collideKDOP(oSectors.m_root, avNormals, afOffsets, 6, oSeen);
#pragma GCC diagnostic pop
        // Using both result sizes keeps the compiler from dropping either query.
        iCount += std::int64_t(vTies.size() + vSeen.size());
        benchmark::DoNotOptimize(iCount);
    }
    a_rState.counters["sectors_seen"] = double(vSeen.size());
}
BENCHMARK(BM_BulletDbvtTieAndCollect)->Unit(benchmark::kMicrosecond);
} // namespace
