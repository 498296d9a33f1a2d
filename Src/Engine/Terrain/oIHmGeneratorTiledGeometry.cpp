/*
 * Draws a height map as a square grid of tiles, each with its own scene node, graphic object and
 * mesh buffer, so that one tile can be refilled or hidden alone. Generate drives the work: it
 * renews the material copies, rebuilds the grid if the fitted tile count changed, has BuildTile
 * fill the tiles that need it, and last writes the map's placement into the copies. The copies
 * must come before the grid, because new tiles take their material from them. RayTest and
 * DebugDraw read the triangles held by the mesh buffers and add the map's position, since vertices
 * are in its local space.
 */
#include "Engine/Terrain/oIHmGeneratorTiledGeometry.h"

#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oIHmInputLayer.h"

#include "Engine/Render/Resources/Meshes/oCDecalGo.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/GameObjects/oIGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oIntersection.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <cmath>
#include <new>

oMETA_CLASS_DEFINE_ABSTRACT(oIHmGeneratorTiledGeometry, oIHmGeneratorTiledGeometry::ClassId, oIHmGenerator,
                            oEMetaRoute::Virtual)

namespace
{
// Creation options of a tile's mesh buffer: uploaded at creation, and its
// triangles dropped once uploaded unless they must stay readable.
constexpr std::uint32_t kuTileBufferKeep = 0x01;
// BuildGrid picks between the two by m_bTileFlag.
constexpr std::uint32_t kuTileBufferFree = 0x21;

// Segment p0 + t (p1 - p0), t in [0, 1], against a triangle (both faces):
// the parameter of the hit.
bool TiledSegmentTriangle(const oCVec3& a_rv3P0, const oCVec3& a_rv3P1, const oCVec3& a_rv3A, const oCVec3& a_rv3B,
                          const oCVec3& a_rv3C, float& a_rfT)
{
    // The direction is not normalised, so t is a fraction of the segment. Example: A (0,0,0), B
    // (1,0,0), C (0,0,1) and a segment from (0.25,10,0.25) to (0.25,-10,0.25) give fDet -20, fU
    // 0.25, fV 0.25 and fT 0.5, the segment's middle.
    const oCVec3 v3Dir = a_rv3P1 - a_rv3P0;
    const oCVec3 v3E1 = a_rv3B - a_rv3A;
    const oCVec3 v3E2 = a_rv3C - a_rv3A;
    const oCVec3 v3P = oCVec3::Cross(v3Dir, v3E2);
    const float fDet = oCVec3::Dot(v3E1, v3P);
    // A determinant near zero means a segment parallel to the triangle's plane or a triangle
    // without area. Taking the absolute value accepts both faces, and the negated test also
    // rejects NaN, as the ones below do.
    if (!(std::fabs(fDet) > 1e-12f))
        return false;
    const float fInv = 1.0f / fDet;
    const oCVec3 v3S = a_rv3P0 - a_rv3A;
    const float fU = oCVec3::Dot(v3S, v3P) * fInv;
    if (!(fU >= 0.0f && fU <= 1.0f))
        return false;
    const oCVec3 v3Q = oCVec3::Cross(v3S, v3E1);
    const float fV = oCVec3::Dot(v3Dir, v3Q) * fInv;
    // fU and fV are weights of B and C; past a sum of 1 the point lies beyond the edge B-C.
    if (!(fV >= 0.0f && fU + fV <= 1.0f))
        return false;
    const float fT = oCVec3::Dot(v3E2, v3Q) * fInv;
    // Keeps hits between the two end points only; without it the whole infinite line would count.
    if (!(fT >= 0.0f && fT <= 1.0f))
        return false;
    a_rfT = fT;
    return true;
}

// False for an inverted box, and for one with a NaN bound since comparisons with NaN fail. A flat
// box (min equal to max on an axis) is valid, which level ground needs.
bool TiledBoxValid(const oCBox3& a_rBox)
{
    return a_rBox.m_v3Min.m_fX <= a_rBox.m_v3Max.m_fX && a_rBox.m_v3Min.m_fY <= a_rBox.m_v3Max.m_fY &&
           a_rBox.m_v3Min.m_fZ <= a_rBox.m_v3Max.m_fZ;
}
} // namespace

