/*
 * Scatters copies of one mesh over a height map, tile by tile. The geometry is resolved when the
 * generator enters the game; the tile count then follows from the vertices the density is expected
 * to produce. BuildTile chooses the material, has ComputePlacements draw one matrix per copy, and
 * appends the source mesh once for each matrix. Every tile restarts the random sequence, so
 * unchanged settings and inputs give the same placements again. The limits on attempts and
 * vertices hold for the whole map and are divided evenly among its tiles.
 */
#include "Engine/Terrain/oCHmGeneratorTileGeom.h"
#include "Kernel/Math/oRandom.h"

#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oHmSampling.h"
#include "Engine/Terrain/oIHmColorByteInputLayer.h"

#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCHmGeneratorTileGeom, oCHmGeneratorTileGeom::ClassId, oIHmGeneratorTiledGeometry,
                            oEMetaRoute::Virtual)

namespace
{
// The unsigned truncation of a float count, 0 for non-finite or negative
// values, at most the bound.
std::uint32_t TileGeomCount(double a_dValue, std::uint32_t a_uMax)
{
    // Written as a negation so that NaN gives 0 too. The bound is tested before the cast because
    // converting a float outside the integer's range is undefined. 7.9 becomes 7.
    if (!(a_dValue > 0.0))
        return 0;
    if (!(a_dValue < double(a_uMax)))
        return a_uMax;
    return static_cast<std::uint32_t>(a_dValue);
}

const oSTriangleMesh* TileGeomSource(oCGeometry& a_rGeometry)
{
    // Index 0 relies on GetUsableGeometry, which both callers use and which accepts exactly one
    // mesh.
    oCMesh* pMesh = a_rGeometry.m_vpMeshes[0].Get();
    oCMeshBuffer* pBuffer = pMesh ? pMesh->m_pMeshBuffer.Get() : nullptr;
    return pBuffer ? pBuffer->GetMesh() : nullptr;
}
} // namespace

void oCHmGeneratorTileGeom::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Tiled geometry"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCHmGeneratorTileGeom::oCHmGeneratorTileGeom(const oCHmGeneratorTileGeom& a_rOther)
    : oIHmGeneratorTiledGeometry(a_rOther), m_rGeometry(a_rOther.m_rGeometry), m_fDensity(a_rOther.m_fDensity),
      m_fScaleMin(a_rOther.m_fScaleMin), m_fScaleMax(a_rOther.m_fScaleMax), m_fYawMin(a_rOther.m_fYawMin),
      m_fYawMax(a_rOther.m_fYawMax), m_oDensitySelector(a_rOther.m_oDensitySelector)
{
}

bool oCHmGeneratorTileGeom::Serialize(oISerializer& a_rSerializer)
{
    if (!oIHmGeneratorTiledGeometry::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!m_rGeometry.Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fDensity, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oDensitySelector, nullptr))
        return false;
    // Values newer than the stream keep what they have: a 1.0 stream holds neither scale nor yaw,
    // a 1.1 stream only the scale.
    if ((bWriting || uMinor >= 1) && (!a_rSerializer.SerializeFloat(&m_fScaleMin, nullptr) ||
                                      !a_rSerializer.SerializeFloat(&m_fScaleMax, nullptr)))
        return false;
    if ((bWriting || uMinor >= 2) &&
        (!a_rSerializer.SerializeFloat(&m_fYawMin, nullptr) || !a_rSerializer.SerializeFloat(&m_fYawMax, nullptr)))
        return false;
    return true;
}

void oCHmGeneratorTileGeom::AttachToHeightMap(oCBasicHeightMapGo* a_pHeightMap)
{
    oIHmGeneratorTiledGeometry::AttachToHeightMap(a_pHeightMap);
    // ComputePlacements casts the selected layer to this class, so the two must change together.
    m_oDensitySelector.AttachToList(EditInputs(), oIHmColorByteInputLayer::GetStaticMetaClass());
}

