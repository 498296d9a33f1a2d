/*
 * Turns a height map's grid into static bodies of its scene's physics world, either as one
 * down-sampled height field or as a square of triangle-mesh tiles. Both generators hold plain
 * pointers to bodies that the world creates and destroys, so rebuilding, clearing and destruction
 * all go through the body's own world. Generate creates the bodies and then runs a placing step
 * that sets their position; a moved map repeats only that step. The height field is rebuilt whole
 * each time, while the tiled generator keeps one slot per tile and leaves a tile alone when its
 * inputs have not changed.
 */
#include "Engine/Terrain/oCHmGeneratorPhysicTerrain.h"

#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oHmMeshSimplify.h"
#include "Engine/Terrain/oIHmInputLayer.h"

#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Physics/oPhysicGuard.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCHmGeneratorPhysicTerrain, oCHmGeneratorPhysicTerrain::ClassId, oIHmGenerator,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCHmGeneratorTiledPhysicTerrainMesh, oCHmGeneratorTiledPhysicTerrainMesh::ClassId,
                            oIHmGenerator, oEMetaRoute::Virtual)

namespace
{
// The physics debug-draw switch ("Physic"), registered by the physics
// scene context.
constexpr std::uint32_t kuPhysicDebugDrawFlag = 0x015060FD;
// Bodies made by the terrain generators: static, with the reserved option.
constexpr oSStaticOptions koPhysicTerrainOptions{false, true};

// Null for a null map or a map without a scene; the generators then create no body.
oIPhysicWorld* HmPhysicWorld(const oCBasicHeightMapGo* a_pMap)
{
    oCGameScene* pScene = a_pMap ? a_pMap->GetScene() : nullptr;
    return pScene ? pScene->m_pPhysicWorld : nullptr;
}

// Contacts and queries answer the height map.
void HmPhysicOwner(oIPhysicObject& a_rBody, oCBasicHeightMapGo* a_pMap, const oCPhysicFlagSet& a_rFlags)
{
    a_rBody.m_uUserWord = a_rFlags.m_u16Flags;
    a_rBody.m_pUserObject = a_pMap;
    a_rBody.m_pUserType = a_pMap ? a_pMap->GetMetaClass() : nullptr;
}
} // namespace

void oCHmGeneratorPhysicTerrain::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Physic terrain"));
    a_pClass->SetVersion(1, VersionMinor);
}

// Body pointer, heights and counts keep their defaults: with a shared pointer, both destructors
// would destroy the same body.
oCHmGeneratorPhysicTerrain::oCHmGeneratorPhysicTerrain(const oCHmGeneratorPhysicTerrain& a_rOther)
    : oIHmGenerator(a_rOther), m_oFilter(a_rOther.m_oFilter), m_oUserFlags(a_rOther.m_oUserFlags),
      m_uStep(a_rOther.m_uStep), m_bUseMaximum(a_rOther.m_bUseMaximum), m_bDebugDraw(a_rOther.m_bDebugDraw)
{
}

oCHmGeneratorPhysicTerrain::~oCHmGeneratorPhysicTerrain()
{
    Clear();
}

bool oCHmGeneratorPhysicTerrain::Serialize(oISerializer& a_rSerializer)
{
    if (!oIHmGenerator::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!m_oFilter.Serialize(a_rSerializer) || !a_rSerializer.SerializeUInt32(&m_uStep, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bUseMaximum, nullptr))
        return false;
    // Revision 0 has no flags in the stream: the read then succeeds and the flags keep their
    // current value.
    return !(bWriting || uMinor >= 1) || oSerializePhysicFlagSet(a_rSerializer, m_oUserFlags);
}

void oCHmGeneratorPhysicTerrain::Clear()
{
    if (m_pTerrain)
    {
        // The world that owns the body must destroy it; a body without a world is only forgotten.
        // m_vfHeights stays as it is, so the heights outlive the body that reads them.
        if (oIPhysicWorld* pWorld = m_pTerrain->GetWorld())
            pWorld->DestroyTerrain(m_pTerrain);
        m_pTerrain = nullptr;
    }
    m_uBodyX = m_uBodyZ = 0;
}