oSHmGeneratorTile::~oSHmGeneratorTile()
{
    // BuildGrid can stop before a tile's object is attached, so the object is detached only if it
    // really sits on this node.
    if (m_oObject.GetNode() == &m_oNode)
        (void)m_oNode.DetachObject(&m_oObject); // a teardown goes on
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
    // The object lets go of the geometry first; then the references are dropped from user to used:
    // geometry, mesh, buffer, material.
    m_oObject.ClearGeometry();
    m_pGeometry.Release();
    m_pMesh.Release();
    m_pMeshBuffer.Release();
    m_pMaterial.Release();
}

void oIHmGeneratorTiledGeometry::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

// m_uBuiltTilesPerSide starts at 0 in the copy, and FitTilesPerSide never returns 0, so the copy's
// first Generate builds its own grid.
oIHmGeneratorTiledGeometry::oIHmGeneratorTiledGeometry(const oIHmGeneratorTiledGeometry& a_rOther)
    : oIHmGenerator(a_rOther), m_rMaterial(a_rOther.m_rMaterial), m_rSecondMaterial(a_rOther.m_rSecondMaterial),
      m_bTileFlag(a_rOther.m_bTileFlag), m_fSplitLimitX(a_rOther.m_fSplitLimitX),
      m_fSplitLimitZ(a_rOther.m_fSplitLimitZ)
{
}

oIHmGeneratorTiledGeometry::~oIHmGeneratorTiledGeometry()
{
    DestroyGrid();
}

