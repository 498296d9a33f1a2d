/*
 * Turns the samples of a height map into a triangle grid for a navigation tile that is being built
 * near it. Registration puts the generator into the scene context's list, from which a tile build
 * reaches AddHeightMapTriangles through AddTileTriangles. That method grows the tile by a margin,
 * gives up when the map is out of reach, turns the grown sides into sample ranges with the two
 * helpers and hands over one finished mesh. Map, heights and settings are read again on each call,
 * so nothing is cached between builds.
 */
#include "Engine/Navigation/Objects/oCDetourHmGenerator.h"

#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourHmGenerator, oCDetourHmGenerator::ClassId, oIHmGenerator, oEMetaRoute::Virtual)

void oCDetourHmGenerator::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetLabel(oSStringRef("Detour navmesh generator"));
    using C = oCDetourHmGenerator;
    auto* pResolution = oCreateMetaAttribute<oCUInt2, C>(0x1140162D, "m_u2Resolution", oMETA_OFFSETOF(C, m_u2Resolution));
    pResolution->SetLabel(oSStringRef("Resolution step"));
    oAddMetaConstraint<oCTMinMetaConstraint<oCUInt2>>(pResolution, oCUInt2(1, 1));
    oCreateMetaAttribute<oCDetourFlagSet, C>(0x1140162E, "m_oFlags", oMETA_OFFSETOF(C, m_oFlags));
}

bool oCDetourHmGenerator::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t v = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIHmGenerator::Serialize(a_rSerializer) || !m_oFlags.Serialize(a_rSerializer))
        return false;
    // The flags byte is read from a version 0 file too, to keep the stream in step, and is then
    // replaced.
    if (!bWriting && v == 0)
        m_oFlags.Set(0x3F);
    // Reading version 0 or 1 skips both numbers and leaves the steps as they were, (2, 2) on a new
    // object.
    if (v >= 2 && (!a_rSerializer.SerializeUInt32(&m_u2Resolution.m_uX, nullptr) ||
                   !a_rSerializer.SerializeUInt32(&m_u2Resolution.m_uY, nullptr)))
        return false;
    return true;
}

namespace
{
oCDetourSceneContext* DetourContextOf(oIGameScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    // The tester accepts only kinds of oCDetourSceneContext, which is what makes the static cast
    // valid; a null result stays null.
    const _oCTKindOfTypeTester<oCDetourSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCDetourSceneContext*>(a_pScene->FindContext(oTester));
}

// The first sample of the range along one axis: the cell of the grown
// tile's low side, aligned down to the step, at most samples - 2.
std::int64_t DetourFirstSample(double a_dFrom, double a_dCell, std::int64_t a_iStep, std::int64_t a_iSamples)
{
    // Written as a negation so that NaN also ends at sample 0, as does a side before the map's
    // edge.
    if (!(a_dFrom > 0.0))
        return 0;
    const double dCell = std::floor(a_dFrom / a_dCell);
    const double dLast = static_cast<double>(a_iSamples - 2);
    // Compared as doubles before the conversion, so a far side cannot overflow the integer. With a
    // side at 23, cells of 2 and a step of 4, the cell is 11 and aligns down to 8.
    std::int64_t i = dCell >= dLast ? a_iSamples - 2 : static_cast<std::int64_t>(dCell);
    i -= i % a_iStep;
    return i;
}

// The last: the cell of the high side, aligned up, within 1..samples - 1.
std::int64_t DetourLastSample(double a_dTo, double a_dCell, std::int64_t a_iStep, std::int64_t a_iSamples)
{
    const double dCell = std::ceil(a_dTo / a_dCell);
    const double dLast = static_cast<double>(a_iSamples - 1);
    std::int64_t i = !(dCell >= 1.0) ? 1 : dCell >= dLast ? a_iSamples - 1 : static_cast<std::int64_t>(dCell);
    // Aligning up can pass the end, hence the clamp after it. With cells of 2 and a step of 4, a
    // side at 27 gives cell 14, which becomes 16; with only 16 samples it is cut to 15.
    if (i % a_iStep != 0)
        i += a_iStep - i % a_iStep;
    return i < 1 ? 1 : i > a_iSamples - 1 ? a_iSamples - 1 : i;
}
} // namespace

void oCDetourHmGenerator::OnGameRegister()
{
    if (oCDetourSceneContext* pContext = DetourContextOf(GetHeightMap() ? GetHeightMap()->GetScene() : nullptr))
        JoinSourceList(pContext->GetHeightMapGenerators());
}

void oCDetourHmGenerator::OnGameUnregister()
{
    LeaveSourceList();
}