void oCHmGeneratorTileGeom::OnGameRegister()
{
    oIHmGeneratorTiledGeometry::OnGameRegister();
    if (!m_rGeometry.IsEmpty())
        m_rGeometry.Resolve();
}

void oCHmGeneratorTileGeom::OnGameUnregister()
{
    oIHmGeneratorTiledGeometry::OnGameUnregister();
    m_rGeometry.ReleaseResource();
}

void oCHmGeneratorTileGeom::AppendLabel(oCString& a_rOut) const
{
    if (GetDisplayName().Length() != 0)
        a_rOut.Append(GetDisplayName());
    if (m_rGeometry.GetPath().Length() != 0)
    {
        // The test is on the output, so text the caller already put there also gets the separator
        // before the path.
        if (a_rOut.Length() != 0)
            a_rOut.Append(" - ");
        a_rOut.Append(m_rGeometry.GetPath());
    }
}

oCGeometry* oCHmGeneratorTileGeom::GetUsableGeometry() const
{
    oCGeometry* p = m_rGeometry.GetResource();
    // Default content counts as no geometry, and so does a geometry with several meshes, since
    // only the first would be used.
    return p && !p->m_bDefaultContent && p->m_vpMeshes.Count() == 1 ? p : nullptr;
}

std::uint32_t oCHmGeneratorTileGeom::GetTilesPerSide() const
{
    oCGeometry* pGeometry = GetUsableGeometry();
    const oCBasicHeightMapGo* pMap = GetHeightMap();
    if (!pGeometry || !pMap || !(m_fDensity > 0.0f))
        return 1;
    const oSTriangleMesh* pSource = TileGeomSource(*pGeometry);
    const double v = pSource ? double(pSource->GetNbVertices()) : 0.0;
    const oCVec2& v2Size = pMap->GetSize();
    // Area times density is the expected number of copies, and times v the expected vertices: 100
    // x 100 at 0.5 with 200 vertices makes 1,000,000. The root turns a number of tiles into tiles
    // per side: 30 gives 5.47, cut to 5, if the maximum allows it.
    const double d = std::sqrt(double(v2Size.m_fX) * double(v2Size.m_fY) * double(m_fDensity) * v /
                               double(SourceVerticesPerTile));
    const std::uint32_t n = TileGeomCount(d, MaxTilesPerSide);
    return n < 1 ? 1 : n;
}