void oCHmGeneratorPhysicTerrain::Generate(const oSHmGenerateFlags& /*a_rFlags*/)
{
    // This has to come before the heights are resized, because the old body still reads them.
    Clear();
    oCBasicHeightMapGo* pMap = GetHeightMap();
    oIPhysicWorld* pWorld = HmPhysicWorld(pMap);
    const oSHmGeneratorGrid oGrid = GetHeightGrid();
    if (!pWorld || !oGrid.m_pfHeights)
        return;
    const std::uint32_t pX = oGrid.m_uCountX, pZ = oGrid.m_uCountZ;
    const std::uint32_t s = m_uStep == 0 ? 1 : m_uStep;
    // The division drops the remainder: 129 points with a step of 4 give 32 samples, standing at
    // points 0, 4 and so on up to 124, and point 128 is not used. Fewer than two samples on an
    // axis make no cell, so there is no body.
    const std::uint32_t qX = pX / s, qZ = pZ / s;
    if (qX < 2 || qZ < 2)
        return;
    // The body reads its heights for as long as it lives: always its own
    // copy, never the layer's array (which a resize moves).
    m_vfHeights.Resize(qX * qZ);
    for (std::uint32_t j = 0; j < qZ; ++j)
        for (std::uint32_t i = 0; i < qX; ++i)
        {
            // The first point of block (i, j) in the row-major grid. With 8 points per row and a
            // step of 2, block (3, 1) starts at 1 x 2 x 8 + 3 x 2 = 22. Without the maximum this
            // point alone gives the sample.
            const float* pBlock = oGrid.m_pfHeights + std::size_t(j) * s * pX + std::size_t(i) * s;
            float fHeight = pBlock[0];
            if (s > 1 && m_bUseMaximum)
            {
                // The whole block: qX x s <= pX, so it lies inside the grid.
                fHeight = -3.4028235e38f;
                for (std::uint32_t a = 0; a < s; ++a)
                    for (std::uint32_t b = 0; b < s; ++b)
                        fHeight = std::max(fHeight, pBlock[std::size_t(a) * pX + b]);
            }
            m_vfHeights[j * qX + i] = fHeight;
        }
    // The range of what the body holds (a grid without a height layer has
    // no stored range).
    m_fLowest = m_vfHeights[0];
    m_fHighest = m_vfHeights[0];
    for (float f : m_vfHeights)
    {
        m_fLowest = std::min(m_fLowest, f);
        m_fHighest = std::max(m_fHighest, f);
    }
    // The body gets a pointer into m_vfHeights, so the array must not be resized until Clear has
    // destroyed the body. The same lowest and highest values are used by PlaceTerrain to centre it
    // vertically.
    m_pTerrain =
        pWorld->CreateTerrain(m_oFilter, m_vfHeights.Data(), qX, qZ, m_fLowest, m_fHighest, &koPhysicTerrainOptions);
    if (!m_pTerrain)
        return;
    // Set only once a body exists, so the counts stay 0 when creation fails, and before
    // PlaceTerrain, which computes the centre from them.
    m_uBodyX = qX;
    m_uBodyZ = qZ;
    const oCVec2 v2Spacing = GetSpacing();
    // Neighbouring samples lie s grid points apart, so the body's spacing is the map's times the
    // step.
    m_pTerrain->SetHorizontalScale(v2Spacing.m_fX * float(s), v2Spacing.m_fY * float(s));
    HmPhysicOwner(*m_pTerrain, pMap, m_oUserFlags);
    PlaceTerrain();
    if (!m_pTerrain->IsEnabled())
        m_pTerrain->SetEnabled(true);
}