void oCDetourHmGenerator::AddHeightMapTriangles(const oSDetourTileBuildInput& a_rInput,
                                                oSDetourTileSources& a_rSources) const
{
    const oCBasicHeightMapGo* pMap = GetHeightMap();
    const oSHmGeneratorGrid oLayer = GetHeightGrid();
    if (!pMap || !a_rInput.m_pNavMesh || !oLayer.m_pfHeights || oLayer.m_uCountX < 2 || oLayer.m_uCountZ < 2)
        return;
    const oCDetourNavMeshConfig& rConfig = a_rInput.m_pNavMesh->GetConfig();
    // A walkable radius of 0.5 and a cell size of 0.25 give a margin of 2.75 on each side in x and
    // z. Ground just outside the tile is needed because it affects what is walkable near the
    // border.
    const double m = double(rConfig.GetWalkableRadius()) + double(rConfig.GetRecastConfig().cs) + 2.0;
    const float* pf = a_rInput.m_afTileBounds;
    const oCVec3& o = pMap->GetPosition();
    const oCVec3 s(pMap->GetSize().m_fX, 0.0f, pMap->GetSize().m_fY);
    const double dMinX = pf[0] - m, dMaxX = pf[3] + m, dMinZ = pf[2] - m, dMaxZ = pf[5] + m;
    // The negated form also rejects NaN. Touching counts as reaching the map, and the height test
    // uses the tile's own range without the margin.
    if (!(dMaxX >= o.m_fX && o.m_fX + double(s.m_fX) >= dMinX && dMaxZ >= o.m_fZ &&
          o.m_fZ + double(s.m_fZ) >= dMinZ && pf[4] >= o.m_fY - 1000.0 && o.m_fY + 1000.0 >= pf[1]))
        return;
    const std::int64_t nx = oLayer.m_uCountX, nz = oLayer.m_uCountZ;
    const double dx = double(s.m_fX) / double(nx), dz = double(s.m_fZ) / double(nz);
    if (!(dx > 0.0) || !(dz > 0.0))
        return;
    // The minimum of (1, 1) is a reflection constraint, so a 0 can still come from a file or from
    // code; as a step it would divide by zero in the helpers.
    const std::int64_t a = m_u2Resolution.m_uX ? m_u2Resolution.m_uX : 1;
    const std::int64_t b = m_u2Resolution.m_uY ? m_u2Resolution.m_uY : 1;
    const std::int64_t i0 = DetourFirstSample(dMinX - o.m_fX, dx, a, nx);
    const std::int64_t i1 = DetourLastSample(dMaxX - o.m_fX, dx, a, nx);
    const std::int64_t j0 = DetourFirstSample(dMinZ - o.m_fZ, dz, b, nz);
    const std::int64_t j1 = DetourLastSample(dMaxZ - o.m_fZ, dz, b, nz);
    // At least one cell is made along each axis. With 5 samples and a step of 8 the range is 0..4,
    // the division gives 0 and M becomes 1; the min below then puts the second column on sample 4.
    const std::int64_t M = std::max<std::int64_t>(1, (i1 - i0) / a);
    const std::int64_t N = std::max<std::int64_t>(1, (j1 - j0) / b);
    oSTriangleMesh* pMesh = oSTriangleMesh::Create();
    pMesh->Allocate(static_cast<std::uint32_t>((M + 1) * (N + 1)), static_cast<std::uint32_t>(2 * M * N));
    const float fLift = o.m_fY;
    for (std::int64_t v = 0; v <= N; ++v)
        for (std::int64_t u = 0; u <= M; ++u)
        {
            const std::int64_t i = std::min(i0 + u * a, i1), j = std::min(j0 + v * b, j1);
            // Vertices lie row by row along x, M + 1 to a row. Heights are indexed with the map's
            // full row length nx, not with the grid's.
            pMesh->m_vVertices[static_cast<std::uint32_t>(v * (M + 1) + u)].m_v3Position.Set(
                static_cast<float>(double(i) * dx + o.m_fX), oLayer.m_pfHeights[j * nx + i] + fLift,
                static_cast<float>(double(j) * dz + o.m_fZ));
        }
    std::uint32_t t = 0;
    for (std::int64_t v = 0; v < N; ++v)
        for (std::int64_t u = 0; u < M; ++u)
        {
            // c is the cell's low corner, c + w + 1 the vertex one row further in z, and c + w + 2
            // the one diagonally opposite. For M = 2 the first cell gives (0, 4, 1) and (0, 3, 4).
            // Both wind so that their normals point up, which Recast's slope test needs to find
            // them walkable.
            const auto c = static_cast<std::uint32_t>(v * (M + 1) + u);
            const auto w = static_cast<std::uint32_t>(M);
            pMesh->m_vTriangles[t++] = oSTriangle{{c, c + w + 2, c + 1}};
            pMesh->m_vTriangles[t++] = oSTriangle{{c, c + w + 1, c + w + 2}};
        }
    a_rSources.AddMesh(pMesh, nullptr, m_oFlags.m_u8Value, true, false);
}