bool oIHmGeneratorTiledGeometry::Serialize(oISerializer& a_rSerializer)
{
    if (!oIHmGenerator::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // A writer always stores the current layout; a reader follows the minor version found in the
    // data.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!m_rMaterial.Serialize(a_rSerializer))
        return false;
    if (bWriting || uMinor >= 1)
    {
        // The Bool is read for 1.1 data too, although its value is dropped, so that whatever is
        // read next starts at the right place.
        if (!a_rSerializer.SerializeBool(&m_bTileFlag, nullptr))
            return false;
        // Data of 1.1 stored a flag that meant nothing yet.
        if (!bWriting && uMinor == 1)
            m_bTileFlag = false;
    }
    // Data of 1.2 has the flag but not these fields: the second material and the limits then keep
    // what the object held, which is no limit for a new one.
    if (bWriting || uMinor >= 3)
    {
        if (!m_rSecondMaterial.Serialize(a_rSerializer) ||
            !a_rSerializer.SerializeFloat(&m_fSplitLimitX, nullptr) ||
            !a_rSerializer.SerializeFloat(&m_fSplitLimitZ, nullptr))
            return false;
    }
    return true;
}

void oIHmGeneratorTiledGeometry::OnGameRegister()
{
    if (!m_rMaterial.IsEmpty())
        m_rMaterial.Resolve();
    if (!m_rSecondMaterial.IsEmpty())
        m_rSecondMaterial.Resolve();
}

// Drops the loaded resources only. The material copies stay until Clear or the next Generate with
// bMaterials, so existing tiles keep their material.
void oIHmGeneratorTiledGeometry::OnGameUnregister()
{
    m_rMaterial.ReleaseResource();
    m_rSecondMaterial.ReleaseResource();
}

std::uint32_t oIHmGeneratorTiledGeometry::FitTilesPerSide(std::uint32_t a_uAsked, std::uint32_t a_uPointsX,
                                                          std::uint32_t a_uPointsZ)
{
    // Holds the asked count within 1 to MaxTilesPerSide; 0 becomes 1.
    std::uint32_t n = a_uAsked < 1 ? 1 : (a_uAsked > MaxTilesPerSide ? MaxTilesPerSide : a_uAsked);
    // Inner tiles span pX + 1 points, the last one what is left (at least
    // pX): each must span two, so that it holds at least one cell.
    auto Fits = [](std::uint32_t a_uPoints, std::uint32_t a_uN) {
        // The subtraction cannot wrap, because a_uN * uP never exceeds a_uPoints. Example with 5
        // points: 8, 7 and 6 tiles give uP 0; 5 tiles give uP 1 but leave the last tile 5 - 4 = 1
        // point; 4 tiles leave it 5 - 3 = 2, so 4 fits.
        const std::uint32_t uP = a_uPoints / a_uN;
        return uP >= 1 && a_uPoints - (a_uN - 1) * uP >= 2;
    };
    // Both axes must fit, so the one with fewer points decides. One tile is accepted untested,
    // which is how a grid of 0 or 1 points still gets a result.
    while (n > 1 && !(Fits(a_uPointsX, n) && Fits(a_uPointsZ, n)))
        --n;
    return n;
}

void oIHmGeneratorTiledGeometry::DestroyGrid()
{
    // Tiles leave the scene in their destructors.
    m_vTiles.Clear();
    // With 0 here the next Generate sees a different count and builds the grid again.
    m_uBuiltTilesPerSide = 0;
}

oCMaterial* oIHmGeneratorTiledGeometry::ChooseMaterialInstance(const oSHmGeneratorTile& a_rTile) const
{
    const float fCentreX = a_rTile.m_fPosX + a_rTile.m_fSizeX * 0.5f;
    const float fCentreZ = a_rTile.m_fPosZ + a_rTile.m_fSizeZ * 0.5f;
    // Being below the limit on either axis is enough for the second material, and a centre exactly
    // on the limit keeps the first. Example: with limit X at 100, a tile at 64 of size 64 has its
    // centre at 96 and takes the second; its neighbour at 128 takes the first.
    const bool bSecond = (m_fSplitLimitX != NoSplitLimit && m_fSplitLimitX > fCentreX) ||
                         (m_fSplitLimitZ != NoSplitLimit && m_fSplitLimitZ > fCentreZ);
    return bSecond ? m_pSecondMaterialInstance.Get() : m_pMaterialInstance.Get();
}

void oIHmGeneratorTiledGeometry::SetTileMeshMaterial(oSHmGeneratorTile& a_rTile)
{
    if (!a_rTile.m_pMesh)
        return;
    // A material set on the tile itself wins over the split limits.
    oCMaterial* pMaterial = a_rTile.m_pMaterial ? a_rTile.m_pMaterial.Get() : ChooseMaterialInstance(a_rTile);
    // Leaves the mesh unlocked and untouched when the material is already the right one.
    if (a_rTile.m_pMesh->m_pMaterial.Get() == pMaterial)
        return;
    a_rTile.m_pMesh->Lock();
    if (pMaterial)
        a_rTile.m_pMesh->m_pMaterial.Assign(pMaterial);
    else
        a_rTile.m_pMesh->m_pMaterial.Release();
    a_rTile.m_pMesh->Unlock();
}

void oIHmGeneratorTiledGeometry::BuildGrid(std::uint32_t a_uTilesPerSide)
{
    // The old tiles must leave the scene before the array is resized, as the scene refers to them
    // by address. This also sets the built count to 0.
    DestroyGrid();
    oCBasicHeightMapGo* pMap = GetHeightMap();
    const oCUInt2 u2Points = GetPointCount();
    const oCVec2 v2Spacing = GetSpacing();
    const std::uint32_t n = a_uTilesPerSide;
    const std::uint32_t uPX = u2Points.m_uX / n;
    const std::uint32_t uPZ = u2Points.m_uY / n;
    oCGameScene* pScene = pMap ? pMap->GetScene() : nullptr;
    // Built in place once: nodes and objects are linked by address.
    m_vTiles.SetCount(n * n);
    // Tiles are stored row by row, X fastest: with n = 8, tile 11 is column 3, row 1.
    for (std::uint32_t k = 0; k < n * n; ++k)
    {
        oSHmGeneratorTile* pTile = new (&m_vTiles[k]) oSHmGeneratorTile();
        const std::uint32_t c = k % n, r = k / n;
        // Example: 70 points in 8 columns give uPX 8. Column 3 covers points 24 to 32 and column 4
        // starts at 32, so the shared border point leaves no gap between them; the last column
        // starts at 56 and takes the remaining 14 points.
        pTile->m_uX0 = c * uPX;
        pTile->m_uZ0 = r * uPZ;
        // The last column and row reach the grid's last point.
        pTile->m_uCountX = c + 1 < n ? uPX + 1 : u2Points.m_uX - pTile->m_uX0;
        pTile->m_uCountZ = r + 1 < n ? uPZ + 1 : u2Points.m_uY - pTile->m_uZ0;
        pTile->m_fPosX = float(pTile->m_uX0) * v2Spacing.m_fX;
        pTile->m_fPosZ = float(pTile->m_uZ0) * v2Spacing.m_fY;
        // The size is the count times the spacing, so the rectangle runs one spacing past the
        // tile's last point: 9 points at spacing 2 give 18, while the last point lies 16 from the
        // first.
        pTile->m_fSizeX = float(pTile->m_uCountX) * v2Spacing.m_fX;
        pTile->m_fSizeZ = float(pTile->m_uCountZ) * v2Spacing.m_fY;

        pTile->m_pMeshBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(),
                                                   m_bTileFlag ? kuTileBufferKeep : kuTileBufferFree);
        if (pScene)
            if (!pScene->GetSceneGraph().AddNode(&pTile->m_oNode))
                return;
        if (!pTile->m_oNode.AttachObject(&pTile->m_oObject))
            return;
        pTile->m_pMesh = oNewDynamicResource(oCMesh::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
        if (pTile->m_pMesh)
        {
            pTile->m_pMesh->Lock();
            pTile->m_pMesh->m_pMeshBuffer.Assign(pTile->m_pMeshBuffer.Get());
            pTile->m_pMesh->Unlock();
            // Reads the material copies, which Generate has renewed by now when it was asked to.
            SetTileMeshMaterial(*pTile);
        }
        pTile->m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
        if (pTile->m_pGeometry)
        {
            pTile->m_pGeometry->AddMesh(pTile->m_pMesh.Get());
            // The buffer has not been filled yet; RebuildTile updates these bounds again once
            // BuildTile has run.
            pTile->m_pGeometry->UpdateBoundingBox();
        }
        pTile->m_oObject.SetGeometry(pTile->m_pGeometry.Get());
        if (pMap)
        {
            // The height map is never turned: its rotation stays the node's.
            pTile->m_oNode.SetTranslation(pMap->GetPosition());
            pTile->m_oNode.SetEnabled(pMap->IsVisible());
        }
    }
    // Reached only when every tile was built. After an early return the count is still 0 from
    // DestroyGrid, so the next Generate tries again.
    m_uBuiltTilesPerSide = n;
}

bool oIHmGeneratorTiledGeometry::IsTileDirty(const oSHmGeneratorTile& a_rTile) const
{
    // One changed layer is enough, and a selector without a layer is passed over. The tile's
    // rectangle is in the map's local space, as IsDirtyInArea expects.
    for (const oCHmInputLayerSelector* p : GetInputs().m_vpSelectors)
        if (const oIHmInputLayer* pLayer = p->GetLayer())
            if (pLayer->IsDirtyInArea(a_rTile.m_fPosX, a_rTile.m_fPosZ, a_rTile.m_fSizeX, a_rTile.m_fSizeZ))
                return true;
    return false;
}

void oIHmGeneratorTiledGeometry::SetTileEnabled(oSHmGeneratorTile& a_rTile, bool a_bEnabled)
{
    a_rTile.m_oNode.SetEnabled(a_bEnabled);
}

void oIHmGeneratorTiledGeometry::RebuildTile(oSHmGeneratorTile& a_rTile)
{
    // Without a height layer the tile keeps the triangles it had.
    if (!HasHeightLayer() || !a_rTile.m_pMeshBuffer)
        return;
    oCMeshBuffer& rBuffer = *a_rTile.m_pMeshBuffer.Get();
    rBuffer.Lock();
    // Marks the vertices as changed while the buffer is locked; BuildTile must write the mesh
    // before the Unlock below.
    rBuffer.m_uChangeMask |= oCMeshBuffer::ChangeVertices;
    if (oSTriangleMesh* pMesh = rBuffer.GetMesh())
        BuildTile(a_rTile, *pMesh);
    rBuffer.Unlock();
    // Bounds are renewed from the inside out, after the vertices are final: first the geometry,
    // then the object that holds it.
    if (a_rTile.m_pGeometry)
        a_rTile.m_pGeometry->UpdateBoundingBox();
    a_rTile.m_oObject.RefreshBounds();
}

void oIHmGeneratorTiledGeometry::Generate(const oSHmGenerateFlags& a_rFlags)
{
    oCBasicHeightMapGo* pMap = GetHeightMap();
    // Must run before BuildGrid and SetTileMeshMaterial, which hand these copies to the tiles.
    if (a_rFlags.bMaterials)
    {
        m_pMaterialInstance.Release();
        m_pSecondMaterialInstance.Release();
        // The second material takes part only if a first one is set, since both copies are made
        // inside this test.
        if (!m_rMaterial.IsEmpty())
        {
            m_rMaterial.Resolve();
            if (!m_rSecondMaterial.IsEmpty())
                m_rSecondMaterial.Resolve();
            // Each map writes its own offset, scale and mix map, so it needs a copy; writing them
            // into the shared resource would affect its other users.
            if (oCMaterial* p = m_rMaterial.GetResource())
                m_pMaterialInstance = oCreateMaterialCopy(p);
            if (oCMaterial* p = m_rSecondMaterial.GetResource())
                m_pSecondMaterialInstance = oCreateMaterialCopy(p);
        }
    }
    const oCUInt2 u2Points = GetPointCount();
    const std::uint32_t n = FitTilesPerSide(GetTilesPerSide(), u2Points.m_uX, u2Points.m_uY);
    // Compares the fitted count, not the asked one, so a small grid is not rebuilt on each call.
    if (n != m_uBuiltTilesPerSide)
        BuildGrid(n);
    else if (a_rFlags.bMaterials)
        // Kept tiles draw the new copies, which the parameters go to.
        for (oSHmGeneratorTile& rTile : m_vTiles)
            SetTileMeshMaterial(rTile);

    const oCVec3 v3Pos = pMap ? pMap->GetPosition() : oCVec3();
    const bool bVisible = !pMap || pMap->IsVisible();
    for (oSHmGeneratorTile& rTile : m_vTiles)
    {
        if (!a_rFlags.bAllTiles && !IsTileDirty(rTile))
            continue;
        // The box is in world space and takes a fixed 1000 units above and below the map's
        // position instead of the tile's real heights.
        const oCBox3 oBox(oCVec3(v3Pos.m_fX + rTile.m_fPosX, v3Pos.m_fY - 1000.0f, v3Pos.m_fZ + rTile.m_fPosZ),
                          oCVec3(v3Pos.m_fX + rTile.m_fPosX + rTile.m_fSizeX, v3Pos.m_fY + 1000.0f,
                                 v3Pos.m_fZ + rTile.m_fPosZ + rTile.m_fSizeZ));
        if (pMap && pMap->IsCutByLimiters(oBox))
        {
            // A tile cut by a limiter is hidden without being refilled, which saves the BuildTile
            // call; its buffer keeps the earlier content.
            SetTileEnabled(rTile, false);
            continue;
        }
        RebuildTile(rTile);
        // Also shows again a tile that an earlier pass hid for a limiter, unless the map itself is
        // hidden.
        SetTileEnabled(rTile, bVisible);
    }

    if (a_rFlags.bMaterials)
    {
        // Runs before ApplyMaterialParams, so that parameters added here already exist when that
        // method looks them up by name.
        AddMaterialParams();
        if (m_pMaterialInstance)
            ApplyMaterialParams(m_pMaterialInstance.Get());
        if (m_pSecondMaterialInstance)
            ApplyMaterialParams(m_pSecondMaterialInstance.Get());
    }
}

void oIHmGeneratorTiledGeometry::ApplyMaterialParams(oCMaterial* a_pMaterial)
{
    oCBasicHeightMapGo* pMap = GetHeightMap();
    if (!a_pMaterial || !pMap)
        return;
    const oCVec3& p = pMap->GetPosition();
    const oCVec2& v2Size = pMap->GetSize();
    oCShaderParamSet& rParams = a_pMaterial->m_oParams;
    oIShaderParam* pOffset = rParams.FindParam(oCHashId("u_flooroffset"));
    // The class id is checked before the cast because a parameter of that name may have another
    // type; such a parameter is left alone.
    if (pOffset && pOffset->GetClassId() == oCVec2ShaderParam::ClassId)
        static_cast<oCVec2ShaderParam*>(pOffset)->SetValue(oCVec2(-p.m_fX, -p.m_fZ));
    oIShaderParam* pScale = rParams.FindParam(oCHashId("u_floorscale"));
    // A zero size gives scale 0 instead of a division by zero. Example: a map of 200 by 400 at X
    // 100, Z 50 gets offset (-100, -50) and scale (0.005, 0.0025).
    if (pScale && pScale->GetClassId() == oCVec2ShaderParam::ClassId)
        static_cast<oCVec2ShaderParam*>(pScale)->SetValue(
            oCVec2(v2Size.m_fX != 0.0f ? 1.0f / v2Size.m_fX : 0.0f, v2Size.m_fY != 0.0f ? 1.0f / v2Size.m_fY : 0.0f));
    oCTexture* pMixMap = pMap->GetMixMapTexture();
    // Without a mix map the parameter is not looked up and keeps its value.
    oIShaderParam* pMix = pMixMap ? rParams.FindParam(oCHashId("u_mixmap")) : nullptr;
    if (pMix && pMix->GetClassId() == oCTextureShaderParam::ClassId)
    {
        oCTResourcePtr<oCTexture> pTexture;
        pTexture.Assign(pMixMap);
        static_cast<oCTextureShaderParam*>(pMix)->SetValue(pTexture);
    }
}

void oIHmGeneratorTiledGeometry::OnTransformChanged()
{
    oCBasicHeightMapGo* pMap = GetHeightMap();
    if (!pMap)
        return;
    // Vertices are in local space, so moving the nodes is enough and no tile is rebuilt.
    for (oSHmGeneratorTile& rTile : m_vTiles)
        rTile.m_oNode.SetTranslation(pMap->GetPosition());
    if (m_pMaterialInstance)
        ApplyMaterialParams(m_pMaterialInstance.Get());
    if (m_pSecondMaterialInstance)
        ApplyMaterialParams(m_pSecondMaterialInstance.Get());
}

void oIHmGeneratorTiledGeometry::SetVisible(bool a_bVisible)
{
    for (oSHmGeneratorTile& rTile : m_vTiles)
        SetTileEnabled(rTile, a_bVisible);
}

void oIHmGeneratorTiledGeometry::Clear()
{
    // The tiles go first, since their meshes hold references to the material copies released
    // below.
    DestroyGrid();
    m_rMaterial.ReleaseResource();
    m_rSecondMaterial.ReleaseResource();
    m_pMaterialInstance.Release();
    m_pSecondMaterialInstance.Release();
}

void oIHmGeneratorTiledGeometry::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if ((a_rOptions.m_u8DrawBounds == 0 && a_rOptions.m_u8Selected == 0) ||
        !oCDebugDrawFlagsMgr::IsFlagEnabled(oCDecalGo::WireframeDebugFlagId))
        return;
    const oCBasicHeightMapGo* pMap = GetHeightMap();
    const oCVec3 v3Pos = pMap ? pMap->GetPosition() : oCVec3();
    for (oSHmGeneratorTile& rTile : m_vTiles)
    {
        if (!rTile.m_pMeshBuffer || rTile.m_pMeshBuffer->m_oParts.m_vpMeshes.IsEmpty())
            continue;
        const oSTriangleMesh& rMesh = *rTile.m_pMeshBuffer->m_oParts.m_vpMeshes[0];
        const std::uint32_t uVertices = rMesh.GetNbVertices();
        for (const oSTriangle& rTriangle : rMesh.m_vTriangles)
        {
            // Skips a triangle that names a vertex past the end of the array, which would
            // otherwise be read out of bounds.
            if (rTriangle.m_au32[0] >= uVertices || rTriangle.m_au32[1] >= uVertices ||
                rTriangle.m_au32[2] >= uVertices)
                continue;
            // The modulo closes the outline: edges 0-1, 1-2 and 2-0.
            for (std::uint32_t e = 0; e < 3; ++e)
                a_rDrawer.DrawLine(rMesh.m_vVertices[rTriangle.m_au32[e]].m_v3Position + v3Pos,
                                   rMesh.m_vVertices[rTriangle.m_au32[(e + 1) % 3]].m_v3Position + v3Pos,
                                   a_rOptions.m_cColor, 1.0f);
        }
    }
}