void oCHmGeneratorTileGeom::ComputePlacements(const oSHmGeneratorTile& a_rTile,
                                              oCTVector<oCMatrix4>& a_rvOut) const
{
    a_rvOut.Clear();
    const oIHmColorByteInputLayer* pLayer = static_cast<const oIHmColorByteInputLayer*>(m_oDensitySelector.GetLayer());
    if (!pLayer)
        return;
    const oSHmByteSamplingView oView = pLayer->GetSamplingView(m_oDensitySelector.m_uChannel);
    const oSHmGeneratorGrid oGrid = GetHeightGrid();
    const oCVec2 v2Spacing = GetSpacing();
    const float fWidth = float(a_rTile.m_uCountX) * v2Spacing.m_fX;
    const float fDepth = float(a_rTile.m_uCountZ) * v2Spacing.m_fY;
    const float fOriginX = float(a_rTile.m_uX0) * v2Spacing.m_fX;
    const float fOriginZ = float(a_rTile.m_uZ0) * v2Spacing.m_fY;
    const std::uint32_t uTiles = GetBuiltTilesPerSide() ? GetBuiltTilesPerSide() * GetBuiltTilesPerSide() : 1;
    // A tile of 10 x 20 at a density of 0.5 makes 100 attempts, unless its share of the map's
    // limit is lower.
    const std::uint32_t uAttempts =
        TileGeomCount(double(fWidth) * double(fDepth) * double(m_fDensity), MaxAttemptsPerMap / uTiles);
    // With the neutral intervals, the scale and yaw draws are skipped. Changing any of the four
    // values from neutral therefore also moves the copies after the first kept one.
    const bool bVaried = !(m_fScaleMin == 1.0f && m_fScaleMax == 1.0f && m_fYawMin == 0.0f && m_fYawMax == 0.0f);
    // The engine's sequence (oRandom.h) from state 0: the placements are
    // part of what a stored terrain shows.
    std::uint32_t uRandom = 0;
    for (std::uint32_t k = 0; k < uAttempts; ++k)
    {
        // The order of the draws is fixed: z, x, the keep test, then scale and yaw for a kept
        // copy. Reordering them would move the objects of existing terrains.
        const float z = fOriginZ + oRandomUnit(uRandom) * fDepth;
        const float x = fOriginX + oRandomUnit(uRandom) * fWidth;
        const std::uint32_t b = SampleBytes(oView, oCVec2(x, z));
        // The remainder runs from 0 to 254, so a byte of 0 keeps nothing, 255 keeps every attempt
        // and 51 keeps about one in five.
        if (!(std::uint32_t(oRandomDraw(uRandom)) % 255 < b))
            continue;
        const float y = SampleHeights(oGrid.m_pfHeights, oGrid.m_uCountX, oGrid.m_uCountZ, v2Spacing, oCVec2(x, z));
        float fScale = 1.0f, fYaw = 0.0f;
        if (bVaried)
        {
            // Over the whole of each interval.
            fScale = m_fScaleMin + (m_fScaleMax - m_fScaleMin) * oRandomUnit(uRandom);
            fYaw = m_fYawMin + (m_fYawMax - m_fYawMin) * oRandomUnit(uRandom);
        }
        oCQuaternion qRotation;
        qRotation.SetFromEuler(oCVec3(0.0f, fYaw, 0.0f));
        oCMatrix4 m4;
        m4.Compose(oCVec3(x, y, z), qRotation, oCVec3(fScale, fScale, fScale));
        a_rvOut.Add(m4);
    }
}

void oCHmGeneratorTileGeom::BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh)
{
    oCGeometry* pGeometry = GetUsableGeometry();
    if (!pGeometry)
        return;
    oCMesh* pPart = pGeometry->m_vpMeshes[0].Get();
    // The generator's own material wins over the one that comes with the geometry.
    oCMaterial* pMaterial = m_rMaterial.GetResource();
    if (!pMaterial && pPart)
        pMaterial = pPart->m_pMaterial.Get();
    if (pMaterial)
        a_rTile.m_pMaterial.Assign(pMaterial);
    else
        a_rTile.m_pMaterial.Release();
    // A mesh left from an earlier build holds its own material reference, which has to follow the
    // tile's. It is locked only when the material really differs.
    if (a_rTile.m_pMesh && a_rTile.m_pMesh->m_pMaterial.Get() != pMaterial)
    {
        a_rTile.m_pMesh->Lock();
        if (pMaterial)
            a_rTile.m_pMesh->m_pMaterial.Assign(pMaterial);
        else
            a_rTile.m_pMesh->m_pMaterial.Release();
        a_rTile.m_pMesh->Unlock();
    }
    const oSTriangleMesh* pSource = TileGeomSource(*pGeometry);
    // Cleared before the source is tested, so a tile without a source mesh does not keep its old
    // triangles.
    a_rMesh.Clear();
    if (!pSource)
        return;
    oCTVector<oCMatrix4> vPlacements;
    ComputePlacements(a_rTile, vPlacements);
    const std::uint32_t uVertices = pSource->GetNbVertices();
    const std::uint32_t uTiles = GetBuiltTilesPerSide() ? GetBuiltTilesPerSide() * GetBuiltTilesPerSide() : 1;
    const std::uint32_t uTileVertices = MaxMapVertices / uTiles;
    // With a share of 10,000 vertices and a source of 300, at most 33 copies stay; the later draws
    // are dropped. Testing uVertices first avoids a division by zero.
    if (uVertices && vPlacements.Count() > uTileVertices / uVertices)
        vPlacements.SetCount(uTileVertices / uVertices);
    if (!vPlacements.IsEmpty())
        a_rMesh.AppendTransformed(*pSource, vPlacements.Data(), vPlacements.Count(), false);
}