void oCHmGeneratorPhysicTerrain::PlaceTerrain()
{
    const oCBasicHeightMapGo* pMap = GetHeightMap();
    if (!m_pTerrain || !pMap)
        return;
    // The height field is centred on its box: the middle of the points it
    // holds, (count - 1) x step x spacing across (size / 2 - spacing / 2
    // for a step of 1).
    const std::uint32_t s = m_uStep == 0 ? 1 : m_uStep;
    const oCVec2 v2Spacing = GetSpacing();
    const oCVec3& v3Pos = pMap->GetPosition();
    // With 32 samples, a step of 4 and a spacing of 1, the centre lies 0.5 x 31 x 4 = 62 past the
    // map's position, the middle of points 0 to 124. Heights from 10 to 30 raise it by 20. The
    // counts are at least 2 whenever a body exists, so the unsigned subtraction cannot wrap.
    m_pTerrain->SetPosition(oCVec3(v3Pos.m_fX + 0.5f * float(m_uBodyX - 1) * float(s) * v2Spacing.m_fX,
                                   v3Pos.m_fY + 0.5f * (m_fLowest + m_fHighest),
                                   v3Pos.m_fZ + 0.5f * float(m_uBodyZ - 1) * float(s) * v2Spacing.m_fY));
}

void oCHmGeneratorPhysicTerrain::OnTransformChanged()
{
    // The samples are relative to the map, so a move needs no rebuild.
    PlaceTerrain();
}

void oCHmGeneratorPhysicTerrain::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    if (!m_bDebugDraw || !m_pTerrain || !oCDebugDrawFlagsMgr::IsFlagEnabled(kuPhysicDebugDrawFlag))
        return;
    m_pTerrain->DebugDraw(a_rDrawer, oSPhysicDrawParams());
}

// --- tiled meshes

void oCHmGeneratorTiledPhysicTerrainMesh::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Tiled physic terrain mesh"));
    a_pClass->SetVersion(1, VersionMinor);
}

// The copy starts with no slots and 0 tiles per side, so its first Generate builds its own bodies.
oCHmGeneratorTiledPhysicTerrainMesh::oCHmGeneratorTiledPhysicTerrainMesh(
    const oCHmGeneratorTiledPhysicTerrainMesh& a_rOther)
    : oIHmGenerator(a_rOther), m_oFilter(a_rOther.m_oFilter), m_oUserFlags(a_rOther.m_oUserFlags),
      m_bSimplify(a_rOther.m_bSimplify)
{
}

oCHmGeneratorTiledPhysicTerrainMesh::~oCHmGeneratorTiledPhysicTerrainMesh()
{
    Clear();
}