std::uint32_t oIHmGeneratorTiledGeometry::RayTest(const oCVec3& a_rv3Start, const oCVec3& a_rv3End, oCVec3& a_rv3Hit,
                                                  oCBox3& a_rBounds)
{
    const oCBasicHeightMapGo* pMap = GetHeightMap();
    if (!pMap)
        return 0;
    const oCVec3& v3Pos = pMap->GetPosition();
    // The segment is moved into local space once, which is cheaper than moving each vertex into
    // the world.
    const oCVec3 v3LocalStart = a_rv3Start - v3Pos;
    const oCVec3 v3LocalEnd = a_rv3End - v3Pos;
    // Turns the entry fraction of a box into a distance that can be compared with fBest.
    const float fLength = (a_rv3End - a_rv3Start).Length();
    bool bHit = false;
    float fBest = 0.0f;
    for (oSHmGeneratorTile& rTile : m_vTiles)
    {
        if (!rTile.m_pMeshBuffer)
            continue;
        // The tile's world box: its triangles' box where the node stands
        // (the height map is never turned).
        const oCBox3& rLocal = rTile.m_pMeshBuffer->m_b3Bounds;
        // Passes over a tile with no usable bounds or no mesh, which also guards the access to the
        // first mesh below.
        if (!TiledBoxValid(rLocal) || rTile.m_pMeshBuffer->m_oParts.m_vpMeshes.IsEmpty())
            continue;
        float fEntry = 0.0f;
        if (!oIntersectSegmentBox(a_rv3Start, a_rv3End, rLocal.m_v3Min + v3Pos, rLocal.m_v3Max + v3Pos, &fEntry))
            continue;
        // Nothing in a box can be nearer than the point where the segment enters it. Example: on a
        // segment 100 long with a hit at 30, a box entered at 0.4 starts at 40 and is skipped.
        if (bHit && fEntry * fLength > fBest)
            continue;
        const oSTriangleMesh& rMesh = *rTile.m_pMeshBuffer->m_oParts.m_vpMeshes[0];
        const std::uint32_t uVertices = rMesh.GetNbVertices();
        for (const oSTriangle& rTriangle : rMesh.m_vTriangles)
        {
            if (rTriangle.m_au32[0] >= uVertices || rTriangle.m_au32[1] >= uVertices ||
                rTriangle.m_au32[2] >= uVertices)
                continue;
            float fT = 0.0f;
            if (!TiledSegmentTriangle(v3LocalStart, v3LocalEnd, rMesh.m_vVertices[rTriangle.m_au32[0]].m_v3Position,
                                      rMesh.m_vVertices[rTriangle.m_au32[1]].m_v3Position,
                                      rMesh.m_vVertices[rTriangle.m_au32[2]].m_v3Position, fT))
                continue;
            const oCVec3 v3World = v3LocalStart + (v3LocalEnd - v3LocalStart) * fT + v3Pos;
            const float fDistance = (v3World - a_rv3Start).Length();
            // At equal distance the first hit found stays.
            if (bHit && fDistance >= fBest)
                continue;
            bHit = true;
            fBest = fDistance;
            a_rv3Hit = v3World;
        }
    }
    // On a miss neither a_rv3Hit nor a_rBounds has been written.
    if (!bHit)
        return 0;
    const oCVec2 v2Range = GetHeightRange();
    const oCVec2& v2Size = pMap->GetSize();
    // The box spans the whole map, not the tile that was hit; the height range supplies its bottom
    // and top relative to the map's position.
    a_rBounds = oCBox3(oCVec3(v3Pos.m_fX, v3Pos.m_fY + v2Range.m_fX, v3Pos.m_fZ),
                       oCVec3(v3Pos.m_fX + v2Size.m_fX, v3Pos.m_fY + v2Range.m_fY, v3Pos.m_fZ + v2Size.m_fY));
    return 1;
}