bool oCHmGeneratorTiledPhysicTerrainMesh::Serialize(oISerializer& a_rSerializer)
{
    if (!oIHmGenerator::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Here the user flags belong to every revision and come before the newer field; in the height
    // field's stored form they are the newer field.
    if (!m_oFilter.Serialize(a_rSerializer) || !oSerializePhysicFlagSet(a_rSerializer, m_oUserFlags))
        return false;
    return !(bWriting || uMinor >= 1) || a_rSerializer.SerializeBool(&m_bSimplify, nullptr);
}

std::uint32_t oCHmGeneratorTiledPhysicTerrainMesh::TilesPerSide(std::uint32_t a_uPointsX, std::uint32_t a_uPointsZ)
{
    // The loop tests the last tile by the first point TileSpan gives it. For 1025 x 3 points, n
    // starts at 16; 3 / n is 0 down to n = 4, at n = 3 the last tile would hold a single point,
    // and n = 2 leaves it points 1 and 2.
    std::uint32_t n = std::max(a_uPointsX, a_uPointsZ) / PointsPerTile;
    n = std::clamp(n, 1u, MaxTilesPerSide);
    // Each tile spans at least two points (one cell) on both axes.
    while (n > 1 && (a_uPointsX / n < 1 || a_uPointsZ / n < 1 || a_uPointsX - (n - 1) * a_uPointsX / n < 2 ||
                     a_uPointsZ - (n - 1) * a_uPointsZ / n < 2))
        --n;
    return n;
}

void oCHmGeneratorTiledPhysicTerrainMesh::TileSpan(std::uint32_t a_uPoints, std::uint32_t a_uN, std::uint32_t a_uI,
                                                   std::uint32_t& a_ruFirst, std::uint32_t& a_ruCount)
{
    // 129 points cut in 2 give tile 0 the points 0 to 64 and tile 1 the points 64 to 128, 65 each,
    // with point 64 in both so that no gap opens between the bodies. The product is taken in 64
    // bits so it cannot overflow before the division.
    a_ruFirst = std::uint32_t(std::uint64_t(a_uPoints) * a_uI / a_uN);
    // Up to the next tile's first point, the last to the grid's last.
    const std::uint32_t uEnd =
        a_uI + 1 < a_uN ? std::uint32_t(std::uint64_t(a_uPoints) * (a_uI + 1) / a_uN) + 1 : a_uPoints;
    a_ruCount = uEnd > a_ruFirst ? uEnd - a_ruFirst : 0;
}

bool oCHmGeneratorTiledPhysicTerrainMesh::BuildTileMesh(std::uint32_t a_uI, std::uint32_t a_uJ, std::uint32_t a_uN,
                                                        oSTriangleMesh& a_rMesh) const
{
    a_rMesh.Reset();
    const oSHmGeneratorGrid oGrid = GetHeightGrid();
    if (!oGrid.m_pfHeights)
        return false;
    std::uint32_t x0 = 0, z0 = 0, wX = 0, wZ = 0;
    TileSpan(oGrid.m_uCountX, a_uN, a_uI, x0, wX);
    TileSpan(oGrid.m_uCountZ, a_uN, a_uJ, z0, wZ);
    if (wX < 2 || wZ < 2)
        return false;
    const oCVec2 v2Spacing = GetSpacing();
    const auto H = [&](std::uint32_t x, std::uint32_t z) {
        return oGrid.m_pfHeights[std::size_t(z0 + z) * oGrid.m_uCountX + x0 + x];
    };
    // Takes indices within the tile but returns a position relative to the whole map. That is why
    // PlaceBodies can give all tiles the same position.
    const auto P = [&](std::uint32_t x, std::uint32_t z) {
        return oCVec3(float(x0 + x) * v2Spacing.m_fX, H(x, z), float(z0 + z) * v2Spacing.m_fY);
    };
    const float fFirst = H(0, 0);
    bool bFlat = true;
    // The comparison is negated so that a NaN difference also counts as not flat: such a tile
    // takes the grid path, where its positions are checked. A first height of 5 accepts heights
    // from about 4.99 to 5.01.
    for (std::uint32_t z = 0; z < wZ && bFlat; ++z)
        for (std::uint32_t x = 0; x < wX; ++x)
            if (!(std::fabs(H(x, z) - fFirst) <= 0.01f))
            {
                bFlat = false;
                break;
            }
    if (bFlat)
    {
        // The corners keep their own heights, so the quad may tilt within the tolerance.
        oSVertex* pV = a_rMesh.SetNbVertices(4);
        pV[0].m_v3Position = P(0, 0);
        pV[1].m_v3Position = P(wX - 1, 0);
        pV[2].m_v3Position = P(wX - 1, wZ - 1);
        pV[3].m_v3Position = P(0, wZ - 1);
        oSTriangle* pT = a_rMesh.SetNbTriangles(2);
        pT[0] = oSTriangle{{0, 1, 2}};
        pT[1] = oSTriangle{{2, 3, 0}};
        return true;
    }
    oSHmSimplifyMesh oMesh;
    oMesh.m_vPositions.reserve(std::size_t(wX) * wZ);
    for (std::uint32_t z = 0; z < wZ; ++z)
        for (std::uint32_t x = 0; x < wX; ++x)
            oMesh.m_vPositions.push_back(P(x, z));
    oMesh.m_vTriangles.reserve(std::size_t(wX - 1) * (wZ - 1) * 2);
    // Must match the order in which the positions were pushed: x runs fastest, with wX points per
    // row.
    const auto v = [wX](std::uint32_t x, std::uint32_t z) { return z * wX + x; };
    for (std::uint32_t r = 0; r + 1 < wZ; ++r)
        for (std::uint32_t c = 0; c + 1 < wX; ++c)
        {
            // Both triangles of a cell share the diagonal from (c + 1, r) to (c, r + 1). A tile of
            // 65 x 65 points gives 64 x 64 x 2 = 8192 triangles before simplification.
            oMesh.m_vTriangles.push_back({v(c + 1, r), v(c, r), v(c, r + 1)});
            oMesh.m_vTriangles.push_back({v(c + 1, r), v(c, r + 1), v(c + 1, r + 1)});
        }
    // Positions Bullet would refuse are not simplified (the tile is refused
    // by the physics guard afterwards).
    bool bUsable = true;
    for (const oCVec3& rv3 : oMesh.m_vPositions)
        bUsable = bUsable && oIsPhysicPosition(rv3.m_fX, rv3.m_fY, rv3.m_fZ);
    if (m_bSimplify && bUsable)
        oHmSimplifyMesh(oMesh, 0.00001);
    // The counts are read only now because simplification works on oMesh in place.
    oSVertex* pV = a_rMesh.SetNbVertices(static_cast<std::uint32_t>(oMesh.m_vPositions.size()));
    for (std::size_t k = 0; k < oMesh.m_vPositions.size(); ++k)
        pV[k].m_v3Position = oMesh.m_vPositions[k];
    oSTriangle* pT = a_rMesh.SetNbTriangles(static_cast<std::uint32_t>(oMesh.m_vTriangles.size()));
    for (std::size_t k = 0; k < oMesh.m_vTriangles.size(); ++k)
        pT[k] = oSTriangle{{oMesh.m_vTriangles[k][0], oMesh.m_vTriangles[k][1], oMesh.m_vTriangles[k][2]}};
    return true;
}

void oCHmGeneratorTiledPhysicTerrainMesh::DestroyBody(std::uint32_t a_uSlot)
{
    // A reference to the slot itself, so that the null written below lands in the vector and the
    // body cannot be destroyed twice.
    oIStaticTriangleMesh*& rpBody = m_vpBodies[a_uSlot];
    if (!rpBody)
        return;
    if (oIPhysicWorld* pWorld = rpBody->GetWorld())
        pWorld->DestroyStaticTriangleMesh(rpBody);
    rpBody = nullptr;
}

void oCHmGeneratorTiledPhysicTerrainMesh::Generate(const oSHmGenerateFlags& a_rFlags)
{
    oCBasicHeightMapGo* pMap = GetHeightMap();
    const oCUInt2 u2Points = GetPointCount();
    const std::uint32_t n = TilesPerSide(u2Points.m_uX, u2Points.m_uY);
    if (n != m_uTilesPerSide)
    {
        // Another cut: the old bodies stand for other rectangles.
        Clear();
        // Slots must be null before the loop below, since DestroyBody and the rebuild test take a
        // non-null slot for a live body.
        m_vpBodies.SetCount(n * n);
        for (oIStaticTriangleMesh*& p : m_vpBodies)
            p = nullptr;
        m_uTilesPerSide = n;
    }
    oIPhysicWorld* pWorld = HmPhysicWorld(pMap);
    const oCVec2 v2Spacing = GetSpacing();
    const oCVec3 v3Pos = pMap ? pMap->GetPosition() : oCVec3();
    oSTriangleMesh oMesh;
    // A painted or loaded height that is not finite, or a grid beyond the
    // physics bound, leaves its tiles without a body: said once a run.
    bool bRefusalSaid = false;
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t j = 0; j < n; ++j)
        {
            // Slots run along x first: with n = 8, tile (3, 2) is slot 19.
            const std::uint32_t uSlot = j * n + i;
            std::uint32_t x0 = 0, z0 = 0, wX = 0, wZ = 0;
            TileSpan(u2Points.m_uX, n, i, x0, wX);
            TileSpan(u2Points.m_uY, n, j, z0, wZ);
            // The rectangle is relative to the map, as the dirty test takes it; the limiter box
            // below adds the map's position. Its size counts points, not cells: 65 points 2 apart
            // give 130, one spacing past the last point.
            const float fX = float(x0) * v2Spacing.m_fX, fZ = float(z0) * v2Spacing.m_fY;
            const float fW = float(wX) * v2Spacing.m_fX, fD = float(wZ) * v2Spacing.m_fY;
            // An empty slot always asks for a rebuild, so a tile that was cut, refused or not
            // created is tried again on the next run.
            bool bRebuild = a_rFlags.bAllTiles || !m_vpBodies[uSlot];
            for (const oCHmInputLayerSelector* p : GetInputs().m_vpSelectors)
                if (const oIHmInputLayer* pLayer = p->GetLayer())
                    bRebuild = bRebuild || pLayer->IsDirtyInArea(fX, fZ, fW, fD);
            // The box reaches 10 above and below the map's position, whatever the tile's heights
            // are.
            const oCBox3 oBox(oCVec3(v3Pos.m_fX + fX, v3Pos.m_fY - 10.0f, v3Pos.m_fZ + fZ),
                              oCVec3(v3Pos.m_fX + fX + fW, v3Pos.m_fY + 10.0f, v3Pos.m_fZ + fZ + fD));
            const bool bCut = pMap && pMap->IsCutByLimiters(oBox);
            if (m_vpBodies[uSlot] && !bRebuild && !bCut)
                continue;
            // Destroyed before the tests below, so a tile that is now cut or can no longer be
            // built loses its old body too.
            DestroyBody(uSlot);
            if (bCut || !pWorld || !BuildTileMesh(i, j, n, oMesh))
                continue;
            if (!oSPhysicGuard::Mesh(pMap ? pMap->GetName().GetText() : "a tiled physic terrain mesh", oMesh,
                                     !bRefusalSaid))
            {
                bRefusalSaid = true;
                continue;
            }
            oIStaticTriangleMesh* pBody = pWorld->CreateStaticTriangleMesh(m_oFilter, oMesh, &koPhysicTerrainOptions);
            if (!pBody)
                continue;
            HmPhysicOwner(*pBody, pMap, m_oUserFlags);
            m_vpBodies[uSlot] = pBody;
        }
    // Covers the kept bodies as well as the new ones, which are enabled there.
    PlaceBodies();
}

void oCHmGeneratorTiledPhysicTerrainMesh::PlaceBodies()
{
    const oCBasicHeightMapGo* pMap = GetHeightMap();
    if (!pMap)
        return;
    for (oIStaticTriangleMesh* p : m_vpBodies)
        if (p)
        {
            p->SetPosition(pMap->GetPosition());
            // A new object stays out of the simulation until enabled.
            if (!p->IsEnabled())
                p->SetEnabled(true);
        }
}

void oCHmGeneratorTiledPhysicTerrainMesh::OnTransformChanged()
{
    PlaceBodies();
}

void oCHmGeneratorTiledPhysicTerrainMesh::Clear()
{
    // The bodies go before the vector is emptied, as it holds the pointers needed to destroy them.
    // TilesPerSide never returns 0, so the 0 set below makes the next Generate lay out its slots
    // again.
    for (std::uint32_t k = 0; k < m_vpBodies.Count(); ++k)
        DestroyBody(k);
    m_vpBodies.Clear();
    m_uTilesPerSide = 0;
}

void oCHmGeneratorTiledPhysicTerrainMesh::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    // Unlike the height field, no switch or flag is tested here: each slot with a body is drawn on
    // every call.
    for (oIStaticTriangleMesh* p : m_vpBodies)
        if (p)
            p->DebugDraw(a_rDrawer, oSPhysicDrawParams());
}
